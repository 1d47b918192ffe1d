// Start-up of the web game in headless Chromium on the phone viewport: the time from navigation
// to the first drawn frame with the CPU slowed 4x (DevTools' CPU throttling, roughly a mid-range
// phone), and the wasm compile + instantiate time without throttling. Each load is a fresh
// browser context (nothing cached), served from loopback; the medians are reported.
//
//   node bench/web/startup.mjs [--loads N]
//
// Goals: first frame within 1000 ms throttled; compile and instantiate within 50 ms unthrottled.
// This reports; it does not fail on a goal.
import { PHONE, openBrowser, waitForFirstFrame } from "../../tests/web/driver.mjs";

const args = process.argv.slice(2);
const loadsAt = args.indexOf("--loads");
const LOADS = loadsAt >= 0 ? Number(args[loadsAt + 1]) : 7;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

async function load(session, throttle) {
  const context = await session.browser.newContext({ ...PHONE, serviceWorkers: "block" });
  const page = await context.newPage();
  if (throttle > 1) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  }
  await page.goto(session.url, { waitUntil: "commit" });
  await waitForFirstFrame(page, 120000);
  const times = await page.evaluate(() => window.trayfallTimes);
  await context.close();
  return times;
}

const session = await openBrowser();
try {
  const rows = [];
  for (const throttle of [4, 1]) {
    const firstFrame = [];
    const compile = [];
    for (let i = 0; i < LOADS; i++) {
      const t = await load(session, throttle);
      firstFrame.push(t.firstFrameSinceNavigation);
      compile.push(t.wasmCompileInstantiate);
    }
    rows.push({ throttle, firstFrame, compile });
  }
  const fmt = (v) => v.toFixed(0).padStart(6);
  console.log(`web start-up, ${LOADS} loads each, phone viewport ${PHONE.viewport.width}x${PHONE.viewport.height} @${PHONE.deviceScaleFactor}`);
  for (const r of rows) {
    console.log(`CPU ${r.throttle}x: first frame median ${fmt(median(r.firstFrame))} ms` +
      ` (min ${fmt(Math.min(...r.firstFrame))}, max ${fmt(Math.max(...r.firstFrame))});` +
      ` wasm compile+instantiate median ${fmt(median(r.compile))} ms`);
  }
  const throttled = rows.find((r) => r.throttle === 4);
  const plain = rows.find((r) => r.throttle === 1);
  console.log(`goal: first frame <= 1000 ms at 4x: ${median(throttled.firstFrame) <= 1000 ? "met" : "missed"}`);
  console.log(`goal: compile+instantiate <= 50 ms at 1x: ${median(plain.compile) <= 50 ? "met" : "missed"}`);
} finally {
  await session.close();
}
