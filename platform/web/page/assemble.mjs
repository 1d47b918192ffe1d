// Puts the page together beside the freshly linked trayfall.js and trayfall.wasm:
//   node assemble.mjs PAGE_DIR SITE_DIR
// copies the page (its small scripts inlined) and the manifest, draws the icons, and writes the
// service worker with this build's file list and a cache name taken from the files' contents, so
// every new build gets a cache of its own and the same build always the same one.
import { createHash } from "node:crypto";
import { copyFileSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { drawIcon, encodePng } from "./icon.mjs";

const [pageDir, siteDir] = process.argv.slice(2);
if (!pageDir || !siteDir) {
  console.error("usage: node assemble.mjs PAGE_DIR SITE_DIR");
  process.exit(2);
}

copyFileSync(join(pageDir, "manifest.webmanifest"), join(siteDir, "manifest.webmanifest"));
// The page's small scripts go inline, so they cost no request of their own before the game's.
let page = readFileSync(join(pageDir, "index.html"), "utf8");
for (const script of ["tabs.js"]) {
  const tag = `<script src="${script}"></script>`;
  if (!page.includes(tag)) throw new Error(`index.html: no ${tag} to inline`);
  page = page.replace(tag, () => `<script>\n${readFileSync(join(pageDir, script), "utf8")}</script>`);
}
writeFileSync(join(siteDir, "index.html"), page);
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
for (const file of files) hash.update(readFileSync(join(siteDir, file)));
const build = hash.digest("hex").slice(0, 16);
const worker = readFileSync(join(pageDir, "sw.js"), "utf8")
  .replace("@BUILD@", build)
  .replace("@FILES@", JSON.stringify(["./", ...files]));
writeFileSync(join(siteDir, "sw.js"), worker);
console.log(`page: ${files.length + 1} files in ${siteDir}, build ${build}`);
