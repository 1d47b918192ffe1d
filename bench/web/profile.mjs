// Where the page's main-thread time goes, from Chromium's sampling profiler: the web game in
// headless Chromium as a phone, as `make bench-web` loads it, profiled over one stretch, and the
// functions that took the most time printed, by their own time and with what they call.
//
//   node bench/web/profile.mjs [--what start|flights] [--throttle N] [--level L] [--taps N]
//                              [--site DIR] [--top N] [--focus NAME] [--save FILE]
//
//   start     from navigation to the first tap the game answers (level 1), the long tasks beside
//   flights   the first --taps winning taps of --level, from the first tap to the board at rest
//
// Function names are those the wasm carries: build the page with `--profiling-funcs` added to
// its link flags for readable ones (a build of its own, e.g. -B build/web-prof with
// TRAYFALL_WEB_SITE_DIR pointing elsewhere). --focus: also where the time of the functions whose
// names hold NAME went, by what they called. --save: the profile itself, as a .cpuprofile file
// DevTools opens (Performance, load profile). Defaults: start, 4x, level 108, 8 taps,
// build/web-game, top 30.
import { writeFileSync } from "node:fs";
import { PHONE, SITE, gameState, openBrowser, seedProgressAt, waitForFirstFrame, waitForState, winningTaps } from "../../tests/web/driver.mjs";
import { PROBE } from "../../tests/web/probe.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && args[at + 1] !== undefined ? args[at + 1] : fallback;
};
const WHAT = option("--what", "start");
const THROTTLE = Number(option("--throttle", "4"));
const LEVEL = Number(option("--level", "108"));
const TAPS = Number(option("--taps", "8"));
const TOP = Number(option("--top", "30"));
const SITE_DIR = option("--site", SITE);
const FOCUS = option("--focus", "");
const SAVE = option("--save", "");

// A C++ name without its template arguments and parameter list, which run to pages for a JSON
// library's.
function shorten(name) {
  let out = "", depth = 0;
  for (const c of name || "") {
    if (c === "<" || c === "(") depth++;
    else if ((c === ">" || c === ")") && depth > 0) depth--;
    else if (depth === 0) out += c;
  }
  return out.replace(/nlohmann::json_abi[\w]*::/g, "json::").replace(/std::__2::/g, "std::");
}

// Self and total milliseconds per function (name and place), from a Profiler.Profile.
function summarise(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const self = new Map();
  for (let i = 0; i < profile.samples.length; i++) {
    const id = profile.samples[i];
    self.set(id, (self.get(id) || 0) + (profile.timeDeltas[i + 1] ?? 0) / 1000);
  }
  const key = (n) => {
    const f = n.callFrame;
    const where = f.url ? ` ${f.url.replace(/^.*\//, "")}:${f.lineNumber + 1}` : "";
    return `${shorten(f.functionName) || "(anonymous)"}${where}`;
  };
  const selfByName = new Map(), totalByName = new Map();
  let all = 0;
  for (const [id, ms] of self) {
    const n = byId.get(id);
    all += ms;
    selfByName.set(key(n), (selfByName.get(key(n)) || 0) + ms);
    // Each function on the stack once, however deep it recurses.
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const k = key(byId.get(at));
      if (seen.has(k)) continue;
      seen.add(k);
      totalByName.set(k, (totalByName.get(k) || 0) + ms);
    }
  }
  // Under each function whose name holds FOCUS: where its time went, by the function it called.
  const under = new Map();
  if (FOCUS) {
    for (const [id, ms] of self) {
      // The nearest compiled function below it counts: the JS glue of a call that may throw
      // (wasm-to-js, invoke_*, the table's get) sits between it and what it called.
      let child = null, glue = null;
      for (let at = id; at !== undefined; at = parent.get(at)) {
        const n = byId.get(at);
        const k = key(n);
        if (k.includes(FOCUS)) {
          const into = child ?? glue ?? "(itself)";
          under.set(into, (under.get(into) || 0) + ms);
          break;
        }
        if (n.callFrame.url.endsWith(".wasm")) {
          child = k;
          glue = null;
        } else if (child === null) {
          glue = k;
        }
      }
    }
  }
  const top = (m) => [...m.entries()].sort((a, b) => b[1] - a[1]).slice(0, TOP);
  return { all, self: top(selfByName), total: top(totalByName), under: top(under) };
}

const session = await openBrowser({ site: SITE_DIR });
try {
  const context = await session.browser.newContext({ ...PHONE, serviceWorkers: "block" });
  await context.addInitScript({ content: PROBE });
  if (WHAT === "flights") await seedProgressAt(context, LEVEL);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (THROTTLE > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: THROTTLE });
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  let from = 0, to = 0;
  if (WHAT === "start") {
    await cdp.send("Profiler.start");
    await page.goto(session.url, { waitUntil: "commit" });
    await waitForFirstFrame(page, 120000);
    const index = winningTaps(1)[0];
    for (let attempt = 0; attempt < 60 && !to; attempt++) {
      const s = await gameState(page);
      if (s && s.stacks[index] === null) break;
      if (s && s.stacks[index]) await page.touchscreen.tap(s.stacks[index].x, s.stacks[index].y);
      to = await page.waitForFunction((i) => {
        const M = window.Module;
        const st = M && M._tf_test_state ? JSON.parse(M.UTF8ToString(M._tf_test_state())) : null;
        return st && st.stacks[i] === null ? performance.now() : 0;
      }, index, { polling: 10, timeout: 3000 }).then((h) => h.jsonValue(), () => 0);
    }
  } else {
    await page.goto(session.url, { waitUntil: "commit" });
    await waitForFirstFrame(page, 120000);
    let s = await waitForState(page, `level ${LEVEL}`, (st) => st.level === LEVEL && !st.busy, 120000);
    for (const name of ["ContinueButton", "PlayButton"]) {
      if (s.controls[name] && (s.panels.MilestonePanel || s.panels.HardLevelPanel)) {
        await page.touchscreen.tap(s.controls[name].x, s.controls[name].y);
        s = await waitForState(page, "the level in play", (st) => !st.panels.MilestonePanel && !st.panels.HardLevelPanel && !st.busy, 240000);
      }
    }
    await cdp.send("Profiler.start");
    from = await page.evaluate(() => performance.now());
    for (const index of winningTaps(LEVEL).slice(0, TAPS)) {
      s = await waitForState(page, "the board at rest", (st) => !st.busy, 240000);
      if (!s.stacks[index]) throw new Error(`level ${LEVEL}: stack ${index} is not on the board`);
      await page.touchscreen.tap(s.stacks[index].x, s.stacks[index].y);
      await waitForState(page, `stack ${index} sent`, (st) => st.stacks[index] === null, 240000);
    }
    await waitForState(page, "the board at rest", (st) => !st.busy, 240000);
    to = await page.evaluate(() => performance.now());
  }
  const { profile } = await cdp.send("Profiler.stop");
  if (SAVE) writeFileSync(SAVE, JSON.stringify(profile));
  const perf = await page.evaluate(() => window.__tfPerf);
  const times = await page.evaluate(() => window.trayfallTimes);
  const state = await gameState(page);
  const { all, self, total, under } = summarise(profile);
  const ms = (v) => `${v.toFixed(1)} ms`.padStart(10);
  console.log(`${WHAT} at ${THROTTLE}x${WHAT === "flights" ? `, level ${LEVEL}, ${TAPS} taps` : ""}: ` +
    `${all.toFixed(0)} ms sampled; start times ${JSON.stringify(state && state.startMs)}; ` +
    `first frame ${times.firstFrameSinceNavigation?.toFixed(0)} ms`);
  if (WHAT === "start") {
    console.log("long tasks (start ms, duration ms): " + perf.longTasks.map(([s, d]) => `${s.toFixed(0)}+${d.toFixed(0)}`).join(", "));
  } else {
    const frames = perf.frames.filter(([start]) => start >= from && start < to).map((f) => f[1]).sort((a, b) => a - b);
    const p = (q) => frames[Math.min(frames.length - 1, Math.ceil(q * frames.length) - 1)];
    console.log(`${frames.length} frames: median ${p(0.5)?.toFixed(1)} ms, p95 ${p(0.95)?.toFixed(1)} ms`);
  }
  console.log("by own time:");
  for (const [name, v] of self) console.log(`${ms(v)}  ${name}`);
  console.log("with what they call:");
  for (const [name, v] of total) console.log(`${ms(v)}  ${name}`);
  if (FOCUS) {
    console.log(`inside ${FOCUS}, by what it called:`);
    for (const [name, v] of under) console.log(`${ms(v)}  ${name}`);
  }
} finally {
  await session.close();
}
