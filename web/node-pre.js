// The tests under node see the host's environment and, through NODEFS, the
// assets and source folders it names; everything else (their temporary
// folders, the store) is in memory, as in the browser.
if (!ENVIRONMENT_IS_PTHREAD) {
  Module["preRun"] = [function () {
    for (var k in process.env) ENV[k] = process.env[k];
    ["DB_ASSETS_DIR", "DB_SOURCE_DIR"].forEach(function (name) {
      var dir = process.env[name];
      if (!dir) return;
      FS.mkdirTree(dir);
      FS.mount(NODEFS, { root: dir }, dir);
    });
    FS.mkdirTree("/tmp");
  }];
}
