// The static server of `make serve` and the browser tests: the right types, Brotli to a client
// that takes it, and nothing outside its folder, however the path is spelt.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { brotliDecompressSync } from "node:zlib";
import { acceptsBrotli, startServer } from "../../scripts/web/serve.mjs";

let root;
let server;

// A raw GET, so the path reaches the server exactly as written (no client-side normalising).
function get(path, headers = {}) {
  return new Promise((done, fail) => {
    const r = request({ host: "127.0.0.1", port: server.address().port, path, method: "GET", headers },
      (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => {
          const bytes = Buffer.concat(chunks);
          done({
            status: response.statusCode, type: response.headers["content-type"],
            encoding: response.headers["content-encoding"], length: Number(response.headers["content-length"]),
            bytes, body: bytes.toString("latin1"),
          });
        });
      });
    r.on("error", fail);
    r.end();
  });
}

before(async () => {
  root = mkdtempSync(join(tmpdir(), "trayfall-serve-"));
  mkdirSync(join(root, "site"));
  writeFileSync(join(root, "site", "index.html"), "<!doctype html>page");
  writeFileSync(join(root, "site", "trayfall.wasm"), "\0asm");
  writeFileSync(join(root, "site", "manifest.webmanifest"), "{}");
  writeFileSync(join(root, "site", "trayfall.js"), "var game = 1;\n".repeat(500));
  writeFileSync(join(root, "site", "icon.png"), "\x89PNG not squeezed again");
  writeFileSync(join(root, "secret.txt"), "outside the site");
  server = await startServer({ dir: join(root, "site"), stopAfterMs: 60 * 1000 });
});

after(async () => {
  await new Promise((done) => server.close(done));
  rmSync(root, { recursive: true, force: true });
});

test("files are served with the types the page needs", async () => {
  const cases = [
    ["/", "text/html; charset=utf-8"],
    ["/index.html?v=2", "text/html; charset=utf-8"],
    ["/trayfall.wasm", "application/wasm"],
    ["/manifest.webmanifest", "application/manifest+json"],
  ];
  for (const [path, type] of cases) {
    const response = await get(path);
    assert.equal(response.status, 200, path);
    assert.equal(response.type, type, path);
  }
});

test("paths that climb out of the folder are not served", async () => {
  const cases = {
    "dot segments": "/../secret.txt",
    "encoded dots": "/%2e%2e/secret.txt",
    "encoded slash": "/..%2fsecret.txt",
    "backslash": "/..\\secret.txt",
    "bad escape": "/%E0%A4%A.txt",
    "a folder": "/../site",
  };
  for (const [name, path] of Object.entries(cases)) {
    const response = await get(path);
    assert.equal(response.status, 404, name);
    assert.doesNotMatch(response.body, /outside the site/, name);
  }
});

test("text and wasm go Brotli-compressed to a client that takes it, as they are to one that does not", async () => {
  await server.compressed();
  const cases = [
    // path, Accept-Encoding, compressed
    ["/trayfall.js", "gzip, deflate, br", true],
    ["/trayfall.js", "br;q=0.5", true],
    ["/trayfall.js", "gzip, br;q=0", false],
    ["/trayfall.js", undefined, false],
    ["/", "br", true],
    ["/icon.png", "br", false],
  ];
  for (const [path, accept, compressed] of cases) {
    const name = `${path} with ${accept}`;
    const response = await get(path, accept ? { "Accept-Encoding": accept } : {});
    assert.equal(response.status, 200, name);
    assert.equal(response.encoding, compressed ? "br" : undefined, name);
    assert.equal(response.length, response.bytes.length, `${name}: Content-Length is what was sent`);
    const plain = compressed ? brotliDecompressSync(response.bytes) : response.bytes;
    const file = path === "/" ? "index.html" : path.slice(1);
    assert.deepEqual(plain, readFileSync(join(root, "site", file)), name);
    if (compressed && path === "/trayfall.js") assert.ok(response.bytes.length < plain.length / 10, name);
  }
  assert.equal(acceptsBrotli("BR"), true);
  assert.equal(acceptsBrotli("gzip"), false);
});
