// Puts the page together beside the freshly linked trayfall.js and trayfall.wasm:
//   node assemble.mjs PAGE_DIR SITE_DIR
// copies the page (its small scripts inlined) and the manifest, draws the icons, and writes the
// service worker with this build's file list (each file with its SHA-256) and a cache name taken
// from the files' contents, so every new build gets a cache of its own and the same build always
// the same one.
import { createHash } from "node:crypto";
import { copyFileSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { drawIcon, encodePng } from "./icon.mjs";

const [pageDir, siteDir] = process.argv.slice(2);
if (!pageDir || !siteDir) {
  console.error("usage: node assemble.mjs PAGE_DIR SITE_DIR");
  process.exit(2);
}

// A script as it goes out: without the lines that are only a comment and, unless it holds a
// template literal (which may run over lines), without indentation and blank lines.
function squeezeScript(text) {
  const code = text.split("\n").filter((line) => !/^\s*\/\//.test(line));
  if (code.some((line) => line.includes("`"))) return code.join("\n");
  return code.map((line) => line.trim()).filter(Boolean).join("\n");
}

// The page's inline scripts and style sheets squeezed (style sheets keep their comments).
function squeezePage(html) {
  return html
    .replace(/(<script>)([^]*?)(<\/script>)/g, (all, open, body, close) =>
      `${open}\n${squeezeScript(body)}\n${close}`)
    .replace(/(<style>)([^]*?)(<\/style>)/g, (all, open, body, close) =>
      `${open}\n${body.split("\n").map((l) => l.trim()).filter(Boolean).join("\n")}\n${close}`);
}

copyFileSync(join(pageDir, "manifest.webmanifest"), join(siteDir, "manifest.webmanifest"));
// The page's small scripts go inline, so they cost no request of their own before the game's.
let page = readFileSync(join(pageDir, "index.html"), "utf8");
for (const script of ["tabs.js"]) {
  const tag = `<script src="${script}"></script>`;
  if (!page.includes(tag)) throw new Error(`index.html: no ${tag} to inline`);
  page = page.replace(tag, () => `<script>\n${readFileSync(join(pageDir, script), "utf8")}</script>`);
}
writeFileSync(join(siteDir, "index.html"), squeezePage(page));
const icons = [
  ["icon-192.png", 192, false],
  ["icon-512.png", 512, false],
  ["icon-maskable-512.png", 512, true],
];
for (const [name, size, maskable] of icons) {
  writeFileSync(join(siteDir, name), encodePng(size, size, drawIcon(size, maskable)));
}

const files = ["index.html", "trayfall.js", "trayfall.wasm", "manifest.webmanifest",
  ...icons.map(([name]) => name)];
const hash = createHash("sha256");
// Each file with its own hash, which the worker checks what it keeps against.
const listed = [];
for (const file of files) {
  const bytes = readFileSync(join(siteDir, file));
  hash.update(bytes);
  const own = createHash("sha256").update(bytes).digest("hex");
  if (file === "index.html") listed.push(["./", own]);
  listed.push([file, own]);
}
const build = hash.digest("hex").slice(0, 16);
// The worker goes out squeezed as well: every visit fetches it.
const worker = squeezeScript(readFileSync(join(pageDir, "sw.js"), "utf8"))
  .replace("@BUILD@", build)
  .replace("@FILES@", JSON.stringify(listed));
writeFileSync(join(siteDir, "sw.js"), worker);
console.log(`page: ${files.length + 1} files in ${siteDir}, build ${build}`);
