// The page's wasm with its data as one segment: the memory a new instance starts with is the same
// byte for byte, and a module it may not merge is left as it is.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { dataSegmentCount, mergeData } from "../../scripts/web/merge-data.mjs";
import { SITE } from "./driver.mjs";

const u32 = (n) => {
  const out = [];
  do {
    let b = n % 128;
    n = Math.floor(n / 128);
    if (n) b |= 0x80;
    out.push(b);
  } while (n);
  return out;
};
const section = (id, body) => [id, ...u32(body.length), ...body];
// One exported page of memory and the given data segments, each [offset bytes..., data].
function module(segments, { passiveAt = -1 } = {}) {
  const data = [...u32(segments.length)];
  segments.forEach(([offset, bytes], i) => {
    if (i === passiveAt) data.push(1);
    else data.push(0, 0x41, ...offset, 0x0b);
    data.push(...u32(bytes.length), ...bytes);
  });
  return Uint8Array.from([0, 97, 115, 109, 1, 0, 0, 0,
    ...section(5, [1, 0, 1]),
    ...section(7, [1, 3, 109, 101, 109, 2, 0]),
    ...section(11, data)]);
}
const memoryOf = async (wasm) =>
  new Uint8Array((await WebAssembly.instantiate(wasm)).instance.exports.mem.buffer);
const bytes = (n, f) => Array.from({ length: n }, (_, i) => f(i));

test("merged, the segments write the same memory, out of order, with gaps and a high offset", async () => {
  const cases = {
    // i32.const offsets as signed LEB128: 16, 300, 1000 and 40000 (which needs three bytes).
    "gaps between segments": [[[16], [1, 2, 3]], [[0xac, 0x02], bytes(200, (i) => i)], [[0xe8, 0x07], [9]]],
    "segments out of address order": [[[0xe8, 0x07], [7, 7]], [[16], [5]]],
    "touching segments": [[[16], [1, 2]], [[18], [3, 4]]],
    "an offset past 32,767": [[[16], [1]], [[0xc0, 0xb8, 0x02], bytes(300, (i) => 255 - (i % 256))]],
  };
  for (const [name, segments] of Object.entries(cases)) {
    const before = module(segments);
    const after = mergeData(before);
    assert.notEqual(after, before, name);
    assert.ok(WebAssembly.validate(after), name);
    assert.deepEqual(await memoryOf(after), await memoryOf(before), name);
    assert.deepEqual(mergeData(after), after, `${name}: merging again changes nothing`);
  }
});

test("a module it may not merge is left as it is", () => {
  const cases = {
    "one segment already": module([[[16], [1, 2]]]),
    "a passive segment": module([[[16], [1]], [[32], [2]]], { passiveAt: 1 }),
    "overlapping segments": module([[[16], [1, 2, 3]], [[17], [4]]]),
    // Applied in the module's order the zeros win; sorted by address they would not.
    "a later segment of zeros over an earlier one": module([[[17], [5]], [[16], [0, 0]]]),
  };
  for (const [name, wasm] of Object.entries(cases)) assert.equal(mergeData(wasm), wasm, name);
});

test("the built page's wasm has its data in one segment", () => {
  const file = join(SITE, "trayfall.wasm");
  assert.ok(existsSync(file), `${file} is missing: build the page first (make web)`);
  assert.equal(dataSegmentCount(readFileSync(file)), 1);
});
