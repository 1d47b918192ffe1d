// The squeezing of the page's JSON: blanks between tokens go, strings stay byte for byte
// (escaped quotes and backslashes included), and every bundled file still parses to the same
// value.
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import {
  packLevel, packLevels, slimLevelList, squeezeJson, unpackLevel,
} from "../../scripts/web/pack-assets.mjs";
import { ROOT } from "./driver.mjs";

test("blanks go, strings and numbers stay as written", () => {
  const cases = {
    "blanks between tokens": ['{ "a" : [ 1 ,\n\t2 ] }', '{"a":[1,2]}'],
    "blanks inside a string": ['{"caption": "关卡 {0} \\t x"}', '{"caption":"关卡 {0} \\t x"}'],
    "escaped quote": ['["say \\"hi there\\" " , 1]', '["say \\"hi there\\" ",1]'],
    "escaped backslash before a quote": ['["a\\\\" , "b c"]', '["a\\\\","b c"]'],
    "numbers kept as written": ["[ 1.0 , 2e3, -0.50 ]", "[1.0,2e3,-0.50]"],
  };
  for (const [name, [input, expected]] of Object.entries(cases)) {
    assert.equal(squeezeJson(input), expected, name);
  }
});

test("every bundled JSON file reads the same squeezed", () => {
  const walk = (dir) => readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : name.endsWith(".json") ? [path] : [];
  });
  const files = walk(join(ROOT, "assets"));
  assert.ok(files.length > 10, "the bundled files were found");
  for (const file of files) {
    const text = readFileSync(file, "utf8");
    assert.deepEqual(JSON.parse(squeezeJson(text)), JSON.parse(text), file);
  }
});

test("the packed level list keeps its entries and their names, and nothing the game does not read", () => {
  const file = join(ROOT, "assets", "levels", "level_list.json");
  const full = JSON.parse(readFileSync(file, "utf8"));
  const slim = JSON.parse(slimLevelList(readFileSync(file, "utf8")));
  assert.equal(slim.levels.length, full.levels.length);
  assert.deepEqual(slim.levels.map((l) => l.levelNumber), full.levels.map((l) => l.levelNumber));
  assert.deepEqual(Object.keys(slim.levels[0]), Object.keys(full.levels[0]));
  assert.deepEqual(slim.levels[0].allTargets, []);
});

test("the bundled level files go into one pack that reads back the same levels", () => {
  const folder = join(ROOT, "assets", "levels");
  const pack = packLevels(folder);
  assert.ok(pack, "every bundled level fits the pack");
  const lines = pack.text.trim().split("\n");
  assert.equal(lines.length, pack.names.size);
  for (const line of lines) {
    const { file, level } = unpackLevel(line);
    assert.deepEqual(level, JSON.parse(readFileSync(join(folder, `${file}.json`), "utf8")), file);
  }
});

test("a level the pack cannot carry leaves the files as they are", () => {
  const level = { levelNumber: "1", boxSize: 1, stackSize: 3, matchQuantity: 2, allPlates: [],
    allTargets: [{ color: "Red", quantity: 2 }], allTrays: [{ idx: 0, position: { x: 0, y: 0, z: 0 }, isMystery: false }] };
  assert.ok(packLevel("1", level));
  assert.equal(packLevel("1", { ...level, comment: "a key the game ignores" }), null);
  assert.equal(packLevel("1", { ...level, allTargets: [{ color: "red", quantity: 2 }] }), null);
  assert.equal(packLevel("1", { ...level, allTrays: [{ ...level.allTrays[0], idx: 3 }] }), null);
});
