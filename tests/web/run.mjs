// The browser tests: the game's page in Debian's chromium as a phone in
// landscape with touch. One seeded game is played by taps at the cards'
// positions following the plan velantra-web-plan made headless, and the page
// is compared with the headless frames at its still moments.
//   node run.mjs --site SITE_DIR --tools NATIVE_TOOLS_DIR --out OUT_DIR
// Skips with one line (status 0) when chromium cannot start here.
import fs from 'node:fs';
import path from 'node:path';
import {startServer} from './serve.mjs';
import {args, canvasBox, compare, DESIGN, dragDesign, firstFrame, makePlan, phone, PHONE_CANVAS, shootDesign,
        shootPage, startBrowser, STORE_KEY, tapDesign, TOLERANCE, watchErrors} from './common.mjs';

const a = args(process.argv);
const site = path.resolve(a.site || '../../build-web/site');
const tools = path.resolve(a.tools || '../../build/tools');
const out = path.resolve(a.out || '../../build-web/browser-tests');
const seed = 7, speed = 10;
// The sound check box of the options panel, in frame pixels.
const SOUND_BOX = canvasBox(PHONE_CANVAS, [750, 200, 80, 80]);

// What a thumb needs: every control's touch area at least 44 CSS pixels each way, no two
// overlapping, and every text on the screen at least 12 CSS pixels (its font's em). The
// program says where its controls and labels are (velantraTouchReport, canvas pixels).
const FINGER = 44, SMALLEST_TEXT = 12;
async function onScreen(page) {
  return page.evaluate(() => ({report: JSON.parse(Module.UTF8ToString(Module._velantraTouchReport())),
                               dpr: window.devicePixelRatio}));
}
// The smallest touch area seen of each control and the smallest text, per phone, for the log.
const seenAreas = new Map();
async function measure(page, where) {
  const {report, dpr} = await onScreen(page);
  const size = page.viewportSize();
  const phoneName = `${size.width}x${size.height}`;
  if (!seenAreas.has(phoneName)) seenAreas.set(phoneName, {targets: new Map(), text: Infinity, textWhat: ''});
  const seen = seenAreas.get(phoneName);
  const faults = [];
  const targets = report.targets.map((t) => ({name: t.name, x: t.x / dpr, y: t.y / dpr, w: t.w / dpr, h: t.h / dpr}));
  for (const t of targets) {
    const before = seen.targets.get(t.name);
    if (!before || t.w * t.h < before.w * before.h) seen.targets.set(t.name, t);
    if (t.w < FINGER - 0.05 || t.h < FINGER - 0.05) faults.push(`${t.name} ${t.w.toFixed(1)} x ${t.h.toFixed(1)}`);
  }
  for (let i = 0; i < targets.length; i++) {
    for (let j = i + 1; j < targets.length; j++) {
      const a = targets[i], b = targets[j];
      const w = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
      const h = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
      if (w > 0.5 && h > 0.5) faults.push(`${a.name} and ${b.name} overlap by ${w.toFixed(1)} x ${h.toFixed(1)}`);
    }
  }
  for (const l of report.labels) {
    const em = l.size / dpr;
    if (em < seen.text) {
      seen.text = em;
      seen.textWhat = l.text;
    }
    if (em < SMALLEST_TEXT - 0.05) faults.push(`"${l.text}" ${em.toFixed(1)} px`);
  }
  if (report.targets.length === 0) faults.push('no control on the screen');
  expect(faults.length === 0, `${phoneName}, ${where}: ${faults.join('; ')}`);
  return targets;
}
// Taps the centre of the control `name` as the program reports it.
async function tapControl(page, name, wait = 600) {
  const {report, dpr} = await onScreen(page);
  const t = report.targets.find((c) => c.name === name);
  expect(t, `no ${name} on the screen (${report.targets.map((c) => c.name).join(', ')})`);
  await page.touchscreen.tap((t.x + t.w / 2) / dpr, (t.y + t.h / 2) / dpr);
  await page.waitForTimeout(wait);
}

// The sound box on the page is the one of `expected`, and not the one of `other`.
function soundBoxIs(name, expected, other) {
  const shot = path.join(out, `browser-${name}.png`);
  const same = compare(tools, shot, path.join(out, `headless-${expected}.png`), null, SOUND_BOX);
  const differs = compare(tools, shot, path.join(out, `headless-${other}.png`), null, SOUND_BOX);
  expect(same.mean <= 3 && differs.mean >= 5,
         `the sound box of ${name} is not as in ${expected} (${same.mean} against ${differs.mean})`);
}

const results = [];
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push({name, ok: true});
    console.log(`ok    ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push({name, ok: false});
    console.log(`FAIL  ${name}: ${error.message}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// A page of text (the rules) is off by more: about 4 and 1.2 % on the right
// page, 10 and 9 % on the page one drag away.
const TEXT_TOLERANCE = {mean: 6, over: 0.03};

function sameAsHeadless(page, name, tolerance = TOLERANCE) {
  return (async () => {
    const shot = path.join(out, `browser-${name}.png`);
    await shootPage(page, shot);
    const d = compare(tools, shot, path.join(out, `headless-${name}.png`), path.join(out, `diff-${name}.png`));
    console.log(`      ${name}: mean difference ${d.mean.toFixed(2)}, ${(d.over * 100).toFixed(2)}% of pixels off`);
    expect(d.mean <= tolerance.mean && d.over <= tolerance.over,
           `the page's ${name} is not the headless frame (mean ${d.mean}, over ${d.over}; see ${shot})`);
  })();
}

if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`web tests: no site in ${site} (make web builds it)`);
  process.exit(1);
}
const {browser, why} = await startBrowser();
if (!browser) {
  console.log(`web tests skipped: ${why}`);
  process.exit(0);
}
fs.rmSync(out, {recursive: true, force: true});
const plan = makePlan(tools, out, seed, speed);
const storeBefore = 'velantra-store 1\n' + plan.find((s) => s.kind === 'store-before').text + '\n';
let server = await startServer(site);
const url = `${server.url}?seed=${seed}`;

// Makes the plan's steps from `from` up to and with `to`.
// A frame that is not the headless one fails the section, and the walk goes on.
async function follow(page, from, to, tolerance = TOLERANCE) {
  const mismatches = [];
  for (let i = from; i <= to; i++) {
    const step = plan[i];
    if (step.kind === 'tap') {
      await tapDesign(page, step.x, step.y);
      await page.waitForTimeout(step.wait * 1000);
    } else if (step.kind === 'drag') {
      await dragDesign(page, step.x, step.y, step.toX, step.toY);
      await page.waitForTimeout(step.wait * 1000);
    } else if (step.kind === 'key') {
      await page.keyboard.press(step.key);
      await page.waitForTimeout(step.wait * 1000);
    } else if (step.kind === 'quota') {
      await page.evaluate((full) => { window.velantraQuotaFull = full; }, step.text === 'full');
    } else if (step.kind === 'wait') {
      await page.waitForTimeout(step.wait * 1000 + 100);
    } else if (step.kind === 'frame') {
      await shootPage(page, path.join(out, `browser-${step.text}.png`));
    } else if (step.kind === 'shot') {
      await sameAsHeadless(page, step.text, tolerance).catch((e) => mismatches.push(e.message));
      await measure(page, step.text).catch((e) => mismatches.push(e.message));
    }
  }
  if (mismatches.length) {
    at = to + 1;
    throw new Error(mismatches.join('; '));
  }
  return to + 1;
}
const shotAt = (name) => {
  const i = plan.findIndex((s) => s.kind === 'shot' && s.text === name);
  if (i < 0) throw new Error(`the plan has no shot ${name}`);
  return i;
};
const storedText = (page) => page.evaluate((key) => window.localStorage.getItem(key), STORE_KEY);
const stepAt = (kind, text, from = 0) => {
  const i = plan.findIndex((s, k) => k >= from && s.kind === kind && (text === undefined || s.text === text));
  if (i < 0) throw new Error(`the plan has no ${kind} ${text || ''}`);
  return i;
};

const context = await phone(browser, storeBefore);
const page = await context.newPage();
const errors = watchErrors(page);
let at = 0;

await check('the page loads with no console error and shows the main menu', async () => {
  await page.goto(url);
  const times = await firstFrame(page);
  expect(await page.isHidden('#loading'), 'the progress bar still shows after the first frame');
  at = await follow(page, 0, shotAt('menu'));
  expect(errors.length === 0, errors.join('; '));
  // A phone's screen is drawn at its real pixel size, not stretched.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('velantra-canvas');
    return {width: c.width, height: c.height, touchAction: getComputedStyle(c).touchAction};
  });
  expect(canvas.width === 1688 && canvas.height === 780, `the canvas has ${canvas.width} x ${canvas.height} pixels`);
  expect(canvas.touchAction === 'none', `the canvas lets the page scroll and zoom (${canvas.touchAction})`);
  console.log(`      first frame ${times.firstFrame.toFixed(0)} ms after the page started`);
});

await check('Play opens the table, a new game deals, the options panel switches the sound off', async () => {
  at = await follow(page, at, shotAt('options-sound-off'));
  // The first touch started Web Audio, and New Game's shuffle was played through it.
  const audio = await page.evaluate(() => ({state: VW.audio && VW.audio.state, played: window.velantraSoundsPlayed || 0}));
  expect(audio.state === 'running' && audio.played > 0, `sound: ${JSON.stringify(audio)}`);
  soundBoxIs('options-sound-off', 'options-sound-off', 'options');
});

await check('a whole deal is played by taps at the cards to its score', async () => {
  at = await follow(page, at, shotAt('scored'));
});

await check('the next deal stores the match in local storage, with the same keys', async () => {
  at = await follow(page, at, shotAt('next-dealt'));
  const text = await storedText(page);
  expect(text && text.startsWith('velantra-store 1\n'), `the store holds ${JSON.stringify(text)}`);
  for (const line of plan.filter((s) => s.kind === 'store')) {
    expect(text.includes(line.text + '\n'), `the store lacks "${line.text}": ${JSON.stringify(text)}`);
  }
});

await check('after a reload the stored match resumes and the options are as they were left', async () => {
  const reload = plan.findIndex((s) => s.kind === 'reload');
  await page.reload();
  await firstFrame(page);
  at = await follow(page, reload + 1, stepAt('section', 'rules') - 1);
  soundBoxIs('options-after-reload', 'options-sound-off', 'options');
  expect(errors.length === 0, errors.join('; '));
});

await check('a lost WebGL context is restored and the frame drawn again', async () => {
  await page.evaluate(() => {
    const lose = document.getElementById('velantra-canvas').getContext('webgl').getExtension('WEBGL_lose_context');
    window.velantraLose = lose;
    lose.loseContext();
  });
  await page.waitForTimeout(300);
  await page.evaluate(() => window.velantraLose.restoreContext());
  await page.waitForTimeout(500);
  await sameAsHeadless(page, 'resumed');
  expect(errors.length === 0, errors.join('; '));
});

// Every file of the site, as the page asks for it.
function siteFiles(dir = site) {
  return fs.readdirSync(dir, {withFileTypes: true}).flatMap((e) => {
    const full = path.join(dir, e.name);
    return e.isDirectory() ? siteFiles(full) : ['/' + path.relative(site, full).split(path.sep).join('/')];
  });
}

await check('after the first visit the service worker serves the game offline, the table too', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The copy holds every file of the site, also those the page fetched after the first frame.
  const copy = await page.evaluate(async () => {
    const name = (await caches.keys()).find((n) => n.startsWith('velantra-'));
    const cache = await caches.open(name);
    return (await cache.keys()).map((r) => new URL(r.url).pathname);
  });
  const missing = siteFiles().filter((f) => f !== '/sw.js' && !copy.includes(f));
  expect(missing.length === 0, `the offline copy lacks ${missing.join(', ')}`);
  await server.close();
  await context.setOffline(true);
  await page.reload();
  await firstFrame(page);
  await page.waitForTimeout(300);
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  expect(controlled, 'the page is not served by the service worker');
  await sameAsHeadless(page, 'menu');
  const play = plan.find((s) => s.kind === 'tap' && s.what === 'Play');
  await tapDesign(page, play.x, play.y);
  await page.waitForTimeout(play.wait * 1000);
  await sameAsHeadless(page, 'resume-offered');
  await context.setOffline(false);
});
await context.close();
server = await startServer(site);
const fresh = `${server.url}?seed=${seed}`;

await check('in portrait the page asks for the phone to be turned, and the game waits', async () => {
  const c = await phone(browser, storeBefore, {viewport: {width: 390, height: 844}});
  const p = await c.newPage();
  const errs = watchErrors(p);
  await p.goto(fresh);
  await p.waitForFunction(() => window.velantraTimes && window.velantraTimes.assetsReady && window.VW && VW.canvas);
  await p.waitForTimeout(500);
  expect(await p.isVisible('#turn'), 'no prompt to turn the phone');
  await p.screenshot({path: path.join(out, 'browser-portrait.png')});
  // Upright, the game waits behind the prompt: nothing is played or drawn.
  expect(!(await p.evaluate(() => VW.framesDrawn)), 'the game went on behind the prompt');
  await p.setViewportSize({width: 844, height: 390});
  await firstFrame(p, 5000);
  expect(await p.isHidden('#turn'), 'the prompt stays in landscape');
  await sameAsHeadless(p, 'menu');
  expect(errs.length === 0, errs.join('; '));
  await c.close();
});

// The plan's first taps: Play, then New Game.
const playTap = plan.find((s) => s.kind === 'tap' && s.what === 'Play');
const newGameTap = plan.find((s) => s.kind === 'tap' && s.what === 'New Game');

await check('Rules opens the rules page in a new tab; the back key on the menu closes the game', async () => {
  const c = await phone(browser, storeBefore);
  const p = await c.newPage();
  const errs = watchErrors(p);
  await p.goto(fresh);
  await firstFrame(p);
  await p.waitForTimeout(200);
  const opened = c.waitForEvent('page', {timeout: 5000});
  await tapDesign(p, playTap.x, playTap.y - 124);  // Rules, under Play
  const rules = await opened;
  await rules.waitForLoadState();
  expect(rules.url().endsWith('/assets/rules.html'), `the new tab shows ${rules.url()}`);
  // Relative to the page, which may be served from a folder of the site.
  const asked = await p.evaluate(() => window.velantraOpened);
  expect(asked.length === 1 && asked[0] === 'assets/rules.html', `the page was asked to open ${asked}`);
  expect((await rules.content()).length > 500, 'the rules page is empty');
  await p.bringToFront();
  await p.keyboard.press('Escape');
  await p.waitForTimeout(300);
  expect(await p.isVisible('#message'), 'Escape on the main menu did not close the game');
  expect(errs.length === 0, errs.join('; '));
  await c.close();
});


await check('a hidden page stops the game until it shows again, and the deal goes on from there', async () => {
  const c = await phone(browser, storeBefore);
  const p = await c.newPage();
  const errs = watchErrors(p);
  await p.goto(fresh);
  await firstFrame(p);
  await tapDesign(p, playTap.x, playTap.y);
  await p.waitForTimeout(playTap.wait * 1000);
  await tapDesign(p, newGameTap.x, newGameTap.y);
  await p.waitForTimeout(500);
  // As a phone's browser does when the game goes to the background and back.
  const setHidden = (hidden) => p.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await p.waitForTimeout(200);
  const before = await p.evaluate(() => VW.framesDrawn);
  await p.waitForTimeout(1500);
  const during = await p.evaluate(() => VW.framesDrawn);
  expect(during === before, `${during - before} frames were drawn while the page was hidden`);
  await setHidden(false);
  await p.waitForTimeout(newGameTap.wait * 1000);
  expect(await p.evaluate(() => VW.framesDrawn) > during, 'nothing was drawn once the page showed again');
  const shot = path.join(out, 'browser-dealt-after-hiding.png');
  await shootPage(p, shot);
  const d = compare(tools, shot, path.join(out, 'headless-dealt.png'), path.join(out, 'diff-dealt-after-hiding.png'));
  expect(d.mean <= TOLERANCE.mean && d.over <= TOLERANCE.over, `the deal did not go on as dealt (${d.mean}, ${d.over})`);
  expect(errs.length === 0, errs.join('; '));
  await c.close();
});

await check('without a seed two pages deal two different shuffles', async () => {
  const deal = async (name) => {
    const c = await phone(browser, storeBefore);
    const p = await c.newPage();
    const errs = watchErrors(p);
    await p.goto(server.url);
    await firstFrame(p);
    await tapDesign(p, playTap.x, playTap.y);
    await p.waitForTimeout(playTap.wait * 1000);
    await tapDesign(p, newGameTap.x, newGameTap.y);
    await p.waitForTimeout(newGameTap.wait * 1000);
    const shot = path.join(out, `browser-${name}.png`);
    await shootPage(p, shot);
    expect(errs.length === 0, errs.join('; '));
    await c.close();
    return shot;
  };
  const [one, two] = await Promise.all([deal('unseeded-1'), deal('unseeded-2')]);
  // The design area, where the cards are: the felt beyond it is the same in any deal.
  const d = compare(tools, one, two, null, canvasBox(PHONE_CANVAS, [0, 0, DESIGN.width, DESIGN.height]));
  expect(d.mean > 2.5, `the two deals look alike (${d.mean})`);
  const menu = compare(tools, one, path.join(out, 'headless-menu.png'), path.join(out, 'diff-unseeded-menu.png'));
  expect(menu.mean > 10, 'the unseeded page did not leave the menu');
});

await check('a player faster than the network waits on the loading screen, then plays on, also after the network dropped', async () => {
  const c = await phone(browser, storeBefore, {serviceWorkers: 'block'});
  const p = await c.newPage();
  const errs = watchErrors(p);
  // The table's pictures are on their way for as long as this test says.
  const release = server.hold('/assets/table.pack');
  try {
    await p.goto(fresh);
    await firstFrame(p);
    await tapDesign(p, playTap.x, playTap.y);
    await p.waitForFunction(() => !document.getElementById('loading').classList.contains('done'), null,
                            {timeout: 5000});
    const line = await p.textContent('#loading-line');
    expect(/^Loading the pictures\u2026 \d+ %$/.test(line), `the loading screen says "${line}"`);
    // Held: a tap where New Game will be counts for nothing, and the game stands still.
    await tapDesign(p, newGameTap.x, newGameTap.y);
    await p.waitForTimeout(1000);
    expect(await p.isVisible('#loading'), 'the loading screen went away with the pictures still coming');
    // The network drops the pack: the page says so and fetches it again.
    release(true);
    await p.waitForFunction(() => /trying again/.test(document.getElementById('loading-line').textContent),
                            null, {timeout: 5000});
  } finally {
    release();
  }
  await p.waitForFunction(() => document.getElementById('loading').classList.contains('done'), null,
                          {timeout: 10000});
  await p.waitForTimeout(playTap.wait * 1000);
  const shot = path.join(out, 'browser-start-after-waiting.png');
  await shootPage(p, shot);
  const d = compare(tools, shot, path.join(out, 'headless-start.png'), path.join(out, 'diff-start-after-waiting.png'));
  expect(d.mean <= TOLERANCE.mean && d.over <= TOLERANCE.over, `the start screen is not as headless (${d.mean}, ${d.over})`);
  await tapDesign(p, newGameTap.x, newGameTap.y);
  await p.waitForTimeout(newGameTap.wait * 1000);
  const dealt = path.join(out, 'browser-dealt-after-waiting.png');
  await shootPage(p, dealt);
  const e = compare(tools, dealt, path.join(out, 'headless-dealt.png'), path.join(out, 'diff-dealt-after-waiting.png'));
  expect(e.mean <= TOLERANCE.mean && e.over <= TOLERANCE.over, `the deal is not as headless (${e.mean}, ${e.over})`);
  // The browser's own line about the pack cut short is the one expected.
  const unexpected = errs.filter((l) => !l.includes('ERR_CONTENT_LENGTH_MISMATCH'));
  expect(unexpected.length === 0, unexpected.join('; '));
  await c.close();
});

// The region of `shot` is far nearer the one of headless-`expected` than the one of
// headless-`other`: text drawn by the browser is never the headless pixels, so the
// two distances are weighed against each other (the wrong one is 3 to 20 times off).
function regionIs(shot, expected, other, region, what) {
  const same = compare(tools, shot, path.join(out, `headless-${expected}.png`), null, region);
  const differs = compare(tools, shot, path.join(out, `headless-${other}.png`), null, region);
  const said = (d) => `${d.mean.toFixed(2)}, ${(d.over * 100).toFixed(2)}%`;
  console.log(`      ${what}: ${said(same)} from ${expected}, ${said(differs)} from ${other}`);
  expect(differs.mean >= 2 * same.mean && differs.over >= 4 * same.over,
         `${what}: not as in ${expected} (${said(same)} against ${said(differs)} from ${other})`);
}
// The rules' paper, in frame pixels: each step of the scroll shows other lines on it.
const PAPER_BOX = canvasBox(PHONE_CANVAS, [76, 84, 984, 528]);

await check('Read Rules shows the rules, which a drag and a key scroll, and Back returns to the menu', async () => {
  const c = await phone(browser, storeBefore);
  const p = await c.newPage();
  const errs = watchErrors(p);
  await p.goto(fresh);
  await firstFrame(p);
  await p.waitForTimeout(200);
  const start = stepAt('section', 'rules');
  await follow(p, start + 1, stepAt('section', 'store-full') - 1, TEXT_TOLERANCE);
  const shot = (name) => path.join(out, `browser-${name}.png`);
  regionIs(shot('rules'), 'rules', 'menu', PAPER_BOX, 'the rules screen');
  regionIs(shot('rules-dragged'), 'rules-dragged', 'rules', PAPER_BOX, 'the rules dragged up');
  regionIs(shot('rules-paged'), 'rules-paged', 'rules-dragged', PAPER_BOX, 'the rules a page down');
  expect(errs.length === 0, errs.join('; '));
  await c.close();
});

// The line that progress cannot be saved, at the top of the table, in frame pixels.
const NOTICE_BOX = canvasBox(PHONE_CANVAS, [118, 17, 900, 34]);
// The human's hand.
const HAND_BOX = canvasBox(PHONE_CANVAS, [160, 456, 940, 176]);

await check('with the storage full the line says so, nothing stored is lost, and with room the move is kept', async () => {
  const c = await phone(browser, storeBefore);
  // As a browser whose storage for the page is at its quota refuses a write.
  await c.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function(key, value) {
      if (window.velantraQuotaFull) throw new DOMException('the quota has been exceeded', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  const p = await c.newPage();
  const errs = watchErrors(p);
  const logs = [];
  p.on('console', (m) => logs.push(m.text()));
  await p.goto(fresh);
  await firstFrame(p);
  await p.waitForTimeout(200);
  const start = stepAt('section', 'store-full');
  const full = stepAt('quota', 'full', start), clear = stepAt('quota', 'clear', start);
  const reload = stepAt('reload', undefined, start);
  await follow(p, start + 1, full - 1);
  const before = await storedText(p);
  expect(before && before.includes('i dealStored '), `no deal was stored before the storage filled: ${before}`);
  await follow(p, full, clear - 1);
  const shot = (name) => path.join(out, `browser-${name}.png`);
  regionIs(shot('store-full'), 'store-full', 'store-cleared', NOTICE_BOX, 'the line on the table');
  expect((await storedText(p)) === before, 'a write the storage refused changed what was stored');
  expect(logs.some((l) => l.includes('QuotaExceededError')), `no line in the console: ${logs.join(' | ')}`);
  await follow(p, clear, reload - 1);
  regionIs(shot('store-cleared'), 'store-cleared', 'store-full', NOTICE_BOX, 'the table with room again');
  const text = await storedText(p);
  for (const line of plan.slice(start, reload).filter((s) => s.kind === 'kept')) {
    expect(text.includes(line.text + '\n'), `the store lacks "${line.text}" once it has room again`);
  }
  // Resumed after a reload: the hand after the discard, not the one of the up-card offer.
  await p.reload();
  await firstFrame(p);
  await follow(p, reload + 1, plan.length - 1);
  regionIs(shot('store-full-resumed'), 'store-full-resumed', 'dealt', HAND_BOX, 'the resumed hand');
  expect(errs.length === 0, errs.join('; '));
  await c.close();
});

await check("the browser's back button is the back key: on the menu it closes the game", async () => {
  const c = await phone(browser, storeBefore);
  const p = await c.newPage();
  await p.goto(fresh);
  await firstFrame(p);
  await p.waitForTimeout(200);
  await p.goBack();
  await p.waitForTimeout(300);
  expect(await p.isVisible('#message'), 'back on the main menu did not close the game');
  expect(p.url().startsWith(fresh.split('?')[0]), `the page left for ${p.url()}`);
  await c.close();
});

await check('a damaged store reads as the defaults, and the page still starts', async () => {
  const c = await phone(browser, 'velantra-store 1\nb sound 7\ni percentAI x\nb sortByRank');
  const p = await c.newPage();
  const errs = watchErrors(p);
  const logs = [];
  p.on('console', (m) => logs.push(m.text()));
  await p.goto(fresh);
  await firstFrame(p);
  await tapDesign(p, playTap.x, playTap.y);
  await p.waitForTimeout(1500);
  expect(logs.some((l) => l.startsWith('settings: ') && l.includes('damaged')),
         `no line about the damaged store: ${logs.join(' | ')}`);
  expect(errs.length === 0, errs.join('; '));
  await c.close();
});

await check('the page names its home-screen tags and the manifest its icons, a maskable pair among them', async () => {
  const c = await phone(browser, storeBefore);
  const p = await c.newPage();
  await p.goto(fresh);
  const found = await p.evaluate(async () => {
    const meta = {};
    document.querySelectorAll('meta[name]').forEach((m) => { meta[m.name] = m.content; });
    const touch = document.querySelector('link[rel="apple-touch-icon"]');
    const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
    const size = async (src) => {
      const b = await createImageBitmap(await (await fetch(src)).blob());
      return `${b.width}x${b.height}`;
    };
    const icons = [];
    for (const i of manifest.icons) icons.push({purpose: i.purpose, sizes: i.sizes, real: await size(i.src)});
    return {meta, touch: touch && {sizes: touch.sizes.value, real: await size(touch.href)},
            theme: manifest.theme_color, icons};
  });
  const wanted = {'theme-color': '#0f3d22', 'mobile-web-app-capable': 'yes', 'apple-mobile-web-app-capable': 'yes',
                  'apple-mobile-web-app-title': 'Velantra', 'apple-mobile-web-app-status-bar-style': 'black-translucent'};
  for (const [name, content] of Object.entries(wanted)) {
    expect(found.meta[name] === content, `meta ${name} is ${found.meta[name]}`);
  }
  expect(found.touch && found.touch.sizes === '180x180' && found.touch.real === '180x180',
         `the touch icon: ${JSON.stringify(found.touch)}`);
  expect(found.theme === '#0f3d22', `the manifest's theme colour is ${found.theme}`);
  for (const i of found.icons) expect(i.sizes === i.real, `an icon of ${i.sizes} is ${i.real}`);
  const maskable = found.icons.filter((i) => i.purpose === 'maskable').map((i) => i.sizes).sort();
  expect(maskable.join() === '192x192,512x512', `maskable icons: ${maskable.join()}`);
  await c.close();
});

// The Install button under the menu's two columns, in the pixels of a shot (the design scaled to the
// phone's height), and its centre in design pixels (origin bottom left).
const INSTALL_BOX = [530, 650, 324, 110];
const INSTALL_AT = {x: 568, y: 62};

await check('the menu shows Install when the browser offers it, prompts on a tap, and hides it once installed', async () => {
  const c = await phone(browser, storeBefore);
  const p = await c.newPage();
  const errs = watchErrors(p);
  await p.goto(fresh);
  await firstFrame(p);
  await p.waitForTimeout(300);
  const shot = (name) => path.join(out, `browser-${name}.png`);
  const offer = () => p.evaluate(() => {
    const e = new Event('beforeinstallprompt', {cancelable: true});
    e.prompt = () => { window.installPrompts = (window.installPrompts || 0) + 1; return Promise.resolve(); };
    e.userChoice = Promise.resolve({outcome: 'dismissed'});
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
  const prompts = () => p.evaluate(() => window.installPrompts || 0);
  await shootDesign(p, shot('menu-no-offer'));
  await tapDesign(p, INSTALL_AT.x, INSTALL_AT.y);
  await p.waitForTimeout(300);
  expect((await prompts()) === 0, 'a tap where no button shows prompted');
  expect(await offer(), "the page let the browser show its own install bar");
  await p.waitForTimeout(400);
  await shootDesign(p, shot('menu-install'));
  const shown = compare(tools, shot('menu-install'), shot('menu-no-offer'), null, INSTALL_BOX);
  expect(shown.mean >= 5, `no Install button after the offer (mean ${shown.mean})`);
  await tapDesign(p, INSTALL_AT.x, INSTALL_AT.y);
  await p.waitForTimeout(400);
  expect((await prompts()) === 1, `Install prompted ${await prompts()} times`);
  // Said no: the browser offers again; then the game is installed from elsewhere.
  await offer();
  await p.waitForTimeout(400);
  await p.evaluate(() => window.dispatchEvent(new Event('appinstalled')));
  await p.waitForTimeout(400);
  await shootDesign(p, shot('menu-installed'));
  const gone = compare(tools, shot('menu-installed'), shot('menu-no-offer'), null, INSTALL_BOX);
  expect(gone.mean <= 3, `the Install button stays once installed (mean ${gone.mean})`);
  await tapDesign(p, INSTALL_AT.x, INSTALL_AT.y);
  await p.waitForTimeout(300);
  expect((await prompts()) === 1, 'a tap after the install prompted again');
  expect(errs.length === 0, errs.join('; '));
  await c.close();
});

// Plays the first deal to its score with navigator.vibrate recording every pattern.
async function feltDeal(store) {
  const c = await phone(browser, store);
  await c.addInitScript(() => {
    window.velantraFelt = [];
    navigator.vibrate = (pattern) => { window.velantraFelt.push(pattern); return true; };
  });
  const p = await c.newPage();
  await p.goto(fresh);
  await firstFrame(p);
  await follow(p, 0, shotAt('scored'));
  const felt = await p.evaluate(() => window.velantraFelt);
  const stored = await storedText(p);
  await c.close();
  return {felt, stored};
}

await check('a discard vibrates briefly, with the option on as an older settings file has it', async () => {
  const {felt, stored} = await feltDeal(storeBefore);
  expect(!/vibration/.test(storeBefore), 'the older file has a vibration key');
  expect(felt.length > 0 && JSON.stringify(felt[0]) === '[15]', `felt: ${JSON.stringify(felt)}`);
  for (const pattern of felt) {
    const total = pattern.reduce((a, b) => a + b, 0);
    expect(total > 0 && total <= 300, `a pattern of ${total} ms`);
  }
  expect(stored.includes('b vibration 1\n'), 'the option is not stored');
});

await check('with the option off nothing vibrates', async () => {
  const {felt} = await feltDeal(storeBefore + 'b vibration 0\n');
  expect(felt.length === 0, `felt with the option off: ${JSON.stringify(felt)}`);
});

// The game's screens one by one, each measured: the menu, statistics (and its reset
// question), the rules, the start screen, the up-card offer, both pages of the options.
async function tour(p) {
  const shot = async (name) => {
    const size = p.viewportSize();
    await p.screenshot({path: path.join(out, `browser-${size.width}x${size.height}-${name}.png`)});
    await measure(p, name);
  };
  await shot('menu');
  await tapControl(p, 'StatisticsButton.png');
  await shot('statistics');
  await tapControl(p, 'ResetButton.png');
  await shot('statistics-reset');
  await tapControl(p, 'NoButton.png');
  await tapControl(p, 'Back.png');
  await tapControl(p, 'ReadRulesButton.png');
  await shot('rules');
  await tapControl(p, 'Back.png');
  await tapControl(p, 'PlayButton.png', playTap.wait * 1000);
  await shot('start');
  await tapControl(p, 'NewGame.png', newGameTap.wait * 1000);
  await shot('offer');
  await tapControl(p, 'Options.png');
  await shot('options');
  await tapControl(p, 'More.png');
  await shot('options-more');
  await tapControl(p, 'FirstPage.png');
  await tapControl(p, 'Back.png');
}

for (const viewport of [{width: 844, height: 390}, {width: 667, height: 375}]) {
  await check(`at ${viewport.width} x ${viewport.height} every control has a thumb's room and every text is 12 px or more`, async () => {
    const c = await phone(browser, storeBefore, {viewport});
    const p = await c.newPage();
    const errs = watchErrors(p);
    await p.goto(fresh);
    await firstFrame(p);
    await p.waitForTimeout(300);
    await tour(p);
    expect(errs.length === 0, errs.join('; '));
    await c.close();
  });
}
for (const [size, seen] of seenAreas) {
  const list = [...seen.targets.values()].map((t) => `${t.name} ${t.w.toFixed(0)}x${t.h.toFixed(0)}`);
  console.log(`      ${size}: smallest touch areas (CSS px): ${list.join(', ')}`);
  console.log(`      ${size}: smallest text ${seen.text.toFixed(1)} px ("${seen.textWhat}")`);
}

await browser.close();
await server.close();
const failed = results.filter((r) => !r.ok).length;
console.log(`web tests: ${results.length - failed} passed, ${failed} failed; pictures in ${out}`);
process.exit(failed ? 1 : 0);
