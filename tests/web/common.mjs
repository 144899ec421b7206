// What the browser tests and the browser benchmarks share: Debian's chromium
// started through playwright-core (never a browser of its own), a phone in
// landscape with touch, the plan of taps made headless, and the way from the
// game's design points to the page's.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {chromium} from 'playwright-core';

export const PHONE = {viewport: {width: 844, height: 390}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
export const DESIGN = {width: 1136, height: 640};
export const STORE_KEY = 'velantra/settings';
// How far the page may be from a headless frame of the same screen. Text is
// drawn by the browser in the same font, so its pixels differ a little from the
// headless frames (option (a)); anything else is the same picture. A wrong
// screen (another state, a misplaced card) is far over these. Both are
// softened before the comparison (velantra-web-compare); the same screen is
// then within about 2 of the headless frame, another deal about 4. With the
// table's prompt line, a long line of text, up to 0.6 % of the pixels of a
// right screen are off; a missing button is 1.5 %.
export const TOLERANCE = {mean: 2.5, over: 0.01};

export function args(argv) {
  const out = {};
  for (let i = 2; i < argv.length; i++) {
    if (!argv[i].startsWith('--')) continue;
    const key = argv[i].slice(2);
    out[key] = argv[i + 1] && !argv[i + 1].startsWith('--') ? argv[++i] : true;
  }
  return out;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

// The browser, or null with the reason in one line when it cannot start here.
export async function startBrowser() {
  const executablePath = findChromium();
  if (!executablePath) return {browser: null, why: 'chromium is not on PATH (Debian package chromium)'};
  try {
    const browser = await chromium.launch({
      executablePath,
      headless: true,
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync'],
      timeout: 30000,
    });
    return {browser, why: ''};
  } catch (error) {
    return {browser: null, why: `chromium cannot start: ${String(error.message).split('\n')[0]}`};
  }
}

// A fresh phone: its own cache, storage and service workers. `store` is what
// the page's local storage holds before its first visit.
export async function phone(browser, store, extra = {}) {
  const context = await browser.newContext({...PHONE, ...extra});
  if (store !== undefined) {
    await context.addInitScript(([key, value]) => {
      if (window.localStorage.getItem(key) === null) window.localStorage.setItem(key, value);
    }, [STORE_KEY, store]);
  }
  return context;
}

// Console errors and page errors, which a test expects none of.
export function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => errors.push(`page error: ${e.message}`));
  return errors;
}

export async function firstFrame(page, timeout = 20000) {
  await page.waitForFunction(() => window.velantraTimes && window.velantraTimes.firstFrame, null, {timeout});
  return page.evaluate(() => window.velantraTimes);
}

// The design area inside the page: 1136 x 640 whole and centred in the viewport (the
// screen shows more on its long side).
export function designBox(viewport) {
  const s = Math.min(viewport.width / DESIGN.width, viewport.height / DESIGN.height);
  return {scale: s, x: (viewport.width - DESIGN.width * s) / 2, y: (viewport.height - DESIGN.height * s) / 2,
          width: DESIGN.width * s, height: DESIGN.height * s};
}

// A design point (origin bottom left) to page coordinates.
export function toPage(viewport, x, y) {
  const b = designBox(viewport);
  return {x: b.x + x * b.scale, y: b.y + (DESIGN.height - y) * b.scale};
}

// velantra-web-plan's lines: shot NAME, frame NAME, tap X Y WAIT WHAT, drag X1 Y1 X2 Y2 WAIT WHAT,
// key NAME WAIT, wait S WHAT, quota full|clear, store LINE, kept LINE, reload, section NAME.
// The plan's frames are the phone's canvas (its viewport at its pixel ratio): the controls at
// the screen's edges stand where the phone shows them.
export const PHONE_CANVAS = {width: PHONE.viewport.width * PHONE.deviceScaleFactor,
                             height: PHONE.viewport.height * PHONE.deviceScaleFactor};
export function makePlan(tools, out, seed = 7, speed = 10, canvas = PHONE_CANVAS) {
  fs.mkdirSync(out, {recursive: true});
  execFileSync(path.join(tools, 'velantra-web-plan'),
               ['--seed', String(seed), '--speed', String(speed), '--size', `${canvas.width}x${canvas.height}`, out]);
  return fs.readFileSync(path.join(out, 'plan.txt'), 'utf8').split('\n').filter((l) => l && !l.startsWith('#'))
    .map((l) => {
      const [kind, ...rest] = l.split(' ');
      if (kind === 'tap') return {kind, x: +rest[0], y: +rest[1], wait: +rest[2], what: rest.slice(3).join(' ')};
      if (kind === 'drag') {
        return {kind, x: +rest[0], y: +rest[1], toX: +rest[2], toY: +rest[3], wait: +rest[4],
                what: rest.slice(5).join(' ')};
      }
      if (kind === 'key') return {kind, key: rest[0], wait: +rest[1]};
      if (kind === 'wait') return {kind, wait: +rest[0], what: rest.slice(1).join(' ')};
      return {kind, text: rest.join(' ')};
    });
}

export async function tapDesign(page, x, y) {
  const p = toPage(page.viewportSize(), x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// A drag with the pointer from one design point to another, in a few moves.
export async function dragDesign(page, x, y, toX, toY) {
  const from = toPage(page.viewportSize(), x, y), to = toPage(page.viewportSize(), toX, toY);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, {steps: 6});
  await page.mouse.up();
}

// The whole page: the felt and the controls at the edges reach past the design area.
// A screenshot of the design area alone (the 16:9 table in the middle of the page).
export async function shootDesign(page, file) {
  const b = designBox(page.viewportSize());
  await page.screenshot({path: file, clip: {x: b.x, y: b.y, width: b.width, height: b.height}});
}

export async function shootPage(page, file) {
  await page.screenshot({path: file});
}

// A box [x, y, w, h] of the 1136 x 640 design area (frame pixels, y down) in the frames of
// a canvas of `canvas` pixels.
export function canvasBox(canvas, box) {
  const s = Math.min(canvas.width / DESIGN.width, canvas.height / DESIGN.height);
  const ox = (canvas.width - DESIGN.width * s) / 2, oy = (canvas.height - DESIGN.height * s) / 2;
  return [Math.round(ox + box[0] * s), Math.round(oy + box[1] * s), Math.round(box[2] * s), Math.round(box[3] * s)];
}

// {mean, over}: see velantra-web-compare.
// `region` [x, y, w, h] in frame pixels measures only that part.
export function compare(tools, shot, headless, diff, region) {
  const extra = region ? ['--region', ...region.map(String)] : [diff];
  const text = execFileSync(path.join(tools, 'velantra-web-compare'), [shot, headless, ...extra], {encoding: 'utf8'});
  return JSON.parse(text);
}
