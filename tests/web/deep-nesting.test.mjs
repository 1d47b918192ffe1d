// Stored records nested far deeper than any the game writes: once they exhausted the page's stack
// while being read ("Maximum call stack size exceeded"), on every reload, before they could be
// kept aside. The page must start at level 1 and keep the record aside, untouched.
import assert from "node:assert/strict";
import { test } from "node:test";
import { PHONE, openBrowser, waitForFirstFrame, waitForState } from "./driver.mjs";

const PREFIX = "trayfall:";

// Sound but for a key no field reads, nested `depth` deep.
function nested(depth) {
  return "{\"_currentLevel\":4,\"notes\":" + "[".repeat(depth) + "]".repeat(depth) + "}";
}

test("a progress record nested 1,000 deep is kept aside and the page starts", async () => {
  const session = await openBrowser();
  try {
    const context = await session.browser.newContext({ ...PHONE, serviceWorkers: "block" });
    const stored = nested(1000);
    // Seeded before the game's scripts run, on the first load only.
    await context.addInitScript(([key, value]) => {
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem(key, value);
    }, [`${PREFIX}UserProgressData`, `s${stored}`]);
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(session.url, { waitUntil: "load" });
    await waitForFirstFrame(page);
    const state = await waitForState(page, "the first level built", (s) => s.level >= 1);
    assert.equal(state.level, 1, "the unreadable record is not played from");
    const entries = await page.evaluate((prefix) => ({
      record: localStorage.getItem(`${prefix}UserProgressData`),
      aside: localStorage.getItem(`${prefix}UserProgressData.corrupt`),
    }), PREFIX);
    assert.equal(entries.aside, `s${stored}`, "the record is kept aside as it was");
    assert.equal(entries.record, null, "the record is no longer where the game reads it");
    assert.deepEqual(errors, []);

    // The next start finds nothing to set aside again and still plays.
    await page.reload({ waitUntil: "load" });
    await waitForFirstFrame(page);
    assert.equal((await waitForState(page, "level built", (s) => s.level >= 1)).level, 1);
    assert.equal(await page.evaluate((prefix) =>
      localStorage.getItem(`${prefix}UserProgressData.corrupt.2`), PREFIX), null);
  } finally {
    await session.close();
  }
});
