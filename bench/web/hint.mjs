// The hint's answer in the page: the game's own search, run in the page's WebAssembly on the phone
// viewport in headless Chromium, from each bundled level's start and from a sample of the boards
// of its random playout (the one bench/HintBench.cpp takes natively: seeded with the level's
// number, 12 taps; here every --every'th board of it, default 4, so the board after taps 4, 8 and
// 12). Each board is searched twice, at 1x and with the CPU slowed 4x (roughly a mid-range phone):
//
// - as the page shares the search out (platform/web/HintBenchHook.cpp): a few milliseconds in
//   each animation frame and slices of the idle time between frames, on the running page at rest,
//   timed on the page's clock:
//   answer        from the frame that asked to the frame that shows the answer; median, p95 and
//                 worst over the boards (goals 50 ms and 500 ms), and the worst board
//   longest share the most one share of the search took (what keeps the page from freezing)
//   out of time   boards the hint gives up on after its few seconds (HintManager::kMaxSearchMillis)
// - as headless runs split it, 1,500 states a frame, all at once:
//   search time   the search's own time, median and worst
//   no win        boards the search proved lost (the no-win panel)
//   gave up       boards whose search ran out of states (the hint then says "no hint this time")
//
//   node bench/web/hint.mjs [--levels N] [--every K] [--throttle 1,4] [--site DIR]
//
// (defaults: every level, every 4th board, 1x and 4x, build/web-game). It reports against the
// goals; it does not fail on one.
import { chromium } from "playwright-core";
import { startServer } from "../../scripts/web/serve.mjs";
import { PHONE, SITE, findChromium, seedProgressAt, waitForFirstFrame, waitForState } from "../../tests/web/driver.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && args[at + 1] !== undefined ? args[at + 1] : fallback;
};
const LEVELS = Number(option("--levels", "100000"));
const EVERY = Number(option("--every", "4"));
const THROTTLES = option("--throttle", "1,4").split(",").map(Number);
const TAPS = 12;
const SITE_DIR = option("--site", SITE);

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];

async function serve(dir) {
  const server = await startServer({ dir, host: "127.0.0.1", stopAfterMs: 60 * 60 * 1000 });
  if (server.compressed) await server.compressed();
  return server;
}

// Every board of every level answered in one page of the build at `url`.
async function measure(browser, url, throttle) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });
  const page = await context.newPage();
  if (throttle > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  }
  // A board the player would ask on: past the tutorial, at rest, the sound bank made.
  await seedProgressAt(context, 7);
  await page.goto(url);
  await waitForFirstFrame(page);
  await waitForState(page, "level 7 at rest, sound made", (s) => !s.busy && s.startMs.soundReady > 0, 120000);
  const answers = [], searches = [];
  let longestShare = 0, gaveUp = 0, noWin = 0, outOfTime = 0, worst = null;
  for (let level = 1; level <= LEVELS; level++) {
    const result = await page.evaluate(([n, taps, every]) => {
      const M = window.Module;
      return JSON.parse(M.UTF8ToString(M._tf_bench_hint(n, taps, every, 1)));
    }, [level, TAPS, EVERY]);
    if (!result) break;
    // The same boards shared out as the game shares them: a frame's share in each animation
    // frame, slices of up to 8 ms in idle time; the answer shows in the frame after it is found.
    const shared = await page.evaluate(async ([n, taps, every, count]) => {
      const M = window.Module;
      const out = [];
      for (let b = 0; b < count; b++) {
        out.push(await new Promise((resolve) => {
          let done = 0, longest = 0, t0 = 0;
          const share = (ms) => {
            const s = performance.now();
            done = M._tf_bench_hint_search(n, taps, every, b, ms);
            longest = Math.max(longest, performance.now() - s);
          };
          const idle = (deadline) => {
            if (done) return;
            share(Math.max(1, Math.min(deadline.timeRemaining(), 8)));
            if (!done) requestIdleCallback(idle, { timeout: 50 });
          };
          const frame = (now) => {
            if (!t0) {
              t0 = performance.now();
              requestIdleCallback(idle, { timeout: 50 });
            }
            if (!done) share(0);
            if (done) resolve({ answer: performance.now() - t0, longest, verdict: done - 1 });
            else requestAnimationFrame(frame);
          };
          requestAnimationFrame(frame);
        }));
      }
      return out;
    }, [level, TAPS, EVERY, result.boards.length]);
    result.boards.forEach((b, i) => {
      const { answer, longest, verdict } = shared[i];
      // 3: the search had the hint's time (a few seconds) and the hint says "no hint this time".
      if (verdict === 3) outOfTime++;
      else if (verdict !== b.verdict) throw new Error(`level ${level} board ${b.board}: verdicts differ`);
      answers.push(answer);
      searches.push(b.ms);
      longestShare = Math.max(longestShare, longest);
      if (b.verdict === 1) noWin++;
      if (b.verdict === 2) gaveUp++;
      if (!worst || answer > worst.answer)
        worst = { answer, level, board: b.board, states: b.states };
    });
  }
  await context.close();
  answers.sort((a, b) => a - b);
  searches.sort((a, b) => a - b);
  return { answers, searches, longestShare, gaveUp, noWin, outOfTime, worst };
}

const game = await serve(SITE_DIR);
const url = `http://127.0.0.1:${game.address().port}/`;
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
try {
  for (const throttle of THROTTLES) {
    const r = await measure(browser, url, throttle);
    const ms = (v) => `${v.toFixed(1)} ms`;
    const where = r.worst.board === 0 ? "start" : `after tap ${r.worst.board}`;
    console.log(`hint in the page, CPU ${throttle}x, ${r.answers.length} boards:`);
    console.log(`  answer        median ${ms(quantile(r.answers, 0.5))} (goal 50 ms), ` +
      `p95 ${ms(quantile(r.answers, 0.95))}, worst ${ms(r.answers[r.answers.length - 1])} ` +
      `(goal 500 ms): level ${r.worst.level} ${where}, ${r.worst.states} states`);
    console.log(`  longest share ${ms(r.longestShare)}`);
    console.log(`  search time   median ${ms(quantile(r.searches, 0.5))}, worst ${ms(r.searches[r.searches.length - 1])} (1,500 states a frame, all at once)`);
    console.log(`  no win        ${r.noWin}`);
    console.log(`  gave up       ${r.gaveUp} out of states; ${r.outOfTime} out of time in the page`);
  }
} finally {
  await browser.close().catch(() => {});
  await new Promise((done) => game.close(() => done()));
  game.closeAllConnections?.();
}
