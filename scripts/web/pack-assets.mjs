// The content the web game packs into its wasm: a copy of assets/ without what only tests and
// tools read (the winning scripts, the level generator's recipe), every JSON file with the blanks
// between its tokens taken out. Strings and numbers are kept byte for byte, so the game reads
// exactly what the source files say.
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

function copy(from, to, root) {
  mkdirSync(to, { recursive: true });
  for (const name of readdirSync(from).sort()) {
    const source = join(from, name);
    if (LEFT_OUT.has(relative(root, source).split("\\").join("/"))) continue;
    const target = join(to, name);
    if (statSync(source).isDirectory()) {
      copy(source, target, root);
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
