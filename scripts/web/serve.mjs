// A small static server for the web game's folder, with the MIME types the page needs (a .wasm
// must be application/wasm for the browser to compile it while it downloads), sending each text
// and wasm file Brotli-compressed (Content-Encoding: br) to a browser that accepts it, as a real
// host would.
//
//   node scripts/web/serve.mjs [--dir build/web-game] [--host 127.0.0.1] [--port 8000]
//
// Binds the loopback address unless --host says otherwise. Serves only files inside --dir:
// a path that climbs out of it is refused. Also used by the browser tests and the benchmarks
// through startServer(), which picks a free port and is closed by the caller.
//
// The Brotli form of a file is made once (quality 11) and kept in memory until the file changes;
// the server starts making it for every file of the folder as soon as it listens, and
// server.compressed() answers when all are ready, so a measurement need not pay for it.
import { createServer } from "node:http";
import { createReadStream, readFileSync, readdirSync, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompress, constants } from "node:zlib";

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
// What is worth compressing; pictures are compressed already.
const COMPRESSED = new Set([".html", ".js", ".mjs", ".wasm", ".json", ".webmanifest", ".svg"]);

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

// Whether the request's Accept-Encoding takes Brotli (a "br" that is not refused with q=0).
export function acceptsBrotli(header) {
  if (!header) return false;
  return String(header).split(",").some((part) => {
    const [coding, ...params] = part.trim().toLowerCase().split(";").map((s) => s.trim());
    if (coding !== "br") return false;
    const q = params.find((p) => p.startsWith("q="));
    return !q || Number(q.slice(2)) > 0;
  });
}

// The Brotli bytes of `file` as it is now (`stat`), made once per version of the file.
function brotliCache() {
  const made = new Map();
  return (file, stat) => {
    const key = `${stat.mtimeMs}:${stat.size}`;
    const hit = made.get(file);
    if (hit && hit.key === key) return hit.bytes;
    const bytes = new Promise((done, fail) => {
      brotliCompress(readFileSync(file), {
        params: {
          [constants.BROTLI_PARAM_QUALITY]: 11,
          [constants.BROTLI_PARAM_SIZE_HINT]: stat.size,
        },
      }, (error, out) => (error ? fail(error) : done(out)));
    });
    made.set(file, { key, bytes });
    return bytes;
  };
}

// `stopAfterMs`: the server closes itself after that long even if nobody closes it (a test that
// hangs or dies does not leave it listening). `onResponse({ url, status, bytes, encoding })` hears
// of every answer once it is sent, `bytes` being the body as sent.
export function startServer({ dir, host = "127.0.0.1", port = 0, log = () => {}, stopAfterMs = 0,
  onResponse = () => {} }) {
  const root = resolve(dir);
  const brotli = brotliCache();
  const server = createServer(async (request, response) => {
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
      onResponse({ url: request.url, status: 404, bytes: 0, encoding: null });
      return;
    }
    const headers = {
      "Content-Type": TYPES[extname(file)] || "application/octet-stream",
      // The service worker decides what is kept; the browser's own cache would only get in
      // its way when a new build is served.
      "Cache-Control": "no-cache",
    };
    let body = null;
    if (COMPRESSED.has(extname(file))) {
      headers.Vary = "Accept-Encoding";
      if (acceptsBrotli(request.headers["accept-encoding"])) {
        try {
          body = await brotli(file, stat);
          headers["Content-Encoding"] = "br";
        } catch {
          body = null;  // sent as it is
        }
      }
    }
    headers["Content-Length"] = body ? body.length : stat.size;
    response.writeHead(200, headers);
    const sent = request.method === "HEAD" ? 0 : headers["Content-Length"];
    response.once("finish", () => onResponse({
      url: request.url, status: 200, bytes: sent, encoding: body ? "br" : null,
    }));
    if (request.method === "HEAD") response.end();
    else if (body) response.end(body);
    else createReadStream(file).pipe(response);
    log(`200 ${request.url}${body ? " (br)" : ""}`);
  });
  // Every file of the folder's top level, compressed ahead of the first request.
  let warmed = null;
  server.compressed = () => {
    if (!warmed) {
      const files = [];
      try {
        for (const name of readdirSync(root)) {
          const full = join(root, name);
          const stat = statSync(full);
          if (stat.isFile() && COMPRESSED.has(extname(name))) files.push(brotli(full, stat));
        }
      } catch {
        // an unreadable folder answers 404s; nothing to make ahead
      }
      warmed = Promise.allSettled(files).then(() => undefined);
    }
    return warmed;
  };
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
    server.listen(port, host, () => {
      server.compressed();
      ready(server);
    });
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
