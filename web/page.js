// The page around the game: loading bar, readable errors, fullscreen on a
// tap, the game's printed lines to the console and to window.dbLines (which
// the browser test reads), and the canvas kept at the stage's pixel size.
(function () {
  var lines = (window.dbLines = []);
  var $ = function (id) { return document.getElementById(id); };

  function showError(text) {
    $("loading").hidden = true;
    var e = $("error");
    e.textContent = text;
    e.hidden = false;
    window.dbError = text;
    console.error("page error: " + text);
  }

  function setProgress(fraction, text) {
    $("bar-fill").style.width = Math.round(fraction * 100) + "%";
    $("loading-text").textContent = text;
  }

  var probe = document.createElement("canvas").getContext("webgl2");
  if (!probe) {
    showError("这个浏览器不支持 WebGL 2，无法运行游戏。\nThis browser has no WebGL 2; the game cannot run here.");
    window.Module = { noInitialRun: true, preRun: [function () { throw "no WebGL 2"; }] };
    return;
  }
  if (!window.crossOriginIsolated) {
    showError("页面缺少跨源隔离，游戏线程无法启动。\nThe page is not cross-origin isolated, so the game's threads cannot start (serve it with scripts/web.sh).");
    return;
  }

  // The canvas's drawing buffer follows its box on the screen (device pixels).
  var canvas = $("canvas");
  function fit() {
    var r = canvas.getBoundingClientRect(), dpr = Math.min(window.devicePixelRatio || 1, 2);
    var w = Math.round(r.width * dpr), h = Math.round(r.height * dpr);
    if (Module.setCanvasSize && (canvas.width !== w || canvas.height !== h)) Module.setCanvasSize(w, h);
  }

  var firstFrameAt = 0, started = performance.now();
  window.Module = {
    canvas: canvas,
    print: function (text) {
      lines.push(text);
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
    },
    setStatus: function (text) {
      // "Downloading data... (12/345)"
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      // The download is the first 90 %; starting the game is the rest.
      if (m) setProgress(0.9 * Number(m[1]) / Number(m[2]), Math.round(90 * m[1] / m[2]) + "%");
      else if (text) $("loading-text").textContent = text;
    },
    onRuntimeInitialized: function () {
      setProgress(1, "100%");
      if (Module.dbStoreError)
        showError("无法打开存档（浏览器拒绝了存储）。\nThe saves could not be opened: the browser refused storage (" + Module.dbStoreError + ").");
      requestAnimationFrame(function hide() {
        $("loading").hidden = true;
        firstFrameAt = performance.now() - started;
        window.dbFirstFrameMs = firstFrameAt;
        // console.info: console.log carries only what the game prints.
        console.info(JSON.stringify({ web: { first_frame_ms: Math.round(firstFrameAt) } }));
      });
      fit();
    },
    onAbort: function (what) {
      showError("游戏出错了，请刷新页面。\nThe game stopped with an error: " + what);
    },
  };
  window.addEventListener("resize", fit);
  window.addEventListener("error", function (e) {
    if (!window.dbError) showError("游戏出错了，请刷新页面。\nThe game stopped with an error: " + e.message);
  });
  // The first tap goes fullscreen where the browser lets it (the audio is
  // unlocked by the same tap: pre.js).
  function gesture() {
    var el = document.documentElement;
    if (el.requestFullscreen && !document.fullscreenElement) el.requestFullscreen().catch(function () {});
    canvas.removeEventListener("touchend", gesture);
    canvas.removeEventListener("mouseup", gesture);
  }
  canvas.addEventListener("touchend", gesture);
  canvas.addEventListener("mouseup", gesture);
  // A tab closed or sent away keeps what was written.
  document.addEventListener("visibilitychange", function () {
    if (document.hidden && Module.flushStore) Module.flushStore();
  });
  window.addEventListener("pagehide", function () {
    if (Module.flushStore) Module.flushStore();
  });
})();
