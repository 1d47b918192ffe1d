// Where a wasm's bytes are: its largest functions and their sum by library or module (from a
// build that keeps the names, TRAYFALL_WEB_FUNCTION_NAMES=ON), and its data split by the files
// built into it (each raw, and Brotli packed alone), the rest being the program's constants.
//
//   node scripts/web/wasm-sizes.mjs FILE.wasm [--top N] [FILE_OR_FOLDER...]
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants } from "node:zlib";

const args = process.argv.slice(2);
const topAt = args.indexOf("--top");
const top = topAt >= 0 ? Number(args.splice(topAt, 2)[1]) : 30;
const [wasmPath, ...embedded] = args;
if (!wasmPath) {
  console.error("usage: node scripts/web/wasm-sizes.mjs FILE.wasm [--top N] [FILE_OR_FOLDER...]");
  process.exit(2);
}
const bytes = readFileSync(wasmPath);
const br = (b) => brotliCompressSync(b, {
  params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: b.length },
}).length;

let at = 8;
const u32 = () => {
  let value = 0;
  for (let shift = 0; ; shift += 7) {
    const b = bytes[at++];
    value += (b & 0x7f) * 2 ** shift;
    if (b < 0x80) return value;
  }
};
const skipLimits = () => { if (bytes[at++] & 1) u32(); u32(); };
let imported = 0;
const bodies = [];
const names = new Map();
const segments = [];
while (at < bytes.length) {
  const id = bytes[at++];
  const size = u32();
  const end = at + size;
  if (id === 2) {
    for (let n = u32(); n > 0; n--) {
      // Module and field names (`at += u32()` would read `at` before the length moves it).
      for (let part = 0; part < 2; part++) {
        const length = u32();
        at += length;
      }
      const kind = bytes[at++];
      if (kind === 0) { u32(); imported++; }
      else if (kind === 1) { at++; skipLimits(); }
      else if (kind === 2) skipLimits();
      else if (kind === 3) at += 2;
      else if (kind === 4) { at++; u32(); }
    }
  } else if (id === 10) {
    for (let n = u32(); n > 0; n--) { const s = u32(); bodies.push(s); at += s; }
  } else if (id === 11) {
    for (let n = u32(); n > 0; n--) {
      if (u32() !== 0) break;  // only active segments of memory 0 with a constant offset
      at++;
      while (bytes[at++] & 0x80);
      at++;
      const length = u32();
      segments.push(bytes.subarray(at, at + length));
      at += length;
    }
  } else if (id === 0) {
    const length = u32();
    const name = bytes.toString("utf8", at, at + length);
    at += length;
    while (name === "name" && at < end) {
      const sub = bytes[at++];
      const subEnd = u32() + at;
      if (sub === 1) {
        for (let n = u32(); n > 0; n--) {
          const index = u32();
          const l = u32();
          names.set(index, bytes.toString("utf8", at, at + l));
          at += l;
        }
      }
      at = subEnd;
    }
  }
  at = end;
}

const functions = bodies.map((size, i) => ({ size, name: names.get(i + imported) ?? `function ${i + imported}` }));
const code = functions.reduce((t, f) => t + f.size, 0);
console.log(`code: ${functions.length} functions, ${code} bytes raw${names.size ? "" : " (no names kept)"}`);
// A function's library or module: the C++ namespace (two levels of ours), libc++, or the C library.
const groupOf = (name) => {
  if (/^std::__2::|^(void|bool|int|unsigned|long|char|float|double) std::__2::/.test(name)) return "libc++";
  if (/std::__2::/.test(name) && !/^(engine|game|platform)::/.test(name)) return "libc++ (for our types)";
  const m = /^(engine|game|platform)::([A-Za-z_]+)::/.exec(name);
  if (m) return /^[A-Z]/.test(m[2]) ? `${m[1]}::` : `${m[1]}::${m[2]}`;
  if (/^(engine|game|platform|Notification)::/.test(name)) return `${name.split("::")[0]}::`;
  if (/^tf_/.test(name)) return "test and benchmark hooks";
  if (/^[a-z_][a-z0-9_]*$/i.test(name)) return "C library and runtime";
  return "other";
};
const groups = new Map();
for (const f of functions) groups.set(groupOf(f.name), (groups.get(groupOf(f.name)) ?? 0) + f.size);
for (const [group, size] of [...groups].sort((a, b) => b[1] - a[1])) console.log(`  ${String(size).padStart(8)}  ${group}`);
console.log(`largest ${top}:`);
for (const f of [...functions].sort((a, b) => b.size - a.size).slice(0, top)) {
  console.log(`  ${String(f.size).padStart(8)}  ${f.name.slice(0, 110)}`);
}

const data = Buffer.concat(segments);
console.log(`data: ${data.length} bytes raw, ${br(data)} Brotli`);
const list = (p) => statSync(p).isDirectory() ? readdirSync(p).sort().flatMap((n) => list(join(p, n))) : [p];
const taken = new Uint8Array(data.length);
const rows = [];
for (const file of embedded.flatMap(list)) {
  const content = readFileSync(file);
  const found = content.length ? data.indexOf(content) : -1;
  if (found < 0) { console.log(`  not in the data: ${file}`); continue; }
  taken.fill(1, found, found + content.length);
  rows.push([content.length, br(content), file]);
}
for (const [raw, packed, file] of rows.sort((a, b) => b[1] - a[1])) {
  console.log(`  ${String(raw).padStart(8)} ${String(packed).padStart(8)}  ${file}`);
}
if (rows.length) {
  const rest = Buffer.from(data.filter((_, i) => !taken[i]));
  console.log(`  ${String(rest.length).padStart(8)} ${String(br(rest)).padStart(8)}  the program's constants`);
}
