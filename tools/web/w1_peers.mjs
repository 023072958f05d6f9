// W1 drawn in the browser: the game's page (build/web/w1/w1.html) beside the PixiJS and Phaser
// pages (bench/web-peers/) in one headless Chromium build, pinned to cores, with the renderer's
// and the GPU process's CPU read from /proc.
//   node tools/web/w1_peers.mjs [N ...]      (default: 1000 10000)
// MODES (default "fast paced"), RUNS (default 3: rounds, each page once per round, in turn),
// CORES (default 11-14: taskset's list for Chromium), W1_FRAMES (frames per run), PAGES
// (default "furbish-webgl furbish-software pixi phaser"; "furbish" is the page's own pick).
// Prints one line per run and, per mode and N, the medians with the load average.
import {execFileSync} from "node:child_process";
import {chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync} from "node:fs";
import {createServer} from "node:http";
import {loadavg, tmpdir} from "node:os";
import {join} from "node:path";
import {processesUnder, statFields} from "./process_tree.mjs";
import {serveFolder} from "./static_files.mjs";

const repo = new URL("../..", import.meta.url).pathname;
const peersDir = join(repo, "bench", "web-peers");
const {default: puppeteer} = await import(join(repo, "tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js"));

const sizes = process.argv.slice(2).map(Number);
const counts = sizes.length ? sizes : [1000, 10000];
const modes = (process.env.MODES ?? "fast paced").split(/\s+/).filter(Boolean);
const runs = Number(process.env.RUNS ?? 3);
const cores = process.env.CORES ?? "11-14";
const frames = process.env.W1_FRAMES ? `&W1_FRAMES=${process.env.W1_FRAMES}` : "";
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
const load = () => loadavg().map((x) => x.toFixed(1)).join(" ");

// The pages in one folder: ours as built, the peers' with their engines' built files beside them.
function layOut() {
  if (!existsSync(join(repo, "build/web/w1/w1.wasm"))) throw new Error("no browser build: run tools/web.sh build");
  if (!existsSync(join(peersDir, "node_modules/.package-lock.json")))
    execFileSync("npm", ["ci", "--no-audit", "--no-fund", "--loglevel=error"], {cwd: peersDir, stdio: "inherit"});
  const dir = mkdtempSync(join(tmpdir(), "furbish-w1-peers-"));
  for (const f of readdirSync(join(repo, "build/web/w1"))) copyFileSync(join(repo, "build/web/w1", f), join(dir, f));
  for (const f of ["w1-pixi.html", "w1-phaser.html", "w1common.js"]) copyFileSync(join(peersDir, f), join(dir, f));
  copyFileSync(join(repo, "bench/w1/w1.png"), join(dir, "w1.png"));
  copyFileSync(join(peersDir, "node_modules/pixi.js/dist/pixi.min.mjs"), join(dir, "pixi.min.mjs"));
  copyFileSync(join(peersDir, "node_modules/phaser/dist/phaser.esm.min.js"), join(dir, "phaser.esm.min.js"));
  const chromium = join(dir, "chromium.sh");
  writeFileSync(chromium, `#!/bin/sh\nexec taskset -c ${cores} ${process.env.CHROMIUM ?? "/usr/bin/chromium"} "$@"\n`);
  chmodSync(chromium, 0o755);
  return {dir, chromium};
}

// CPU seconds of Chromium's processes by kind (renderer, gpu-process, ...), under `root`.
function cpuByKind(root) {
  const by = {};
  for (const {pid, kind} of processesUnder(root)) {
    try {
      const f = statFields(pid);
      by[kind] = (by[kind] ?? 0) + (Number(f[11]) + Number(f[12])) / 100;
    } catch { /* gone meanwhile */ }
  }
  return by;
}

async function one(base, chromium, page, mode, n) {
  const fast = mode === "fast" ? ["--disable-frame-rate-limit", "--disable-gpu-vsync"] : [];
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, protocolTimeout: 900000,
    args: ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--disable-background-timer-throttling",
           "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows", ...fast]});
  try {
    const root = browser.process().pid;
    const tab = await browser.newPage();
    await tab.setViewport({width: 1096, height: 640, deviceScaleFactor: 1});
    const lines = [];
    let before = null, t0 = 0;
    tab.on("console", (m) => {
      const t = m.text();
      lines.push(t);
      if (t.startsWith("setup_ms=") && !before) before = cpuByKind(root), t0 = performance.now();
    });
    tab.on("pageerror", (e) => lines.push(`page error: ${e.message}`));
    await tab.goto(`${base}/${page}${page.includes("?") ? "&" : "?"}W1_MODE=${mode}&W1_N=${n}${frames}`);
    await tab.waitForFunction(() => window.w1Done === true || (window.w1 && window.w1.lines), {timeout: 900000, polling: 100})
      .catch((e) => { throw new Error(`${page}: ${e.message}\n${lines.join("\n")}`); });
    const after = cpuByKind(root), wall = (performance.now() - t0) / 1000;
    const kv = {};
    for (const l of lines) for (const [, k, v] of l.matchAll(/(?:^|\s)(\w+)=(\S+)/g)) kv[k] = v;
    const used = (kind) => (after[kind] ?? 0) - (before?.[kind] ?? 0);
    // CPU seconds per 10 s of the timed part: the page's own process and the one that rasterises.
    const per10 = (used("renderer") + used("gpu-process")) / wall * 10;
    return {fps: Number(kv.fps), per10, renderer: used("renderer") / wall * 10, gpu: used("gpu-process") / wall * 10,
            drawer: kv.renderer ?? kv.gl ?? ""};
  } finally {
    await browser.close();
  }
}

const {dir, chromium} = layOut();
const server = createServer(serveFolder(dir));
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const base = `http://127.0.0.1:${server.address().port}`;
// Our page draws as it picks at run time (SDL's software renderer where WebGL is a software
// rasteriser, as here; WebGL with a GPU); furbish-webgl and furbish-software name the way.
const allPages = {furbish: "w1.html", "furbish-webgl": "w1.html?SDL_RENDER_DRIVER=opengles2",
                  "furbish-software": "w1.html?SDL_RENDER_DRIVER=software", pixi: "w1-pixi.html", phaser: "w1-phaser.html"};
// PAGES (default: both of our ways and the two peers) names the pages to run.
const pages = Object.fromEntries((process.env.PAGES ?? "furbish-webgl furbish-software pixi phaser").split(/\s+/).filter(Boolean)
  .map((p) => [p, allPages[p]]));
console.log(`W1 in headless Chromium (--disable-gpu: WebGL through SwiftShader), taskset -c ${cores}; load ${load()}`);
for (const n of counts) {
  for (const mode of modes) {
    const got = Object.fromEntries(Object.keys(pages).map((p) => [p, []]));
    const loads = [loadavg()[0]];
    for (let r = 0; r < runs; ++r) {
      for (const [name, page] of Object.entries(pages)) {
        const x = await one(base, chromium, page, mode, n);
        got[name].push(x);
        console.log(`  ${mode} n=${n} ${name} run ${r + 1}: ${x.fps.toFixed(1)} fps, ${x.per10.toFixed(1)} CPU s per 10 s ` +
          `(renderer ${x.renderer.toFixed(1)}, GPU process ${x.gpu.toFixed(1)}) ${x.drawer}`);
      }
      loads.push(loadavg()[0]);
    }
    const row = Object.entries(got).map(([name, v]) =>
      `${name} ${median(v.map((x) => x.fps)).toFixed(1)} fps at ${median(v.map((x) => x.per10)).toFixed(1)} CPU s/10 s`);
    console.log(`${mode} n=${n}: ${row.join("; ")}; medians of ${runs} interleaved runs; load ${Math.min(...loads).toFixed(0)}–${Math.max(...loads).toFixed(0)}`);
  }
}
server.close();
