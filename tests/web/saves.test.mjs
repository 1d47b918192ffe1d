// The saved game in real Chromium: an entry the game cannot read costs only itself, and two tabs
// never play at once, so neither takes the other's progress back.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { PHONE, gameState, openBrowser, waitForFirstFrame, waitForState, winningTaps } from "./driver.mjs";

let session;

before(async () => {
  session = await openBrowser();
});

after(async () => {
  await session?.close();
});

// A page of its own context (its own localStorage), or of `context`; page errors are collected.
async function openPage(context) {
  const page = await context.newPage();
  page.problems = [];
  page.on("pageerror", (error) => page.problems.push(`page error: ${error.message}`));
  return page;
}

async function atRest(page) {
  return waitForState(page, "the board at rest", (s) => !s.busy);
}

async function play(page, reload = false) {
  if (reload) await page.reload({ waitUntil: "load" });
  else await page.goto(session.url, { waitUntil: "load" });
  await waitForFirstFrame(page);
  return atRest(page);
}

async function winLevel1(page) {
  for (const index of winningTaps(1)) {
    const state = await atRest(page);
    const stack = state.stacks[index];
    assert.ok(stack, `stack ${index} is on the board`);
    await page.touchscreen.tap(stack.x, stack.y);
    await waitForState(page, `stack ${index} played`, (s) => s.stacks[index] === null || s.busy);
  }
  await waitForState(page, "the win panel", (s) => s.panels.GameWinPanel);
  const state = await atRest(page);
  await page.touchscreen.tap(state.controls.NextButton.x, state.controls.NextButton.y);
  await waitForState(page, "level 2", (s) => s.level === 2 && !s.panels.GameWinPanel);
}

async function tabs(page) {
  return page.evaluate(() => ({
    state: window.trayfallTabs && window.trayfallTabs.state,
    text: document.getElementById("tabs-text")?.textContent || "",
    shown: !!document.getElementById("tabs-play"),
  }));
}

async function waitForTabs(page, state) {
  await page.waitForFunction((s) => window.trayfallTabs && window.trayfallTabs.state === s, state,
    { timeout: 30000 });
  return tabs(page);
}

const PROGRESS_7 = "s" + JSON.stringify({
  _currentLevel: 7, _currentLevelWithoutHardCount: 7, _tutorialProgress: 100,
  _levelProgressList: [], _mysteryPlateUnlocked: true, _mysteryTrayUnlocked: true,
  _twinPlateUnlocked: true,
});

test("a lone surrogate in any entry is set aside and the saved level is kept", async () => {
  const context = await session.browser.newContext(PHONE);
  const page = await openPage(context);
  await play(page);
  await page.evaluate((progress) => {
    const lone = String.fromCharCode(0xd800);
    localStorage.setItem("trayfall:UserProgressData", progress);
    localStorage.setItem("trayfall:SoundDataKey", "i1" + lone);
    localStorage.setItem("trayfall:SomethingElse", "sabc" + lone);
  }, PROGRESS_7);

  let state = await play(page, true);
  assert.equal(state.level, 7, "the saved level survives the bad entries");
  const held = await page.evaluate(() => {
    const lone = String.fromCharCode(0xd800);
    return {
      sound: localStorage.getItem("trayfall:SoundDataKey"),
      soundAside: localStorage.getItem("unreadable:trayfall:SoundDataKey") === "i1" + lone,
      otherAside: localStorage.getItem("unreadable:trayfall:SomethingElse") === "sabc" + lone,
    };
  });
  assert.deepEqual(held, { sound: null, soundAside: true, otherAside: true },
    "each bad entry is kept, out of the game's way");

  state = await play(page, true);
  assert.equal(state.level, 7, "and after another reload");
  assert.deepEqual(page.problems, []);
  await context.close();
});

test("a second tab plays only when asked, and the first then stops", async () => {
  const context = await session.browser.newContext(PHONE);
  const first = await openPage(context);
  await play(first);
  assert.equal((await tabs(first)).state, "playing");

  const second = await openPage(context);
  await second.goto(session.url, { waitUntil: "load" });
  let seen = await waitForTabs(second, "elsewhere");
  assert.ok(seen.shown, "the second tab offers to play here");
  assert.match(seen.text, /open in another tab/);
  await second.waitForTimeout(1000);
  assert.equal(await second.evaluate(() => window.trayfallTimes.firstFrame), undefined,
    "the second tab has not started the game");

  // The first tab plays on and saves level 2 while the second waits.
  await winLevel1(first);

  await second.click("#tabs-play");
  await waitForFirstFrame(second);
  let state = await atRest(second);
  assert.equal(state.level, 2, "the second tab starts from what the first saved");
  seen = await waitForTabs(first, "moved");
  assert.match(seen.text, /moved to another tab/);
  const frames = (await gameState(first)).frames;
  await first.waitForTimeout(500);
  assert.equal((await gameState(first)).frames, frames, "the first tab draws no more");
  // And back: the first tab takes the game again, from what is saved.
  await Promise.all([first.waitForNavigation({ waitUntil: "load" }), first.click("#tabs-play")]);
  await waitForFirstFrame(first);
  state = await atRest(first);
  assert.equal(state.level, 2);
  assert.equal((await tabs(first)).state, "playing");
  await waitForTabs(second, "moved");
  assert.deepEqual([...first.problems, ...second.problems], []);
  await context.close();
});
