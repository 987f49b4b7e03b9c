// Serves the built site (build/web/site) as static files: scripts/web serve.
//   node web/serve.mjs DIR HOST PORT [TLS_DIR]
// Only files inside DIR, only GET and HEAD. A file with its content's hash
// in its name (web/site.mjs) never changes: browsers may keep it for good.
// Everything else (the page, its manifest, the service worker) is asked
// for again each visit. The .br or .gz copy made at build time is sent when
// the browser takes it. With TLS_DIR (its server.key and server.crt), over
// https, and the local authority's certificate at /local-ca.crt, for a phone
// to install (README.md).
import { createReadStream, existsSync, readFileSync, statSync } from "node:fs";
import { createServer as createHttpServer } from "node:http";
import { createServer as createHttpsServer } from "node:https";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
  ".crt": "application/x-x509-ca-cert",
};

export function fileFor(root, url) {
  const path = decodeURIComponent(new URL(url, "http://localhost").pathname);
  const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
  return file === root || file.startsWith(root + sep) ? file : null;
}

/// The Cache-Control of a file of the site, by its name.
export function cacheControlFor(file) {
  return /\.[0-9a-f]{10}\.[a-z0-9]+$/.test(file) ? "public, max-age=31536000, immutable" : "no-cache";
}

/// The precompressed copy of `file` the request's Accept-Encoding takes, if there is one.
export function encodingFor(file, acceptEncoding) {
  const taken = new Set();
  for (const part of String(acceptEncoding || "").split(",")) {
    const [name, ...params] = part.trim().split(";").map((p) => p.trim());
    const q = params.find((p) => p.startsWith("q="));
    if (!q || Number(q.slice(2)) > 0) {
      taken.add(name.toLowerCase());
    }
  }
  const takes = (name) => taken.has(name);
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (takes(encoding) && existsSync(file + suffix)) {
      return { encoding, file: file + suffix };
    }
  }
  return null;
}

function answer(request, response, file, cacheControl) {
  const encoded = encodingFor(file, request.headers["accept-encoding"]);
  const sent = encoded ? encoded.file : file;
  const headers = {
    "Content-Type": types[extname(file)] || "application/octet-stream",
    "Content-Length": statSync(sent).size,
    "Cache-Control": cacheControl,
    Vary: "Accept-Encoding",
  };
  if (encoded) {
    headers["Content-Encoding"] = encoded.encoding;
  }
  response.writeHead(200, headers);
  if (request.method === "HEAD") {
    response.end();
    return;
  }
  createReadStream(sent).pipe(response);
}

/// Serves `dir` on host:port (0: any free port), over https when `tlsDir`
/// is given; resolves to the listening server.
export function startServer(dir, host, port, tlsDir = null) {
  const root = resolve(dir);
  const handle = (request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    if (tlsDir && new URL(request.url, "http://localhost").pathname === "/local-ca.crt") {
      answer(request, response, join(tlsDir, "ca.crt"), "no-cache");
      return;
    }
    let file;
    try {
      file = fileFor(root, request.url);
      const stat = file && statSync(file);
      if (!stat || !stat.isFile()) {
        throw new Error("not a file");
      }
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    answer(request, response, file, cacheControlFor(file));
  };
  const server = tlsDir
    ? createHttpsServer({ key: readFileSync(join(tlsDir, "server.key")), cert: readFileSync(join(tlsDir, "server.crt")) },
      handle)
    : createHttpServer(handle);
  return new Promise((done) => server.listen(Number(port), host, () => done(server)));
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  const [dir, host = "127.0.0.1", port = "8080", tlsDir = null] = process.argv.slice(2);
  const server = await startServer(dir, host, port, tlsDir);
  const address = server.address();
  process.stdout.write(`serving ${resolve(dir)} on ${tlsDir ? "https" : "http"}://${address.address}:${address.port}/\n`);
}
