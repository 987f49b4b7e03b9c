// The game's page in headless Chromium (SwiftShader's WebGL 2): it loads,
// shows the menu, a touch on Play opens the showroom, a purchase survives a
// reload, and a reload in the middle of the copy to IndexedDB still leaves
// a store the game opens. Prints the load time and the frame times.
//   node browser.mjs SITE_DIR SHOTS_DIR
// Chromium is the one on PATH, or $CHROMIUM; playwright-core comes from
// $TAV_WEB_NODE_MODULES (scripts/web installs it there).
import { createRequire } from "node:module";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { execFileSync } from "node:child_process";
import { startServer } from "../serve.mjs";

const [site, shots] = process.argv.slice(2);
const require = createRequire(join(process.env.TAV_WEB_NODE_MODULES || ".", "x.js"));
const { chromium } = require("playwright-core");
mkdirSync(shots, { recursive: true });

const browserPath = process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const server = await startServer(site, "127.0.0.1", 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: browserPath,
  args: [
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ],
});
const failures = [];
const check = (what, ok, detail = "") => {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${detail ? ` (${detail})` : ""}`);
  if (!ok) {
    failures.push(what);
  }
};

try {
  // One context is one browser profile: its IndexedDB lives across reloads.
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  const page = await context.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") {
      console.log(`console: ${message.text()}`);
    }
  });
  // A reload in between leaves no answer rather than an error.
  const ask = (line) =>
    page.evaluate((l) => (window.Module && window.Module.tavlomirAsk ? window.Module.tavlomirAsk(l) : null), line)
      .catch(() => null);
  const expectTrue = async (line) => (await ask(`expect ${line}`))?.pass === true;
  const waitFor = async (line, seconds) => {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (await expectTrue(line)) {
        return true;
      }
      await page.waitForTimeout(100);
    }
    return false;
  };
  const load = async () => {
    await page.goto(url);
    await page.waitForFunction(() => window.Module && window.Module.tavlomirGame, null, { timeout: 120000 });
    return page.evaluate(() => window.Module.tavlomirLoadMs);
  };
  const tapCentreOf = async (path) => {
    const rect = (await ask(`object ${path}`)).object.Button.rect;
    // The viewport is the 1280x720 reference canvas, so its units are the page's.
    await page.touchscreen.tap(rect.x + rect.w / 2, rect.y + rect.h / 2);
  };

  const loadMs = await load();
  check("the page loads the game", loadMs > 0, `${Math.round(loadMs)} ms to a running game`);
  const size = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { w: c.width, h: c.height, css: c.clientWidth, ratio: devicePixelRatio };
  });
  check("the canvas fills the page at the pixel ratio", size.w === Math.round(size.css * size.ratio), JSON.stringify(size));

  check("the menu comes", await waitFor("state scene_name == menu", 90));
  check("the main screen shows", await waitFor("object main_ui active_in_hierarchy == true", 30));
  await page.waitForTimeout(1500); // the menu's fade-in
  await page.screenshot({ path: join(shots, "menu.png") });

  // Frame times of the menu as the browser paints it.
  const frames = await page.evaluate(
    () =>
      new Promise((done) => {
        const times = [];
        let last = performance.now();
        const step = (now) => {
          times.push(now - last);
          last = now;
          if (times.length < 120) {
            requestAnimationFrame(step);
          } else {
            done(times.slice(1).sort((a, b) => a - b));
          }
        };
        requestAnimationFrame(step);
      }),
  );
  const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))].toFixed(1);
  console.log(`menu frame times: p50 ${at(0.5)} ms, p95 ${at(0.95)} ms, p99 ${at(0.99)} ms`);

  // Enough cash and rank for vehicle 2, as the showroom script sets them;
  // then Play, the next vehicle and Buy, all by touch.
  await ask("store set int player_cash 2500");
  await ask("store set int player_license 4");
  await tapCentreOf("main_ui/play");
  check("a touch on Play opens the showroom", await waitFor("object auto_ui active_in_hierarchy == true", 20));
  await page.waitForTimeout(1000);
  await page.screenshot({ path: join(shots, "showroom.png") });
  await tapCentreOf("auto_ui/right");
  check("a touch on the arrow shows the next vehicle", await waitFor("store player_auto == 2", 10));
  await waitFor("object auto_ui/buy/buy_m active_in_hierarchy == true", 10);
  await tapCentreOf("auto_ui/buy/buy_m");
  check("a touch on Buy buys it", await waitFor('store "status 2" == unlock', 10));
  check("the purchase is paid", await expectTrue("store player_cash == 0"));
  // The purchase's commit has asked for a copy by now; wait until a copy
  // that started after that ask has reached IndexedDB.
  const asked = await page.evaluate(() => window.Module.tavlomirCopyAsks);
  await page.waitForFunction((n) => window.Module.tavlomirCopiedThrough >= n, asked, { timeout: 20000 });
  await load();
  check("a reload keeps the purchase", await waitFor('store "status 2" == unlock', 30));
  check("a reload keeps the cash it cost", await expectTrue("store player_cash == 0"));

  // A reload while a copy is under way: the next load must open the store.
  await waitFor("object main_ui active_in_hierarchy == true", 60);
  await tapCentreOf("main_ui/play");
  await waitFor("object auto_ui active_in_hierarchy == true", 20);
  const reloaded = page.waitForEvent("load", { timeout: 60000 });
  await page.evaluate(() => {
    window.Module.onSaveCopyStart = () => location.reload();
  });
  await tapCentreOf("auto_ui/right");
  await reloaded;
  await page.waitForFunction(() => window.Module && window.Module.tavlomirGame, null, { timeout: 120000 });
  check("a reload during the copy leaves a store the game opens", await waitFor("state scene_name == menu", 90));
  const after = (await ask("store get player_auto")).value;
  check("the store holds the copy before or the copy after", after === 2 || after === 3, `player_auto ${after}`);
} finally {
  await browser.close();
  server.close();
}
console.log(`${failures.length === 0 ? 1 : 0} passed, ${failures.length === 0 ? 0 : 1} failed`);
process.exit(failures.length === 0 ? 0 : 1);
