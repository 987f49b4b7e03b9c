// The page in headless Chromium as a phone (touch, device scale 3): two
// fingers hold the gas and an arrow at once and the taxi turns while it
// speeds up; a simulated tilt steers; the page hidden and shown again leaves
// the level paused; with IndexedDB missing or refusing the game starts and
// says progress is not kept; without WebGL 2 the page says so. Prints the
// level's frame times at device scale 3 and 1 on 390x844 and their ratio.
//   node phone.mjs SITE_DIR SHOTS_DIR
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
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--disable-quic",
    "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
const failures = [];
const check = (what, ok, detail = "") => {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}${detail ? ` (${detail})` : ""}`);
  if (!ok) {
    failures.push(what);
  }
};

/// A page as a phone of `width` x `height` CSS pixels at `scale`, with its helpers.
async function phone(width, height, scale, init) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: true,
  });
  if (init) {
    await context.addInitScript(init);
  }
  const page = await context.newPage();
  page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
  const ask = (line) =>
    page.evaluate((l) => (window.Module && window.Module.tavlomirAsk ? window.Module.tavlomirAsk(l) : null), line)
      .catch(() => null);
  const holds = async (line) => (await ask(`expect ${line}`))?.pass === true;
  const waitFor = async (line, seconds) => {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (await holds(line)) {
        return true;
      }
      await page.waitForTimeout(100);
    }
    return false;
  };
  const load = async () => {
    await page.goto(url);
    await page.waitForFunction(() => window.Module && window.Module.tavlomirGame, null, { timeout: 120000 });
  };
  const centreOf = async (path) => {
    const at = await ask(`placed ${path}`);
    return { x: at.x + at.w / 2, y: at.y + at.h / 2, w: at.w, h: at.h };
  };
  const tap = async (path) => {
    const at = await centreOf(path);
    await page.touchscreen.tap(at.x, at.y);
  };
  // Career level 1 from the menu, all by touch; with `beside`, each button
  // drawn less than 44 CSS px tall is tapped just above its drawn edge,
  // within the finger's target (client/widget_hits.hpp): true when each
  // tap brought its screen.
  const startLevel = async (beside = false) => {
    await waitFor("object main_ui active_in_hierarchy == true", 90);
    await page.waitForTimeout(1000);
    let all = true;
    for (const [button, shown] of [["main_ui/play", "auto_ui"], ["auto_ui/play", "mode_ui"],
      ["mode_ui/career", "panel/career"], ["panel/career/caeer_level_1", null]]) {
      const at = await centreOf(button);
      if (beside && at.h < 44) {
        console.log(`${button} drawn ${at.w.toFixed(0)}x${at.h.toFixed(0)} CSS px: tapped ${((44 - at.h) / 2 - 2).toFixed(0)} px above it`);
        await page.touchscreen.tap(at.x, at.y - at.h / 2 - ((44 - at.h) / 2 - 2));
      } else {
        await page.touchscreen.tap(at.x, at.y);
      }
      if (shown) {
        all = (await waitFor(`object ${shown} active_in_hierarchy == true`, 20)) && all;
        await page.waitForTimeout(600);
      }
    }
    return (await waitFor("state scene_name == level", 60)) && all;
  };
  return { context, page, ask, holds, waitFor, load, centreOf, tap, startLevel };
}

/// Waits until the dynamic resolution holds still (the canvas's ratio and
/// the scene's share unchanged for three seconds, at most 60): what it
/// settles at.
async function settled(page) {
  const now = () => page.evaluate(() => `${window.Module.tavlomirCanvasRatio} ${window.Module.tavlomirSceneScale}`);
  let last = await now();
  let since = Date.now();
  for (const until = Date.now() + 60000; Date.now() < until && Date.now() - since < 3000;) {
    await page.waitForTimeout(250);
    const at = await now();
    if (at !== last) {
      last = at;
      since = Date.now();
    }
  }
  const [canvas, scene] = last.split(" ").map(Number);
  return { canvas, scene };
}

/// The intervals between the page's animation frames over `seconds`, as
/// their mean (the frame rate's inverse) and p50 and p95. The browser shows
/// frames on the display's refreshes, so one interval is 16.7 ms or 33.3 ms
/// or more: a frame near the budget makes p50 either, as it falls, and the
/// mean is what tells two runs apart.
async function frameTimes(page, seconds) {
  const times = await page.evaluate((s) => new Promise((done) => {
    const got = [];
    let last = performance.now();
    const until = last + s * 1000;
    const step = (now) => {
      got.push(now - last);
      last = now;
      if (now < until) {
        requestAnimationFrame(step);
      } else {
        done(got.slice(1).sort((a, b) => a - b));
      }
    };
    requestAnimationFrame(step);
  }), seconds);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  const mean = times.reduce((sum, t) => sum + t, 0) / Math.max(1, times.length);
  return { mean, p50: at(0.5), p95: at(0.95), frames: times.length };
}

try {
  // Two thumbs, the frame at scale 3, a hidden page.
  const a = await phone(390, 844, 3);
  await a.load();
  const canvas = await a.page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { w: c.width, h: c.height, css: c.clientWidth };
  });
  check("the canvas is drawn at twice its CSS size, not three times", canvas.w === canvas.css * 2, JSON.stringify(canvas));
  await a.waitFor("object main_ui active_in_hierarchy == true", 90);
  await a.ask("store set string controls arrows");
  check("a level starts by touch on a phone, small buttons reached beside them", await a.startLevel(true));
  await a.waitFor("object driving_controls/gas active_in_hierarchy == true", 30);
  const drawn3 = await settled(a.page);
  await a.page.screenshot({ path: join(shots, "phone_portrait_level.png") });
  const at3 = await frameTimes(a.page, 4);
  const gas = await a.centreOf("driving_controls/gas");
  const right = await a.centreOf("driving_controls/right");
  const smallest = Math.min(gas.w, gas.h, right.w, right.h);
  console.log(`pedal and arrow in portrait: ${gas.w.toFixed(0)}x${gas.h.toFixed(0)} and ${right.w.toFixed(0)}x${right.h.toFixed(0)} CSS px`);
  const before = (await a.ask("vehicle")).vehicle;
  const cdp = await a.context.newCDPSession(a.page);
  const thumbs = (points) => points.map(([p, id]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: thumbs([[gas, 0]]) });
  await a.page.waitForTimeout(300);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: thumbs([[gas, 0], [right, 1]]) });
  // Fastest while both are held (it may reach a wall in the end).
  let fastest = 0;
  let driving = before;
  for (let i = 0; i < 15; i++) {
    await a.page.waitForTimeout(200);
    driving = (await a.ask("vehicle")).vehicle;
    fastest = Math.max(fastest, driving.speed_kmh);
  }
  check("two fingers hold the gas and the right arrow at once",
    driving.inputs.throttle === 1 && driving.inputs.steer === 1, JSON.stringify(driving.inputs));
  const moved = Math.hypot(driving.position.x - before.position.x, driving.position.z - before.position.z);
  check("the taxi turns while it speeds up", fastest > 5 && Math.abs(driving.heading - before.heading) > 20 && moved > 2,
    `up to ${fastest.toFixed(1)} km/h, heading ${before.heading} -> ${driving.heading}, ${moved.toFixed(1)} m`);
  await a.page.screenshot({ path: join(shots, "phone_portrait_level_turning.png") });
  // The gas finger lifts, the arrow's stays (as the browser tells it: a touchend of one of two).
  await a.page.evaluate(([g, r]) => {
    const canvas = document.getElementById("canvas");
    const touch = (p, identifier) => new Touch({ identifier, target: canvas, clientX: p.x, clientY: p.y });
    const staying = touch(r, 1);
    canvas.dispatchEvent(new TouchEvent("touchend", { changedTouches: [touch(g, 0)], touches: [staying],
      targetTouches: [staying], bubbles: true, cancelable: true }));
  }, [gas, right]);
  await a.page.waitForTimeout(300);
  check("lifting the gas finger leaves the arrow held", await a.holds("vehicle inputs.throttle == 0") &&
    await a.holds("vehicle inputs.steer == 1"));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  check("the screen is kept awake while the level plays", await a.page.evaluate(() => window.Module.tavlomirAwakeWanted === true));

  // Hidden and shown again: the level's pause panel.
  const setHidden = (hidden) => a.page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await a.page.waitForTimeout(300);
  await setHidden(false);
  check("the page hidden and shown again leaves the level paused",
    await a.waitFor("object hud/panel_handler/game_paused active_self == true", 10));
  check("the screen may sleep while paused", await a.page.evaluate(() => window.Module.tavlomirAwakeWanted === false));
  await a.page.screenshot({ path: join(shots, "phone_portrait_paused.png") });
  await a.context.close();

  // The same level at scale 1, steered by tilt.
  const b = await phone(390, 844, 1);
  await b.load();
  await b.waitFor("object main_ui active_in_hierarchy == true", 90);
  await b.ask("store set string controls tilt");
  await b.startLevel();
  await b.waitFor("object driving_controls/gas active_in_hierarchy == true", 30);
  const drawn1 = await settled(b.page);
  const at1 = await frameTimes(b.page, 4);
  const drawn = (d) => `canvas at ${d.canvas} px per CSS px, scene at ${d.scene.toFixed(3)} of it`;
  const frame = (t) => `mean ${t.mean.toFixed(1)} ms p50 ${t.p50.toFixed(1)} ms p95 ${t.p95.toFixed(1)} ms`;
  console.log(`level frame at 390x844: scale 3 ${frame(at3)} (${drawn(drawn3)}), scale 1 ${frame(at1)} ` +
    `(${drawn(drawn1)}); ratio of the means ${(at3.mean / at1.mean).toFixed(2)}, of p50 ${(at3.p50 / at1.p50).toFixed(2)}`);
  // The phone tipped to its right in portrait: gravity's push leans to the left of the device.
  const tilt = (x, y, z) => b.page.evaluate(([ax, ay, az]) => {
    window.dispatchEvent(new DeviceMotionEvent("devicemotion", { accelerationIncludingGravity: { x: ax, y: ay, z: az } }));
  }, [x, y, z]);
  await tilt(-4.9, 8.5, 0);
  await b.page.waitForTimeout(500);
  const controls = (await b.ask("object driving_controls")).object.DrivingControls;
  check("a tilt to the right steers right", controls.tilt_input > 0.5, `tilt_input ${controls.tilt_input}`);
  check("the taxi gets the tilt's steering", await b.holds("vehicle inputs.steer > 0.5"));
  check("the page reports the sensor", await b.page.evaluate(() => window.Module.tavlomirTiltSeen === true));
  await tilt(0, 9.8, 0);
  await b.page.waitForTimeout(300);
  check("held upright it steers straight", await b.holds("vehicle inputs.steer == 0"));
  await b.page.setViewportSize({ width: 844, height: 390 });
  await b.page.waitForTimeout(1500);
  await b.page.screenshot({ path: join(shots, "phone_landscape_level.png") });
  await b.context.close();

  // No IndexedDB, and an IndexedDB that refuses: the game starts and says so.
  for (const [what, init] of [
    ["missing", () => Object.defineProperty(window, "indexedDB", { value: undefined })],
    ["refusing", () => { IDBFactory.prototype.open = () => { throw new DOMException("refused", "InvalidStateError"); }; }],
  ]) {
    const c = await phone(844, 390, 2, init);
    await c.load();
    check(`with IndexedDB ${what} the menu comes`, await c.waitFor("object main_ui active_in_hierarchy == true", 90));
    const line = c.page.locator("#notice");
    check(`with IndexedDB ${what} the menu says progress will not be kept`,
      (await line.isVisible()) && (await line.innerText()).includes("Progress will not be kept in this browser"));
    if (what === "missing") {
      await c.page.waitForTimeout(1500);
      await c.page.screenshot({ path: join(shots, "phone_landscape_menu_no_saves.png") });
    }
    await c.page.locator("#notice-close").tap();
    check(`with IndexedDB ${what} the line closes`, !(await line.isVisible()));
    await c.context.close();
  }

  // No WebGL 2.
  const d = await phone(844, 390, 2, () => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : real.call(this, kind, ...rest);
    };
  });
  await d.page.goto(url);
  const cover = await d.page.locator("#cover").innerText();
  check("without WebGL 2 the page says the browser cannot show the game", cover.includes("cannot show Tavlomir") &&
    cover.includes("WebGL 2"), cover.replace(/\n/g, " / "));
  await d.page.screenshot({ path: join(shots, "phone_no_webgl2.png") });
  await d.context.close();
} finally {
  await browser.close();
  server.close();
}
console.log(`${failures.length === 0 ? 1 : 0} passed, ${failures.length === 0 ? 0 : 1} failed`);
process.exit(failures.length === 0 ? 0 : 1);
