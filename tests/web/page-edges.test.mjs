// The page where things go wrong or change: a browser without WebGL 2 or too old for the game's
// code, a wasm that does not arrive, and a new build replacing the one the service worker keeps.
// Each case in its own browser context; the messages must be in the page itself, where a player
// sees them.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { startServer } from "../../scripts/web/serve.mjs";
import { PHONE, SITE, openBrowser, waitForFirstFrame } from "./driver.mjs";

async function errorShown(page) {
  await page.waitForSelector("#error.shown", { timeout: 30000 });
  return page.locator("#error-text").textContent();
}

test("without WebGL 2 the page says so instead of showing a blank canvas", async () => {
  const session = await openBrowser({ extraArgs: ["--disable-webgl", "--disable-webgl2"] });
  try {
    const page = await (await session.browser.newContext(PHONE)).newPage();
    await page.goto(session.url);
    const text = await errorShown(page);
    assert.match(text, /WebGL 2 is not available/);
    assert.ok(await page.locator("#loading").evaluate((e) => e.classList.contains("gone")));
  } finally {
    await session.close();
  }
});

test("a browser without WebAssembly's exceptions is told to update instead of failing to compile", async () => {
  const session = await openBrowser();
  try {
    const context = await session.browser.newContext({ ...PHONE, serviceWorkers: "block" });
    // An older engine: it does not know the try block, so it finds the page's probe invalid.
    await context.addInitScript(() => {
      WebAssembly.validate = () => false;
    });
    const page = await context.newPage();
    const wasmAsked = [];
    page.on("request", (request) => { if (request.url().endsWith(".wasm")) wasmAsked.push(request.url()); });
    await page.goto(session.url);
    assert.match(await errorShown(page), /too old/);
    assert.deepEqual(wasmAsked, [], "the game's code is not downloaded for nothing");
  } finally {
    await session.close();
  }
});

test("a wasm that does not arrive is a message in the page", async () => {
  const session = await openBrowser();
  try {
    const context = await session.browser.newContext({ ...PHONE, serviceWorkers: "block" });
    const cases = {
      "not found": (route) => route.fulfill({ status: 404, body: "gone" }),
      "connection lost": (route) => route.abort("connectionreset"),
    };
    for (const [name, answer] of Object.entries(cases)) {
      const page = await context.newPage();
      await page.route("**/trayfall.wasm", answer);
      await page.goto(session.url);
      assert.match(await errorShown(page), /could not be loaded/, name);
      await page.close();
    }
  } finally {
    await session.close();
  }
});

test("a new build replaces the cache of the old one", async () => {
  const dir = mkdtempSync(join(tmpdir(), "trayfall-update-"));
  cpSync(SITE, dir, { recursive: true });
  const server = await startServer({ dir, host: "127.0.0.1", stopAfterMs: 5 * 60 * 1000 });
  const session = await openBrowser();
  try {
    const url = `http://127.0.0.1:${server.address().port}/`;
    const page = await (await session.browser.newContext(PHONE)).newPage();
    await page.goto(url);
    await waitForFirstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const before = await page.evaluate(() => caches.keys());
    assert.equal(before.length, 1, `one cache for the build: ${before}`);

    // The next build: another cache name in the worker and a changed page, listed with its hash.
    const worker = readFileSync(join(dir, "sw.js"), "utf8");
    const name = /const CACHE = "([^"]+)"/.exec(worker)[1];
    const oldPage = readFileSync(join(dir, "index.html"));
    const newPage = oldPage.toString("utf8").replace("<title>Trayfall</title>", "<title>Trayfall next</title>");
    const sha = (bytes) => createHash("sha256").update(bytes).digest("hex");
    writeFileSync(join(dir, "sw.js"),
      worker.replace(name, `${name}-next`).replaceAll(sha(oldPage), sha(newPage)));
    writeFileSync(join(dir, "index.html"), newPage);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    // The new worker installs beside the old one, takes over and removes the old cache.
    let after = [];
    for (const until = Date.now() + 30000; Date.now() < until; await page.waitForTimeout(200)) {
      after = await page.evaluate(() => caches.keys());
      if (after.length === 1 && after[0] !== before[0]) break;
    }
    assert.deepEqual(after, [`${name}-next`]);
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(await page.title(), "Trayfall next", "the reload shows the new build's page");
  } finally {
    await session.close();
    await new Promise((done) => server.close(() => done()));
    rmSync(dir, { recursive: true, force: true });
  }
});

test("a turned phone gets a canvas of its new size, and the board is framed for it", async () => {
  const session = await openBrowser();
  try {
    const context = await session.browser.newContext({ ...PHONE, serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(session.url);
    await waitForFirstFrame(page);
    const canvas = () => page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    assert.deepEqual(await canvas(), [PHONE.viewport.width * 3, PHONE.viewport.height * 3]);
    await page.setViewportSize({ width: PHONE.viewport.height, height: PHONE.viewport.width });
    await page.waitForFunction(([w, h]) => {
      const c = document.getElementById("canvas");
      return c.width === w && c.height === h;
    }, [PHONE.viewport.height * 3, PHONE.viewport.width * 3], { timeout: 10000 });
    // The game took the new size too: its play area lies within the turned page.
    await page.waitForFunction((w) => {
      const M = window.Module;
      const s = JSON.parse(M.UTF8ToString(M._tf_test_state()));
      return s.layout.play && s.layout.play.width > w * 0.5 && s.layout.play.width <= w + 1;
    }, PHONE.viewport.height, { timeout: 10000 });
  } finally {
    await session.close();
  }
});
