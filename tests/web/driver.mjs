// Drives the web game in Debian's Chromium through playwright-core, as a phone: 390 x 844 CSS
// pixels at device scale 3, touch. Shared by the browser test and the start-up benchmark.
// Nothing here downloads a browser: it uses the chromium on the PATH and fails if there is none.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../../scripts/web/serve.mjs";

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const SITE = process.env.TRAYFALL_WEB_SITE || join(ROOT, "build", "web-game");
export const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

export function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error("no chromium on the PATH: run scripts/bootstrap (installs Debian's chromium)");
}

export function loadPlaywright() {
  const require = createRequire(join(ROOT, "package.json"));
  try {
    return require("playwright-core");
  } catch {
    throw new Error("playwright-core is missing from node_modules: run scripts/bootstrap (npm ci)");
  }
}

export function requireSite(site = SITE) {
  for (const file of ["index.html", "trayfall.js", "trayfall.wasm", "sw.js"]) {
    if (!existsSync(join(site, file))) {
      throw new Error(`${join(site, file)} is missing: build the page first (make web)`);
    }
  }
}

// A loopback server on a free port for the site, and Chromium. close() stops both. `site`: another
// built page (a benchmark's baseline, an older build); `onResponse`: hears of every answer the
// server sends (see startServer).
export async function openBrowser({ extraArgs = [], site = SITE, onResponse, stopAfterMs } = {}) {
  requireSite(site);
  const { chromium } = loadPlaywright();
  // Loopback only, and never longer than a test may run.
  const server = await startServer({
    dir: site, host: "127.0.0.1", stopAfterMs: stopAfterMs || 10 * 60 * 1000, onResponse,
  });
  // Brotli forms are made before anything is timed.
  await server.compressed();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // Root has no user namespace sandbox here; the page is our own, served from loopback.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", ...extraArgs],
  });
  return {
    url,
    browser,
    server,
    async close() {
      await browser.close().catch(() => {});
      await new Promise((done) => server.close(() => done()));
      server.closeAllConnections?.();
    },
  };
}

// What the running game answers to the test-only query (see platform/web/TestHooks.cpp). `top`:
// each stack also carries the page points of its top that no nearer plate hides (dearer to work
// out, so only when asked).
export async function gameState(page, { top = false } = {}) {
  return page.evaluate((detail) => {
    const M = window.Module;
    if (!M || !M._tf_test_state) return null;
    return JSON.parse(M.UTF8ToString(M._tf_test_state(detail)));
  }, top ? 1 : 0);
}

export async function waitForFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.trayfallTimes && window.trayfallTimes.firstFrame > 0,
    null, { timeout });
}

// Waits until `test(state)` holds; fails naming `what` after `timeout` ms.
export async function waitForState(page, what, test, timeout = 30000, { top = false } = {}) {
  const until = Date.now() + timeout;
  let state = null;
  while (Date.now() < until) {
    state = await gameState(page, { top });
    if (state && test(state)) return state;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(state)}`);
}

// The saved progress of a player who has reached `level`, put in the context's store before the
// page first starts (once per tab, so a reload keeps what the game saved since).
export async function seedProgressAt(context, level) {
  const text = "s" + JSON.stringify({ _currentLevel: level, _currentLevelWithoutHardCount: level });
  await context.addInitScript(({ key, text }) => {
    if (!sessionStorage.getItem("tf-bench-seeded")) {
      localStorage.setItem(key, text);
      sessionStorage.setItem("tf-bench-seeded", "1");
    }
  }, { key: "trayfall:UserProgressData", text });
}

// Touches the interface control `name` once it is on screen.
export async function tapControl(page, name) {
  const state = await waitForState(page, `${name} on screen`, (s) => s.controls[name]);
  await page.touchscreen.tap(state.controls[name].x, state.controls[name].y);
}

// The stack indices of level `level`'s winning order, from its bundled solution script.
export function winningTaps(level) {
  const script = readFileSync(join(ROOT, "assets", "levels", "solutions", `${level}.sim`), "utf8");
  return script.split("\n")
    .map((line) => line.replace(/#.*/, "").trim().split(/\s+/))
    .filter(([verb]) => verb === "hit" || verb === "tap")
    .map(([, index]) => Number(index));
}
