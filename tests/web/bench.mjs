// The browser benchmarks, on this machine with the site served from 127.0.0.1
// (gzip, as a web server would):
//   - page load to the first drawn frame of the main menu, from a cold cache
//     (a fresh browser profile each time; median and worst of several loads);
//   - the same as a mid-range phone on a mobile network: the CPU four times
//     slower, 1.6 Mbit/s and a 150 ms round trip (Chrome DevTools Protocol),
//     and there a player who taps Play at the first frame and New Game as soon
//     as the table shows it: how long the table takes to show and to be dealt;
//   - the cost of a frame while dealing (the director's step with its drawing
//     calls, measured in the page), 50th and 95th percentile;
//   - the whole download, compressed, assets included;
//   - the page's memory after a whole deal (JavaScript heap, the program's
//     memory, and the decoded pictures).
//   - the Master opponent's decision time, p50 and p95, in the page and under
//     node (master_timing.mjs);
//   - the table while it waits for the player (the up-card offer, and the
//     human's turn to draw with the piles framed): frames drawn and frame
//     steps a second, over ten seconds from three seconds after the wait began;
//   node bench.mjs --site SITE_DIR --tools NATIVE_TOOLS_DIR [--loads N] [--mobile-loads N]
//                  [--master-matches N]
import path from 'node:path';
import {startServer} from './serve.mjs';
import {args, compare, firstFrame, makePlan, phone, shootPage, startBrowser, tapDesign, TOLERANCE} from './common.mjs';
import {reportMasterTiming} from './master_timing.mjs';

const a = args(process.argv);
const site = path.resolve(a.site || '../../build-web/site');
const tools = path.resolve(a.tools || '../../build/tools');
const loads = Number(a.loads || 7);
const mobileLoads = Number(a['mobile-loads'] || 3);
// The download target is 1.5 MB in decimal megabytes.
const TARGETS = {firstFrameMs: 1000, frameP95Ms: 4, downloadBytes: 1500000, idleFramesPerSecond: 0,
                 mobileFirstFrameMs: 2500, mobileDealtMs: 4000};
// A mid-range phone on a mobile network.
const MOBILE = {cpuRate: 4, latencyMs: 150, downBytesPerSecond: 1.6e6 / 8, upBytesPerSecond: 0.75e6 / 8};

const {browser, why} = await startBrowser();
if (!browser) {
  console.log(`web benchmarks skipped: ${why}`);
  process.exit(0);
}
const planDir = path.join(site, '..', 'bench-plan');
const plan = makePlan(tools, planDir, 7, 10);
const storeBefore = 'velantra-store 1\n' + plan.find((s) => s.kind === 'store-before').text + '\n';
const server = await startServer(site);
const url = `${server.url}?seed=7`;
const percentile = (values, p) => {
  const sorted = [...values].sort((x, y) => x - y);
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
};

// Cold loads: each in a new context, so nothing is cached and no service worker runs.
const firstFrames = [];
let downloaded = 0;
for (let i = 0; i < loads; i++) {
  const c = await phone(browser, storeBefore, {serviceWorkers: 'block'});
  const p = await c.newPage();
  server.stats.files.clear();
  await p.goto(url);
  const times = await firstFrame(p);
  firstFrames.push(times.firstFrame);
  // The rest of the game's files come after the first frame.
  await p.waitForFunction(() => window.velantraTimes.everything, null, {timeout: 60000});
  downloaded = [...server.stats.files.values()].reduce((sum, b) => sum + b, 0);
  await c.close();
}

// The page's clock when its design area first shows the headless frame `name`
// (taken after the screenshot that shows it), or null after `timeout` ms.
async function timeOfFrame(page, name, timeout = 60000) {
  const shot = path.join(planDir, `bench-${name}.png`);
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    await shootPage(page, shot);
    const at = await page.evaluate(() => performance.now());
    const d = compare(tools, shot, path.join(planDir, `headless-${name}.png`), path.join(planDir, `bench-diff-${name}.png`));
    if (d.mean <= TOLERANCE.mean && d.over <= TOLERANCE.over) return at;
  }
  return null;
}

// As a phone on a mobile network, from a cold cache: the first frame, then Play
// at once, and New Game the moment the table shows it.
const playTap = plan.find((s) => s.kind === 'tap' && s.what === 'Play');
const newGameTap = plan.find((s) => s.kind === 'tap' && s.what === 'New Game');
// The shuffle and the deal themselves, in table time: the floor of New Game to the dealt table.
const dealSeconds = newGameTap.wait - 0.5;
const mobile = {firstFrames: [], tables: [], shuffled: [], dealt: [], bytesAtFirstFrame: [], heldAfterPlay: [],
                heldAfterNewGame: []};
// How long the game held for pictures between `from` and `to` (page times).
const held = (waits, from, to) => {
  let total = 0, since = null;
  for (const [t, on] of waits) {
    if (on && since === null) since = t;
    if (!on && since !== null) {
      total += Math.max(0, Math.min(t, to) - Math.max(since, from));
      since = null;
    }
  }
  return since === null ? total : total + Math.max(0, to - Math.max(since, from));
};
for (let i = 0; i < mobileLoads; i++) {
  const c = await phone(browser, storeBefore, {serviceWorkers: 'block'});
  // When the game plays a sound, to the frame (New Game's first is the
  // shuffle), and when it holds for pictures still coming and goes on.
  await c.addInitScript(() => {
    let played = 0, waiting = null;
    window.velantraSoundTimes = [];
    window.velantraWaits = [];
    Object.defineProperty(window, 'velantraSoundsPlayed', {
      configurable: true, get: () => played,
      set: (n) => { played = n; window.velantraSoundTimes.push(performance.now()); }});
    Object.defineProperty(window, 'velantraWaiting', {
      configurable: true, set: (f) => { waiting = f; },
      get: () => (on, names) => { window.velantraWaits.push([performance.now(), on]); return waiting(on, names); }});
  });
  const p = await c.newPage();
  const cdp = await c.newCDPSession(p);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: MOBILE.cpuRate});
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: MOBILE.latencyMs, downloadThroughput: MOBILE.downBytesPerSecond,
    uploadThroughput: MOBILE.upBytesPerSecond});
  await p.goto(url);
  const times = await firstFrame(p, 60000);
  mobile.firstFrames.push(times.firstFrame);
  // What the page had received by then, as its resource timing has it.
  mobile.bytesAtFirstFrame.push(await p.evaluate((at) => performance.getEntriesByType('resource')
    .filter((e) => e.responseEnd > 0 && e.responseEnd <= at).reduce((sum, e) => sum + e.transferSize, 0),
  times.firstFrame));
  const played = await p.evaluate(() => performance.now());
  await tapDesign(p, playTap.x, playTap.y);
  const shown = await timeOfFrame(p, 'start');
  mobile.tables.push(shown === null ? Infinity : shown - played);
  if (shown !== null) {
    const tapped = await p.evaluate(() => performance.now());
    await tapDesign(p, newGameTap.x, newGameTap.y);
    const dealt = await timeOfFrame(p, 'dealt');
    mobile.dealt.push(dealt === null ? Infinity : dealt - tapped);
    const sounds = await p.evaluate(() => window.velantraSoundTimes);
    const shuffle = sounds.find((t) => t >= tapped);
    mobile.shuffled.push(shuffle === undefined ? Infinity : shuffle - tapped);
    const waits = await p.evaluate(() => window.velantraWaits);
    mobile.heldAfterPlay.push(held(waits, played, tapped));
    mobile.heldAfterNewGame.push(held(waits, tapped, dealt === null ? Infinity : dealt));
  } else {
    mobile.dealt.push(Infinity);
    mobile.shuffled.push(Infinity);
  }
  await c.close();
}

// One deal played by the plan's taps, with the frame costs recorded while the cards are dealt.
const c = await phone(browser, storeBefore, {serviceWorkers: 'block'});
const page = await c.newPage();
await page.goto(url);
await firstFrame(page);
const cdp = await c.newCDPSession(page);
await cdp.send('Performance.enable');
let dealing = [];
const scored = plan.findIndex((s) => s.kind === 'shot' && s.text === 'scored');
for (let i = 0; i <= scored; i++) {
  const step = plan[i];
  if (step.kind === 'tap') {
    const isNewGame = step.what === 'New Game';
    if (isNewGame) await page.evaluate(() => { window.velantraFrameTimes = []; });
    await tapDesign(page, step.x, step.y);
    await page.waitForTimeout(step.wait * 1000);
    if (isNewGame) dealing = await page.evaluate(() => { const t = window.velantraFrameTimes; window.velantraFrameTimes = null; return t; });
  } else if (step.kind === 'wait') {
    await page.waitForTimeout(step.wait * 1000 + 100);
  }
}
await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
await cdp.send('HeapProfiler.collectGarbage');
const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
const memory = await page.evaluate(() => {
  let pictures = 0;
  // A picture served under two names is one decoded bitmap.
  new Set(window.velantraAssets.pictures.values()).forEach((b) => { pictures += b.width * b.height * 4; });
  return {wasm: window.Module.HEAPU8 ? window.Module.HEAPU8.length : (window.HEAPU8 ? window.HEAPU8.length : 0), pictures};
});
await c.close();

// The waiting table: the plan played up to a tap, then ten seconds counted. A
// frame drawn is a clear of the canvas (each frame begins with one); a step is
// a call of the program's frame, which records its cost.
const idle = [];
{
  const c = await phone(browser, storeBefore, {serviceWorkers: 'block'});
  await c.addInitScript(() => {
    window.velantraClears = 0;
    const clear = WebGLRenderingContext.prototype.clear;
    WebGLRenderingContext.prototype.clear = function(...rest) {
      window.velantraClears++;
      return clear.apply(this, rest);
    };
  });
  const page = await c.newPage();
  await page.goto(url);
  await firstFrame(page);
  let at = 0;
  for (const [lastTap, what] of [['Back', 'the up-card offer'], ['throw 13C', "the human's turn to draw"]]) {
    for (; at < plan.length; at++) {
      const step = plan[at];
      if (step.kind === 'tap') {
        await tapDesign(page, step.x, step.y);
        await page.waitForTimeout(step.wait * 1000);
        if (step.what === lastTap) { at++; break; }
      } else if (step.kind === 'wait') {
        await page.waitForTimeout(step.wait * 1000 + 100);
      }
    }
    await page.waitForTimeout(3000);
    const before = await page.evaluate(() => { window.velantraFrameTimes = []; return {clears: window.velantraClears, t: performance.now()}; });
    await page.waitForTimeout(10000);
    const after = await page.evaluate(() => { const steps = window.velantraFrameTimes.length; window.velantraFrameTimes = null; return {clears: window.velantraClears, t: performance.now(), steps}; });
    const seconds = (after.t - before.t) / 1000;
    idle.push({what, seconds, frames: (after.clears - before.clears) / seconds, steps: after.steps / seconds});
  }
  await c.close();
}
await server.close();

const mb = (b) => (b / 1024 / 1024).toFixed(2) + ' MiB';
const median = percentile(firstFrames, 50), worst = Math.max(...firstFrames);
const p50 = percentile(dealing, 50), p95 = percentile(dealing, 95);
console.log(`first frame of the main menu, cold cache: median ${median.toFixed(0)} ms, worst ${worst.toFixed(0)} ms over ${loads} loads (target ${TARGETS.firstFrameMs} ms)`);
const mobileMedian = percentile(mobile.firstFrames, 50), mobileWorst = Math.max(...mobile.firstFrames);
const tableMedian = percentile(mobile.tables, 50), dealtMedian = percentile(mobile.dealt, 50);
// The deal's own animation is no wait for the network: the target is on what is left of it.
const dealtWait = dealtMedian - dealSeconds * 1000;
console.log(`as a phone on a mobile network (CPU ${MOBILE.cpuRate}x slower, ${MOBILE.downBytesPerSecond * 8 / 1e6} Mbit/s, ${MOBILE.latencyMs} ms round trip), cold cache, over ${mobileLoads} loads:`);
console.log(`  first frame of the main menu: median ${mobileMedian.toFixed(0)} ms, worst ${mobileWorst.toFixed(0)} ms, ${percentile(mobile.bytesAtFirstFrame, 50)} bytes fetched by then (target ${TARGETS.mobileFirstFrameMs} ms)`);
// The screens are found by screenshots, one every half second or so there: a
// screen is seen up to that much after it shows. The shuffle's sound is to the frame.
console.log(`  Play at the first frame to the table's start screen: median ${tableMedian.toFixed(0)} ms (seen by screenshots), held for pictures ${percentile(mobile.heldAfterPlay, 50).toFixed(0)} ms of it`);
console.log(`  New Game to the shuffle: median ${percentile(mobile.shuffled, 50).toFixed(0)} ms; held for pictures until dealt ${percentile(mobile.heldAfterNewGame, 50).toFixed(0)} ms`);
console.log(`  New Game to the dealt table: median ${dealtMedian.toFixed(0)} ms (seen by screenshots), of which the shuffle and the deal take ${(dealSeconds * 1000).toFixed(0)} ms; waiting ${dealtWait.toFixed(0)} ms (target ${TARGETS.mobileDealtMs} ms)`);
console.log(`frame while dealing: p50 ${p50.toFixed(2)} ms, p95 ${p95.toFixed(2)} ms over ${dealing.length} frames (target ${TARGETS.frameP95Ms} ms)`);
console.log(`whole download, compressed: ${downloaded} bytes = ${mb(downloaded)} (target ${TARGETS.downloadBytes} bytes)`);
console.log(`memory after a deal: JavaScript heap ${mb(metrics.JSHeapUsedSize)} of ${mb(metrics.JSHeapTotalSize)}, program memory ${mb(memory.wasm)}, decoded pictures ${mb(memory.pictures)}`);
for (const w of idle)
  console.log(`waiting table at ${w.what} over ${w.seconds.toFixed(1)} s: ${w.frames.toFixed(1)} frames drawn a second, ${w.steps.toFixed(1)} frame steps a second (target ${TARGETS.idleFramesPerSecond} frames)`);
const masterMissed = await reportMasterTiming(browser, site, Number(a['master-matches'] || 20));
await browser.close();
const missed = masterMissed + [median > TARGETS.firstFrameMs, p95 > TARGETS.frameP95Ms, downloaded > TARGETS.downloadBytes,
                              mobileMedian > TARGETS.mobileFirstFrameMs, !(dealtWait <= TARGETS.mobileDealtMs),
  ...idle.map((w) => w.frames > TARGETS.idleFramesPerSecond)].filter(Boolean).length;
if (missed) console.log(`web benchmarks: ${missed} target(s) missed`);
