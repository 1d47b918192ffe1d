// Screenshots of the web game on the phone viewport for the README: level 1, its win panel, and
// a level further on while it is being played. Plays each level by its winning order from
// assets/levels/solutions with touches, as the browser test does.
//
//   node scripts/web/screenshots.mjs [OUT_DIR]      (default docs/screenshots)
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { PHONE, ROOT, gameState, openBrowser, waitForFirstFrame, waitForState, winningTaps } from "../../tests/web/driver.mjs";

const OUT = process.argv[2] || join(ROOT, "docs", "screenshots");
const MID_LEVEL = 4;
mkdirSync(OUT, { recursive: true });

const session = await openBrowser();
try {
  const context = await session.browser.newContext(PHONE);
  const page = await context.newPage();
  const rest = () => waitForState(page, "the board at rest", (s) => !s.busy);
  const tap = async (name) => {
    const s = await waitForState(page, name, (st) => st.controls[name]);
    await page.touchscreen.tap(s.controls[name].x, s.controls[name].y);
  };
  await page.goto(session.url);
  await waitForFirstFrame(page);
  await rest();
  await page.screenshot({ path: join(OUT, "web-level-1.png") });
  for (let level = 1; level <= MID_LEVEL; level++) {
    const taps = winningTaps(level);
    for (const [n, index] of taps.entries()) {
      const s = await rest();
      if (level === MID_LEVEL && n === Math.floor(taps.length / 2)) {
        await page.screenshot({ path: join(OUT, `web-level-${level}.png`) });
        break;
      }
      if (!s.stacks[index]) throw new Error(`level ${level}: stack ${index} is not on the board: ${JSON.stringify(s)}`);
      await page.touchscreen.tap(s.stacks[index].x, s.stacks[index].y);
      await waitForState(page, `stack ${index} played`, (st) => st.stacks[index] === null || st.busy);
    }
    if (level === MID_LEVEL) break;
    await waitForState(page, "the win panel", (s) => s.panels.GameWinPanel);
    await rest();
    if (level === 1) await page.screenshot({ path: join(OUT, "web-win-panel.png") });
    await tap("NextButton");
    // Whatever the next level opens with (a milestone, a hard level's notice) is closed.
    const s = await waitForState(page, `level ${level + 1}`, (st) => st.level === level + 1 && !st.panels.GameWinPanel && !st.busy);
    if (s.panels.MilestonePanel) await tap("ContinueButton");
    if (s.panels.HardLevelPanel) await tap("PlayButton");
    await rest();
  }
  console.log(`screenshots in ${OUT}`);
  await context.close();
} finally {
  await session.close();
}
