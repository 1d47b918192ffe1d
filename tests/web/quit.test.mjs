// The exit panel's Quit in the page, played in Chromium as a phone whose browser speaks English:
// the game stops (its reminders set and its progress stored), the page shows that progress was
// saved, the back key keeps to that screen, and playing again starts from the stored progress.
// Then a Chinese browser meets the same screen in Chinese.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { PHONE, ROOT, gameState, openBrowser, tapControl, waitForFirstFrame, waitForState } from "./driver.mjs";

const OUT = process.env.TRAYFALL_WEB_TEST_OUT || join(ROOT, "build", "web-test");
mkdirSync(OUT, { recursive: true });
const PROGRESS = "trayfall:UserProgressData";

let session;

before(async () => {
  session = await openBrowser();
});

after(async () => {
  await session?.close();
});

async function phonePage(locale) {
  const context = await session.browser.newContext({ ...PHONE, locale });
  const page = await context.newPage();
  const problems = [];
  page.on("console", (m) => { if (m.type() === "error") problems.push(`console: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  await page.goto(session.url);
  await waitForFirstFrame(page);
  await waitForState(page, "the board at rest", (s) => !s.busy);
  return { context, page, problems };
}

// The reminders the game has scheduled, as the page's store keeps them ("s" and a JSON list).
async function scheduledReminders(page) {
  const raw = await page.evaluate(() => localStorage.getItem("trayfall:LocalNotifications.Scheduled"));
  return raw ? JSON.parse(raw.slice(1)).length : 0;
}

async function quitFromExitPanel(page) {
  await page.keyboard.press("Escape");
  await waitForState(page, "the exit panel", (s) => s.panels.ExitPanel && !s.busy);
  await tapControl(page, "QuitButton");
  await page.locator("#saved.shown").waitFor({ timeout: 10000 });
}

test("Quit stops the game, says progress was saved, and Play again starts from it", async () => {
  const { context, page, problems } = await phonePage("en-US");
  const storedBefore = await page.evaluate((k) => localStorage.getItem(k), PROGRESS);
  assert.equal(await scheduledReminders(page), 0, "the start clears the reminders");
  await quitFromExitPanel(page);
  assert.equal(await page.locator("#saved-caption").textContent(), "Progress saved");
  assert.equal(await page.locator("#play-again").textContent(), "Play again");
  await page.screenshot({ path: join(OUT, "quit-saved-en.png") });
  // The game no longer steps: its frame count stays.
  const frames = (await gameState(page)).frames;
  await page.waitForTimeout(300);
  assert.equal((await gameState(page)).frames, frames, "the game went on after Quit");
  // The reminders were set, and the progress stored is as it was.
  assert.equal(await scheduledReminders(page), 3, "one reminder per configured delay");
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), PROGRESS), storedBefore);
  // The back key, and Escape, leave the page where it is and the game stopped.
  await page.goBack();
  await page.keyboard.press("Escape");
  await page.waitForTimeout(300);
  assert.equal(new URL(page.url()).pathname, "/", "back left the page");
  assert.ok(await page.locator("#saved.shown").isVisible(), "back left the saved screen");
  assert.equal((await gameState(page)).frames, frames);
  // Play again: the page loads anew and plays on from the stored progress.
  await page.locator("#play-again").tap();
  await waitForFirstFrame(page);
  const state = await waitForState(page, "the board at rest", (s) => !s.busy && s.frames > 2);
  assert.equal(state.level, 1);
  assert.ok(!(await page.locator("#saved.shown").isVisible()));
  assert.deepEqual(problems, []);
  await context.close();
});

test("a Chinese browser gets the game and the saved screen in Chinese", async () => {
  const { context, page, problems } = await phonePage("zh-CN");
  await quitFromExitPanel(page);
  assert.equal(await page.locator("#saved-caption").textContent(), "进度已保存");
  assert.equal(await page.locator("#play-again").textContent(), "再玩一次");
  assert.deepEqual(problems, []);
  await context.close();
});
