// The phone page's pictures of the interface in each language, for docs/screenshots/:
// <lang>-phone-<what>.png for level 1 with the tutorial, a lost level's panel, the exit panel,
// the first milestone's panel, the colour symbols on a level being played, and the page's
// "progress saved" screen after Quit. The browser's language chooses the game's (navigator.language
// follows the context's locale); the stored progress a picture needs is put in the page's store
// before the game starts, as a player who has come that far has it.
//
//   node scripts/web/screenshots-languages.mjs [OUT_DIR]      (default docs/screenshots)
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { PHONE, ROOT, openBrowser, waitForFirstFrame, waitForState } from "../../tests/web/driver.mjs";

const OUT = process.argv[2] || join(ROOT, "docs", "screenshots");
mkdirSync(OUT, { recursive: true });

// A player who has come to `level` and met the pieces that arrive before it (mystery plates at 8,
// mystery trays at 20, twins at 25), so that only level 8 opens on a milestone. `shown` is the
// level's number as the player counts it (hard levels are not counted).
function progressAt(level, shown = level) {
  return "s" + JSON.stringify({
    _currentLevel: level, _currentLevelWithoutHardCount: shown, _tutorialProgress: 100,
    _levelProgressList: [], _mysteryPlateUnlocked: level > 8, _mysteryTrayUnlocked: level > 20,
    _twinPlateUnlocked: level > 25,
  });
}

const session = await openBrowser();
try {
  for (const [lang, locale] of [["en", "en-US"], ["zh", "zh-CN"]]) {
    // One fresh page per picture, at the level it needs.
    const open = async (level, symbols = false, shown = level) => {
      const context = await session.browser.newContext({ ...PHONE, locale });
      // The colour symbols switched on beforehand, as the settings store them.
      if (symbols) await context.addInitScript(() => localStorage.setItem("trayfall:ColorSymbolsDataKey", "i1"));
      if (level > 1) {
        await context.addInitScript((value) => {
          if (!localStorage.getItem("trayfall:UserProgressData"))
            localStorage.setItem("trayfall:UserProgressData", value);
        }, progressAt(level, shown));
      }
      const page = await context.newPage();
      await page.goto(session.url);
      await waitForFirstFrame(page);
      const rest = () => waitForState(page, "the board at rest", (s) => !s.busy);
      const control = async (name) => {
        const s = await waitForState(page, name, (st) => st.controls[name]);
        await page.touchscreen.tap(s.controls[name].x, s.controls[name].y);
        await rest();
      };
      const stack = async (index) => {
        const s = await rest();
        await page.touchscreen.tap(s.stacks[index].x, s.stacks[index].y);
        await waitForState(page, `stack ${index} played`, (st) => st.stacks[index] === null || st.busy);
        await rest();
      };
      const shot = (name) => page.screenshot({ path: join(OUT, `${lang}-phone-${name}.png`) });
      await rest();
      return { context, page, rest, control, stack, shot };
    };

    let p = await open(1);
    await p.shot("level-1");
    await p.page.keyboard.press("Escape");
    await waitForState(p.page, "the exit panel", (s) => s.panels.ExitPanel);
    await p.rest();
    await p.shot("exit");
    await p.control("QuitButton");
    await p.page.locator("#saved.shown").waitFor();
    await p.shot("saved");
    await p.context.close();

    // Level 2: a Red stack and two Blue ones while Green is wanted fill the docks.
    p = await open(2);
    for (const i of [7, 9, 10]) await p.stack(i);
    await waitForState(p.page, "the lose panel", (s) => s.panels.GameLosePanel);
    await p.rest();
    await p.shot("lose");
    await p.context.close();

    p = await open(8);
    await waitForState(p.page, "the milestone", (s) => s.panels.MilestonePanel);
    await p.rest();
    await p.shot("milestone");
    await p.context.close();

    // Level 17 (file 17, the 16th counted) with the symbols on: a Blue stack onto the Blue
    // target, a Red, a Green and a Yellow one into docks; Purple waits on the board.
    p = await open(17, true, 16);
    for (const i of [22, 2, 3, 29]) await p.stack(i);
    await p.shot("symbols");
    await p.control("SettingsButton");
    await p.shot("settings");
    await p.context.close();
  }
  console.log(`screenshots in ${OUT}`);
} finally {
  await session.close();
}
