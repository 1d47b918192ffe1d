// A small static server for the web game's folder, with the MIME types the page needs (a .wasm
// must be application/wasm for the browser to compile it while it downloads).
//
//   node scripts/web/serve.mjs [--dir build/web-game] [--host 127.0.0.1] [--port 8000]
//
// Binds the loopback address unless --host says otherwise. Serves only files inside --dir:
// a path that climbs out of it is refused. Also used by the browser tests through startServer(),
// which picks a free port and is closed by the test.
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
};

function resolveInside(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split("?")[0]);
  } catch {
    return null;
  }
  if (path.endsWith("/")) path += "index.html";
  const full = resolve(root, "." + normalize("/" + path));
  return full === root || full.startsWith(root + sep) ? full : null;
}

// `stopAfterMs`: the server closes itself after that long even if nobody closes it (a test that
// hangs or dies does not leave it listening).
export function startServer({ dir, host = "127.0.0.1", port = 0, log = () => {}, stopAfterMs = 0 }) {
  const root = resolve(dir);
  const server = createServer((request, response) => {
    const file = request.method === "GET" || request.method === "HEAD"
      ? resolveInside(root, request.url || "/") : null;
    let stat = null;
    try {
      stat = file ? statSync(file) : null;
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found\n");
      log(`404 ${request.url}`);
      return;
    }
    response.writeHead(200, {
      "Content-Type": TYPES[extname(file)] || "application/octet-stream",
      "Content-Length": stat.size,
      // The service worker decides what is kept; the browser's own cache would only get in
      // its way when a new build is served.
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") response.end();
    else createReadStream(file).pipe(response);
    log(`200 ${request.url}`);
  });
  if (stopAfterMs > 0) {
    const timer = setTimeout(() => {
      server.close();
      server.closeAllConnections?.();
    }, stopAfterMs);
    timer.unref();
    server.once("close", () => clearTimeout(timer));
  }
  return new Promise((ready, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => ready(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && args[at + 1] ? args[at + 1] : fallback;
  };
  const dir = option("--dir", "build/web-game");
  const host = option("--host", "127.0.0.1");
  const port = Number(option("--port", "8000"));
  try {
    statSync(join(dir, "index.html"));
  } catch {
    console.error(`serve: ${dir}/index.html is missing; build the page first (make web)`);
    process.exit(2);
  }
  const server = await startServer({ dir, host, port });
  const shown = host === "0.0.0.0" ? "this machine's address" : host;
  console.log(`serving ${dir} on http://${shown}:${server.address().port}/ (Ctrl-C stops)`);
}
