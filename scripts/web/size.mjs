// What a player downloads: every file of the built page, raw, gzip -9 and Brotli (quality 11),
// and the total; then what a first visit really fetches, measured in Chromium (the page and its
// service worker, from a server sending Brotli): each file fetched and how often, and the bytes.
//
//   node scripts/web/size.mjs [SITE_DIR] [--limit BYTES] [--no-browser]
//
// With --limit, exits 1 when the Brotli total of the files, or the bytes of the first visit, is
// over BYTES (the service worker keeps every file of the page, so every file counts).
// --no-browser: the files only.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const args = process.argv.slice(2);
const limitAt = args.indexOf("--limit");
const limit = limitAt >= 0 ? Number(args.splice(limitAt, 2)[1]) : null;
const noBrowserAt = args.indexOf("--no-browser");
const browser = noBrowserAt < 0;
if (!browser) args.splice(noBrowserAt, 1);
const site = args[0] || "build/web-game";

let files;
try {
  files = readdirSync(site).filter((f) => statSync(join(site, f)).isFile()).sort();
} catch {
  console.error(`web-size: ${site} cannot be read; build the page first (make web)`);
  process.exit(2);
}
if (!files.includes("trayfall.wasm")) {
  console.error(`web-size: ${site} has no trayfall.wasm; build the page first (make web)`);
  process.exit(2);
}

const rows = files.map((name) => {
  const bytes = readFileSync(join(site, name));
  return {
    name,
    raw: bytes.length,
    gzip: gzipSync(bytes, { level: 9 }).length,
    brotli: brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }).length,
  };
});
const total = rows.reduce((t, r) => ({ raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }),
  { raw: 0, gzip: 0, brotli: 0 });

const kb = (n) => (n / 1000).toFixed(1).padStart(8);
console.log(`${"file".padEnd(26)}${"raw KB".padStart(8)}${"gzip KB".padStart(9)}${"br KB".padStart(8)}`);
for (const r of [...rows, { name: "total", ...total }]) {
  console.log(`${r.name.padEnd(26)}${kb(r.raw)}${kb(r.gzip).padStart(9)}${kb(r.brotli)}`);
}
let visit = null;
if (browser) {
  const { measureFirstVisit, openCountingBrowser } = await import("./first-visit.mjs");
  const session = await openCountingBrowser(resolve(site));
  try {
    visit = await measureFirstVisit(session);
  } finally {
    await session.close();
  }
  console.log("first visit in Chromium (bytes on the wire):");
  for (const f of visit.fetches) {
    console.log(`  ${f.url.padEnd(24)}${String(f.count).padStart(3)}x${kb(f.bytes)} KB`);
  }
  console.log(`  ${"total".padEnd(24)}    ${kb(visit.bytes)} KB`);
}
if (limit !== null) {
  let over = false;
  if (total.brotli > limit) {
    console.error(`web-size: the page is ${total.brotli} bytes Brotli, over the limit of ${limit}`);
    over = true;
  }
  if (visit && visit.bytes > limit) {
    console.error(`web-size: a first visit fetches ${visit.bytes} bytes, over the limit of ${limit}`);
    over = true;
  }
  if (over) process.exit(1);
  console.log(`web-size: ${total.brotli} bytes Brotli` +
    (visit ? `, ${visit.bytes} bytes on a first visit` : "") + `, within the limit of ${limit}`);
}
