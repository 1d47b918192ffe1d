// Rewrites a linked wasm so that its data is one segment instead of thousands. The optimiser
// splits the data wherever a run of zero bytes is long enough to pay for a segment of its own
// (the glyph atlas alone becomes some 3,700 pieces): fewer raw bytes, but Brotli then packs the
// pieces' headers and offsets far worse than it packs the zeros. One segment from the lowest
// address to the end of the highest, the gaps filled with zeros, writes the same memory at
// start: a new instance's memory is all zeros, and active segments are applied before any code
// runs. A module with any other kind of segment (passive, another memory, an offset that is not
// a constant) is left as it is.
//
//   node scripts/web/merge-data.mjs FILE.wasm
import { readFileSync, writeFileSync } from "node:fs";

function readU32(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const b = bytes[at++];
    value += (b & 0x7f) * 2 ** shift;
    shift += 7;
    if (b < 0x80) return [value, at];
  }
}

function readI32(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    const b = bytes[at++];
    value |= (b & 0x7f) << shift;
    shift += 7;
    if (b < 0x80) {
      if (shift < 32 && b & 0x40) value |= -1 << shift;
      return [value, at];
    }
  }
}

function u32(value) {
  const out = [];
  do {
    let b = value % 128;
    value = Math.floor(value / 128);
    if (value) b |= 0x80;
    out.push(b);
  } while (value);
  return out;
}

function i32(value) {
  const out = [];
  for (;;) {
    const b = value & 0x7f;
    value >>= 7;
    if ((value === 0 && !(b & 0x40)) || (value === -1 && b & 0x40)) {
      out.push(b);
      return out;
    }
    out.push(b | 0x80);
  }
}

// The data section's active segments as [offset, bytes]; null when it holds any other kind.
function activeSegments(body) {
  let [count, at] = readU32(body, 0);
  const segments = [];
  for (; count > 0; --count) {
    // 0: active, memory 0, offset an i32.const expression.
    if (body[at++] !== 0 || body[at++] !== 0x41) return null;
    let offset;
    [offset, at] = readI32(body, at);
    if (body[at++] !== 0x0b) return null;
    let size;
    [size, at] = readU32(body, at);
    segments.push([offset >>> 0, body.subarray(at, at + size)]);
    at += size;
  }
  return at === body.length ? segments : null;
}

function sectionsOf(wasm) {
  const sections = [];
  let at = 8;
  while (at < wasm.length) {
    const id = wasm[at];
    const [size, start] = readU32(wasm, at + 1);
    sections.push({ id, body: wasm.subarray(start, start + size) });
    at = start + size;
  }
  return sections;
}

// How many data segments the module has; null when any is not an active one it could merge.
export function dataSegmentCount(wasm) {
  const data = sectionsOf(wasm).find((s) => s.id === 11);
  if (!data) return 0;
  const segments = activeSegments(data.body);
  return segments ? segments.length : null;
}

// The module with its data merged; the same bytes when there is nothing to merge or it may not.
export function mergeData(wasm) {
  const sections = sectionsOf(wasm);
  const data = sections.find((s) => s.id === 11);
  const segments = data && activeSegments(data.body);
  if (!segments || segments.length < 2) return wasm;
  segments.sort((a, b) => a[0] - b[0]);
  const base = segments[0][0];
  const end = Math.max(...segments.map(([offset, bytes]) => offset + bytes.length));
  // Overlapping segments write in their order in the module; merged, they could not.
  for (let i = 1; i < segments.length; ++i) {
    if (segments[i][0] < segments[i - 1][0] + segments[i - 1][1].length) return wasm;
  }
  const memory = new Uint8Array(end - base);
  for (const [offset, bytes] of segments) memory.set(bytes, offset - base);
  data.body = Uint8Array.from([...u32(1), 0, 0x41, ...i32(base | 0), 0x0b, ...u32(memory.length)]);
  data.tail = memory;
  // A data count section (bulk memory) must agree with the data section.
  const dataCount = sections.find((s) => s.id === 12);
  if (dataCount) dataCount.body = Uint8Array.from(u32(1));
  const parts = [wasm.subarray(0, 8)];
  for (const s of sections) {
    const size = s.body.length + (s.tail ? s.tail.length : 0);
    parts.push(Uint8Array.from([s.id, ...u32(size)]), s.body);
    if (s.tail) parts.push(s.tail);
  }
  return Buffer.concat(parts);
}

const [file] = process.argv.slice(2);
if (file) {
  const before = readFileSync(file);
  const after = mergeData(before);
  if (after !== before) {
    if (!WebAssembly.validate(after)) {
      console.error(`merge-data: ${file}: the merged module does not validate; left as it was`);
      process.exit(1);
    }
    writeFileSync(file, after);
  }
}
