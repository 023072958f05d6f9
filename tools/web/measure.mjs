// Measures the browser build's budgets in headless Chromium (docs/web.md):
//   node tools/web/measure.mjs download            bytes a first visit fetches (service worker included)
//   node tools/web/measure.mjs startup [SLOWDOWN]  navigation to the splash's first frame, first visits,
//                                                 optionally with the CPU slowed SLOWDOWN times
//   node tools/web/measure.mjs frames SCRIPT       per-scene frame times of SCRIPT played in real time
//                                                 (SPEED=N: N steps per animation frame, an upper bound)
//   node tools/web/measure.mjs w1 [N]              W1 logic mode in the page and natively, alternately
//   node tools/web/measure.mjs memory SCRIPT       the GPU process's memory at the first frame and at its
//                                                 peak over SCRIPT played at 120 steps a frame, and
//                                                 the wasm heap at the end
//   node tools/web/measure.mjs first-frame [SLOWDOWN]
//                                                 the budget of a first visit, the CPU slowed SLOWDOWN
//                                                 times (default 4): the splash's first frame within
//                                                 600 ms and at most 4 MB fetched before it; exits 1
//                                                 when the median misses either
//   node tools/web/measure.mjs first-frame-beside DIR [SLOWDOWN]
//                                                 the same first frame of this build and of another
//                                                 build's page folder DIR, one first visit of each in
//                                                 turn, so both medians come from the same minutes
// RUNS (default 5; 1 for frames) sets the number of runs; medians are printed with the load average.
// DRAWING=webgl or DRAWING=sprites names how the game's page draws in frames and memory (by
// default the page picks: the sprite drawer on a software rasteriser, as here, WebGL on a GPU).
import {execFileSync} from "node:child_process";
import {copyFileSync, mkdtempSync, readFileSync} from "node:fs";
import {loadavg, tmpdir} from "node:os";
import {basename, join} from "node:path";
import {processesUnder} from "./process_tree.mjs";
import {launchBrowser, native, openPage, page_dir, repo, startServer, waitForState} from "../../tests/web/harness.mjs";

const [what, arg] = process.argv.slice(2);
const runs = Number(process.env.RUNS ?? (what === "frames" ? 1 : 5));
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const drawing = {webgl: "&SDL_RENDER_DRIVER=opengles2", sprites: "&SDL_RENDER_DRIVER=software"}[process.env.DRAWING ?? ""] ?? "";
const load = () => loadavg().map((x) => x.toFixed(2)).join(" ");

async function firstVisit(url, setUp = async () => {}) {
  const browser = await launchBrowser();
  try {
    const {page} = await openPage(browser);
    await setUp(page);
    await page.goto(url);
    return await waitForState(page, "(s) => s.firstFrameMs > 0", 120000).then(async (s) => ({page, browser, state: s}));
  } catch (e) {
    await browser.close();
    throw e;
  }
}

async function download() {
  const server = await startServer();
  const browser = await launchBrowser();
  const {page} = await openPage(browser);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  await page.goto(server.url);
  await waitForState(page, "(s) => s.scene === 'Home'");
  await page.evaluate(() => navigator.serviceWorker.ready);
  await new Promise((r) => setTimeout(r, 2000));
  // The worker's own fetches (its cache) are counted from the server's side.
  const served = server.requests.length;
  await browser.close();
  console.log(`download: ${(server.sent.bytes / 1e6).toFixed(2)} MB sent by the server in ${served} requests ` +
    `(the page's own ${(bytes / 1e6).toFixed(2)} MB as DevTools counts them, the service worker's cache fill ` +
    `answered "not modified"); load ${load()}`);
  await server.close();
}

async function startup(slowdown) {
  const server = await startServer();
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const {browser, state} = await firstVisit(server.url, async (page) => {
      if (!slowdown) return;
      const cdp = await page.createCDPSession();
      await cdp.send("Emulation.setCPUThrottlingRate", {rate: slowdown});
    });
    times.push(state.firstFrameMs);
    await browser.close();
  }
  await server.close();
  console.log(`startup${slowdown ? ` (CPU slowed ${slowdown}x)` : ""}: median ${median(times).toFixed(0)} ms of ${runs} first visits ` +
    `[${times.map((t) => t.toFixed(0)).join(", ")}]; load ${load()}`);
}

// The page served with SCRIPT beside it, as test-files/NAME.
async function scriptServer(script) {
  const dir = mkdtempSync(join(tmpdir(), "furbish-measure-"));
  copyFileSync(script, join(dir, basename(script)));
  return startServer(undefined, dir);
}

async function frames(script) {
  const server = await scriptServer(script);
  for (let i = 0; i < runs; ++i) {
    const browser = await launchBrowser();
    const {page} = await openPage(browser);
    await page.goto(server.url + `?script=test-files/${basename(script)}&speed=${process.env.SPEED ?? 1}&stats=1${drawing}`);
    // A real-time game takes minutes: look once a second.
    while (!(await page.evaluate(() => window.furbish.state().through))) await new Promise((r) => setTimeout(r, 1000));
    console.log(await page.evaluate(() => window.furbish.frameStats()));
    await browser.close();
  }
  await server.close();
  console.log(`load ${load()}`);
}

async function w1(n) {
  const server = await startServer(join(page_dir, "w1"));
  const web = [], here = [];
  const nativeProgram = join(native, "..", "bench", "furbish-bench-w1");
  const rate = (text) => Number(/steps_per_s=([\d.]+)/.exec(text)?.[1]);
  for (let i = 0; i < runs; ++i) {
    const out = execFileSync(nativeProgram, [], {env: {...process.env, W1_MODE: "logic", W1_N: String(n)}, encoding: "utf8"});
    here.push(rate(out));
    const browser = await launchBrowser();
    const {page, log} = await openPage(browser);
    await page.goto(server.url + `w1.html?W1_MODE=logic&W1_N=${n}`);
    await page.waitForFunction(() => window.w1Done === true, {timeout: 600000});
    web.push(rate(log.lines.join("\n")));
    await browser.close();
  }
  await server.close();
  console.log(`w1 logic n=${n}: browser ${median(web).toFixed(0)} steps/s, native ${median(here).toFixed(0)} steps/s ` +
    `(${(median(web) / median(here) * 100).toFixed(0)} %), medians of ${runs} alternating runs ` +
    `[browser ${web.map((x) => x.toFixed(0)).join(", ")}; native ${here.map((x) => x.toFixed(0)).join(", ")}]; load ${load()}`);
}

// Resident and peak memory (MB) of Chromium's GPU process under `root`, from /proc.
function gpuProcessMemory(root) {
  for (const {pid, kind} of processesUnder(root)) {
    if (kind !== "gpu-process") continue;
    try {
      const status = readFileSync(`/proc/${pid}/status`, "utf8");
      const kb = (key) => Number(new RegExp(`${key}:\\s+(\\d+)`).exec(status)?.[1] ?? 0) / 1024;
      return {rss: kb("VmRSS"), peak: kb("VmHWM")};
    } catch { /* gone meanwhile */ }
  }
  return {rss: 0, peak: 0};
}

async function memory(script) {
  const server = await scriptServer(script);
  for (let i = 0; i < runs; ++i) {
    const browser = await launchBrowser();
    const root = browser.process().pid;
    const {page} = await openPage(browser);
    await page.goto(server.url + `?script=test-files/${basename(script)}&speed=120${drawing}`);
    await waitForState(page, "(s) => s.firstFrameMs > 0", 120000);
    const first = gpuProcessMemory(root);
    await waitForState(page, "(s) => s.through", 600000);
    const end = gpuProcessMemory(root);
    const heap = await page.evaluate(() => Module.HEAP8.length / 1048576);
    console.log(`memory: GPU process ${first.rss.toFixed(0)} MB at the first frame, peak ${end.peak.toFixed(0)} MB ` +
      `(grew ${(end.peak - first.rss).toFixed(0)} MB) over the game; wasm heap ${heap.toFixed(0)} MB at the end; load ${load()}`);
    await browser.close();
  }
  await server.close();
}

// First visits with the CPU slowed `slowdown` times and the service worker bypassed: the
// first frame's time and what was fetched before it.
async function slowFirstVisit(url, slowdown) {
  const {browser, page, state} = await firstVisit(url, async (page) => {
    await page.setBypassServiceWorker(true);
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: slowdown});
  });
  try {
    return {ms: state.firstFrameMs, bytes: await fetchedBefore(page, state.firstFrameMs)};
  } finally {
    await browser.close();
  }
}

// The bytes of every file whose fetch started before `ms` (page time), whole, as the browser's
// own resource timing tells them: the page's fetches and those of its workers (the unpacker).
async function fetchedBefore(page, ms) {
  const entries = () => [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")]
    .map((e) => ({at: performance.timeOrigin + e.startTime, bytes: e.encodedBodySize}));
  const origin = await page.evaluate(() => performance.timeOrigin);
  const all = [...await page.evaluate(entries), ...(await Promise.all(page.workers().map((w) => w.evaluate(entries)))).flat()];
  return all.filter((e) => e.at < origin + ms).reduce((sum, e) => sum + e.bytes, 0);
}

// What a first visit fetched before its first frame (the service worker is bypassed).
// Chrome's throttling slows the page's thread only, not its workers' (nor the program's
// compiling threads).
async function firstFrame(slowdown) {
  const kMostMs = 600, kMostBytes = 4e6;
  const server = await startServer();
  const times = [], bytes = [];
  for (let i = 0; i < runs; ++i) {
    const visit = await slowFirstVisit(server.url, slowdown);
    times.push(visit.ms);
    bytes.push(visit.bytes);
  }
  await server.close();
  const ms = median(times), mb = median(bytes) / 1e6;
  const met = ms <= kMostMs && median(bytes) <= kMostBytes;
  console.log(`first frame (CPU slowed ${slowdown}x): median ${ms.toFixed(0)} ms [${times.map((t) => t.toFixed(0)).join(", ")}], ` +
    `${mb.toFixed(2)} MB fetched before it, medians of ${runs} first visits; budget ${kMostMs} ms and ${kMostBytes / 1e6} MB: ` +
    `${met ? "met" : "MISSED"}; load ${load()}`);
  if (!met) process.exitCode = 1;
}

async function firstFrameBeside(other, slowdown) {
  const pages = [{name: "this build", dir: page_dir}, {name: other, dir: other}];
  const servers = await Promise.all(pages.map((p) => startServer(p.dir)));
  const times = pages.map(() => []);
  const before = load();
  for (let i = 0; i < runs; ++i)
    for (let j = 0; j < pages.length; ++j) times[j].push((await slowFirstVisit(servers[j].url, slowdown)).ms);
  for (const s of servers) await s.close();
  for (let j = 0; j < pages.length; ++j)
    console.log(`first frame (CPU slowed ${slowdown}x), ${pages[j].name}: median ${median(times[j]).toFixed(0)} ms ` +
      `[${times[j].map((t) => t.toFixed(0)).join(", ")}]`);
  console.log(`${runs} first visits of each, in turn; load ${before} before, ${load()} after`);
}

switch (what) {
case "download": await download(); break;
case "startup": await startup(Number(arg ?? 0)); break;
case "frames": await frames(arg); break;
case "w1": await w1(Number(arg ?? 1000)); break;
case "first-frame": await firstFrame(Number(arg ?? 4)); break;
case "first-frame-beside": await firstFrameBeside(arg, Number(process.argv[4] ?? 4)); break;
case "memory": await memory(arg); break;
default:
  console.error("measure: download | startup [SLOWDOWN] | frames SCRIPT | w1 [N] | memory SCRIPT | first-frame [SLOWDOWN] | " +
    "first-frame-beside DIR [SLOWDOWN]");
  process.exit(2);
}
void repo;
