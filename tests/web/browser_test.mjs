// The web build in headless Chromium (SwiftShader's WebGL 2), as a player's
// phone would run it: the autoplayer passes the consent and plays chapter 101
// under fixed-dt to the result and home; a new page load still has the coins;
// a touch drag on the canvas walks the player and the release strikes; the
// word rules answer as the desktop build's do.
// Usage: node browser_test.mjs PAGE_URL NATIVE_DUCKBRAWL OUT_DIR
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser } from "./cdp.mjs";

const [base, nativeExe, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const sourceDir = new URL("../..", import.meta.url).pathname;
let passed = 0, failed = 0;
function check(ok, what, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${detail ? " — " + detail : ""}`);
}
const url = (query) => base + "?" + query;
const argvUrl = (args) => url("argv=" + encodeURIComponent(JSON.stringify(args)));
const jsonLine = (key) => (t) => t.startsWith(`{"${key}":`);

function native(args) {
  const data = mkdtempSync(join(tmpdir(), "db-native-"));
  try {
    return execFileSync(nativeExe, [...args, "--data-dir", data], {
      env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy", DB_ASSETS_DIR: join(sourceDir, "assets") },
      stdio: ["ignore", "pipe", "ignore"],
    }).toString();
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

const browser = await Browser.launch();
try {
  const page = await browser.newPage();

  // 1. The whole flow, drawing nothing, against the desktop build's run.
  const autoplay = ["--autoplay", "--seed", "1", "--fixed-dt", "0.025", "--seconds", "600", "--autoplay-runs", "1", "--headless"];
  await page.goto(url("headless=1&autoplay=1&seed=1&fixed-dt=0.025&seconds=600&autoplay-runs=1"));
  await page.waitForLine((t) => t.startsWith('{"web":{"first_frame_ms"'), 60000, "start");
  const t0 = Date.now();
  const runText = await page.waitForLine(jsonLine("run"), 300000, "run line", true);
  const webSeconds = (Date.now() - t0) / 1000;
  await page.waitForLine((t) => t.includes("autoplay: home after the run, stopping"), 60000, "home after the run");
  writeFileSync(join(outDir, "autoplay-console.txt"), page.console.join("\n") + "\n");
  const run = JSON.parse(runText).run;
  check(page.console.some((t) => t.includes("autoplay: tap Btn_agree")), "the autoplayer passed the privacy consent");
  check(run.chapter === 101 && run.won === true && run.level === run.levels, "chapter 101 played to its result", runText);
  const n0 = Date.now();
  const nativeLine = native(autoplay).split("\n").find(jsonLine("run"));
  const nativeSeconds = (Date.now() - n0) / 1000;
  const nat = JSON.parse(nativeLine).run;
  // Measured, not checked: wall time per frame of the run (boot, home and
  // chapter; the fight is most of it), the browser's against the desktop's.
  const webFrame = (1000 * webSeconds) / (run.seconds / 0.025), nativeFrame = (1000 * nativeSeconds) / (nat.seconds / 0.025);
  console.log(`info: frame cost ${webFrame.toFixed(3)} ms in the browser, ${nativeFrame.toFixed(3)} ms on the desktop (headless, process start included), ratio ${(webFrame / nativeFrame).toFixed(2)}`);
  // Each build repeats its own run exactly; the two part once the fight's
  // floating point (libm, compiler, Bullet's code paths) drifts apart (see
  // web/README.md), so only the run's shape is the same.
  const same = ["chapter", "won", "levels"].every((k) => run[k] === nat[k]);
  check(same, "the desktop build's run for the same seed reaches the same chapter result",
        `web ${runText} / desktop ${nativeLine.trim()}`);
  console.log(`info: run lines ${runText === nativeLine.trim() ? "identical" : "differ"}; web run took ${webSeconds.toFixed(1)} s of wall time`);

  // 2. A new page load reads the store back from IndexedDB.
  await page.goto(url("kv=DataStorage"));
  const kv = JSON.parse(await page.waitForLine(jsonLine("kv"), 60000, "kv line", true)).kv;
  const start = JSON.parse(readFileSync(join(sourceDir, "assets/tables/GlobalCfg.json"), "utf8"))._entryList.find((e) => e.Id === 101).IntValue;
  const profile = kv.value ? JSON.parse(kv.value) : {};
  check(profile.OwnCoinCnt === start + run.coins, "the coins are kept across page loads",
        `stored ${profile.OwnCoinCnt}, expected ${start} + ${run.coins}`);

  // 3. Touch in a drawn fight, the lab's crowd of ducks: a finger dragged
  // down the canvas and held to the end walks the player and strikes
  // nothing; dragged the same way and lifted, the release strikes.
  const lab = ["lab", "--seed", "1", "--seconds", "4"];
  const drag = async (lift) => {
    await page.goto(argvUrl(lab));
    await page.waitForLine((t) => t.includes("GL OpenGL ES"), 60000, "the window");
    await new Promise((r) => setTimeout(r, 300));
    const box = await page.eval(`(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return {x: r.x, y: r.y, w: r.width, h: r.height}; })()`);
    const x = box.x + box.w / 2, y = box.y + box.h * 0.6;
    await page.touch("touchStart", x, y);
    for (let i = 1; i <= 12; i++) {
      await page.touch("touchMove", x, y + 8 * i);
      await new Promise((r) => setTimeout(r, 50));
    }
    await new Promise((r) => setTimeout(r, 500));
    if (lift) {
      writeFileSync(join(outDir, "fight.png"), await page.screenshot());
      await page.touch("touchEnd", x, y + 96);
    }
    const result = JSON.parse(await page.waitForLine(jsonLine("lab"), 120000, "lab line", true)).lab;
    if (!lift) await page.touch("touchEnd", x, y + 96);
    return result;
  };
  const held = await drag(false), lifted = await drag(true);
  check(Math.hypot(...held.player_at) > 0.5 && Math.hypot(...lifted.player_at) > 0.5, "a touch drag walks the player",
        `from [0,0] to ${JSON.stringify(held.player_at)} held, ${JSON.stringify(lifted.player_at)} lifted`);
  check(held.damage_dealt === 0 && lifted.damage_dealt > 0, "the release strikes",
        `damage dealt ${held.damage_dealt} with the finger held, ${lifted.damage_dealt} after the release`);

  const first = page.console.find((t) => t.startsWith('{"web":{"first_frame_ms"'));
  console.log(`info: page start to the first frame: ${first}`);

  // 4. The word rules (ICU's NFKC, categories and bidi in wasm) as on the desktop.
  const words = [["check", "ｆｕｃｋ"], ["check", "f\u200bu\u200bck"], ["check", "hello"], ["nickname", "a\u202ebc"],
                 ["nickname", "鸭子\uE000王"], ["nickname", "ＤＵＣＫ１２３"], ["check", "\u202ekcuf"]];
  for (const [cmd, text] of words) {
    await page.goto(argvUrl(["words", cmd, text]));
    const ours = await page.waitForLine(() => true, 60000, "words answer", true);
    const theirs = native(["words", cmd, text]).trim();
    check(ours === theirs, `words ${cmd} ${JSON.stringify(text)}`, `web ${ours}, desktop ${theirs}`);
  }
} finally {
  await browser.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
