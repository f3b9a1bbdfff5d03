// Plays the web build in Debian's headless chromium, served by nginx: the first start's script with its
// screenshots compared by pixels to the desktop headless run, a reload that keeps the progress, a visit with
// the server gone (the service worker's copy) and a broken bundle. Usage:
//   node play.mjs --url http://127.0.0.1:PORT/ --desktop-shots DIR --out DIR --stop-server 'kill PID'
//                 [--content-server http://127.0.0.1:PORT2/ (serving its answers to the page's origin)]
//                 [--expect-build threads|plain (the build the served page must choose; plain by default)]
import { chromium } from 'playwright-core';
import { execSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const opt = {};
for (let i = 2; i < process.argv.length; i += 2) opt[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const failures = [];
const check = (ok, what) => { console.log((ok ? 'ok   ' : 'FAIL ') + what); if (!ok) failures.push(what); };

// PNG of 8-bit RGBA or RGB, no interlace: what the game and chromium write.
function readPng(file) {
  const buf = fs.readFileSync(file);
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); channels = data[9] === 2 ? 3 : 4; }
    if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = f === 1 ? a : f === 2 ? b : f === 3 ? (a + b) >> 1 : f === 4 ? (pa <= pb && pa <= pc ? a : pb <= pc ? b : c) : 0;
      line[x] = (line[x] + pred) & 255;
    }
    for (let x = 0; x < width; x++) for (let k = 0; k < 4; k++) out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    prev = line;
  }
  return { width, height, rgba: out };
}

// Two renderers (llvmpipe and SwiftShader) round edges differently: the pictures agree when nearly every
// pixel is within a small distance and the mean difference is small.
// `fromRow` leaves out the rows above it (counted from the top).
function comparePng(a, b, fromRow = 0) {
  if (a.width !== b.width || a.height !== b.height) return { same: false, why: `size ${a.width}x${a.height} vs ${b.width}x${b.height}` };
  let far = 0, sum = 0;
  const n = a.width * (a.height - fromRow);
  for (let i = fromRow * a.width; i < a.width * a.height; i++) {
    let d = 0;
    for (let k = 0; k < 3; k++) d = Math.max(d, Math.abs(a.rgba[i * 4 + k] - b.rgba[i * 4 + k]));
    sum += d;
    if (d > 40) far++;
  }
  const mean = sum / n, farShare = far / n;
  return { same: mean < 3 && farShare < 0.01, why: `mean ${mean.toFixed(2)}, far ${(farShare * 100).toFixed(2)} %` };
}

// An 8-bit RGB PNG of `width` x `height` from pixel(x, y) -> [r, g, b]: the picture a player picks.
function writePng(file, width, height, pixel) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => { let c = 0xffffffff; for (const b of buf) c = crcTable[(c ^ b) & 255] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const sum = Buffer.alloc(4); sum.writeUInt32BE(crc(body));
    return Buffer.concat([len, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0); header.writeUInt32BE(height, 4); header[8] = 8; header[9] = 2;
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) {
    const [r, g, b] = pixel(x, y), at = y * (width * 3 + 1) + 1 + x * 3;
    raw[at] = r; raw[at + 1] = g; raw[at + 2] = b;
  }
  fs.writeFileSync(file, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]));
}

const args = (list) => list.map((a) => 'arg=' + encodeURIComponent(a)).join('&');
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vantora-chromium-'));
const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

async function play(context, url, label) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url);
  // A hang guard, not a time measurement: a run that never ends fails here instead of stalling the suite.
  await page.waitForFunction(() => window.vantoraExitCode !== undefined, null, { timeout: 600000 })
    .catch(() => lines.push('no exit within the guard'));
  const code = await page.evaluate(() => window.vantoraExitCode);
  fs.writeFileSync(path.join(opt.out, label + '.log'), lines.join('\n') + '\n');
  return { page, code, lines };
}


// Pictures caught while the solved picture's frame dissolves: the dissolve's pattern is a hash of sin() at large
// arguments, which each GPU rounds its own way, so only the rows below the picture (the next button and the
// hand) are compared there.
const kComparedFromRow = { 'tut-2-next.png': 760 };

// The script's screenshots, read from the page's file system, against the desktop run's of the same names.
async function compareShots(page, prefix) {
  const shots = await page.evaluate(() => {
    const fs = Module.FS, out = {};
    try { for (const n of fs.readdir('/shots')) if (n.endsWith('.png')) out[n] = Array.from(fs.readFile('/shots/' + n)); } catch (e) {}
    return out;
  });
  for (const [name, bytes] of Object.entries(shots)) fs.writeFileSync(path.join(opt.out, name), Buffer.from(bytes));
  const names = fs.readdirSync(opt['desktop-shots']).filter((n) => n.startsWith(prefix) && n.endsWith('.png'));
  check(names.length > 0, `the desktop run left its ${prefix} screenshots`);
  for (const name of names) {
    if (!shots[name]) { check(false, `web screenshot ${name} exists`); continue; }
    const r = comparePng(readPng(path.join(opt.out, name)), readPng(path.join(opt['desktop-shots'], name)),
      kComparedFromRow[name] || 0);
    check(r.same, `${name} matches the desktop (${r.why})`);
  }
}

const context = await chromium.launchPersistentContext(userDataDir, {
  executablePath: opt.chromium || '/usr/bin/chromium', headless: true, args: flags,
  viewport: { width: 540, height: 960 }, deviceScaleFactor: 1,
});
fs.mkdirSync(opt.out, { recursive: true });
try {
  // First start: the script's screenshots against the desktop's.
  const first = await play(context, opt.url + '?' + args(['--script', 'Resources/scripts/first_start.json',
    '--screenshot-dir', '/shots', '--seed', '1', '--fixed-step', '0.0166667']), 'first_start');
  check(first.code === 0, `first start script ends with exit code 0 (got ${first.code})`);
  // The build the page chose, and with threads, that the bundles' loads ran on the page's workers (the pool's
  // threads say so with their first job; the start-up's jobs are the bundle reads).
  const expected = opt['expect-build'] || 'plain';
  const chosen = await first.page.evaluate(() => [window.vantoraBuild, self.crossOriginIsolated,
    (Module.vantoraLog || []).filter((l) => l.includes('BackgroundJob: worker thread'))]);
  check(chosen[0] === expected, `the page runs the ${expected} build (${chosen[0]}, cross-origin isolated: ${chosen[1]})`);
  if (expected === 'threads') {
    check(chosen[2].length > 0, `background jobs ran on the page's workers (${chosen[2][0] || 'no worker line'})`);
  }
  await compareShots(first.page, 'fs-');
  await first.page.close();

  // A reload keeps what the first visit earned (the accepted terms).
  const again = await play(context, opt.url + '?' + args(['--script', 'Resources/scripts/web_reload.json']), 'reload');
  check(again.code === 0, `a reload remembers the accepted terms (exit ${again.code})`);
  // The worker has stored the whole game once it is active.
  const worker = await again.page.evaluate(async () => {
    const r = await navigator.serviceWorker.ready;
    return r.active ? r.active.state : 'none';
  });
  check(worker === 'activated', `the service worker is active (${worker})`);
  await again.page.close();

  // The page around the game, for a returning player with the settings page open: a phone turned (its insets
  // change) moves the interface clear of the new cut-out and back again; the fullscreen button takes the page
  // fullscreen and goes; the browser's back closes the settings page as the back key does, and the page stays.
  {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(opt.url + '?' + args(['--script', 'Resources/scripts/web_page.json']));
    // A hang guard, as above; a script that fails before the settings page is open ends the run instead.
    await page.waitForFunction(() => window.vantoraExitCode !== undefined ||
      (Module.vantoraLog || []).some((l) => l.includes('web: the settings page is open')), null, { timeout: 600000 });
    check(await page.evaluate(() => window.vantoraExitCode === undefined), 'the settings page opens in the page');
    const shot = async (name) => { await page.waitForTimeout(800); await page.screenshot({ path: path.join(opt.out, name) }); return readPng(path.join(opt.out, name)); };
    const setTop = (px) => page.evaluate((top) => {
      document.getElementById('safe-area').style.paddingTop = top ? top + 'px' : '';
      window.dispatchEvent(new Event('resize'));
      return Module.vantoraInsets;
    }, px);
    const upright = await shot('page-1-upright.png');
    const measured = await setTop(120);
    check(JSON.stringify(measured) === '[0,0,0,120]', `the page measures the new insets (${JSON.stringify(measured)})`);
    const notched = await shot('page-2-notch-on-top.png');
    const moved = comparePng(upright, notched);
    check(!moved.same, `a cut-out of 120 pixels on top moves the interface (${moved.why})`);
    await setTop(0);
    const back = comparePng(upright, await shot('page-3-turned-back.png'));
    check(back.same, `without it the interface is where it was (${back.why})`);

    const before = await page.evaluate(() => ({ shown: !document.getElementById('fullscreen').hidden }));
    await page.click('#fullscreen');
    // The button goes at the browser's fullscreenchange, which comes a frame after fullscreenElement is set.
    await page.waitForFunction(() => !!document.fullscreenElement && document.getElementById('fullscreen').hidden, null,
      { timeout: 10000 }).catch(() => {});
    const after = await page.evaluate(() => ({ full: !!document.fullscreenElement, shown: !document.getElementById('fullscreen').hidden }));
    check(before.shown && after.full && !after.shown,
      `the fullscreen button takes the page fullscreen and hides (${JSON.stringify({ before, after })})`);
    await page.evaluate(() => document.exitFullscreen().catch(() => {}));

    const address = page.url();
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => window.vantoraExitCode !== undefined, null, { timeout: 600000 })
      .catch(() => lines.push('no exit within the guard'));
    const code = await page.evaluate(() => window.vantoraExitCode);
    fs.writeFileSync(path.join(opt.out, 'page.log'), lines.join('\n') + '\n');
    check(code === 0 && page.url() === address,
      `the browser's back closes the settings page and the game stays (exit ${code}, ${page.url() === address ? 'same page' : page.url()})`);
    await page.close();
  }

  // The page hidden is the game going to the background: it schedules its reminders (recorded only) then.
  {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(opt.url);
    await page.waitForFunction(() => (Module.vantoraLog || []).some((l) => l.includes('Main: cover faded out')), null,
      { timeout: 600000 });
    const schedule = '/persist/data/vantora/notifications.json';
    const recorded = await page.evaluate(async (file) => {
      try { Module.FS.unlink(file); } catch (e) {}
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
      // Looked at before this task ends: a hidden page gets no animation frame, so the game must have heard of
      // the pause within the event itself.
      let found = false;
      try { Module.FS.stat(file); found = true; } catch (e) {}
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
      document.dispatchEvent(new Event('visibilitychange'));
      return found;
    }, schedule);
    fs.writeFileSync(path.join(opt.out, 'hidden.log'), lines.join('\n') + '\n');
    check(recorded, 'hiding the page pauses the game (it records its reminders)');
    await page.close();
  }

  // The tutorial of a new player (a visitor of its own: the script starts at the terms).
  const fresh = await chromium.launch({ executablePath: opt.chromium || '/usr/bin/chromium', headless: true, args: flags });
  try {
    const ctx = await fresh.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
    const tut = await play(ctx, opt.url.replace('127.0.0.1', 'localhost') + '?' + args(['--script',
      'Resources/scripts/tutorial.json', '--screenshot-dir', '/shots', '--seed', '1', '--fixed-step', '0.0166667']), 'tutorial');
    check(tut.code === 0, `tutorial script ends with exit code 0 (got ${tut.code})`);
    await compareShots(tut.page, 'tut-');
  } finally {
    await fresh.close();
  }

  // A new player's first visit (a fresh visitor): the game starts with the files the page fetched first; the
  // others (files.json's "later": the other packs, the emoji face) are fetched only once the first screen is up,
  // and each registers as it lands.
  {
    const b = await chromium.launch({ executablePath: opt.chromium || '/usr/bin/chromium', headless: true, args: flags });
    try {
      const ctx = await b.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
      const page = await ctx.newPage();
      const lines = [];
      page.on('console', (m) => lines.push(m.text()));
      await page.goto(opt.url.replace('127.0.0.1', 'localhost') + '?' + args(['--script', 'Resources/scripts/web_first_visit.json']));
      const laterFiles = await page.evaluate(() => fetch('files.json').then((r) => r.json())
        .then((list) => list.files.filter((f) => f.later).map((f) => f.path)));
      const later = laterFiles.filter((p) => p.startsWith('PackagedAssets/')).map((p) => p.replace(/^.*\//, ''));
      const laterMusic = laterFiles.some((p) => p.startsWith('content/audio/'));
      // A hang guard, not a time measurement.
      await page.waitForFunction((names) => window.vantoraExitCode !== undefined ||
        names.map((n) => 'Packaged bundle registered as it came: ' + n)
          .concat(['UIManager: the emoji face is among', 'SoundManager: the music came and plays'])
          .every((line) => (Module.vantoraLog || []).some((l) => l.includes(line))),
      later, { timeout: 600000 }).catch(() => lines.push('not every file landed within the guard'));
      const log = await page.evaluate(() => Module.vantoraLog);
      fs.writeFileSync(path.join(opt.out, 'first_visit.log'), log.join('\n') + '\n');
      const uncovered = log.findIndex((l) => l.includes('Main: cover faded out'));
      const fetching = log.findIndex((l) => l.includes('files: fetching the'));
      check(later.length > 0 && later.includes('font_emoji') && !later.includes('pack_0') && !later.includes('general_ui'),
        `the first visit leaves the other packs and the emoji face for later (${later.join(' ')})`);
      check(uncovered >= 0 && fetching > uncovered,
        `the files left for later are fetched once the first screen is up (cover at line ${uncovered}, fetch at ${fetching})`);
      const missing = later.filter((n) => !log.some((l) => l.includes('Packaged bundle registered as it came: ' + n)));
      check(missing.length === 0, `every file left for later registers as it lands (missing: ${missing.join(' ') || 'none'})`);
      check(log.some((l) => l.includes("UIManager: the emoji face is among the labels' fallbacks")),
        'the emoji face joins the labels once it is there');
      check(laterMusic && log.some((l) => l.includes('SoundManager: the music came and plays')),
        'the music is left for later and starts when it lands');
      const errors = log.filter((l) => /Unable to load bundle|did not arrive/.test(l));
      check(errors.length === 0, `no bundle is missed on the way (${errors[0] || 'none'})`);
    } finally {
      await b.close();
    }
  }

  // A picture of the player's own (a fresh visitor, after the tutorial): the "+" tile of My pictures opens the
  // page's file input, the picked PNG reaches the game as a dropped file, is framed, baked and lands in the gallery.
  {
    const b = await chromium.launch({ executablePath: opt.chromium || '/usr/bin/chromium', headless: true, args: flags });
    try {
      const ctx = await b.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
      const picture = path.join(opt.out, 'picked.png');
      // Sky over a meadow with a sun and a house: colours and edges enough for a puzzle.
      writePng(picture, 480, 640, (x, y) => {
        if ((x - 340) ** 2 + (y - 140) ** 2 < 60 ** 2) return [250, 200, 40];
        if (x > 120 && x < 300 && y > 300 && y < 470) return y < 340 ? [180, 40, 40] : [230, 220, 200];
        return y < 380 ? [90 + (y >> 3), 160, 235] : [60, 150 + (x >> 4), 60];
      });
      const page = await ctx.newPage();
      const chosen = [];
      page.on('filechooser', async (chooser) => {
        chosen.push(chooser.isMultiple() ? 'multiple' : 'one');
        await chooser.setFiles(picture);
      });
      // A browser opens a file chooser only within a few seconds of the player's own input; the script's taps are
      // the game's own, so the test keeps the page's activation fresh with clicks on a speck of its own beside the
      // canvas, which the game never hears (a key press did not count here).
      const keepActive = setInterval(async () => {
        await page.evaluate(() => {
          if (document.getElementById('test-activation')) return;
          const speck = document.createElement('div');
          speck.id = 'test-activation';
          speck.style.cssText = 'position:fixed;left:0;top:0;width:2px;height:2px;z-index:9';
          document.body.appendChild(speck);
        }).catch(() => {});
        await page.click('#test-activation', { timeout: 500 }).catch(() => {});
      }, 1000);
      let run;
      try {
        const lines = [];
        page.on('console', (m) => lines.push(m.text()));
        await page.goto(opt.url.replace('127.0.0.1', 'localhost') + '?' + args(['--script',
          'Resources/scripts/my_pictures_add.json', '--seed', '1', '--fixed-step', '0.0166667']));
        await page.waitForFunction(() => window.vantoraExitCode !== undefined, null, { timeout: 600000 })
          .catch(() => lines.push('no exit within the guard'));
        run = { code: await page.evaluate(() => window.vantoraExitCode), lines };
        fs.writeFileSync(path.join(opt.out, 'my_pictures.log'), lines.join('\n') + '\n');
      } finally {
        clearInterval(keepActive);
      }
      check(chosen.length === 1 && chosen[0] === 'one', `the "+" tile opens the page's file input once, for one file (${chosen.join(' ') || 'never'})`);
      const imported = run.lines.find((l) => l.includes('My pictures: imported puzzles in the gallery: 1'));
      check(run.code === 0 && !!imported, `the picked picture becomes a puzzle in My pictures (exit ${run.code}, ${imported || 'no import line'})`);
    } finally {
      await b.close();
    }
  }

  // The house video behind a rewarded ad (a fresh visitor): it plays, rewards, closes, as on the desktop.
  {
    const b = await chromium.launch({ executablePath: opt.chromium || '/usr/bin/chromium', headless: true, args: flags });
    try {
      const ctx = await b.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
      const ad = await play(ctx, opt.url.replace('127.0.0.1', 'localhost') + '?' + args(['--script',
        'Resources/scripts/rewarded_ad.json', '--screenshot-dir', '/shots', '--seed', '1', '--fixed-step', '0.0166667']), 'rewarded_ad');
      const reward = ad.lines.findIndex((l) => l.includes('Rewarded ad: reward earned (hint)'));
      const closed = ad.lines.findIndex((l) => l.includes('Rewarded ad: closed (hint)'));
      check(ad.code === 0 && reward >= 0 && closed > reward,
        `the house video plays, rewards, then closes (exit ${ad.code}, reward at ${reward}, close at ${closed})`);
      await compareShots(ad.page, 'ad-');
    } finally {
      await b.close();
    }
  }

  // A pack from the content server on another origin (its answers carry the cross-origin headers): the
  // download card, the dialog, the bar and the pack's puzzle, as on the desktop.
  if (opt['content-server']) {
    const b = await chromium.launch({ executablePath: opt.chromium || '/usr/bin/chromium', headless: true, args: flags });
    try {
      const ctx = await b.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
      const dl = await play(ctx, opt.url.replace('127.0.0.1', 'localhost') + '?' + args(['--script',
        'Resources/scripts/download_pack.json', '--content-server', opt['content-server'], '--seed', '1',
        '--fixed-step', '0.0166667']), 'download_pack');
      const got = dl.lines.find((l) => l.includes('Downloaded pack_4 size of'));
      check(dl.code === 0 && !!got, `a pack downloads from a content server of another origin (exit ${dl.code}, ${got || 'no download line'})`);
    } finally {
      await b.close();
    }
  }

  // A broken bundle (a fresh visitor, the worker kept out so the damaged answer reaches the page): the game
  // says so as on the desktop and goes on running rather than hanging. The page comes without the isolation
  // headers here, as from a server that leaves them out: it falls back to the plain build.
  const broken = await chromium.launch({ executablePath: opt.chromium || '/usr/bin/chromium', headless: true, args: flags });
  try {
    const ctx = await broken.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
    await ctx.route((url) => url.pathname === '/', async (route) => {
      const response = await route.fetch();
      const headers = { ...response.headers() };
      delete headers['cross-origin-opener-policy'];
      delete headers['cross-origin-embedder-policy'];
      await route.fulfill({ response, headers });
    });
    await ctx.route(/\/files\/[0-9a-f]+-pack_0$/, (route) =>
      route.fulfill({ status: 200, contentType: 'application/octet-stream', body: Buffer.from('not a bundle at all') }));
    const run = await play(ctx, opt.url.replace('127.0.0.1', 'localhost') + '?' + args(['--script',
      'Resources/scripts/first_start.json', '--seed', '1']), 'broken_bundle');
    const said = run.lines.find((l) => /pack_0.*not loaded|not loaded.*pack_0|does not read|corrupt/i.test(l));
    check(!!said, `a broken pack_0 is reported (${said || 'no such log line'})`);
    check(run.code !== undefined, `the game does not hang on a broken bundle (exit ${run.code})`);
    const plain = await run.page.evaluate(() => [window.vantoraBuild, self.crossOriginIsolated]);
    check(plain[0] === 'plain', `a page that is not isolated runs the plain build (${plain[0]}, isolated: ${plain[1]})`);
  } finally {
    await broken.close();
  }
  // The server gone: the service worker's copy plays.
  execSync(opt['stop-server']);
  const offline = await play(context, opt.url + '?' + args(['--script', 'Resources/scripts/web_reload.json']), 'offline');
  check(offline.code === 0, `offline, the service worker's copy plays (exit ${offline.code})`);
  await offline.page.close();
} finally {
  await context.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}
if (failures.length) { console.log(`web: ${failures.length} check(s) failed`); process.exit(1); }
console.log('web: all checks passed');
