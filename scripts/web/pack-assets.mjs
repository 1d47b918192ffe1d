// The content the web game packs into its wasm: a copy of assets/ without what only tests and
// tools read (the winning scripts, the level generator's recipe), every JSON file with the blanks
// between its tokens taken out. Strings and numbers are kept byte for byte, so the game reads
// exactly what the source files say. The level list is the one exception: the game reads only how
// many entries it has (game/content/LevelFiles.h), so each entry keeps its name and every other
// field is left empty. And the numbered level files go into one compact file, levels/levels.pack
// (game/content/LevelPack.h gives its format), which the game reads back into the same levels;
// when some file would not come back the same (a key the format does not carry, say), the files
// are copied squeezed instead.
//
//   node scripts/web/pack-assets.mjs ASSETS_DIR OUT_DIR
import { mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";

const LEFT_OUT = new Set(["levels/solutions", "levels/recipe.json"]);

// Removes white space outside strings; everything else, escapes included, stays as written.
export function squeezeJson(text) {
  let out = "";
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (inString) {
      out += c;
      if (c === "\\") out += text[++i] ?? "";
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
      out += c;
    } else if (c !== " " && c !== "\n" && c !== "\r" && c !== "\t") {
      out += c;
    }
  }
  return out;
}

// The level list with its entries' names and nothing else; every key stays, as the reader wants.
export function slimLevelList(text) {
  const list = JSON.parse(text);
  const levels = list.levels.map((entry) => ({
    levelNumber: entry.levelNumber,
    stackSize: 0,
    boxSize: 0,
    mysteryPlateNumber: 0,
    mysteryTrayNumber: 0,
    twinPlateNumber: 0,
    matchQuantity: 0,
    allTargets: [],
    extraTargets: [],
  }));
  return JSON.stringify({ levels });
}

const SLIMMED = new Set(["levels/level_list.json"]);
const COLOURS = 11;
// The stack codes: colour + 11 (mystery) + 22 (twin), as letters.
const CODES = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqr";
// The colour names a target may carry, by value (game/content/ColorType.h).
const NAMES = ["NoColor", "Red", "Green", "Blue", "Yellow", "Purple", "Pink", "Orange", "Cyan",
  "Lavender", "Cream"];
const SEPARATORS = /[\t\n\r,;*]/;

// One level as a line of the pack; nothing when the format cannot carry it.
export function packLevel(file, level) {
  const keys = (o) => Object.keys(o).sort().join(",");
  if (keys(level) !== "allPlates,allTargets,allTrays,boxSize,levelNumber,matchQuantity,stackSize")
    return null;
  if (SEPARATORS.test(level.levelNumber)) return null;
  const plates = level.allPlates.map((p) => {
    if (keys(p) !== "color,isMystery,isTwin,stackSize") return null;
    const code = p.color + COLOURS * (p.isMystery ? 1 : 0) + 2 * COLOURS * (p.isTwin ? 1 : 0);
    if (!Number.isInteger(p.color) || p.color < 0 || p.color >= COLOURS) return null;
    return CODES[code] + (p.stackSize === level.stackSize ? "" : String(p.stackSize));
  });
  const targets = level.allTargets.map((t) => {
    const code = NAMES.indexOf(t.color);
    if (keys(t) !== "color,quantity" || code < 0 || !Number.isInteger(t.quantity)) return null;
    return CODES[code] + (t.quantity === level.matchQuantity ? "" : `*${t.quantity}`);
  });
  const trays = level.allTrays.map((t, i) => {
    if (keys(t) !== "idx,isMystery,position" || t.idx !== i) return null;
    const { x, y, z } = t.position;
    if (keys(t.position) !== "x,y,z") return null;
    return `${x},${y},${z}${t.isMystery ? "m" : ""}`;
  });
  if ([...plates, ...targets, ...trays].includes(null)) return null;
  return [file, level.levelNumber, level.boxSize, level.stackSize, level.matchQuantity,
    plates.join(""), targets.join(""), trays.join(";")].join("\t");
}

// The pack's line read back, as the game reads it.
export function unpackLevel(line) {
  const [file, levelNumber, boxSize, stackSize, matchQuantity, plates, targets, trays] = line.split("\t");
  const level = { levelNumber, boxSize: +boxSize, stackSize: +stackSize, matchQuantity: +matchQuantity,
    allPlates: [], allTargets: [], allTrays: [] };
  for (const [, letter, size] of plates.matchAll(/([A-Za-z])([0-9]*)/g)) {
    const code = CODES.indexOf(letter);
    level.allPlates.push({ color: code % COLOURS, stackSize: size ? +size : level.stackSize,
      isMystery: Math.floor(code / COLOURS) % 2 === 1, isTwin: Math.floor(code / (2 * COLOURS)) === 1 });
  }
  for (const [, letter, quantity] of targets.matchAll(/([A-Za-z])(?:\*([0-9]+))?/g)) {
    level.allTargets.push({ color: NAMES[CODES.indexOf(letter)],
      quantity: quantity === undefined ? level.matchQuantity : +quantity });
  }
  (trays ? trays.split(";") : []).forEach((t, idx) => {
    const mystery = t.endsWith("m");
    const [x, y, z] = (mystery ? t.slice(0, -1) : t).split(",").map(Number);
    level.allTrays.push({ idx, position: { x, y, z }, isMystery: mystery });
  });
  return { file, level };
}

const same = (a, b) => JSON.stringify(sorted(a)) === JSON.stringify(sorted(b));
function sorted(v) {
  if (Array.isArray(v)) return v.map(sorted);
  if (v && typeof v === "object")
    return Object.fromEntries(Object.keys(v).sort().map((k) => [k, sorted(v[k])]));
  return v;
}

// The numbered level files of a folder as one pack, in the order of their numbers; nothing when
// one of them would not come back the same.
export function packLevels(folder) {
  const numbered = readdirSync(folder)
    .map((name) => ({ name, m: /^(\d+)\.json$/.exec(name) }))
    .filter((f) => f.m && statSync(join(folder, f.name)).isFile())
    .sort((a, b) => Number(a.m[1]) - Number(b.m[1]));
  if (numbered.length === 0) return null;
  const lines = [];
  for (const { name, m } of numbered) {
    const level = JSON.parse(readFileSync(join(folder, name), "utf8"));
    const line = packLevel(m[1], level);
    if (line === null) return null;
    const back = unpackLevel(line);
    if (back.file !== m[1] || !same(back.level, level)) return null;
    lines.push(line);
  }
  return { names: new Set(numbered.map((f) => f.name)), text: lines.join("\n") + "\n" };
}

function copy(from, to, root) {
  mkdirSync(to, { recursive: true });
  const pack = relative(root, from).split("\\").join("/") === "levels" ? packLevels(from) : null;
  if (pack) writeFileSync(join(to, "levels.pack"), pack.text);
  for (const name of readdirSync(from).sort()) {
    const source = join(from, name);
    if (LEFT_OUT.has(relative(root, source).split("\\").join("/"))) continue;
    if (pack && pack.names.has(name)) continue;
    const target = join(to, name);
    if (statSync(source).isDirectory()) {
      copy(source, target, root);
    } else if (SLIMMED.has(relative(root, source).split("\\").join("/"))) {
      writeFileSync(target, slimLevelList(readFileSync(source, "utf8")));
    } else if (name.endsWith(".json")) {
      writeFileSync(target, squeezeJson(readFileSync(source, "utf8")));
    } else {
      writeFileSync(target, readFileSync(source));
    }
  }
}

const [assets, out] = process.argv.slice(2);
if (assets && out) {
  rmSync(out, { recursive: true, force: true });
  copy(assets, out, assets);
}
