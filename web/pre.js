// Runs in the page before the game starts: the save folder, the input script, and the page's side of
// the game (hiding the page pauses it, saves reach the browser's storage, the state dump for tests).

Module.preRun = Module.preRun || [];
// The browser's languages are the game's environment: "en-US, de" reads as LANGUAGE=en_US:de, which the
// game takes as it takes the desktop's locale until the player chooses a language.
Module.preRun.push(function () {
  var languages = (Module.languages || []).filter(function (l) { return /^[A-Za-z]{2,3}([-_][A-Za-z0-9]+)*$/.test(l); });
  if (languages.length) ENV.LANGUAGE = languages.map(function (l) { return l.replace(/-/g, '_'); }).join(':');
});

// The store's file is also kept in the page's localStorage, written at once (synchronously) at every
// save: IndexedDB's write is asynchronous, and a reload or a closed tab right after a save (a level
// won, 下一关 tapped) ends the page before it finishes. At the start the copy there, the newer one,
// takes the place of IndexedDB's.
var kStoreCopy = 'velkaro:/data/prefs.json';
function storeCopy() {
  try { return window.localStorage ? window.localStorage.getItem(kStoreCopy) : null; } catch (e) { return null; }
}

Module.preRun.push(function () {
  // Progress lives in IndexedDB: the folder is read back before the game starts and written after
  // every save (velkaroPersist, called by the game).
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('velkaro-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('velkaro: the saved progress could not be read: ' + err);
    var copy = storeCopy();
    if (copy !== null) {
      try { FS.writeFile('/data/prefs.json', copy); } catch (e) { console.warn('velkaro: ' + e); }
    }
    removeRunDependency('velkaro-saves');
  });
  // One game per browser on the saves, as on the desktop: a second tab waits a moment for the first
  // one's lock (a reload lets go of it as the old page goes) and otherwise says so and does not start.
  if (navigator.locks && window.AbortController) {
    addRunDependency('velkaro-lock');
    var waiting = new AbortController();
    var timer = setTimeout(function () { waiting.abort(); }, 3000);
    navigator.locks.request('velkaro-saves', { signal: waiting.signal }, function () {
      clearTimeout(timer);
      removeRunDependency('velkaro-lock');
      return new Promise(function () {});  // held while the page lives
    }).catch(function () {
      console.warn('velkaro: the game is open in another tab of this browser');
      if (Module.onInUse) Module.onInUse();
    });
  }
  if (Module.inputUrl) {
    addRunDependency('velkaro-input');
    fetch(Module.inputUrl)
      .then(function (r) { if (!r.ok) throw new Error(r.status + ' ' + r.statusText); return r.text(); })
      .then(function (text) {
        FS.writeFile('/input.txt', text);
        Module.arguments.push('--input', '/input.txt');
      })
      .catch(function (err) { console.warn('velkaro: no input script from ' + Module.inputUrl + ': ' + err); })
      .finally(function () { removeRunDependency('velkaro-input'); });
  }
});

// For the page's timing: the runtime is ready (downloaded, compiled, files in place) just before the
// game's main starts; the game sets velkaroFirstFrame when its first frame is drawn.
Module.onRuntimeInitialized = function () { Module.velkaroRuntimeReady = performance.now(); };

// One write to IndexedDB at a time; a save made meanwhile is written right after it.
Module.velkaroSyncs = 0;
(function () {
  var busy = false, again = false;
  Module.velkaroPersist = function () {
    try {
      if (window.localStorage) window.localStorage.setItem(kStoreCopy, FS.readFile('/data/prefs.json', { encoding: 'utf8' }));
    } catch (e) {
      console.warn('velkaro: the progress could not be copied to the page storage: ' + e);
    }
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('velkaro: the progress could not be stored: ' + err);
      else Module.velkaroSyncs++;
      if (again) { again = false; Module.velkaroPersist(); }
    });
  };
})();

// The game's state as the --dump flag writes it; null until the game runs.
Module.velkaroDump = function () {
  if (!Module.velkaroRuntimeReady) return null;
  return JSON.parse(UTF8ToString(Module._velkaro_dump()));
};

// A hidden page (another tab, a locked phone, the page closing) pauses the level under its pause panel
// and saves, as a minimised window does; shown again, the game goes on and the level waits there for
// the player.
document.addEventListener('visibilitychange', function () {
  if (Module._velkaro_page_visible) Module._velkaro_page_visible(document.hidden ? 0 : 1);
});

// Where a widget ("LoginUI/bg/startBtn") is on the canvas, as {x, y} in 0..1, or null when it is not shown.
Module.velkaroWidgetCenter = function (path) {
  if (!Module.velkaroRuntimeReady) return null;
  return JSON.parse(ccall('velkaro_widget_center', 'string', ['string'], [path]));
};

// The game's sounds are 22050 Hz: an audio context at their rate spares resampling every sound as it
// loads (SDL takes the context it finds here; the browser converts for the speakers).
Module.preRun.push(function () {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  try {
    Module.SDL2 = Module.SDL2 || {};
    Module.SDL2.audioContext = new Context({ sampleRate: 22050 });
    autoResumeAudioContext(Module.SDL2.audioContext);
  } catch (e) {
    // a browser without the choice of rate: SDL makes its own context
  }
});

// ---- the page's save panel: the save file downloaded and uploaded, fullscreen ----------------------
// The game opens it from the title (velkaroOpenSavePanel); the game itself reads an uploaded file, as
// its store reads its own, and asks before it replaces progress.
Module.velkaroExportSave = function () { return UTF8ToString(Module._velkaro_export_save()); };
// Offers a save file's text to the game; false when it refused it (it says so with a tip).
Module.velkaroImportSave = function (text) { return ccall('velkaro_import_save', 'number', ['string'], [text]) === 1; };
(function () {
  var panel = document.getElementById('panel');
  if (!panel) return;
  var file = document.getElementById('save-file');
  var close = function () { panel.hidden = true; document.getElementById('canvas').focus(); };
  Module.velkaroOpenSavePanel = function (language) {
    if (Module.labelPanel) Module.labelPanel(language);
    panel.hidden = false;
    document.getElementById('export-save').focus();
  };
  document.getElementById('close-panel').addEventListener('click', close);
  panel.addEventListener('keydown', function (e) { if (e.key === 'Escape') close(); });
  document.getElementById('export-save').addEventListener('click', function () {
    var blob = new Blob([Module.velkaroExportSave()], { type: 'application/json' });
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = 'velkaro-save.json';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
    close();
  });
  document.getElementById('import-save').addEventListener('click', function () { file.value = ''; file.click(); });
  file.addEventListener('change', function () {
    var f = file.files && file.files[0];
    if (!f) return;
    close();
    // A save file is small: past the store's own limit the game refuses it, so no more is read.
    f.slice(0, (1 << 20) + 1).text().then(Module.velkaroImportSave, function () { Module.velkaroImportSave(''); });
  });
  var full = document.getElementById('fullscreen');
  var root = document.documentElement;
  if (!root.requestFullscreen) full.hidden = true;
  full.addEventListener('click', function () {
    close();
    if (document.fullscreenElement) document.exitFullscreen();
    else root.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
  });
})();

// ---- installed and offline --------------------------------------------------------------------------
// Once the game shows its first frame (so nothing competes with its own download), the service worker
// keeps every file of this build for offline play, and the browser is asked, once, to keep the saves
// in storage it does not clear on its own.
Module.onFirstFrame = function () {
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(function (err) {
      console.warn('velkaro: no offline copy: ' + err);
    });
  }
  try {
    if (navigator.storage && navigator.storage.persist && !localStorage.getItem('velkaro-persist-asked')) {
      localStorage.setItem('velkaro-persist-asked', '1');
      navigator.storage.persist().catch(function () {});
    }
  } catch (e) {
    // storage the page may not use (a private window): the saves stay as the browser keeps them
  }
};
