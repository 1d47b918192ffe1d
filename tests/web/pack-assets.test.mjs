// The squeezing of the page's JSON: blanks between tokens go, strings stay byte for byte
// (escaped quotes and backslashes included), and every bundled file still parses to the same
// value.
import assert from "node:assert/strict";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { squeezeJson } from "../../scripts/web/pack-assets.mjs";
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
