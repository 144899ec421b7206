// The Master opponent's decision time in the browser build: the timing
// program (tools/master_timing.cpp) compiled to WebAssembly beside the game,
// run in a page of the same chromium the browser tests use, and under node.
// Each decision is timed one by one with the page's clock (performance.now,
// which chromium rounds to 0.1 ms in a page that is not cross-origin isolated).
//   node master_timing.mjs --site SITE_DIR [--matches N]
// (run by bench.mjs too, after the page benchmarks)
import path from 'node:path';
import {spawnSync} from 'node:child_process';
import {fileURLToPath} from 'node:url';
import {startServer} from './serve.mjs';
import {args, startBrowser} from './common.mjs';

export const MASTER_P95_TARGET_MS = 150;

function parse(line) {
  const m = /master decisions: (\d+) in (\d+) matches: p50 ([\d.]+) ms, p95 ([\d.]+) ms, p99 ([\d.]+) ms, max ([\d.]+) ms/.exec(line || '');
  return m ? {decisions: +m[1], matches: +m[2], p50: +m[3], p95: +m[4], p99: +m[5], max: +m[6]} : null;
}

function describe(where, t) {
  return `Master decision in ${where}: p50 ${t.p50.toFixed(2)} ms, p95 ${t.p95.toFixed(2)} ms, ` +
         `p99 ${t.p99.toFixed(2)} ms, max ${t.max.toFixed(2)} ms over ${t.decisions} decisions ` +
         `in ${t.matches} matches (target p95 ${MASTER_P95_TARGET_MS} ms)`;
}

// The folder make web builds the timing program into, beside the site.
export function timingFolder(site) {
  return path.join(site, '..', 'master-timing');
}

export async function timeInPage(browser, site, matches) {
  const server = await startServer(timingFolder(site));
  try {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${server.url}master_timing.html?matches=${matches}`);
    await page.waitForFunction(() => window.timingDone, null, {timeout: 15 * 60 * 1000, polling: 500});
    const lines = await page.evaluate(() => window.timingLines);
    await context.close();
    return parse(lines.find((l) => l.startsWith('master decisions:')));
  } finally {
    await server.close();
  }
}

export function timeInNode(site, matches) {
  const program = path.join(timingFolder(site), 'velantra-master-timing.js');
  // Node's own fetch cannot load a file path, which this emscripten's loader
  // tries first: without it the loader reads the file.
  const run = spawnSync(process.execPath, ['--no-experimental-fetch', program, '--matches', String(matches)],
                        {encoding: 'utf8'});
  return parse(run.stdout.split('\n').find((l) => l.startsWith('master decisions:')));
}

// Prints the figures; returns how many measured p95s missed the target.
export async function reportMasterTiming(browser, site, matches) {
  let missed = 0;
  const results = [['the browser page (chromium)', browser ? await timeInPage(browser, site, matches) : null],
                   ['node (the same WebAssembly)', timeInNode(site, matches)]];
  for (const [where, t] of results) {
    if (!t) {
      console.log(`Master decision in ${where}: not measured (the timing program gave no result)`);
      continue;
    }
    console.log(describe(where, t));
    if (t.p95 > MASTER_P95_TARGET_MS) missed++;
  }
  return missed;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const a = args(process.argv);
  const site = path.resolve(a.site || '../../build-web/site');
  const matches = Number(a.matches || 20);
  const {browser, why} = await startBrowser();
  if (!browser) console.log(`the page's timing skipped: ${why}`);
  const missed = await reportMasterTiming(browser, site, matches);
  if (browser) await browser.close();
  if (missed) console.log(`Master decision time: ${missed} target(s) missed`);
}
