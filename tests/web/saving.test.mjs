// Progress when the browser refuses to store it (a full or denied quota): the game plays on
// from memory, a grown-up sees a note, nothing is taken for damaged, and everything is saved
// once the browser takes writes again.
import assert from "node:assert/strict";
import {readFileSync, writeFileSync} from "node:fs";
import {join} from "node:path";
import {before, test} from "node:test";
import {recordCamelGame, scriptUntil} from "./game_script.mjs";
import {launchBrowser, logCaughtUp, openPage, playScript, startServer, waitForState} from "./harness.mjs";

// How IndexedDB refuses: at once, as a full quota is reported to a write, or by aborting the
// transaction, after which no answer comes back through the file layer.
const REFUSALS = [
  {name: "a write fails with QuotaExceededError", mode: "throw"},
  {name: "the transaction is aborted", mode: "abort"},
];

// Installed before the page's scripts: window.furbishRefuse = "throw" | "abort" | "" controls it.
function refusingStorage() {
  window.furbishRefuse = "";
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    if (window.furbishRefuse === "throw") throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    const request = put.apply(this, args);
    if (window.furbishRefuse === "abort") this.transaction.abort();
    return request;
  };
}

const note = (page) => page.evaluate(() => {
  const n = document.getElementById("grown-up-note");
  return n.hidden ? "" : n.textContent;
});

let game;
before(() => {
  game = recordCamelGame();
  // The camel game up to just after the salon's first coin (at about 23.6 s).
  writeFileSync(join(game.dir, "first-coin.script"), scriptUntil(readFileSync(join(game.dir, "camel.script"), "utf8"), 26));
});

for (const refusal of REFUSALS) {
  test(`when ${refusal.name}, the game plays on from memory and saves later`, async () => {
    const server = await startServer(undefined, game.dir);
    const browser = await launchBrowser();
    try {
      const {page, log} = await openPage(browser);
      await page.evaluateOnNewDocument(refusingStorage);
      await page.goto(server.url + "?script=test-files/first-coin.script&speed=10&holds=20");
      await waitForState(page, "(s) => s.held && s.pendingReports === 0");

      // The game's own write (the first coin) while the browser refuses: play goes on, the
      // report waits, a grown-up is told.
      await page.evaluate((mode) => { window.furbishRefuse = mode; }, refusal.mode);
      await page.evaluate(() => window.furbish.release());
      await waitForState(page, "(s) => s.through && s.refusing", 30000);
      const coinSaved = () => log.events.some((e) => e.ev === "set" && e.key === "coin" && e.value === 10);
      assert.ok(!coinSaved(), "the coin is not reported saved while it is not");
      assert.match(await note(page), /grown-ups/i);

      // Writes made meanwhile are held in memory and read back from it.
      await playScript(page, log, "set coin int 778\nget coin int\n");
      assert.equal(log.events.filter((e) => e.ev === "value").at(-1).value, 778, "the game goes on with its values");

      await page.evaluate(() => { window.furbishRefuse = ""; });
      // The store writes its held values again within a second of the folder taking saves.
      await waitForState(page, "(s) => !s.refusing && s.saving && s.pendingReports === 0 && s.savesBehind === 0", 30000);
      await logCaughtUp(page, log);
      assert.equal(await note(page), "");
      assert.ok(coinSaved(), "the coin is reported once saved");
      const files = await page.evaluate(() => Module.FS.readdir("/saved"));
      assert.ok(!files.some((f) => f.includes("damaged")), `nothing moved aside: ${files}`);
      assert.ok(!log.lines.some((l) => /damaged/.test(l)), "nothing called damaged");

      log.events.length = 0;
      await page.goto(server.url + "?start=Home");
      await waitForState(page, "(s) => s.frame > 5");
      await playScript(page, log, "get coin int\n");
      assert.equal(log.events.filter((e) => e.ev === "value").at(-1).value, 778, "saved across the reload");
    } finally {
      await browser.close();
      await server.close();
    }
  });
}
