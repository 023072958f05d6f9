// What every browser test needs: the page served from a local server, and headless Chromium
// (Debian's, driven by puppeteer-core) with a fresh profile that fetches nothing by itself.
import assert from "node:assert/strict";
import {mkdtempSync, rmSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";
import {serveFolder} from "../../tools/web/static_files.mjs";

export const repo = resolve(fileURLToPath(new URL("../..", import.meta.url)));
export const page_dir = join(repo, "build", "web");
export const native = join(repo, "build", "release", "apps");

// Serves `dir` on 127.0.0.1 at a free port. `extra` maps paths (e.g. "/camel.script") to
// folders' files served beside the page, for scripts made by the test.
export async function startServer(dir = page_dir, extra = null) {
  const pageFiles = serveFolder(dir);
  const extraFiles = extra ? serveFolder(extra) : null;
  const requests = [];
  const sent = {bytes: 0};
  const server = createServer((request, response) => {
    requests.push(request.url);
    response.on("finish", () => { sent.bytes += Number(response.getHeader("content-length") ?? 0); });
    if (extraFiles && request.url.startsWith("/test-files/")) {
      request.url = request.url.slice("/test-files".length);
      return extraFiles(request, response);
    }
    return pageFiles(request, response);
  });
  const sockets = new Set();
  server.on("connection", (s) => {
    sockets.add(s);
    s.on("close", () => sockets.delete(s));
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url,
    requests,
    sent,
    // Cuts the network: the server stops and open connections drop.
    close: () => new Promise((done) => {
      for (const s of sockets) s.destroy();
      server.close(() => done());
    }),
  };
}

export async function launchBrowser({extraArgs = [], autoplay = true} = {}) {
  const profile = mkdtempSync(join(tmpdir(), "furbish-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    // Audio may start without a gesture in most tests; one checks the first touch unlocks it.
    ...(autoplay ? ["--autoplay-policy=no-user-gesture-required"] : []),
    ...extraArgs,
  ];
  // Chromium's sandbox refuses to run as root; elsewhere it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args,
    userDataDir: profile,
    protocolTimeout: 120000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// A page with the game's console lines collected: `lines` (every line) and `events` (the
// JSON event lines, parsed).
export async function openPage(browser, {width = 1096, height = 640, touch = false, deviceScaleFactor = 1} = {}) {
  const page = await browser.newPage();
  await page.setViewport({width, height, deviceScaleFactor, hasTouch: touch, isMobile: touch, isLandscape: true});
  const log = {lines: [], events: [], errors: []};
  page.on("console", (m) => {
    const text = m.text();
    log.lines.push(text);
    if (text.startsWith("{")) {
      try {
        log.events.push(JSON.parse(text));
      } catch { /* not an event line */ }
    }
  });
  page.on("pageerror", (e) => log.errors.push(String(e)));
  return {page, log};
}

// Waits until the game's state (window.furbish.state()) satisfies `test` (a function source).
export async function waitForState(page, test, timeout = 60000) {
  await page.waitForFunction(`(() => { const s = window.furbish && window.furbish.state(); if (s && s.error) throw new Error(s.error); return s && (${test})(s); })()`,
    {timeout, polling: 50});
  return page.evaluate(() => window.furbish.state());
}

// Waits until every console line the page printed so far has reached `log`: the page prints a
// mark of its own, and lines arrive in order.
let marks = 0;
export async function logCaughtUp(page, log, timeout = 10000) {
  const mark = `furbish-test-mark-${++marks}`;
  await page.evaluate((m) => console.log(m), mark);
  for (const until = Date.now() + timeout; !log.lines.includes(mark);) {
    if (Date.now() > until) throw new Error("the page's console lines did not come through");
    await new Promise((r) => setTimeout(r, 10));
  }
}

// Waits until an event line at or after `from` in `log.events` satisfies `test`, and returns it:
// an event printed after an action, never one left from before it (`from` is the count of
// events taken before the action).
export async function nextEvent(log, test, {from = 0, timeout = 10000, what = "the event"} = {}) {
  for (const until = Date.now() + timeout; ;) {
    const found = log.events.slice(from).find(test);
    if (found) return found;
    if (Date.now() > until) throw new Error(`${what} did not come within ${timeout} ms`);
    await new Promise((r) => setTimeout(r, 10));
  }
}

// Plays more of a script on a running page and waits until it has run: the script is through
// in a state published after the call (the frame is read in the same task as the call, so a
// state left from before never counts), and its lines are in `log`. Returns the event lines
// printed meanwhile.
export async function playScript(page, log, script, {speed = 1, timeout = 60000} = {}) {
  const first = log.events.length;
  const {frame, ok} = await page.evaluate((text, speed) => {
    const frame = window.furbish.state().frame;
    return {frame, ok: window.furbish.play(text, speed)};
  }, script, speed);
  assert.ok(ok, "the page took the script");
  await waitForState(page, `(s) => s.through && s.frame > ${frame}`, timeout);
  await logCaughtUp(page, log);
  return log.events.slice(first);
}

// Compares PNG pictures in a page of their own (the browser decodes them): for each pair, the
// share of pixels whose channels differ by more than `threshold`, and the mean difference.
// A lone picture gets its count of distinct colours (in steps of 16).
export async function measurePictures(browser, pairs, threshold = 48) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (pairs, threshold) => {
      const decode = (b64) => new Promise((done, fail) => {
        const img = new Image();
        img.onload = () => {
          const c = document.createElement("canvas");
          c.width = img.width;
          c.height = img.height;
          const g = c.getContext("2d");
          g.drawImage(img, 0, 0);
          done(g.getImageData(0, 0, img.width, img.height));
        };
        img.onerror = () => fail(new Error("not a picture"));
        img.src = "data:image/png;base64," + b64;
      });
      const out = [];
      for (const [a, b] of pairs) {
        const x = await decode(a);
        if (!b) {
          const seen = new Set();
          for (let i = 0; i < x.data.length; i += 4) seen.add((x.data[i] >> 4) << 8 | (x.data[i + 1] >> 4) << 4 | x.data[i + 2] >> 4);
          out.push({colours: seen.size});
          continue;
        }
        const y = await decode(b);
        if (x.width !== y.width || x.height !== y.height) {
          out.push({error: `sizes differ: ${x.width}x${x.height} and ${y.width}x${y.height}`});
          continue;
        }
        let off = 0, sum = 0;
        for (let i = 0; i < x.data.length; i += 4) {
          let worst = 0;
          for (let k = 0; k < 3; ++k) {
            const d = Math.abs(x.data[i + k] - y.data[i + k]);
            sum += d;
            worst = Math.max(worst, d);
          }
          if (worst > threshold) ++off;
        }
        const pixels = x.data.length / 4;
        out.push({offShare: off / pixels, meanDifference: sum / (pixels * 3)});
      }
      return out;
    }, pairs.map(([a, b]) => [a.toString("base64"), b ? b.toString("base64") : null]), threshold);
  } finally {
    await page.close();
  }
}

export const DESIGN = {w: 1096, h: 640};

// The game scaled evenly into a view of `width` × `height` (the host's kept fit): its scale,
// its area, and a design point (y up) as a point of the page.
export function keptFit({width, height}) {
  const scale = Math.min(width / DESIGN.w, height / DESIGN.h);
  const w = Math.round(DESIGN.w * scale), h = Math.round(DESIGN.h * scale);
  const x = Math.trunc((width - w) / 2), y = Math.trunc((height - h) / 2);
  return {scale, x, y, w, h, toPage: (dx, dy) => ({x: x + (dx * w) / DESIGN.w, y: y + ((DESIGN.h - dy) * h) / DESIGN.h})};
}

// A finger's tap at a point of the page.
export async function tap(page, {x, y}) {
  await page.touchscreen.touchStart(x, y);
  await page.touchscreen.touchEnd();
}

// Waits for `n` animation frames of the page.
export async function frames(page, n = 2) {
  for (let i = 0; i < n; ++i) await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
}

// The colours at page points of a screenshot, decoded in `page` (the game's own page will do:
// a page opened for it would come to the front and hide the game's tab).
export async function coloursAt(page, png, points) {
  return page.evaluate(async (b64, points) => {
    const img = new Image();
    await new Promise((done, fail) => {
      img.onload = done;
      img.onerror = () => fail(new Error("not a picture"));
      img.src = "data:image/png;base64," + b64;
    });
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    return points.map(({x, y}) => Array.from(g.getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3)));
  }, png.toString("base64"), points);
}
