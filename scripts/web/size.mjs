// What a player downloads: every file of the built page, raw, gzip -9 and Brotli (quality 11),
// and the total.
//
//   node scripts/web/size.mjs [SITE_DIR] [--limit BYTES]
//
// With --limit, exits 1 when the Brotli total is over BYTES (the service worker fetches every
// file of the page on the first visit, so every file counts).
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const args = process.argv.slice(2);
const limitAt = args.indexOf("--limit");
const limit = limitAt >= 0 ? Number(args.splice(limitAt, 2)[1]) : null;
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
if (limit !== null) {
  if (total.brotli > limit) {
    console.error(`web-size: the page is ${total.brotli} bytes Brotli, over the limit of ${limit}`);
    process.exit(1);
  }
  console.log(`web-size: ${total.brotli} bytes Brotli, within the limit of ${limit}`);
}
