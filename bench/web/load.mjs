// Benchmarks of the web build (not tests: they print numbers and judge nothing). A first visit of a new
// player in headless chromium, from the nginx server: bytes over the wire (compressed, as served) before the
// first puzzle (the log line "Main: tutorial started") with the largest files among them, and the time from
// the page's load to the log line "Main: cover faded out" (the gallery taking taps), against the desktop
// build's time from launch to the same line. Usage:
//   node load.mjs --url http://127.0.0.1:PORT/ --desktop build/release/app/vantora [--runs 3]
//   node load.mjs --url ... --desktop ... --puzzle pack_scene_wild/safari [--difficulty 2]   (one puzzle's frames)
// playwright-core comes with the web tests' tooling (cd tests/web && npm install).
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// The service worker's own requests (its install copy, and the page's fetches it answers once it has claimed the
// page) count too: without this they are not reported, and a first visit reads about a megabyte light.
process.env.PW_EXPERIMENTAL_SERVICE_WORKER_NETWORK_EVENTS = '1';

const opt = { runs: '3' };
for (let i = 2; i < process.argv.length; i += 2) opt[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const script = 'Resources/scripts/first_start.json';

async function webVisit() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vantora-bench-'));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: '/usr/bin/chromium', headless: true, args: flags, viewport: { width: 540, height: 960 },
  });
  try {
    const page = await context.newPage();
    // Each answer with the moment it was complete; the page's own and its service worker's.
    const answers = [];
    context.on('requestfinished', async (request) => {
      const at = Date.now();
      const sizes = await request.sizes().catch(() => null);
      if (sizes) answers.push({ at, url: request.url(), bytes: sizes.responseBodySize + sizes.responseHeadersSize });
    });
    let readyAt = 0, puzzleAt = 0;
    page.on('console', (m) => {
      if (!readyAt && m.text().includes('Main: cover faded out')) readyAt = Date.now();
      if (!puzzleAt && m.text().includes('Main: tutorial started')) puzzleAt = Date.now();
    });
    const start = Date.now();
    await page.goto(opt.url + '?arg=--script&arg=' + encodeURIComponent(script));
    await page.waitForFunction(() => window.vantoraExitCode !== undefined, null, { timeout: 600000 });
    // The frames of the script's last seconds: the tutorial's first puzzle turning in the gallery's place.
    const frameMs = await page.evaluate(() => {
      const c = [...(Module.vantoraFrameMs || [])].sort((a, b) => a - b);
      return c.length ? c[Math.floor(c.length / 2)] : 0;
    });
    const before = answers.filter((a) => a.at <= (puzzleAt || Infinity));
    const bytes = before.reduce((sum, a) => sum + a.bytes, 0);
    const largest = [...before].sort((a, b) => b.bytes - a.bytes).slice(0, 6)
      .map((a) => `${a.url.replace(/^.*\//, '').replace(/^[0-9a-f]{16}-/, '')} ${(a.bytes / 1e6).toFixed(2)} MB`);
    const total = answers.reduce((sum, a) => sum + a.bytes, 0);
    return { ms: readyAt - start, bytes, largest, total, frameMs };
  } finally {
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function desktopLaunch() {
  return new Promise((resolve, reject) => {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'vantora-bench-data-'));
    const start = Date.now();
    let readyAt = 0;
    const child = spawn(opt.desktop, ['--headless', '--data-dir', data, '--script', 'content/scripts/first_start.json'],
      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
    const watch = (chunk) => { if (!readyAt && chunk.toString().includes('Main: cover faded out')) readyAt = Date.now(); };
    child.stdout.on('data', watch);
    child.stderr.on('data', watch);
    child.on('error', reject);
    child.on('exit', () => { fs.rmSync(data, { recursive: true, force: true }); resolve(readyAt - start); });
  });
}

// One puzzle's frames (--puzzle PACK/UID [--difficulty N]): the page's median cost of a frame in the game's own
// code (what the page's main thread spends; the GPU process draws after it), drawing every frame, against the
// desktop's headless build, whose cost of a frame is the time of 600 more frames over a run of 60, per frame.
async function webPuzzleFrame() {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags });
  try {
    const ctx = await browser.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
    const page = await ctx.newPage();
    const a = ['--puzzle', opt.puzzle, '--difficulty', opt.difficulty || '0', '--frames', '900', '--draw-every-frame'];
    await page.goto(opt.url + '?' + a.map((x) => 'arg=' + encodeURIComponent(x)).join('&'));
    await page.waitForFunction(() => window.vantoraExitCode !== undefined, null, { timeout: 600000 });
    return await page.evaluate(() => {
      const c = [...(Module.vantoraFrameMs || [])].sort((x, y) => x - y);
      return c.length ? c[Math.floor(c.length / 2)] : 0;
    });
  } finally {
    await browser.close();
  }
}

function desktopFrames(frames) {
  return new Promise((resolve, reject) => {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'vantora-bench-data-'));
    const start = process.hrtime.bigint();
    const child = spawn(opt.desktop, ['--headless', '--data-dir', data, '--puzzle', opt.puzzle, '--difficulty',
      opt.difficulty || '0', '--frames', String(frames)],
    { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
    child.on('error', reject);
    child.on('exit', () => {
      fs.rmSync(data, { recursive: true, force: true });
      resolve(Number(process.hrtime.bigint() - start) / 1e6);
    });
  });
}

if (opt.puzzle) {
  const web = [], desktop = [];
  for (let i = 0; i < Number(opt.runs); i++) {
    web.push(await webPuzzleFrame());
    if (opt.desktop) desktop.push(((await desktopFrames(660)) - (await desktopFrames(60))) / 600);
  }
  console.log(`${opt.puzzle} difficulty ${opt.difficulty || 0}: page frame ${median(web).toFixed(2)} ms` +
    (desktop.length ? `, desktop headless frame ${median(desktop).toFixed(2)} ms` : '') + ` (median of ${web.length})`);
  process.exit(0);
}

const web = [], desktop = [];
for (let i = 0; i < Number(opt.runs); i++) {
  web.push(await webVisit());
  if (opt.desktop) desktop.push(await desktopLaunch());
}
console.log(`first visit transfer before the first puzzle: ${(median(web.map((w) => w.bytes)) / 1e6).toFixed(2)} MB ` +
  `(as served, compressed); largest: ${web[0].largest.join(', ')}`);
console.log(`first visit transfer in all (the service worker's copy included): ` +
  `${(median(web.map((w) => w.total)) / 1e6).toFixed(2)} MB`);
console.log(`page load to interactive gallery: ${median(web.map((w) => w.ms))} ms (median of ${web.length})`);
console.log(`frame cost (first puzzle, median of the last frames): ${median(web.map((w) => w.frameMs)).toFixed(2)} ms`);
if (desktop.length) console.log(`desktop launch to interactive gallery: ${median(desktop)} ms (median of ${desktop.length})`);
