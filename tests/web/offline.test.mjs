// A second visit plays without the network: the service worker serves the page, the program
// and both packs (the menus' and the stages') from its cache.
import assert from "node:assert/strict";
import {test} from "node:test";
import {launchBrowser, logCaughtUp, openPage, savesLanded, startServer, waitForState} from "./harness.mjs";

test("with the server gone after the first visit, a reload still plays", async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const {page, log} = await openPage(browser);
    await page.goto(server.url);
    await waitForState(page, "(s) => s.frame > 10");
    // The worker has cached every file once it is active; it takes no page over, so the
    // first visit's page stays the network's and the next launch is the worker's.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => null));
    await savesLanded(page);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 30000});
    // The lines of this visit are all in before the log is cleared for the offline one.
    await waitForState(page, "(s) => s.scene === 'Home'", 60000);
    await logCaughtUp(page, log);
    await server.close();
    const before = server.requests.length;
    log.events.length = 0;

    await savesLanded(page);
    await page.reload();
    const state = await waitForState(page, "(s) => s.scene === 'Home'", 60000);
    // The stages' pack, fetched behind the menus, came from the cache too.
    await page.waitForFunction(() => Module.furbishAllDataIn === true, {timeout: 30000});
    assert.equal(server.requests.length, before, "nothing reached the server");
    assert.ok(state.frame > 60);
    assert.deepEqual(log.events.filter((e) => e.ev === "scene").map((e) => e.scene).slice(0, 2), ["SplashScene", "Home"]);
  } finally {
    await browser.close();
    await server.close();
  }
});
