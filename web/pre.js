// Runs inside the module before the game starts (on the page's thread; the
// worker threads skip it): the command line from the page's address, the
// saves folder on IndexedDB, and the store's flushes.
if (!ENVIRONMENT_IS_PTHREAD) {
  Module["arguments"] = Module["arguments"] || DbWebArguments(location.search);
  Module["preRun"] = [].concat(Module["preRun"] || [], function () {
    // The data folder lives in memory and is copied from IndexedDB before
    // the game starts, and back after every committed write.
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("db-store");
    FS.syncfs(true, function (err) {
      if (err) Module["dbStoreError"] = String(err);
      removeRunDependency("db-store");
    });
  });
  var flushing = false, again = false;
  Module["flushStore"] = function () {
    if (flushing) {
      again = true;  // one more once the running copy is done
      return;
    }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) console.error("store flush failed: " + err);
      if (Module["onStoreFlushed"]) Module["onStoreFlushed"](err);
      if (again) {
        again = false;
        Module["flushStore"]();
      }
    });
  };
}

// The page's options as the desktop's command line:
// ?autoplay=1&seed=1&fixed-dt=0.025&seconds=600&autoplay-runs=1&headless=1
// &ads=watch&config.KEY=VALUE; ?kv=KEY runs "kv get KEY --json" instead, and
// ?argv=["words","check","TEXT"] (a JSON array) any other command line.
function DbWebArguments(search) {
  var q = new URLSearchParams(search), args = [];
  if (q.has("kv")) return ["kv", "get", q.get("kv"), "--json", "--data-dir", "/data"];
  if (q.has("argv")) return JSON.parse(q.get("argv")).concat(["--data-dir", "/data", "--assets", "/assets"]);
  var valued = {"seed": 1, "fixed-dt": 1, "seconds": 1, "frames": 1, "autoplay-runs": 1, "ads": 1};
  q.forEach(function (value, key) {
    if (key === "autoplay" || key === "headless") {
      if (value !== "0") args.push("--" + key);
    } else if (valued[key]) {
      args.push("--" + key, value);
    } else if (key.indexOf("config.") === 0) {
      args.push("--config", key.substring(7) + "=" + value);
    }
  });
  return args.concat(["--data-dir", "/data", "--assets", "/assets"]);
}

// SDL's audio asks for this helper of later Emscripten releases: browsers
// start an audio context suspended until a gesture, so the first tap, key or
// click on the page (the consent tap, for a player) resumes it.
function autoResumeAudioContext(ctx) {
  var events = ["touchend", "mouseup", "keydown"];
  function resume() {
    if (ctx.state === "suspended") ctx.resume();
    if (ctx.state !== "suspended")
      events.forEach(function (e) { document.removeEventListener(e, resume, true); });
  }
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
}

// And this one of earlier releases, for its audio callback: a call through
// the function table.
function dynCall(sig, ptr, args) {
  return wasmTable.get(ptr).apply(null, args || []);
}
