// The web game in headless Chromium on the phone viewport, beside a page that only clears a
// WebGL 2 canvas (bench/web/baseline/), both served from loopback and loaded the same way, each
// load in a fresh browser context (nothing cached), at 1x and with the CPU slowed 4x (DevTools'
// CPU throttling, roughly a mid-range phone). Medians over the loads:
//
//   first frame              navigation to the end of the first drawn animation frame
//   first tap answered       a tap sent at the first frame (and again until the game takes it):
//                            navigation to the state showing the tapped stack sent off
//   long tasks               tasks over 50 ms from the first frame to the answered tap
//   bytes on a first visit   what the server sent (Brotli) until the page and its service worker
//                            are done and the network is quiet (1x only)
//   per frame in flights     time spent in each animation frame's callback while plates fly,
//                            playing level 10 and the largest bundled level by their winning taps
//   at rest                  frames with any drawing, and draw calls, per second with nothing
//                            moving (the board settled after the first tap, no input)
//
//   node bench/web/startup.mjs [--loads N] [--taps N] [--rest-seconds S] [--site DIR]
//                              [--before DIR]
//
// (defaults: 5 loads, 8 taps, 5 s at rest, build/web-game). --before: an earlier build of the
// page (a copy of build/web-game), loaded and played in the same run, interleaved with the
// game's loads, in a column of its own beside the game's: a before and after from one run.
//
// It reports against the goals; it does not fail on one.
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { measureFirstVisit, openCountingBrowser } from "../../scripts/web/first-visit.mjs";
import { startServer } from "../../scripts/web/serve.mjs";
import { PHONE, ROOT, SITE, gameState, seedProgressAt, waitForFirstFrame, waitForState, winningTaps } from "../../tests/web/driver.mjs";
import { PROBE } from "../../tests/web/probe.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && args[at + 1] !== undefined ? args[at + 1] : fallback;
};
const LOADS = Number(option("--loads", "5"));
const TAPS = Number(option("--taps", "8"));
const REST_SECONDS = Number(option("--rest-seconds", "5"));
const SITE_DIR = option("--site", SITE);
const BEFORE_DIR = option("--before", "");
const BASELINE_DIR = join(ROOT, "bench", "web", "baseline");
const THROTTLES = [1, 4];

function median(values) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}
function percentile(values, p) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

function levelFile(n) {
  return JSON.parse(readFileSync(join(ROOT, "assets", "levels", `${n}.json`), "utf8"));
}
function plateCount(level) {
  return level.allPlates.reduce((t, stack) => t + (stack.stackSize || level.stackSize || 1), 0);
}
// The bundled level with the most plates (the first of them in number order).
function largestLevel() {
  let best = null;
  for (const name of readdirSync(join(ROOT, "assets", "levels"))) {
    const m = /^(\d+)\.json$/.exec(name);
    if (!m) continue;
    const plates = plateCount(levelFile(m[1]));
    const n = Number(m[1]);
    if (!best || plates > best.plates || (plates === best.plates && n < best.n)) best = { n, plates };
  }
  return best;
}
async function open(browser, url, throttle, { serviceWorkers = "block", level = 0 } = {}) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers });
  await context.addInitScript({ content: PROBE });
  if (level > 0) await seedProgressAt(context, level);
  const page = await context.newPage();
  if (throttle > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  }
  await page.goto(url, { waitUntil: "commit" });
  return { context, page };
}

const perf = (page) => page.evaluate(() => window.__tfPerf);
const now = (page) => page.evaluate(() => performance.now());

// Taps until the game takes a tap; answers when (ms since navigation) it showed it.
async function firstTap(page, game) {
  const firstIndex = winningTaps(1)[0];
  for (let attempt = 0; attempt < 60; attempt++) {
    let x = PHONE.viewport.width / 2, y = PHONE.viewport.height / 2;
    if (game) {
      const state = await gameState(page);
      // Taken while the last wait ran out on a slow machine: answered by now at the latest.
      if (attempt > 0 && state && state.stacks[firstIndex] === null) return now(page);
      const stack = state && state.stacks[firstIndex];
      if (!stack) throw new Error(`level 1 has no stack ${firstIndex}: ${JSON.stringify(state)}`);
      ({ x, y } = stack);
    }
    await page.touchscreen.tap(x, y);
    try {
      const answered = await page.waitForFunction((i) => {
        const M = window.Module;
        if (!M) return window.trayfallTimes.tapAnswered || 0;
        const s = JSON.parse(M.UTF8ToString(M._tf_test_state()));
        return s.stacks[i] === null ? performance.now() : 0;
      }, firstIndex, { polling: 10, timeout: 5000 });
      return await answered.jsonValue();
    } catch {
      // not taken yet: tap again
    }
  }
  throw new Error("the first tap was never answered");
}

// Frames with any drawing and draw calls per second over `seconds` with nothing moving.
async function atRest(page, game) {
  if (game) await waitForState(page, "the board at rest", (s) => !s.busy, 240000);
  await page.waitForTimeout(1000);
  const from = await now(page);
  await page.waitForTimeout(REST_SECONDS * 1000);
  const to = await now(page);
  const frames = (await perf(page)).frames.filter(([start]) => start >= from && start < to);
  const seconds = (to - from) / 1000;
  return {
    frames: frames.filter(([, , draws, clears]) => draws + clears > 0).length / seconds,
    draws: frames.reduce((t, f) => t + f[2], 0) / seconds,
    callbacks: frames.length / seconds,
    perFrame: median(frames.map((f) => f[1])),
  };
}

async function startLoad(browser, url, throttle, game, withRest) {
  const { context, page } = await open(browser, url, throttle);
  try {
    await waitForFirstFrame(page, 120000);
    const answered = await firstTap(page, game);
    const times = await page.evaluate(() => window.trayfallTimes);
    const p = await perf(page);
    const firstFrame = times.firstFrameSinceNavigation;
    const tasks = p.longTasks.filter(([start]) => start >= firstFrame && start < answered)
      .map(([, duration]) => duration);
    const rest = withRest ? await atRest(page, game) : null;
    return {
      firstFrame, answered, tasks, longest: tasks.length ? Math.max(...tasks) : 0,
      compile: times.wasmCompileInstantiate, rest,
    };
  } finally {
    await context.close();
  }
}

// Plays the first TAPS winning taps of `level`; the callbacks' times of every frame while
// something moved after a tap.
async function flights(browser, url, throttle, level) {
  const { context, page } = await open(browser, url, throttle, { level });
  try {
    await waitForFirstFrame(page, 120000);
    let s = await waitForState(page, `level ${level}`, (st) => st.level === level && !st.busy, 120000);
    if (s.panels.MilestonePanel || s.panels.HardLevelPanel) {
      const name = s.panels.MilestonePanel ? "ContinueButton" : "PlayButton";
      const c = (await waitForState(page, name, (st) => st.controls[name], 60000)).controls[name];
      await page.touchscreen.tap(c.x, c.y);
      await waitForState(page, "the level in play", (st) => !st.panels.MilestonePanel && !st.panels.HardLevelPanel && !st.busy, 240000);
    }
    const times = [];
    for (const index of winningTaps(level).slice(0, TAPS)) {
      s = await waitForState(page, "the board at rest", (st) => !st.busy, 240000);
      if (!s.stacks[index]) throw new Error(`level ${level}: stack ${index} is not on the board`);
      const from = await now(page);
      await page.touchscreen.tap(s.stacks[index].x, s.stacks[index].y);
      await waitForState(page, `stack ${index} sent`, (st) => st.stacks[index] === null, 240000);
      await waitForState(page, "the board at rest", (st) => !st.busy, 240000);
      const to = await now(page);
      const frames = (await perf(page)).frames.filter(([start]) => start >= from && start < to);
      times.push(...frames.map((f) => f[1]));
    }
    return times;
  } finally {
    await context.close();
  }
}

async function baselineBytes(browser, url, sent) {
  const context = await browser.newContext({ ...PHONE });
  try {
    const page = await context.newPage();
    const from = sent.length;
    await page.goto(url, { waitUntil: "load" });
    await waitForFirstFrame(page);
    await page.waitForTimeout(1000);
    return sent.slice(from).reduce((t, r) => t + r.bytes, 0);
  } finally {
    await context.close();
  }
}

const session = await openCountingBrowser(SITE_DIR, { stopAfterMs: 2 * 60 * 60 * 1000 });
const progress = (text) => process.stderr.write(`bench-web: ${text}\n`);
const baselineSent = [];
const baseline = await startServer({
  dir: BASELINE_DIR, host: "127.0.0.1", stopAfterMs: 60 * 60 * 1000,
  onResponse: (r) => baselineSent.push(r),
});
await baseline.compressed();
const baseUrl = `http://127.0.0.1:${baseline.address().port}/`;
// An earlier build of the game, loaded and played the same way in the same run.
const before = BEFORE_DIR
  ? await startServer({ dir: BEFORE_DIR, host: "127.0.0.1", stopAfterMs: 2 * 60 * 60 * 1000 })
  : null;
if (before) await before.compressed();
const beforeUrl = before ? `http://127.0.0.1:${before.address().port}/` : null;
const largest = largestLevel();
const flightLevels = [...new Set([10, largest.n])];
const results = {};
try {
  for (const throttle of THROTTLES) {
    const row = { game: [], before: [], base: [], flights: {}, beforeFlights: {} };
    for (let i = 0; i < LOADS; i++) {
      // Interleaved, so a slower spell of the machine hits each alike.
      progress(`${throttle}x: load ${i + 1} of ${LOADS}`);
      row.game.push(await startLoad(session.browser, session.url, throttle, true, i === 0));
      if (before) row.before.push(await startLoad(session.browser, beforeUrl, throttle, true, false));
      row.base.push(await startLoad(session.browser, baseUrl, throttle, false, i === 0));
    }
    for (const level of flightLevels) {
      progress(`${throttle}x: flights on level ${level}`);
      row.flights[level] = await flights(session.browser, session.url, throttle, level);
      if (before) row.beforeFlights[level] = await flights(session.browser, beforeUrl, throttle, level);
    }
    results[throttle] = row;
  }
  progress("a first visit");
  const visit = await measureFirstVisit(session);
  const baseVisit = await baselineBytes(session.browser, baseUrl, baselineSent);

  const ms = (v) => (Number.isFinite(v) ? `${v.toFixed(0)} ms` : "-");
  const ms1 = (v) => (Number.isFinite(v) ? `${v.toFixed(1)} ms` : "-");
  // Per throttle: the game, the earlier build (with --before) and the clear-only page.
  const sets = before ? ["game", "before", "base"] : ["game", "base"];
  const cells = [];
  const row = (label, f) =>
    cells.push([label, ...THROTTLES.flatMap((t) => sets.map((set) => f(results[t][set], t, set)))]);
  const of = (loads, pick) => loads.map(pick).filter((v) => v !== undefined);
  row("first frame", (loads) => ms(median(of(loads, (l) => l.firstFrame))));
  row("first tap answered on screen", (loads) => ms(median(of(loads, (l) => l.answered))));
  row("longest task, first frame to tap", (loads) => ms(median(of(loads, (l) => l.longest))));
  row("tasks over 50 ms in it (median)", (loads) => String(median(of(loads, (l) => l.tasks.length))));
  row("wasm compile + instantiate", (loads, t, set) => (set === "base" ? "-" : ms(median(of(loads, (l) => l.compile)))));
  row("bytes on a first visit (wire)", (loads, t, set) => {
    if (t !== 1 || set === "before") return "";
    return `${((set === "game" ? visit.bytes : baseVisit) / 1000).toFixed(1)} KB`;
  });
  for (const level of flightLevels) {
    const plates = plateCount(levelFile(level));
    row(`per frame in flights, level ${level} (${plates} plates)`, (loads, t, set) => {
      if (set === "base") return "";
      const times = results[t][set === "game" ? "flights" : "beforeFlights"][level];
      return `${ms1(median(times))} / p95 ${ms1(percentile(times, 95))}`;
    });
  }
  row("baseline's empty frame", (loads, t, set) => (set === "base" ? ms1(loads[0].rest.perFrame) : ""));
  const rest = (pick) => (loads, t, set) => (set === "before" ? "" : pick(loads[0].rest).toFixed(1));
  row("frames drawn per second at rest", rest((r) => r.frames));
  row("draw calls per second at rest", rest((r) => r.draws));

  console.log(`web start-up and frames: ${LOADS} loads each, phone ${PHONE.viewport.width}x${PHONE.viewport.height} @${PHONE.deviceScaleFactor}, medians; ` +
    `flights: first ${TAPS} winning taps; site ${SITE_DIR}`);
  const names = { game: "game", before: "before", base: "clear-only" };
  const head = ["figure", ...THROTTLES.flatMap((t) => sets.map((set) => `${t}x ${names[set]}`))];
  const widths = head.map((h, i) => Math.max(h.length, ...cells.map((c) => String(c[i]).length)));
  const line = (c) => c.map((v, i) => (i === 0 ? String(v).padEnd(widths[i]) : String(v).padStart(widths[i]))).join("  ");
  console.log(line(head));
  for (const c of cells) console.log(line(c));
  for (const throttle of THROTTLES) {
    for (const set of before ? ["game", "before"] : ["game"]) {
      const lists = results[throttle][set].map((l) => (l.tasks.length ? l.tasks.map((d) => d.toFixed(0)).join(", ") : "none"));
      console.log(`long tasks after the first frame at ${throttle}x, ${names[set]}, per load (ms): ${lists.join(" | ")}`);
    }
  }
  console.log("fetched on a first visit: " + visit.fetches.map((f) => `${f.url} ${f.count}x ${(f.bytes / 1000).toFixed(1)} KB`).join(", "));

  const g4 = results[4];
  const ff4 = median(g4.game.map((l) => l.firstFrame)), base4 = median(g4.base.map((l) => l.firstFrame));
  const goal = (text, met) => console.log(`goal: ${text}: ${met ? "met" : "missed"}`);
  goal(`first frame at 4x <= 1000 ms and <= 1.5x the clear-only page (${(ff4 / base4).toFixed(2)}x)`, ff4 <= 1000 && ff4 <= 1.5 * base4);
  goal("no task over 50 ms from the first frame to the first answered tap, 1x and 4x",
    THROTTLES.every((t) => results[t].game.every((l) => l.tasks.length === 0)));
  goal("<= 300 KB on a first visit", visit.bytes <= 300000);
  goal("per frame in flights at 4x: p95 <= 16.7 ms",
    flightLevels.every((level) => percentile(g4.flights[level], 95) <= 16.7));
  goal("<= 1 frame a second at rest", THROTTLES.every((t) => results[t].game[0].rest.frames <= 1));
} finally {
  await session.close();
  for (const server of [baseline, before].filter(Boolean)) {
    await new Promise((done) => server.close(() => done()));
    server.closeAllConnections?.();
  }
}
