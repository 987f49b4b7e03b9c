// Lays out the site any static https host can serve (build/web/site) from
// what emcc linked and the page's own files:
//   node web/site.mjs EMCC_DIR PAGE_DIR ICON_DIR SITE_DIR
// The game's files and icons get their content's hash in their names, so a
// new build is a new name that browsers fetch once and then keep for good;
// the page, its manifest and the service worker keep their names and are
// asked for again each visit. The page learns the hashed names from a table
// written into it, the service worker from the list written into it. Each
// file also goes beside itself as .br and .gz, for servers that send them
// as they are (web/serve.mjs does).
import { createHash } from "node:crypto";
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { basename, extname, join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [emccDir, pageDir, iconDir, siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: node web/site.mjs EMCC_DIR PAGE_DIR ICON_DIR SITE_DIR");
  process.exit(2);
}

/// `name.ext` as `name.<hash>.ext`: ten hex digits of the content's SHA-256.
function hashedName(name, bytes) {
  const hash = createHash("sha256").update(bytes).digest("hex").slice(0, 10);
  const ext = extname(name);
  return `${basename(name, ext)}.${hash}${ext}`;
}

rmSync(siteDir, { recursive: true, force: true });
mkdirSync(siteDir, { recursive: true });

// The table of hashed names, with each file's size for the loading bar
// (a compressed answer's Content-Length is not the size the page reads).
const files = {};
const kept = [];
const put = (name, bytes) => {
  writeFileSync(join(siteDir, name), bytes);
  kept.push(name);
};
for (const [dir, name] of [[emccDir, "tavlomir.js"], [emccDir, "tavlomir.wasm"], [emccDir, "tavlomir.data"],
  [iconDir, "icon.svg"], [iconDir, "icon-192.png"], [iconDir, "icon-512.png"]]) {
  const bytes = readFileSync(join(dir, name));
  const hashed = hashedName(name, bytes);
  files[name] = { url: hashed, size: bytes.length };
  put(hashed, bytes);
}

const manifest = {
  name: "Tavlomir",
  short_name: "Tavlomir",
  description: "Drive the three-wheeled taxi through the town: passengers, fares and fines.",
  start_url: "./",
  scope: "./",
  display: "fullscreen",
  orientation: "landscape",
  background_color: "#1d2633",
  theme_color: "#1d2633",
  icons: [
    { src: files["icon-192.png"].url, sizes: "192x192", type: "image/png" },
    { src: files["icon-512.png"].url, sizes: "512x512", type: "image/png" },
    { src: files["icon.svg"].url, sizes: "any", type: "image/svg+xml" },
  ],
};
put("manifest.webmanifest", JSON.stringify(manifest, null, 2) + "\n");

const fill = (text, marker, value) => {
  if (!text.includes(marker)) {
    throw new Error(`the page's files lack ${marker}`);
  }
  return text.split(marker).join(value);
};
let page = readFileSync(join(pageDir, "index.html"), "utf8");
page = fill(page, "{/*tavlomir-files*/}", JSON.stringify(files));
page = fill(page, "tavlomir-icon-192.png", files["icon-192.png"].url);
page = fill(page, "tavlomir-icon.svg", files["icon.svg"].url);
put("index.html", page);

// The worker's cache is named after everything it holds: a build that
// changes any file is a new cache, and the old one goes when it takes over.
const offline = ["./", "manifest.webmanifest", ...Object.values(files).map((f) => f.url)];
const version = createHash("sha256").update(offline.join("\n")).update(page).digest("hex").slice(0, 12);
let worker = readFileSync(join(pageDir, "sw.js"), "utf8");
worker = fill(worker, "[/*tavlomir-offline*/]", JSON.stringify(offline));
worker = fill(worker, "tavlomir-version", `tavlomir-${version}`);
put("sw.js", worker);

// Precompressed copies, and the page's weight as a visitor's browser gets it.
// A byte count in the table below counts what is sent: a file without a
// smaller copy goes as it is.
const rows = [];
const total = { raw: 0, gz: 0, br: 0 };
for (const name of kept) {
  const bytes = readFileSync(join(siteDir, name));
  const gz = gzipSync(bytes, { level: 9 });
  const br = brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  // A copy that saves little (a PNG is compressed already) is not worth a file.
  const worth = gz.length < bytes.length * 0.95;
  if (worth) {
    writeFileSync(join(siteDir, name + ".gz"), gz);
    writeFileSync(join(siteDir, name + ".br"), br);
  }
  const sent = (copy) => (worth ? copy.length : bytes.length);
  rows.push(`${name.padEnd(28)} ${String(bytes.length).padStart(9)} ${String(sent(gz)).padStart(9)} ${String(sent(br)).padStart(9)}`);
  total.raw += bytes.length;
  total.gz += sent(gz);
  total.br += sent(br);
}
const listed = readdirSync(siteDir).length;
console.log(`site: ${listed} files in ${siteDir}; bytes raw, gzip -9, brotli 11:\n  ${rows.join("\n  ")}\n` +
  `  ${"all".padEnd(28)} ${String(total.raw).padStart(9)} ${String(total.gz).padStart(9)} ${String(total.br).padStart(9)}`);
