// The page's side of the game, run before the game starts (linked with --pre-js).
//
// Saves: the game keeps save.db, reports.db, consent.json and analytics.db in /saves, a folder in memory
// backed by the browser's IndexedDB. Before the game starts, the folder is filled from IndexedDB;
// after every frame that changed a file in it, the whole folder is copied back (one IndexedDB
// transaction), so a reload or a closed tab loses nothing a frame wrote before it. Where the
// browser refuses IndexedDB (some private modes), the game still plays and says that its
// progress lasts only until the page closes.
//
// Also here: the tab hidden or shown (the app leaves or returns to the screen), the GPU context
// taken away and given back, the device's orientation as the tilt sensor, the screen kept awake
// while the game wishes it, a rumble as the phone's vibration, and the page's notes to the player.

Module.roadrules = (function () {
  'use strict';
  const saves = '/saves';
  let keeping = false;      // IndexedDB answered: saves outlive the page
  let syncing = false;
  let pending = false;      // a change came while a copy was running
  let failures = 0;         // copies failed in a row; the next one waits the longer
  let retry = 0;            // the timer of the next try after a failure
  let lastSignature = '';
  let frames = 0;
  const frameMs = [];       // the last frames' own times (the game's work, not the wait)

  function note(text, sticky) {
    if (Module.onNote) Module.onNote(text, !!sticky);
    else console.warn(text);
  }

  // What the saves folder holds, cheaply: names, sizes and change times. The log is left out:
  // it is written on most frames with a line, and goes along with the next real change.
  function signature() {
    let text = '';
    for (const name of FS.readdir(saves)) {
      if (name === '.' || name === '..' || name.endsWith('.log')) continue;
      const stat = FS.stat(saves + '/' + name);
      text += name + ':' + stat.size + ':' + stat.mtime.getTime() + ';';
    }
    return text;
  }

  // A copy that failed (the browser's storage full, the site's data cleared, the database closed
  // under the page) is said on the page once and tried again, a little later each time (up to half
  // a minute), on a database opened afresh; the first copy that succeeds says so. Nothing is lost
  // meanwhile: every copy takes the whole folder as it is.
  function copyFailed(error) {
    failures++;
    forgetDatabases();
    if (failures === 1)
      note('Progress could not be saved in this browser just now (' + describe(error) + '); the game goes on and tries again.', true);
    clearTimeout(retry);
    retry = setTimeout(function () {
      retry = 0;
      if (syncing) pending = true;
      else copyToIndexedDb();
    }, Math.min(30000, 1000 * Math.pow(2, failures - 1)));
  }

  function copyToIndexedDb() {
    syncing = true;
    pending = false;
    try {
      FS.syncfs(false, copyEnded);
    } catch (e) {
      copyEnded(e);
    }
  }

  function copyEnded(error) {
    syncing = false;
    if (error) {
      copyFailed(error);
      return;
    }
    if (failures > 0) {
      failures = 0;
      note('Progress is being saved again.');
    }
    if (pending) copyToIndexedDb();
  }

  function describe(error) {
    return (error && (error.name && error.name !== 'Error' ? error.name + ': ' : '') + (error.message || error)) || 'no reason given';
  }

  // The next copy opens the database again: the one IDBFS keeps may have been closed by the
  // browser (the site's data cleared) or be the one a failure left behind.
  function forgetDatabases() {
    for (const name of Object.keys(IDBFS.dbs)) {
      try {
        IDBFS.dbs[name].close();
      } catch (e) {}
      delete IDBFS.dbs[name];
    }
  }

  // IDBFS answers a copy when its transaction completes or reports an error, but not when it is
  // aborted (a full quota aborts the commit) nor when the transaction cannot even start (a
  // database the browser has closed): its callback never came, and every later copy waited on it.
  // Here every way a copy ends answers, once.
  function answerEveryEnd() {
    const reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function (src, dst, callback) {
      let answered = false;
      const answer = function (error) {
        if (answered) return;
        answered = true;
        callback(error);
      };
      const db = src.type === 'remote' ? src.db : dst.db;
      if (db) {
        const open = IDBDatabase.prototype.transaction;
        db.transaction = function () {
          const transaction = open.apply(db, arguments);
          transaction.addEventListener('abort', function () {
            answer(transaction.error || new Error('the copy was aborted'));
          });
          return transaction;
        };
      }
      try {
        reconcile(src, dst, answer);
      } catch (e) {
        answer(e);
      } finally {
        if (db) delete db.transaction;
      }
    };
  }

  function syncSavesIfChanged() {
    if (!keeping || retry) return;
    let now;
    try {
      now = signature();
    } catch (e) {
      return;
    }
    if (now === lastSignature) return;
    lastSignature = now;
    if (syncing) pending = true;
    else copyToIndexedDb();
  }

  function mountSaves() {
    FS.mkdir(saves);
    let finished = false;
    const finish = function (error) {
      if (finished) return;
      finished = true;
      if (error) {
        note('This browser keeps no saves for this page (' + (error.message || error) +
             '): progress lasts until the page closes.', true);
      } else {
        keeping = true;
        try {
          lastSignature = signature();
        } catch (e) {}
      }
      removeRunDependency('roadrules-saves');
    };
    try {
      answerEveryEnd();
      FS.mount(IDBFS, {}, saves);
    } catch (e) {
      addRunDependency('roadrules-saves');
      finish(e);
      return;
    }
    addRunDependency('roadrules-saves');
    // A browser that neither answers nor refuses must not keep the game from starting.
    setTimeout(function () { finish(new Error('IndexedDB did not answer')); }, 4000);
    try {
      FS.syncfs(true, finish);
    } catch (e) {
      finish(e);
    }
  }

  // The game calls this after each frame with the frame's own time in milliseconds.
  function frameDone(ms) {
    if (frames === 0) {
      Module.roadrules.firstFrameAt = performance.now();
      if (Module.onFirstFrame) Module.onFirstFrame();
    }
    frames++;
    frameMs.push(ms);
    if (frameMs.length > 600) frameMs.shift();
    syncSavesIfChanged();
  }

  function gameClosed() {
    if (Module.onGameClosed) Module.onGameClosed();
  }

  // The tab hidden or shown, and the page closing, pause and resume the game as a phone's
  // background does; the game flushes its stores and the folder is copied at once.
  function hidden(isHidden) {
    if (Module._rr_page_hidden) Module._rr_page_hidden(isHidden ? 1 : 0);
  }
  document.addEventListener('visibilitychange', function () { hidden(document.hidden); });
  window.addEventListener('pagehide', function () { hidden(true); });
  // A page kept by the browser's back-forward cache comes back without a visibility change.
  window.addEventListener('pageshow', function (event) { if (event.persisted) hidden(document.hidden); });

  // The GPU context: a browser may take it (a phone's GPU reset, too many pages drawing). Taken,
  // the game pauses and says so; given back, the game makes its renderer and textures again and
  // goes on. Without preventDefault the browser would never give it back.
  let gpuLost = false;
  if (Module.canvas) {
    Module.canvas.addEventListener('webglcontextlost', function (event) {
      event.preventDefault();
      gpuLost = true;
      note('The browser has taken the game\'s graphics away for a moment: the game is paused until they are back.', true);
      if (Module._rr_page_gpu) Module._rr_page_gpu(0);
    });
    Module.canvas.addEventListener('webglcontextrestored', function () {
      if (Module._rr_page_gpu) Module._rr_page_gpu(1);
    });
  }
  function drawingRenewed(failure) {
    if (failure) {
      note('The game\'s graphics could not be made again (' + failure + '). Your progress is kept: reload the page to play on.', true);
      return;
    }
    gpuLost = false;
    note('The graphics are back: the game goes on.');
  }

  // The screen stays on while the game wishes it (a level being played): the browser's wake
  // lock, which it lets go when the tab is hidden, is asked for again when the tab is shown.
  // A browser without one, or refusing it, leaves the screen to its own timeout.
  let screenWished = false;
  let wakeLock = null;        // the browser's lock while one is held
  let askingForLock = false;
  function holdScreen() {
    if (!screenWished || wakeLock || askingForLock || document.hidden) return;
    if (!navigator.wakeLock || !navigator.wakeLock.request) return;
    askingForLock = true;
    let asked;
    try {
      asked = Promise.resolve(navigator.wakeLock.request('screen'));
    } catch (e) {
      asked = Promise.reject(e);
    }
    asked.then(function (lock) {
      askingForLock = false;
      wakeLock = lock;
      if (lock && lock.addEventListener)
        lock.addEventListener('release', function () { if (wakeLock === lock) wakeLock = null; });
      if (!screenWished) letScreenSleep();
    }, function () { askingForLock = false; });
  }
  function letScreenSleep() {
    const lock = wakeLock;
    wakeLock = null;
    if (lock && lock.release) Promise.resolve().then(function () { return lock.release(); }).catch(function () {});
  }
  function keepScreenOn(on) {
    screenWished = on;
    if (on) holdScreen();
    else letScreenSleep();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) wakeLock = null;  // the browser has let it go
    else holdScreen();
  });

  // A rumble as a vibration, where the phone has a motor the page may use (the browser decides:
  // it may say no until the player has touched the page).
  function vibrate(strength, seconds) {
    if (typeof navigator.vibrate !== 'function' || !(strength > 0) || !(seconds > 0)) return;
    try {
      navigator.vibrate(Math.min(1000, Math.round(seconds * 1000)));
    } catch (e) {}
  }

  // The orientation's angles as the accelerometer of a device at rest would read them: gravity
  // along the device's portrait axes, m/s². The game's tilt control turns that into steering and
  // takes the hold the player has when choosing tilt as level.
  window.addEventListener('deviceorientation', function (event) {
    if (event.beta == null || event.gamma == null || !Module._rr_page_tilt) return;
    const beta = event.beta * Math.PI / 180;
    const gamma = event.gamma * Math.PI / 180;
    const g = 9.81;
    Module._rr_page_tilt(-g * Math.cos(beta) * Math.sin(gamma), g * Math.sin(beta),
                         g * Math.cos(beta) * Math.cos(gamma));
  });

  // The sound's context, made here so that a browser refusing it cannot stop the game: SDL uses
  // this one, and finds none (and the game plays silently) where the browser refused. It is made
  // when first asked for (SDL opens the sound after the first frame; the player's first touch
  // resumes it), not before the game starts: making one holds up the page for tens of milliseconds.
  let audioContext;
  let audioAsked = false;
  Module.SDL2 = {
    get audioContext() {
      if (!audioAsked) {
        audioAsked = true;
        try {
          const Context = window.AudioContext || window.webkitAudioContext;
          if (Context) audioContext = new Context();
        } catch (e) {
          window.AudioContext = undefined;
          window.webkitAudioContext = undefined;
        }
      }
      return audioContext;
    },
    set audioContext(context) {
      audioAsked = true;
      audioContext = context;
    },
  };

  Module.preRun = [].concat(Module.preRun || [], mountSaves);

  return {
    syncSavesIfChanged: syncSavesIfChanged,
    frameDone: frameDone,
    gameClosed: gameClosed,
    frameTimes: function () { return frameMs.slice(); },
    frameCount: function () { return frames; },
    savesKept: function () { return keeping; },
    idle: function () { return !syncing && !pending && !retry; },
    note: note,
    keepScreenOn: keepScreenOn,
    screenKeptOn: function () { return wakeLock !== null; },
    vibrate: vibrate,
    drawingRenewed: drawingRenewed,
    gpuLost: function () { return gpuLost; },
    firstFrameAt: null,
  };
})();
