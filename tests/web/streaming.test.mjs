// The first visit shows the game before the stages' files are in: the page fetches the
// program and the menus' pack, draws, and only then fetches the stages' pack, trying again
// when that fails. A stage chosen before the pack is in waits on the loading scene.
import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import {createServer} from "node:http";
import {join} from "node:path";
import {test} from "node:test";
import {recordCamelGame} from "./game_script.mjs";
import {launchBrowser, openPage, page_dir, waitForState} from "./harness.mjs";
import {serveFolder} from "../../tools/web/static_files.mjs";

// The page's server, with the stages' pack under the test's hand: the page's first request for
// it fails, later ones wait until `release()`. The service worker's own download of the pack
// (its referrer is the worker) is served as it is and not counted.
async function gatedServer(extra) {
  const pageFiles = serveFolder(page_dir), extraFiles = serveFolder(extra);
  const held = [];
  const asked = [];
  let released = false;
  const server = createServer((request, response) => {
    const path = new URL(request.url, "http://x").pathname;
    if (path.startsWith("/test-files/")) {
      request.url = path.slice("/test-files".length);
      return extraFiles(request, response);
    }
    const fromWorker = (request.headers.referer ?? "").endsWith("/service-worker.js");
    if (path === "/stages.data.gz" && !fromWorker) {
      asked.push(Date.now());
      if (asked.length === 1) return response.writeHead(503).end();
      if (!released) return held.push(() => pageFiles(request, response));
    }
    return pageFiles(request, response);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    asked,
    // Resolves once the page has asked for the pack `n` times.
    async askedTimes(n, timeout = 20000) {
      for (const until = Date.now() + timeout; asked.length < n;) {
        if (Date.now() > until) throw new Error(`the page asked for the stages' pack ${asked.length} times, not ${n}`);
        await new Promise((r) => setTimeout(r, 20));
      }
    },
    release() {
      released = true;
      for (const answer of held.splice(0)) answer();
    },
    close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(() => done()); }),
  };
}

test("a stage chosen before its files are in waits on the loading scene and opens once they arrive", async () => {
  const {dir} = recordCamelGame();
  const server = await gatedServer(dir);
  const browser = await launchBrowser();
  try {
    const {page, log} = await openPage(browser);
    // The service worker would fetch the pack on its own; this visit goes to the server.
    await page.setBypassServiceWorker(true);
    await page.goto(server.url);
    const first = await waitForState(page, "(s) => s.firstFrameMs > 0");
    assert.ok(first.frame >= 1);
    // The bot's game, handed to the running page (a script in the address would have every
    // file in before the game starts).
    assert.ok(await page.evaluate((text) => window.furbish.play(text, 20), readFileSync(join(dir, "camel.script"), "utf8")));
    const loading = await waitForState(page, "(s) => s.scene === 'ProgressClassScene'", 60000);
    // The failed fetch is tried again (a few seconds later), and the loading scene waits well
    // past its bar's 3.4 s.
    await server.askedTimes(2);
    await waitForState(page, `(s) => s.frame > ${loading.frame + 8 * 60}`, 60000);
    assert.equal((await page.evaluate(() => window.furbish.state())).scene, "ProgressClassScene");
    assert.equal(await page.evaluate(() => Module.furbishAllDataIn), false);

    server.release();
    await waitForState(page, "(s) => s.scene === 'Play1'", 60000);
    assert.equal(await page.evaluate(() => Module.furbishAllDataIn), true);
    // Everything the menus and the stage drew was in its pack when it was needed.
    assert.deepEqual(log.lines.filter((l) => /could not be loaded|cannot/.test(l)), []);
    assert.deepEqual(log.errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});

// A host that does not serve the page's worker (or a browser where it does not start): the
// page fetches, unpacks and compiles its files itself, and the game plays as usual.
test("without its worker the page unpacks the program and the packs itself", async () => {
  const pageFiles = serveFolder(page_dir);
  const asked = [];
  const server = createServer((request, response) => {
    const path = new URL(request.url, "http://x").pathname;
    asked.push(path);
    if (path === "/unpacker.js") return response.writeHead(404).end();
    return pageFiles(request, response);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const browser = await launchBrowser();
  try {
    const {page, log} = await openPage(browser);
    await page.setBypassServiceWorker(true);
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForState(page, "(s) => s.scene === 'Home'", 60000);
    await page.waitForFunction(() => Module.furbishAllDataIn === true, {timeout: 30000});
    assert.ok(asked.includes("/unpacker.js"), "the worker was asked for");
    assert.deepEqual(log.lines.filter((l) => /could not be loaded|cannot/.test(l)), []);
    assert.deepEqual(log.errors, []);
  } finally {
    await browser.close();
    await new Promise((done) => { server.closeAllConnections?.(); server.close(() => done()); });
  }
});
