// The hint's answer in the page: the game's own search, run in the page's WebAssembly on the phone
// viewport in headless Chromium, from every board along each bundled level's winning order, a
// budget of states per step as the hint spends it per animation frame (platform/web/
// HintBenchHook.cpp). At 1x and with the CPU slowed 4x (roughly a mid-range phone):
//
//   answer        steps x the 60 Hz frame (the frames the hint waits) plus the search's own time
//                 in its last step; median and worst over the boards (goals 50 ms and 500 ms)
//   search time   the search's time over all its steps, median and worst
//   longest step  the most one frame spends searching (what keeps the page from freezing)
//   gave up       boards whose search ran out of states (the hint then says "no hint this time")
//
//   node bench/web/hint.mjs [--levels N] [--site DIR]      (defaults: every level, build/web-game)
//
// It reports against the goals; it does not fail on one.
import { chromium } from "playwright-core";
import { startServer } from "../../scripts/web/serve.mjs";
import { PHONE, SITE, findChromium, waitForFirstFrame } from "../../tests/web/driver.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && args[at + 1] !== undefined ? args[at + 1] : fallback;
};
const LEVELS = Number(option("--levels", "100000"));
const SITE_DIR = option("--site", SITE);
const FRAME_MS = 1000 / 60;

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];

const server = await startServer({ dir: SITE_DIR, host: "127.0.0.1", stopAfterMs: 60 * 60 * 1000 });
if (server.compressed) await server.compressed();
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
try {
  for (const throttle of [1, 4]) {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });
    const page = await context.newPage();
    if (throttle > 1) {
      const cdp = await context.newCDPSession(page);
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
    }
    await page.goto(url);
    await waitForFirstFrame(page);
    const answers = [], searches = [];
    let longestStep = 0, gaveUp = 0, boards = 0;
    for (let level = 1; level <= LEVELS; level++) {
      const result = await page.evaluate((n) => {
        const M = window.Module;
        return JSON.parse(M.UTF8ToString(M._tf_bench_hint(n)));
      }, level);
      if (!result) break;
      for (const b of result.boards) {
        boards++;
        searches.push(b.ms);
        answers.push((b.steps - 1) * FRAME_MS + Math.min(b.ms, b.worstStepMs));
        longestStep = Math.max(longestStep, b.worstStepMs);
        if (b.verdict === 2) gaveUp++;
      }
    }
    answers.sort((a, b) => a - b);
    searches.sort((a, b) => a - b);
    const ms = (v) => `${v.toFixed(1)} ms`;
    console.log(`hint in the page, CPU ${throttle}x, ${boards} boards:`);
    console.log(`  answer        median ${ms(quantile(answers, 0.5))} (goal 50 ms), ` +
      `p99 ${ms(quantile(answers, 0.99))}, worst ${ms(answers[answers.length - 1])} (goal 500 ms)`);
    console.log(`  search time   median ${ms(quantile(searches, 0.5))}, worst ${ms(searches[searches.length - 1])}`);
    console.log(`  longest step  ${ms(longestStep)}`);
    console.log(`  gave up       ${gaveUp}`);
    await context.close();
  }
} finally {
  await browser.close().catch(() => {});
  await new Promise((done) => server.close(() => done()));
  server.closeAllConnections?.();
}
