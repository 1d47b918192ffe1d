// The phone page's pictures of the hint in each language, for docs/screenshots/:
// <lang>-phone-hint.png, the hand beside the stack the hint advises on level 4 as it starts, and
// <lang>-phone-hint-no-win.png, the no-win panel on level 7 after three taps from which no order
// of taps wins. The browser's language chooses the game's; the stored progress a picture needs is
// put in the page's store before the game starts.
//
//   node scripts/web/screenshots-hint.mjs [OUT_DIR]      (default docs/screenshots)
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { PHONE, ROOT, openBrowser, waitForFirstFrame, waitForState } from "../../tests/web/driver.mjs";

const OUT = process.argv[2] || join(ROOT, "docs", "screenshots");
mkdirSync(OUT, { recursive: true });

function progressAt(level) {
  return "s" + JSON.stringify({
    _currentLevel: level, _currentLevelWithoutHardCount: level, _tutorialProgress: 100,
    _levelProgressList: [], _mysteryPlateUnlocked: true, _mysteryTrayUnlocked: true,
    _twinPlateUnlocked: true,
  });
}

const session = await openBrowser();
try {
  for (const [lang, locale] of [["en", "en-US"], ["zh", "zh-CN"]]) {
    const open = async (level) => {
      const context = await session.browser.newContext({ ...PHONE, locale });
      await context.addInitScript((value) => {
        if (!localStorage.getItem("trayfall:UserProgressData"))
          localStorage.setItem("trayfall:UserProgressData", value);
      }, progressAt(level));
      const page = await context.newPage();
      await page.goto(session.url);
      await waitForFirstFrame(page);
      const rest = () => waitForState(page, "the board at rest", (s) => !s.busy);
      const stack = async (index) => {
        const s = await rest();
        await page.touchscreen.tap(s.stacks[index].x, s.stacks[index].y);
        await waitForState(page, `stack ${index} played`, (st) => st.stacks[index] === null || st.busy);
        await rest();
      };
      const hint = async () => {
        const s = await waitForState(page, "the hint control", (st) => st.controls.HintButton);
        await page.touchscreen.tap(s.controls.HintButton.x, s.controls.HintButton.y);
        await waitForState(page, "the hint's answer", (st) => st.hint && st.hint.answer >= 3);
        await rest();
      };
      const shot = (name) => page.screenshot({ path: join(OUT, `${lang}-phone-${name}.png`) });
      await rest();
      return { context, page, stack, hint, shot };
    };

    let p = await open(4);
    await p.hint();
    await p.shot("hint");
    await p.context.close();

    // Level 7: two Blue stacks and a Red one into the docks while Green is wanted; a touch plays
    // what lies on top where it lands, and these three lie on top.
    p = await open(7);
    for (const i of [0, 2, 11]) await p.stack(i);
    await p.hint();
    await p.shot("hint-no-win");
    await p.context.close();
  }
  console.log(`screenshots in ${OUT}`);
} finally {
  await session.close();
}
