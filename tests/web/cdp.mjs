// A headless Chromium driven over the DevTools protocol: start it, open a
// page, read its console, screenshot, touch, reload.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createRequire } from "node:module";

// Debian's node-ws, found through NODE_PATH (which import does not read).
const WebSocket = createRequire(import.meta.url)("ws");

export class Browser {
  static async launch({ width = 540, height = 960 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "db-chromium-"));
    const args = [
      "--headless=new", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
      `--window-size=${width},${height}`, "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required", "--no-first-run",
      "--no-default-browser-check", "--disable-background-timer-throttling",
      "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
    ];
    // Chromium's sandbox refuses to run as root; nobody else needs it off.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    const proc = spawn(process.env.DB_CHROMIUM || "chromium", [...args, "about:blank"], {
      stdio: ["ignore", "ignore", "pipe"],
    });
    const wsUrl = await new Promise((resolve, reject) => {
      let text = "";
      const timer = setTimeout(() => reject(new Error("chromium did not start: " + text)), 30000);
      proc.stderr.on("data", (d) => {
        text += d;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (m) {
          clearTimeout(timer);
          resolve(m[1]);
        }
      });
      proc.on("exit", (code) => reject(new Error(`chromium exited (${code}): ${text}`)));
    });
    const b = new Browser(proc, profile, await connect(wsUrl));
    return b;
  }

  constructor(proc, profile, ws) {
    this.proc = proc;
    this.profile = profile;
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.on("message", (raw) => {
      const msg = JSON.parse(raw);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(JSON.stringify(msg.error)));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  async newPage() {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    return page;
  }

  async close() {
    try {
      await this.send("Browser.close");
    } catch {}
    await new Promise((r) => {
      if (this.proc.exitCode !== null) return r();
      this.proc.on("exit", r);
      setTimeout(() => {
        this.proc.kill("SIGKILL");
        r();
      }, 5000);
    });
    rmSync(this.profile, { recursive: true, force: true });
  }
}

function connect(url) {
  return new Promise((resolve, reject) => {
    const ws = new WebSocket(url, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
    ws.on("open", () => resolve(ws));
    ws.on("error", reject);
  });
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];  // every console line, in order
    this.stdout = [];   // the console.log lines: what the game printed on its standard output
    this.waiters = [];
    browser.listeners.push((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === "Runtime.consoleAPICalled") {
        const text = msg.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
        this.console.push(text);
        if (msg.params.type === "log") this.stdout.push(text);
        if (process.env.DB_WEB_TEST_VERBOSE) console.error("  page: " + text);
        this.waiters = this.waiters.filter((w) => !w(text, msg.params.type));
      } else if (msg.method === "Runtime.exceptionThrown") {
        const text = "exception: " + (msg.params.exceptionDetails.exception?.description || msg.params.exceptionDetails.text);
        this.console.push(text);
        console.error("  page " + text);
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async goto(url) {
    this.console = [];
    this.stdout = [];
    await this.send("Page.navigate", { url });
  }

  async reload() {
    this.console = [];
    this.stdout = [];
    await this.send("Page.reload", { ignoreCache: false });
  }

  // The first console line (seen already or to come) that matches, or a
  // failure after timeoutMs; stdoutOnly: console.log lines only.
  waitForLine(test, timeoutMs, what, stdoutOnly = false) {
    const found = (stdoutOnly ? this.stdout : this.console).find(test);
    if (found !== undefined) return Promise.resolve(found);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        reject(new Error(`no ${what} within ${timeoutMs / 1000} s; the page said:\n  ` + this.console.slice(-30).join("\n  ")));
      }, timeoutMs);
      this.waiters.push((text, type) => {
        if ((stdoutOnly && type !== "log") || !test(text)) return false;
        clearTimeout(timer);
        resolve(text);
        return true;
      });
    });
  }

  async eval(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error("eval failed: " + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  async touch(type, x, y) {
    await this.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
    });
  }
}
