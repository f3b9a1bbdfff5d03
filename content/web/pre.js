// The page's side of the game: arguments, the stored folder, the packaged files, and the browser's events
// the game hears as its own (back, pause, resume). Runs before the game's code starts.

// SDL's audio calls its callback through the runtime's dynCall by name, which this runtime leaves out unless
// something of its own needs it: the same call through the function table.
function dynCall(sig, ptr, args) {
  return getWasmTableEntry(ptr).apply(null, args || []);
}

// SDL's audio asks the tool chain's runtime for this by name (a newer runtime has it): browsers start sound only
// after a gesture on the page, so the context is resumed at the first tap, click or key.
function autoResumeAudioContext(ctx) {
  if (!ctx || ctx.state !== 'suspended') return;
  var resume = function () {
    if (ctx.state === 'suspended') ctx.resume();
    ['pointerdown', 'touchend', 'keydown'].forEach(function (name) {
      window.removeEventListener(name, resume, { capture: true });
    });
  };
  ['pointerdown', 'touchend', 'keydown'].forEach(function (name) {
    window.addEventListener(name, resume, { capture: true });
  });
}
(function () {
  // The threaded build's workers run this code too: the page is the main thread's alone.
  if (Module['ENVIRONMENT_IS_PTHREAD']) return;
  var page = document.getElementById('message');
  function say(text) {
    if (!page) return;
    page.textContent = text;
    page.hidden = !text;
  }
  Module.vantoraSay = say;
  Module.vantoraLog = [];
  Module.print = function (line) { Module.vantoraLog.push(line); console.log(line); };
  Module.printErr = function (line) { Module.vantoraLog.push(line); console.warn(line); };
  Module.canvas = document.getElementById('canvas');

  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    say('This game needs WebGL 2, which this browser does not offer. Try an up-to-date browser, or turn on ' +
        'hardware acceleration in its settings.');
    Module.preRun = [function () { addRunDependency('no-webgl2'); }];
    return;
  }

  // Screen size in CSS pixels (the game asks for the drawing size at the device pixel ratio itself), then any
  // arguments given in the address (?arg=--lang&arg=ru), which tests use to run a script.
  var args = ['--window-size', Math.max(1, window.innerWidth) + 'x' + Math.max(1, window.innerHeight)];
  new URLSearchParams(location.search).getAll('arg').forEach(function (a) { args.push(a); });
  Module.arguments = args;

  // The safe-area insets of a notched phone (left, bottom, right, top in CSS pixels), measured again when the
  // page changes size or the phone turns; the game reads the latest each frame.
  var inset = document.getElementById('safe-area');
  function measureInsets() {
    if (!inset) return;
    var style = getComputedStyle(inset);
    Module.vantoraInsets = ['Left', 'Bottom', 'Right', 'Top'].map(function (side) {
      return parseFloat(style['padding' + side]) || 0;
    });
  }
  measureInsets();
  window.addEventListener('resize', measureInsets);
  window.addEventListener('orientationchange', function () { setTimeout(measureInsets, 100); });
  if (window.screen && screen.orientation) screen.orientation.addEventListener('change', measureInsets);

  // Fullscreen, where the browser offers it and the game is not already an installed app of its own: the
  // button goes while the page is fullscreen (the browser's own back or swipe leaves it).
  var full = document.getElementById('fullscreen');
  var standalone = window.matchMedia && matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches;
  var root = document.documentElement;
  if (full && root.requestFullscreen && !standalone) {
    var showButton = function () { full.hidden = !!document.fullscreenElement; };
    full.addEventListener('click', function (e) {
      e.stopPropagation();
      root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        // A phone stays upright in fullscreen where the browser allows locking the orientation.
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait').catch(function () {});
      }).catch(function (err) { console.warn('fullscreen refused: ' + err); });
    });
    document.addEventListener('fullscreenchange', showButton);
    showButton();
  }

  // The data, state and cache folders live under /persist, a copy in memory of the page's stored database:
  // read back before the game starts, written back after each save and when the page is hidden.
  var persist = { available: false, busy: false, again: false };
  persist.flush = function () {
    if (!persist.available) return;
    if (persist.busy) { persist.again = true; return; }
    persist.busy = true;
    FS.syncfs(false, function (error) {
      persist.busy = false;
      if (error) console.warn('storage: could not write back: ' + error);
      if (persist.again) { persist.again = false; persist.flush(); }
    });
  };
  Module.vantoraPersist = persist;

  function mountStorage() {
    FS.mkdir('/persist');
    ENV.XDG_DATA_HOME = '/persist/data';
    ENV.XDG_STATE_HOME = '/persist/state';
    ENV.XDG_CACHE_HOME = '/persist/cache';
    try {
      if (!window.indexedDB) throw new Error('no indexedDB');
      FS.mount(IDBFS, {}, '/persist');
    } catch (e) {
      say('This browser keeps no data for this page (private mode?): the game plays, but progress will not ' +
          'be kept.');
      return;
    }
    addRunDependency('storage');
    FS.syncfs(true, function (error) {
      if (error) {
        say('This browser refused to keep data for this page: the game plays, but progress will not be kept.');
      } else {
        persist.available = true;
      }
      removeRunDependency('storage');
    });
  }

  // Every packaged resource and bundle is a file of its own, named by its content's hash (files.json lists
  // them); the service worker keeps them for offline play. The game starts once the files it needs first are
  // here (the interface, the first pack, the sounds); the ones files.json marks "later" (the other packs, the
  // emoji face) come when the game asks, after its first screen is up, and it registers each as it lands (it
  // asks Module.vantoraFiles which are still on their way). A file that does not arrive is left out, and the
  // game then reacts as to a missing file.
  var files = { pending: {}, later: [], started: false };
  files.arriving = function (path) { return !!files.pending[path]; };
  function fetchInto(f) {
    return fetch(f.url)
      .then(function (r) { if (!r.ok) throw new Error('HTTP ' + r.status); return r.arrayBuffer(); })
      .then(function (bytes) {
        var dir = f.path.substring(0, f.path.lastIndexOf('/'));
        if (dir) FS.mkdirTree('/' + dir);
        FS.writeFile('/' + f.path, new Uint8Array(bytes));
      })
      .catch(function (e) { console.warn('files: ' + f.path + ' not loaded: ' + e); })
      .then(function () { delete files.pending['/' + f.path]; });
  }
  // A few at a time, in the order listed (the gallery's), so the first packs land first.
  files.fetchLater = function () {
    if (files.started) return;
    files.started = true;
    Module.vantoraLog.push('files: fetching the ' + files.later.length + ' files left for later');
    var queue = files.later.slice(), running = 0;
    var next = function () {
      while (running < 3 && queue.length) {
        running++;
        fetchInto(queue.shift()).then(function () { running--; next(); });
      }
    };
    next();
  };
  Module.vantoraFiles = files;
  // A QA run straight into one puzzle (--puzzle) has no first screen to wait for: every file comes first.
  var everyFileFirst = args.indexOf('--puzzle') >= 0;

  function fetchFiles() {
    addRunDependency('files');
    fetch('files.json', { cache: 'no-cache' })
      .then(function (r) { if (!r.ok) throw new Error('HTTP ' + r.status); return r.json(); })
      .then(function (list) {
        // A returning player has every file in the service worker's copy: then they all come first, at once, and
        // the gallery is whole from its first frame.
        var later = list.files.filter(function (f) { return f.later; });
        var kept = everyFileFirst || !window.caches ? Promise.resolve(everyFileFirst) :
          Promise.all(later.map(function (f) { return caches.match(f.url); }))
            .then(function (hits) { return hits.every(function (hit) { return !!hit; }); })
            .catch(function () { return false; });
        return kept.then(function (allFirst) {
          var first = list.files.filter(function (f) { return allFirst || !f.later; });
          files.later = allFirst ? [] : later;
          files.later.forEach(function (f) { files.pending['/' + f.path] = true; });
          return Promise.all(first.map(fetchInto));
        });
      })
      .catch(function (e) { say('The game could not load its files (' + e + '). Check the connection and reload.'); })
      .then(function () { removeRunDependency('files'); });
  }

  Module.preRun = [mountStorage, fetchFiles];
  Module.onGameExit = function (code) { window.vantoraExitCode = code; persist.flush(); };

  document.addEventListener('visibilitychange', function () {
    if (Module._vantora_page_visible) Module._vantora_page_visible(document.hidden ? 0 : 1);
    if (document.hidden) persist.flush();
  });
  window.addEventListener('pagehide', function () { persist.flush(); });

  // The browser's back (button or gesture) is the game's back key: one entry of our own stays on the history,
  // so going back never leaves the page.
  history.pushState({ vantora: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ vantora: true }, '');
    if (Module._vantora_browser_back) Module._vantora_browser_back();
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('offline play unavailable: ' + e); });
  }
})();
