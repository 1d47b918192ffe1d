// The hint's answer in the page: the game's own search, run in the page's WebAssembly on the phone
// viewport in headless Chromium, from each bundled level's start and from a sample of the boards
// of its random playout (the one bench/HintBench.cpp takes natively: seeded with the level's
// number, 12 taps; here every --every'th board of it, default 4, so the board after taps 4, 8 and
// 12), split into frames as the hint splits it in the page, a few milliseconds of search a frame
// (platform/web/HintBenchHook.cpp), and, beside it in the same run, as headless runs split it,
// 1,500 states a frame. At 1x and with the CPU slowed 4x (roughly a mid-range phone):
//
//   answer        frames waited x the 60 Hz frame plus the search's own time in its last frame;
//                 median, p95 and worst over the boards (goals 50 ms and 500 ms), and the worst
//                 board
//   search time   the search's time over all its frames, median and worst
//   longest frame the most one frame spends searching (what keeps the page from freezing)
//   no win        boards the search proved lost (the no-win panel)
//   gave up       boards whose search ran out of states (the hint then says "no hint this time")
//
//   node bench/web/hint.mjs [--levels N] [--every K] [--throttle 1,4] [--site DIR]
//
// (defaults: every level, every 4th board, 1x and 4x, build/web-game). It reports against the goals; it does
// not fail on one.
import { chromium } from "playwright-core";
import { startServer } from "../../scripts/web/serve.mjs";
import { PHONE, SITE, findChromium, waitForFirstFrame } from "../../tests/web/driver.mjs";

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
const FRAME_MS = 1000 / 60;

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];

async function serve(dir) {
  const server = await startServer({ dir, host: "127.0.0.1", stopAfterMs: 60 * 60 * 1000 });
  if (server.compressed) await server.compressed();
  return server;
}

// Every board of every level answered in one page of the build at `url`.
async function measure(browser, url, throttle, byStates) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });
  const page = await context.newPage();
  if (throttle > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  }
  await page.goto(url);
  await waitForFirstFrame(page);
  const answers = [], searches = [];
  let longestFrame = 0, gaveUp = 0, noWin = 0, worst = null;
  for (let level = 1; level <= LEVELS; level++) {
    const result = await page.evaluate(([n, taps, every, states]) => {
      const M = window.Module;
      return JSON.parse(M.UTF8ToString(M._tf_bench_hint(n, taps, every, states)));
    }, [level, TAPS, EVERY, byStates ? 1 : 0]);
    if (!result) break;
    for (const b of result.boards) {
      const answer = (b.steps - 1) * FRAME_MS + Math.min(b.ms, b.worstStepMs);
      answers.push(answer);
      searches.push(b.ms);
      longestFrame = Math.max(longestFrame, b.worstStepMs);
      if (b.verdict === 1) noWin++;
      if (b.verdict === 2) gaveUp++;
      if (!worst || answer > worst.answer)
        worst = { answer, level, board: b.board, states: b.states };
    }
  }
  await context.close();
  answers.sort((a, b) => a - b);
  searches.sort((a, b) => a - b);
  return { answers, searches, longestFrame, gaveUp, noWin, worst };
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
    for (const [name, byStates] of [["a few ms a frame", false], ["1,500 states a frame", true]]) {
      const r = await measure(browser, url, throttle, byStates);
      const ms = (v) => `${v.toFixed(1)} ms`;
      const where = r.worst.board === 0 ? "start" : `after tap ${r.worst.board}`;
      console.log(`hint in the page (${name}), CPU ${throttle}x, ${r.answers.length} boards:`);
      console.log(`  answer        median ${ms(quantile(r.answers, 0.5))} (goal 50 ms), ` +
        `p95 ${ms(quantile(r.answers, 0.95))}, worst ${ms(r.answers[r.answers.length - 1])} ` +
        `(goal 500 ms): level ${r.worst.level} ${where}, ${r.worst.states} states`);
      console.log(`  search time   median ${ms(quantile(r.searches, 0.5))}, worst ${ms(r.searches[r.searches.length - 1])}`);
      console.log(`  longest frame ${ms(r.longestFrame)}`);
      console.log(`  no win        ${r.noWin}`);
      console.log(`  gave up       ${r.gaveUp}`);
    }
  }
} finally {
  await browser.close().catch(() => {});
  await new Promise((done) => game.close(() => done()));
  game.closeAllConnections?.();
}
