// What a first visit to the page fetches, measured in Chromium: a fresh browser profile opens the
// page, lets it draw, lets its service worker install and take over, and waits until the network
// has been quiet; every answer the server sent meanwhile is counted, as the bytes it put on the
// wire (Brotli where the browser asked for it, which Chromium does over loopback too).
//
// Used by `make web-size` (scripts/web/size.mjs) and `make bench-web`.
import { PHONE, openBrowser, waitForFirstFrame } from "../../tests/web/driver.mjs";

// Opens Chromium on a server for `site` that counts what it sends. `close()` stops both.
export async function openCountingBrowser(site, { stopAfterMs } = {}) {
  const sent = [];
  const session = await openBrowser({
    site, stopAfterMs, onResponse: (r) => sent.push({ ...r, at: Date.now() }),
  });
  return { ...session, sent };
}

// `session` from openCountingBrowser. Answers { bytes, fetches: [{ url, count, bytes }], kept },
// `kept` being the paths the service worker's caches hold once it is done.
export async function measureFirstVisit(session, { quietMs = 1500, timeoutMs = 60000 } = {}) {
  const context = await session.browser.newContext({ ...PHONE });
  try {
    const page = await context.newPage();
    const from = session.sent.length;
    await page.goto(session.url, { waitUntil: "load" });
    await waitForFirstFrame(page, timeoutMs);
    // The worker has installed and is active (it may fetch nothing, or everything, on install).
    await page.evaluate(() => ("serviceWorker" in navigator ? navigator.serviceWorker.ready.then(() => true) : false));
    const until = Date.now() + timeoutMs;
    for (;;) {
      const last = session.sent.length > from ? session.sent[session.sent.length - 1].at : 0;
      if (Date.now() - last >= quietMs || Date.now() > until) break;
      await page.waitForTimeout(200);
    }
    const fetches = new Map();
    for (const r of session.sent.slice(from)) {
      const url = r.url.split("?")[0];
      const entry = fetches.get(url) || { url, count: 0, bytes: 0 };
      entry.count += 1;
      entry.bytes += r.bytes;
      fetches.set(url, entry);
    }
    const list = [...fetches.values()].sort((a, b) => b.bytes - a.bytes);
    // What the service worker keeps for offline play, by path.
    const kept = await page.evaluate(async () => {
      const paths = [];
      for (const name of await caches.keys()) {
        for (const request of await (await caches.open(name)).keys()) paths.push(new URL(request.url).pathname);
      }
      return paths.sort();
    });
    return { bytes: list.reduce((t, f) => t + f.bytes, 0), fetches: list, kept };
  } finally {
    await context.close();
  }
}
