// The web game in real Chromium as a phone: load, play level 1 to a win with touches at the
// stacks' screen positions, tap Next, reload and find level 2, switch sound off and find it off
// after a reload, go offline and still play. Any console error or failed request fails the test.
// Screenshots of each step go to build/web-test/ (TRAYFALL_WEB_TEST_OUT elsewhere).
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { PHONE, ROOT, gameState, openBrowser, seedProgressAt, tapControl as tapControlOn, waitForFirstFrame, waitForState, winningTaps } from "./driver.mjs";

const OUT = process.env.TRAYFALL_WEB_TEST_OUT || join(ROOT, "build", "web-test");
mkdirSync(OUT, { recursive: true });

let session;
let context;
let page;
const problems = [];

// The winning order of a level, from its solution script: the stack indices of its taps.
async function shot(name) {
  await page.screenshot({ path: join(OUT, `${name}.png`) });
}

async function atRest() {
  return waitForState(page, "the board at rest", (s) => !s.busy);
}

const tapControl = (name) => tapControlOn(page, name);

// Opens the settings and answers the state once the panel has opened: its switches show the
// stored values from the panel's first frame on, not in the frame of the tap.
async function openSettings() {
  await tapControl("SettingsButton");
  await waitForState(page, "the settings panel", (s) => s.panels.SettingsPanel);
  return atRest(); // the panel's opening animation has finished
}

async function load() {
  await page.reload({ waitUntil: "load" });
  await waitForFirstFrame(page);
  return atRest();
}

function noProblems() {
  assert.deepEqual(problems, [], "console errors or failed requests");
}

before(async () => {
  session = await openBrowser();
  context = await session.browser.newContext(PHONE);
  page = await context.newPage();
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("requestfailed", (request) => {
    problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`);
  });
  page.on("response", (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
});

after(async () => {
  await session?.close();
});

test("the page loads and draws its first frame", async () => {
  await page.goto(session.url, { waitUntil: "load" });
  await waitForFirstFrame(page);
  const state = await atRest();
  await shot("01-level-1");
  assert.equal(state.level, 1);
  assert.ok(state.storeAvailable, "the page's storage is usable");
  assert.ok(state.frames >= 1);
  const loading = await page.locator("#loading").evaluate((e) => e.classList.contains("gone"));
  assert.ok(loading, "the loading view is gone once the game draws");
  noProblems();
});

test("level 1 is won with touches at the stacks' screen positions", async () => {
  for (const index of winningTaps(1)) {
    const state = await atRest();
    const stack = state.stacks[index];
    assert.ok(stack, `stack ${index} is on the board`);
    await page.touchscreen.tap(stack.x, stack.y);
    await waitForState(page, `stack ${index} played`, (s) => s.stacks[index] === null || s.busy);
  }
  await waitForState(page, "the win panel", (s) => s.panels.GameWinPanel);
  const state = await atRest(); // the panel's opening animation has finished
  await shot("02-level-1-won");
  assert.ok(state.controls.NextButton, "the win panel offers Next");
  noProblems();
});

test("Next starts level 2 and a reload keeps it", async () => {
  await tapControl("NextButton");
  await waitForState(page, "level 2", (s) => s.level === 2 && !s.panels.GameWinPanel);
  await atRest();
  await shot("03-level-2");
  const state = await load();
  await shot("04-level-2-after-reload");
  assert.equal(state.level, 2);
  noProblems();
});

test("sound switched off in the settings stays off after a reload", async () => {
  let state = await openSettings();
  assert.equal(state.soundOn, true, "sound starts on");
  await tapControl("ToggleSFX");
  state = await waitForState(page, "sound off", (s) => s.soundOn === false);
  await shot("05-settings-sound-off");
  await load();
  state = await openSettings();
  await shot("06-settings-after-reload");
  assert.equal(state.soundOn, false);
  await tapControl("ResumeButton");
  await waitForState(page, "the settings closed", (s) => !s.panels.SettingsPanel);
  noProblems();
});

test("offline, the page reloads from the service worker and plays", async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  let state = await load();
  assert.equal(state.level, 2);
  const first = winningTaps(2)[0];
  const stack = state.stacks[first];
  assert.ok(stack, `stack ${first} is on the board`);
  await page.touchscreen.tap(stack.x, stack.y);
  state = await waitForState(page, `stack ${first} played`, (s) => s.stacks[first] === null);
  await shot("07-offline-playing");
  await context.setOffline(false);
  noProblems();
});

test("the browser's back and Escape are the back key, and the page stays", async () => {
  await atRest();
  await page.goBack();
  let state = await waitForState(page, "the exit panel after back", (s) => s.panels.ExitPanel);
  assert.equal(new URL(page.url()).pathname, "/", "back did not leave the game");
  await atRest();
  await shot("08-back-exit-panel");
  await tapControl("ContinueButton");
  await waitForState(page, "the exit panel closed", (s) => !s.panels.ExitPanel && !s.busy);
  await page.keyboard.press("Escape");
  state = await waitForState(page, "the exit panel after Escape", (s) => s.panels.ExitPanel);
  assert.equal(state.level, 2);
  await page.goBack();
  await page.waitForTimeout(300);
  assert.ok((await gameState(page)).frames > 0, "a second back still finds the game");
  noProblems();
});

// Level 26 (a hard level: its panel comes first) takes the search at its start a few thousand states, more than one frame's share: the page
// carries it on between frames until the hand points, and the stack it points at is one the level
// is won by, so a touch on it plays it.
test("the hint searches across frames and points at a stack that a touch then plays", async () => {
  const hinted = await session.browser.newContext(PHONE);
  try {
    await seedProgressAt(hinted, 26);
    const tab = await hinted.newPage();
    tab.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    await tab.goto(session.url, { waitUntil: "load" });
    await waitForFirstFrame(tab);
    let state = await waitForState(tab, "level 26's hard-level panel", (s) => s.level === 26 && !s.busy && s.panels.HardLevelPanel);
    await tab.touchscreen.tap(state.controls.PlayButton.x, state.controls.PlayButton.y);
    state = await waitForState(tab, "level 26 at rest", (s) => !s.busy && !s.panels.HardLevelPanel && s.controls.HintButton);
    await tab.touchscreen.tap(state.controls.HintButton.x, state.controls.HintButton.y);
    state = await waitForState(tab, "the hand pointing", (s) => s.hint && s.hint.answer === 3, 30000);
    const stack = state.hint.stack;
    assert.ok(state.stacks[stack], `the hinted stack ${stack} stands on the board`);
    await tab.touchscreen.tap(state.stacks[stack].x, state.stacks[stack].y);
    await waitForState(tab, "the hinted stack played", (s) => s.stacks[stack] === null);
  } finally {
    await hinted.close();
  }
  noProblems();
});
