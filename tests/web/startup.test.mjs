// The page in Chromium as a phone, watched from before its first script: no task long enough to
// be felt as a freeze from the first frame to the first tap the game answers, the sound bank made
// without one and ready soon after, at rest no drawing at all until something moves again, and
// a first visit that fetches each file once, the service worker included.
// The bound on tasks is loose (200 ms, unthrottled) so a loaded machine does not make it flaky;
// the tight goals are measured by `make bench-web`.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { measureFirstVisit, openCountingBrowser } from "../../scripts/web/first-visit.mjs";
import { PHONE, ROOT, SITE, gameState, openBrowser, waitForFirstFrame, waitForState } from "./driver.mjs";
import { PROBE, drawnFrames } from "./probe.mjs";

let session;
let context;
let page;
const problems = [];

function firstWinningTap() {
  const script = readFileSync(join(ROOT, "assets", "levels", "solutions", "1.sim"), "utf8");
  const line = script.split("\n").map((l) => l.replace(/#.*/, "").trim().split(/\s+/))
    .find(([verb]) => verb === "hit" || verb === "tap");
  return Number(line[1]);
}

const perf = () => page.evaluate(() => window.__tfPerf);
const now = () => page.evaluate(() => performance.now());

before(async () => {
  session = await openBrowser();
  context = await session.browser.newContext({ ...PHONE, serviceWorkers: "block" });
  await context.addInitScript({ content: PROBE });
  page = await context.newPage();
  page.on("console", (message) => {
    // The harness's own note that it holds the service worker back is no fault of the page.
    if (/blocked by Playwright/.test(message.text())) return;
    if (message.type() === "error" || message.type() === "warning") {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
});

after(async () => {
  await session?.close();
});

test("no task over 200 ms from the first frame to the first tap the game answers", async () => {
  await page.goto(session.url, { waitUntil: "commit" });
  await waitForFirstFrame(page);
  const index = firstWinningTap();
  let answered = 0;
  // Tapped at once, and again until the game takes it: the way an eager player taps.
  for (let attempt = 0; attempt < 50 && !answered; attempt++) {
    const state = await gameState(page);
    // Taken while the last wait ran out on a slow machine: answered by now at the latest.
    if (attempt > 0 && state?.stacks[index] === null) {
      answered = await now();
      break;
    }
    assert.ok(state?.stacks[index], `stack ${index} is on the board`);
    await page.touchscreen.tap(state.stacks[index].x, state.stacks[index].y);
    answered = await page.waitForFunction((i) => {
      const M = window.Module;
      const s = JSON.parse(M.UTF8ToString(M._tf_test_state()));
      return s.stacks[i] === null ? performance.now() : 0;
    }, index, { polling: 10, timeout: 3000 }).then((h) => h.jsonValue(), () => 0);
  }
  assert.ok(answered > 0, "the game answered a tap");
  // From the first frame on: before it, making the WebGL context alone is a task of several
  // hundred milliseconds on a loaded machine, for the page that only clears a canvas as well.
  const firstFrame = await page.evaluate(() => window.trayfallTimes.firstFrameSinceNavigation);
  const tasks = (await perf()).longTasks.filter(([start]) => start >= firstFrame && start < answered);
  const long = tasks.filter(([, duration]) => duration > 200);
  assert.deepEqual(long.map(([start, duration]) => `${duration.toFixed(0)} ms at ${start.toFixed(0)} ms`), [],
    "tasks over 200 ms from the first frame to the first answered tap");
});

test("the sound bank is made after the first frame, without a long task, and is soon ready", async () => {
  const state = await waitForState(page, "the sound bank ready", (s) => s.startMs.soundReady > 0, 60000);
  const firstFrame = await page.evaluate(() => window.trayfallTimes.firstFrameSinceNavigation);
  assert.ok(state.startMs.soundReady > firstFrame, "made after the first frame");
  const tasks = (await perf()).longTasks.filter(([start]) => start > firstFrame && start < state.startMs.soundReady);
  assert.deepEqual(tasks.filter(([, d]) => d > 200).map(([, d]) => d.toFixed(0)), [],
    "tasks over 200 ms while the sounds were made");
  assert.deepEqual(problems, [], "no console warnings or errors (a skipped sound is not one)");
});

test("at rest the page draws at most one frame a second, and a tap draws again", async () => {
  await waitForState(page, "the board at rest", (s) => !s.busy);
  await page.waitForTimeout(1000);
  const from = await now();
  await page.waitForTimeout(4000);
  const to = await now();
  const frames = (await perf()).frames.filter(([start]) => start >= from && start < to);
  assert.ok(frames.length > 30, `the page kept its frames going (${frames.length} callbacks)`);
  const drawn = drawnFrames(frames).length / ((to - from) / 1000);
  assert.ok(drawn <= 1, `${drawn.toFixed(1)} frames drawn a second at rest`);

  const state = await gameState(page);
  const stack = state.stacks.find((s) => s);
  assert.ok(stack, "a stack is left to tap");
  const tapped = await now();
  await page.touchscreen.tap(stack.x, stack.y);
  await waitForState(page, "the tap drawn", (s) => s.drawnFrames > state.drawnFrames);
  await waitForState(page, "the board at rest again", (s) => !s.busy);
  const after = drawnFrames((await perf()).frames.filter(([start]) => start >= tapped));
  assert.ok(after.length >= 10, `the tap's answer was drawn (${after.length} frames)`);
});

test("a first visit fetches each file once, Brotli-compressed, and the worker keeps them all", async () => {
  const counting = await openCountingBrowser(SITE);
  try {
    const visit = await measureFirstVisit(counting);
    const fetched = Object.fromEntries(visit.fetches.map((f) => [f.url, f.count]));
    for (const file of ["/", "/trayfall.js", "/trayfall.wasm", "/sw.js"]) {
      assert.equal(fetched[file], 1, `${file} fetched once: ${JSON.stringify(fetched)}`);
    }
    assert.deepEqual(visit.fetches.filter((f) => f.count > 1).map((f) => f.url), [], "nothing fetched twice");
    const files = JSON.parse(/const FILES = (.*);/.exec(readFileSync(join(SITE, "sw.js"), "utf8"))[1]);
    const needed = files.map(([url]) => (url === "./" ? "/" : `/${url}`)).filter((u) => !u.endsWith(".png"));
    assert.deepEqual(visit.kept.filter((u) => !u.endsWith(".png")), needed.sort(),
      "the worker keeps every file the game needs offline");
    const wasm = counting.sent.find((r) => r.url === "/trayfall.wasm");
    assert.equal(wasm.encoding, "br", "the wasm came Brotli-compressed");
  } finally {
    await counting.close();
  }
});
