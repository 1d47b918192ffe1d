// Screenshots of levels 1, 3, 5a, 10 and 50a on the phone page (390 x 844 CSS px at device scale
// 3, touch), each at rest after its start, as a player reaches it: level 1 is won with touches,
// then the stored progress is moved on to each level (as a player who has come that far) and the
// page reloaded; a hard level's notice is closed with its Play button.
//
//   [TRAYFALL_WEB_SITE=DIR] node scripts/web/level-screenshots.mjs [PREFIX [LEVEL...]]
// (default "phone", levels 3, 5, 10 and 50 after level 1). Writes docs/screenshots/PREFIX-level-N.png;
// the page is build/web-game unless DIR is given.
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { PHONE, ROOT, openBrowser, waitForFirstFrame, waitForState, winningTaps } from "../../tests/web/driver.mjs";

const PREFIX = process.argv[2] || "phone";
const LEVELS = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [3, 5, 10, 50];
const OUT = join(ROOT, "docs", "screenshots");
mkdirSync(OUT, { recursive: true });

const list = JSON.parse(readFileSync(join(ROOT, "assets", "levels", "level_list.json"), "utf8")).levels;
const names = list.map((l) => l.levelNumber);

const session = await openBrowser();
try {
  const context = await session.browser.newContext(PHONE);
  const page = await context.newPage();
  const rest = () => waitForState(page, "the board at rest", (s) => !s.busy);
  const settle = async () => {
    await page.waitForTimeout(300);
    return rest();
  };
  const tap = async (name) => {
    const s = await waitForState(page, name, (st) => st.controls[name]);
    await page.touchscreen.tap(s.controls[name].x, s.controls[name].y);
  };
  await page.goto(session.url);
  await waitForFirstFrame(page);
  await settle();
  await page.waitForTimeout(800);  // the tutorial's hand comes up
  await page.screenshot({ path: join(OUT, `${PREFIX}-level-1.png`) });
  console.log(`${PREFIX}-level-1.png`);
  for (const index of winningTaps(1)) {
    const s = await rest();
    await page.touchscreen.tap(s.stacks[index].x, s.stacks[index].y);
    await waitForState(page, `stack ${index} played`, (st) => st.stacks[index] === null || st.busy);
  }
  await waitForState(page, "the win panel", (s) => s.panels.GameWinPanel);
  await rest();
  for (const level of LEVELS) {
    const hardBefore = names.slice(0, level - 1).filter((n) => n.includes("a")).length;
    await page.evaluate(({ level, shown }) => {
      for (let i = 0; i < localStorage.length; i++) {
        const key = localStorage.key(i);
        if (!key.endsWith("UserProgressData")) continue;
        let text = localStorage.getItem(key);
        text = text.replace(/"_currentLevel":\d+/, `"_currentLevel":${level}`)
          .replace(/"_currentLevelWithoutHardCount":\d+/, `"_currentLevelWithoutHardCount":${shown}`)
          .replace(/"_(mysteryPlate|mysteryTray|twinPlate)Unlocked":false/g, '"_$1Unlocked":true');
        localStorage.setItem(key, text);
      }
    }, { level, shown: level - hardBefore });
    await page.reload({ waitUntil: "load" });
    await waitForFirstFrame(page);
    let s = await settle();
    // A hard level's notice opens with an animation: it is closed once it stands still.
    if (names[level - 1].includes("a")) {
      await waitForState(page, "the hard level's notice", (st) => st.panels.HardLevelPanel);
      s = await settle();
    }
    if (s.panels.HardLevelPanel) {
      await tap("PlayButton");
      await waitForState(page, "the notice closed", (st) => !st.panels.HardLevelPanel);
      s = await settle();
    }
    if (s.panels.MilestonePanel) {
      await tap("ContinueButton");
      await settle();
    }
    await page.waitForTimeout(800);
    const name = names[level - 1];
    await page.screenshot({ path: join(OUT, `${PREFIX}-level-${name}.png`) });
    console.log(`${PREFIX}-level-${name}.png`);
  }
  await context.close();
} finally {
  await session.close();
}
