// The web game on a phone (390 x 844 CSS px at device scale 3, touch) as a new player meets it:
// each level's board framed between the racks and the docks with stacks a fingertip apart, the
// tutorial hand beside the stack it points at and its hint clear of the pieces, the reserve dock
// in its warning colour, and real touches on the visible top of stacks (towards their rims, not
// their centres) playing exactly those stacks through levels 1 to 3.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { PHONE, ROOT, openBrowser, waitForFirstFrame, waitForState, winningTaps } from "./driver.mjs";

const OUT = process.env.TRAYFALL_WEB_TEST_OUT || join(ROOT, "build", "web-test");
mkdirSync(OUT, { recursive: true });

let session;
let page;

const atRest = (options) => waitForState(page, "the board at rest", (s) => !s.busy, undefined, options);

function inside(inner, outer, slack = 0.5) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
    inner.x + inner.width <= outer.x + outer.width + slack &&
    inner.y + inner.height <= outer.y + outer.height + slack;
}

function overlap(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The colour drawn at a page point, from a screenshot of it.
async function colourAt(x, y) {
  const png = await page.screenshot({ clip: { x: x - 1, y: y - 1, width: 2, height: 2 } });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, 1, 1).data;
    return [d[0], d[1], d[2]];
  }, png.toString("base64"));
}

function checkFraming(state, level) {
  const { play, board, closestStacks } = state.layout;
  assert.ok(inside(board, play), `level ${level}: board ${JSON.stringify(board)} inside ${JSON.stringify(play)}`);
  assert.ok(closestStacks >= 44, `level ${level}: stacks ${closestStacks} CSS px apart`);
  // Filled in one direction at least (a one-tray board stops at the largest stack size).
  const fill = Math.max(board.width / play.width, board.height / play.height);
  assert.ok(fill >= 0.6, `level ${level}: the board fills ${Math.round(fill * 100)} % of the play area`);
}

before(async () => {
  session = await openBrowser();
  const context = await session.browser.newContext(PHONE);
  page = await context.newPage();
  await page.goto(session.url);
  await waitForFirstFrame(page);
  await atRest();
});

after(async () => {
  await session?.close();
});

test("level 1 is framed in the play area with stacks a fingertip apart", async () => {
  const state = await waitForState(page, "the tutorial up", (s) => s.layout.hand);
  checkFraming(state, 1);
  await page.screenshot({ path: join(OUT, "phone-level-1.png") });
});

test("the tutorial hand points at its stack's edge from beside it and the hint keeps clear", async () => {
  const state = await waitForState(page, "the tutorial up", (s) => s.layout.hand, undefined, { top: true });
  const { hand, fingertip, hint, pointed, board, docks, racks } = state.layout;
  const stack = state.stacks[pointed];
  assert.ok(stack && stack.top.length > 0, "the pointed stack is on the board");
  // From the right or from below: every visible point of the stack's top lies on the far side of
  // the hand's rectangle, and the fingertip is at the stack's edge.
  const leftOfHand = stack.top.every((p) => p.x <= hand.x);
  const aboveHand = stack.top.every((p) => p.y <= hand.y);
  assert.ok(leftOfHand || aboveHand, `the hand ${JSON.stringify(hand)} lies over the stack`);
  const nearest = Math.min(...stack.top.map((p) => Math.hypot(p.x - fingertip.x, p.y - fingertip.y)));
  assert.ok(nearest < 40, `the fingertip ${JSON.stringify(fingertip)} is ${nearest} px from the stack's top`);
  for (const [name, rect] of Object.entries({ board, docks, racks })) {
    assert.ok(!overlap(hint, rect), `the hint ${JSON.stringify(hint)} overlaps the ${name} ${JSON.stringify(rect)}`);
  }
  // The hand taps: it shrinks towards its fingertip and comes back, looping. Sampled for a time
  // rather than a number of times: on a loaded machine a software-drawn frame at scale 3 can take
  // longer than many samples.
  const sizes = new Set();
  for (const until = Date.now() + 20000; sizes.size < 3 && Date.now() < until;) {
    const s = await waitForState(page, "the tutorial up", (st) => st.layout.hand);
    sizes.add(Math.round(s.layout.hand.height));
    await page.waitForTimeout(60);
  }
  assert.ok(sizes.size >= 3, `the hand's size changes while it taps: ${[...sizes]}`);
});

test("the reserve dock wears its warning colour from the start", async () => {
  const state = await atRest();
  const docks = state.layout.dockCentres;
  const reserve = docks.find((d) => d.reserve);
  assert.ok(reserve, "a reserve dock");
  const [r, g] = await colourAt(reserve.x, reserve.y);
  assert.ok(r - g > 60, `the reserve is red: ${r}, ${g}`);
  for (const dock of docks.filter((d) => !d.reserve).slice(0, 2)) {
    const [rr, gg] = await colourAt(dock.x, dock.y);
    assert.ok(rr - gg < 40, `an ordinary dock is not: ${rr}, ${gg}`);
  }
});

test("touches on the visible top of stacks play exactly those stacks, levels 1 to 3", async () => {
  for (let level = 1; level <= 3; level++) {
    let state = await atRest();
    assert.equal(state.level, level);
    checkFraming(state, level);
    for (const index of winningTaps(level)) {
      state = await atRest({ top: true });
      const stack = state.stacks[index];
      assert.ok(stack && stack.playable, `level ${level}: stack ${index} is playable: ${JSON.stringify(stack)}`);
      // The visible point furthest from the stack's centre: near its rim, where a loose finger lands.
      const rim = stack.top.reduce((far, p) =>
        Math.hypot(p.x - stack.x, p.y - stack.y) > Math.hypot(far.x - stack.x, far.y - stack.y) ? p : far);
      await page.touchscreen.tap(rim.x, rim.y);
      await waitForState(page, `level ${level}: stack ${index} played`, (s) => s.stacks[index] === null);
    }
    await waitForState(page, "the win panel", (s) => s.panels.GameWinPanel);
    await atRest();
    const win = await waitForState(page, "Next", (s) => s.controls.NextButton);
    await page.touchscreen.tap(win.controls.NextButton.x, win.controls.NextButton.y);
    await waitForState(page, `level ${level + 1}`, (s) => s.level === level + 1 && !s.panels.GameWinPanel);
    if (level === 3) break;
  }
});
