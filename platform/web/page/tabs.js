// One tab plays at a time. Each tab reads the saved game when it starts and writes its own record
// back, so two tabs playing at once would take each other's progress back. The game is held by a
// Web Lock: a tab starts the game only while it holds the lock; a second tab shows that the game
// is open elsewhere, with "Play here", which takes the lock over. The tab that loses it stops (no
// more frames, sound or saves) and says the game moved; its own "Play here" reloads it and takes
// the lock back, so the game starts again from what was saved.
//
// window.trayfallTabs.turn resolves when this tab may start the game; .state is "waiting",
// "playing", "elsewhere" or "moved". A browser without Web Locks (or an insecure page) plays as
// it did before: at once, unguarded.
(function () {
  "use strict";
  var NAME = "trayfall-game";
  // Set just before this tab reloads to take the game back; read once, on the next load.
  var TAKE_OVER = "trayfall-take-over";
  var tabs = { state: "waiting" };
  var begin;
  tabs.turn = new Promise(function (resolve) { begin = resolve; });
  window.trayfallTabs = tabs;

  // Every sound context, so that a tab that lost the game can silence it for good.
  var contexts = [];
  var Native = window.AudioContext || window.webkitAudioContext;
  if (Native) {
    var Tracked = function (options) {
      var context = new Native(options);
      contexts.push(context);
      return context;
    };
    Tracked.prototype = Native.prototype;
    window.AudioContext = window.webkitAudioContext = Tracked;
  }

  var view = null;
  function show(state, text) {
    tabs.state = state;
    if (!view) {
      view = document.createElement("div");
      view.id = "tabs";
      view.className = "cover";
      view.setAttribute("role", "alert");
      view.style.zIndex = "10";
      var title = document.createElement("div");
      title.className = "title";
      title.textContent = "Trayfall";
      var line = document.createElement("p");
      line.id = "tabs-text";
      line.style.cssText = "max-width: 22em; margin: 0; font-weight: 500";
      var button = document.createElement("button");
      button.id = "tabs-play";
      button.textContent = "在这里玩 Play here";
      button.style.cssText = "font: inherit; padding: 12px 28px; border: 0; border-radius: 24px;" +
        "background: #f2c94c; color: #2d2340; touch-action: manipulation";
      button.addEventListener("click", playHere);
      view.append(title, line, button);
      document.body.appendChild(view);
    }
    document.getElementById("tabs-text").textContent = text;
  }

  function playing() {
    tabs.state = "playing";
    if (view) {
      view.remove();
      view = null;
    }
    begin();
  }

  // Another tab took the lock: this one must not draw, sound or save again.
  function moved() {
    var M = window.Module;
    if (M) {
      M.tfStorageHeldElsewhere = true;
      if (M.pauseMainLoop) M.pauseMainLoop();
    }
    contexts.forEach(function (c) { c.close().catch(function () {}); });
    show("moved", "游戏已移到另一个标签页。 The game moved to another tab.");
  }

  // Holds the lock until the page goes, or until another tab takes it over (then `moved`).
  function hold(options) {
    var held = false;
    return navigator.locks.request(NAME, options, function (lock) {
      if (!lock) {
        show("elsewhere", "游戏已在另一个标签页中打开。 The game is open in another tab.");
        return null;
      }
      held = true;
      playing();
      return new Promise(function () {});
    }).catch(function (e) {
      if (held) moved();
      else console.warn("Trayfall: the game's lock: " + e);
    });
  }

  function playHere() {
    if (tabs.state === "elsewhere") {
      // The game has not started in this tab: it starts now, from what the other tab saved.
      hold({ steal: true });
      return;
    }
    // This tab's game stopped part-way: a fresh page loads the saved game afresh.
    try {
      sessionStorage.setItem(TAKE_OVER, "1");
    } catch (e) {
      // Without it the reloaded page asks again.
    }
    location.reload();
  }

  if (!navigator.locks || !navigator.locks.request) {
    playing();
    return;
  }
  var takeOver = false;
  try {
    takeOver = sessionStorage.getItem(TAKE_OVER) === "1";
    sessionStorage.removeItem(TAKE_OVER);
  } catch (e) {
    // No session storage: ask as any new tab does.
  }
  hold(takeOver ? { steal: true } : { ifAvailable: true });
})();
