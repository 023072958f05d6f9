// A new build served while the game runs: it downloads in the background and waits; the
// running stage keeps every file of its own build; the new build takes over at the home menu
// (the page reloads there) or at the next launch, and no page mixes files of two builds.
import assert from "node:assert/strict";
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {test} from "node:test";
import {launchBrowser, openPage, page_dir, startServer, waitForState} from "./harness.mjs";

// Build 2: a marked page and program, and a worker of another version.
function serveBuildTwo(dir) {
  const html = join(dir, "index.html");
  writeFileSync(html, readFileSync(html, "utf8").replace("<head>", '<head>\n<meta name="furbish-build" content="2">'));
  writeFileSync(join(dir, "index.js"), readFileSync(join(dir, "index.js"), "utf8") + "\n// furbish build 2\n");
  const worker = join(dir, "service-worker.js");
  writeFileSync(worker, readFileSync(worker, "utf8").replace(/const CACHE = "furbish-([^"]+)";/, 'const CACHE = "furbish-$1-build2";'));
}

// Which build the page is, and which build a file it fetched now would come from.
const builds = (page) => page.evaluate(async () => ({
  page: document.querySelector('meta[name="furbish-build"]') ? 2 : 1,
  program: (await (await fetch("index.js")).text()).includes("// furbish build 2") ? 2 : 1,
  listing: (await (await fetch("index.html")).text()).includes("furbish-build") ? 2 : 1,
  caches: (await caches.keys()).filter((n) => n.startsWith("furbish-")).length,
}));

const TAKEOVERS = [
  {at: "at the home menu, when the stage is left", take: async ({page}) => {
    // The page reloads as soon as it is home: the script is never seen through.
    const reloaded = page.waitForNavigation({timeout: 60000});
    assert.ok(await page.evaluate(() => window.furbish.play("back\n", 1)));
    await reloaded;
    return page;
  }},
  {at: "at the next launch", take: async ({page}, browser, url) => {
    await page.close();
    const next = await openPage(browser);
    await next.page.goto(url + "?start=Home");
    return next.page;
  }},
];

for (const {at, take} of TAKEOVERS) {
  test(`a new build waits under a running stage and takes over ${at}`, async () => {
    const dir = mkdtempSync(join(tmpdir(), "furbish-web-update-"));
    cpSync(page_dir, dir, {recursive: true});
    const server = await startServer(dir);
    const browser = await launchBrowser();
    try {
      const opened = await openPage(browser);
      const {page} = opened;
      await page.goto(server.url + "?start=Home");
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => null));
      await page.goto(server.url + "?start=Play1", {waitUntil: "domcontentloaded"});
      await waitForState(page, "(s) => s.scene === 'Play1' && s.frame > 30");
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), "the worker serves the page");
      await page.evaluate(() => { window.furbishSameDocument = true; });

      serveBuildTwo(dir);
      // The new worker's install takes about a minute here (its downloads wait on the server's
      // connections), so its wait is long.
      await page.evaluate(() => { navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {}); });
      await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => r && r.waiting !== null),
        {timeout: 180000, polling: 200});
      const frame = (await page.evaluate(() => window.furbish.state())).frame;
      const during = await waitForState(page, `(s) => s.frame > ${frame + 30}`);
      assert.equal(during.scene, "Play1", "the stage plays on");
      assert.ok(await page.evaluate(() => window.furbishSameDocument), "the page was not reloaded under the stage");
      assert.deepEqual(await builds(page), {page: 1, program: 1, listing: 1, caches: 2},
        "the running page gets its own build's files, and its cache is kept");

      // A launch the old worker served asks the new one to take over at the home menu and
      // reloads: what counts is the page it ends as.
      const after = await take(opened, browser, server.url);
      await after.waitForFunction(() => document.querySelector('meta[name="furbish-build"]') && window.furbish &&
        window.furbish.state().scene === "Home" && window.furbish.state().frame > 5, {timeout: 60000, polling: 100});
      const now = await builds(after);
      assert.deepEqual({...now, caches: undefined}, {page: 2, program: 2, listing: 2, caches: undefined}, "the new build, whole");
      await after.waitForFunction(() => caches.keys().then((n) => n.filter((c) => c.startsWith("furbish-")).length === 1),
        {timeout: 10000, polling: 100});
    } finally {
      await browser.close();
      await server.close();
      rmSync(dir, {recursive: true, force: true});
    }
  });
}
