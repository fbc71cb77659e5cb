// The page's side of the game, run before the game starts (linked with --pre-js).
//
// Saves: the game keeps save.db, reports.db, consent.json and analytics.db in /saves, a folder in memory
// backed by the browser's IndexedDB. Before the game starts, the folder is filled from IndexedDB;
// after every frame that changed a file in it, the whole folder is copied back (one IndexedDB
// transaction), so a reload or a closed tab loses nothing a frame wrote before it. Where the
// browser refuses IndexedDB (some private modes), the game still plays and says that its
// progress lasts only until the page closes.
//
// Also here: the tab hidden or shown (the app leaves or returns to the screen), the device's
// orientation as the tilt sensor, and the page's notes to the player.

Module.roadrules = (function () {
  'use strict';
  const saves = '/saves';
  let keeping = false;      // IndexedDB answered: saves outlive the page
  let syncing = false;
  let pending = false;      // a change came while a copy was running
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

  function copyToIndexedDb() {
    syncing = true;
    pending = false;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        note('Progress could not be saved in this browser (' + (error.message || error) + '); the game goes on.', true);
        keeping = false;
        return;
      }
      if (pending) copyToIndexedDb();
    });
  }

  function syncSavesIfChanged() {
    if (!keeping) return;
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
  // this one, and finds none (and the game plays silently) where the browser refused.
  try {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (Context) Module.SDL2 = { audioContext: new Context() };
  } catch (e) {
    window.AudioContext = undefined;
    window.webkitAudioContext = undefined;
  }

  Module.preRun = [].concat(Module.preRun || [], mountSaves);

  return {
    syncSavesIfChanged: syncSavesIfChanged,
    frameDone: frameDone,
    gameClosed: gameClosed,
    frameTimes: function () { return frameMs.slice(); },
    frameCount: function () { return frames; },
    savesKept: function () { return keeping; },
    idle: function () { return !syncing && !pending; },
    note: note,
    firstFrameAt: null,
  };
})();
