// The site as a host serves it (web/serve.mjs, web/site.mjs): each file's
// cache header and precompressed copy; the page installable (its manifest
// and icons); in headless Chromium, with the service worker installed, the
// page reloads and starts a level with the server stopped; and over https
// with the locally made certificate, which its own authority verifies.
//   node offline.mjs SITE_DIR SHOTS_DIR
import { createRequire } from "node:module";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { get } from "node:https";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { startServer } from "../serve.mjs";

const [site, shots] = process.argv.slice(2);
const require = createRequire(join(process.env.TAV_WEB_NODE_MODULES || ".", "x.js"));
const { chromium } = require("playwright-core");
const here = dirname(fileURLToPath(import.meta.url));

const failures = [];
const check = (what, ok, detail = "") => {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${detail ? ` (${detail})` : ""}`);
  if (!ok) {
    failures.push(what);
  }
};

const built = readdirSync(site);
const hashedOf = (pattern) => built.find((name) => pattern.test(name));
const wasm = hashedOf(/^tavlomir\.[0-9a-f]{10}\.wasm$/);
const script = hashedOf(/^tavlomir\.[0-9a-f]{10}\.js$/);
const icon = hashedOf(/^icon-192\.[0-9a-f]{10}\.png$/);
check("the game's files have hashed names", Boolean(wasm && script && icon), [wasm, script, icon].join(" "));

let server = await startServer(site, "127.0.0.1", 0);
const port = server.address().port;
const url = `http://127.0.0.1:${port}/`;

// What a browser is sent, by the file and what it takes.
for (const [path, accept, encoding, cache] of [
  ["/", "gzip, deflate, br", "br", "no-cache"],
  ["/sw.js", "gzip, deflate, br", "br", "no-cache"],
  ["/manifest.webmanifest", "gzip", "gzip", "no-cache"],
  [`/${wasm}`, "gzip, deflate, br", "br", "public, max-age=31536000, immutable"],
  [`/${wasm}`, "gzip, br;q=0", "gzip", "public, max-age=31536000, immutable"],
  [`/${script}`, "identity", null, "public, max-age=31536000, immutable"],
  [`/${icon}`, "gzip, br", null, "public, max-age=31536000, immutable"], // no smaller copy
]) {
  const answer = await fetch(url.slice(0, -1) + path, { method: "HEAD", headers: { "Accept-Encoding": accept } });
  const got = [answer.status, answer.headers.get("content-encoding"), answer.headers.get("cache-control")];
  check(`${path} taking "${accept}" comes ${encoding || "as it is"}, ${cache}`,
    got[0] === 200 && got[1] === encoding && got[2] === cache, JSON.stringify(got));
}
const wasmBytes = readFileSync(join(site, wasm));
const wasmBack = Buffer.from(await (await fetch(url + wasm, { headers: { "Accept-Encoding": "br" } })).arrayBuffer());
check("the brotli copy decodes to the file", wasmBack.equals(wasmBytes), `${wasmBack.length} of ${wasmBytes.length}`);

const manifest = await (await fetch(url + "manifest.webmanifest")).json();
check("the manifest asks for full screen in landscape", manifest.display === "fullscreen" &&
  manifest.orientation === "landscape" && manifest.name === "Tavlomir", JSON.stringify(manifest).slice(0, 160));
for (const each of manifest.icons) {
  check(`the manifest's icon ${each.src} is served`, (await fetch(url + each.src)).ok);
}

const browserPath = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const browser = await chromium.launch({
  executablePath: browserPath,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--disable-quic",
    "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 1,
    hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  const ask = (line) => page.evaluate((l) => (window.Module && window.Module.tavlomirAsk ?
    window.Module.tavlomirAsk(l) : null), line).catch(() => null);
  const waitFor = async (line, seconds) => {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if ((await ask(`expect ${line}`))?.pass === true) {
        return true;
      }
      await page.waitForTimeout(100);
    }
    return false;
  };
  const started = () => page.waitForFunction(() => window.Module && window.Module.tavlomirGame, null,
    { timeout: 120000 });
  await page.goto(url);
  await started();
  const controlled = await page.waitForFunction(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  }, null, { timeout: 60000 }).then(() => true, () => false);
  check("the first visit installs the service worker, which takes the page", controlled);

  // The server stops: the page comes from the worker's cache.
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
  check("the server is stopped", await fetch(url).then(() => false, () => true));
  await page.reload();
  await started();
  check("without the server the menu comes", await waitFor("object main_ui active_in_hierarchy == true", 90));
  await page.waitForTimeout(1000);
  const centreOf = async (path) => {
    const at = await ask(`placed ${path}`);
    return { x: at.x + at.w / 2, y: at.y + at.h / 2 };
  };
  for (const [button, shown] of [["main_ui/play", "auto_ui"], ["auto_ui/play", "mode_ui"],
    ["mode_ui/career", "panel/career"], ["panel/career/caeer_level_1", null]]) {
    const at = await centreOf(button);
    await page.touchscreen.tap(at.x, at.y);
    if (shown) {
      await waitFor(`object ${shown} active_in_hierarchy == true`, 20);
      await page.waitForTimeout(600);
    }
  }
  check("without the server a level starts", await waitFor("state scene_name == level", 60));
  await page.screenshot({ path: join(shots, "offline_level.png") });
  await context.close();
} finally {
  await browser.close();
  server.close();
}

// https with a certificate made here, trusted through its own authority.
const tls = mkdtempSync(join(tmpdir(), "tavlomir-tls-"));
try {
  execFileSync(join(here, "..", "local_certificate.sh"), [tls]);
  server = await startServer(site, "127.0.0.1", 0, tls);
  const secure = `https://127.0.0.1:${server.address().port}`;
  const fetchTrusting = (path) => new Promise((done, fail) => {
    get(secure + path, { ca: readFileSync(join(tls, "ca.crt")) }, (answer) => {
      const parts = [];
      answer.on("data", (part) => parts.push(part));
      answer.on("end", () => done({ status: answer.statusCode, body: Buffer.concat(parts).toString() }));
    }).on("error", fail);
  });
  const pageOver = await fetchTrusting("/").catch((error) => ({ status: 0, body: String(error) }));
  check("over https the page comes, its certificate verified by the local authority",
    pageOver.status === 200 && pageOver.body.includes("<title>Tavlomir</title>"), pageOver.body.slice(0, 120));
  const authority = await fetchTrusting("/local-ca.crt").catch((error) => ({ status: 0, body: String(error) }));
  check("over https the local authority's certificate is there to install",
    authority.status === 200 && authority.body === readFileSync(join(tls, "ca.crt"), "utf8"));
  server.close();
} finally {
  rmSync(tls, { recursive: true, force: true });
}

console.log(`${failures.length === 0 ? 1 : 0} passed, ${failures.length === 0 ? 0 : 1} failed`);
process.exit(failures.length === 0 ? 0 : 1);
