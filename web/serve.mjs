// Serves the built site (build/web/site) as static files: scripts/web serve.
//   node web/serve.mjs DIR HOST PORT
// Only files inside DIR, only GET and HEAD.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

export function fileFor(root, url) {
  const path = decodeURIComponent(new URL(url, "http://localhost").pathname);
  const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
  return file === root || file.startsWith(root + sep) ? file : null;
}

/// Serves `dir` on host:port (0: any free port); resolves to the listening server.
export function startServer(dir, host, port) {
  const root = resolve(dir);
  const server = createServer((request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  let file;
  let size = 0;
  try {
    file = fileFor(root, request.url);
    const stat = file && statSync(file);
    if (!stat || !stat.isFile()) {
      throw new Error("not a file");
    }
    size = stat.size;
  } catch {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    return;
  }
  response.writeHead(200, {
    "Content-Type": types[extname(file)] || "application/octet-stream",
    "Content-Length": size,
    "Cache-Control": "no-cache",
  });
  if (request.method === "HEAD") {
    response.end();
    return;
  }
  createReadStream(file).pipe(response);
  });
  return new Promise((done) => server.listen(Number(port), host, () => done(server)));
}

if (process.argv[1] && import.meta.url === pathToFileURL(resolve(process.argv[1])).href) {
  const [dir, host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
  const server = await startServer(dir, host, port);
  const address = server.address();
  process.stdout.write(`serving ${resolve(dir)} on http://${address.address}:${address.port}/\n`);
}
