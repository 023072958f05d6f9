// The store in the browser on its unhappy paths: one page per store (a second tab waits and
// writes nothing, then takes over with the saved values), pages killed mid-save, storage
// cleared or deleted under the game, a read that does not answer, a damaged store, a private
// window, the browser asked to keep the store, and a page with unsaved writes asking before
// it is left.
import assert from "node:assert/strict";
import {test} from "node:test";
import {launchBrowser, openPage, playScript, startServer, waitForState} from "./harness.mjs";

const running = (page) => waitForState(page, "(s) => s.store === 'held' && s.frame > 5", 60000);
const saved = (page) => waitForState(page, "(s) => s.pendingReports === 0 && s.savesBehind === 0 && s.saving && !s.refusing", 30000);

async function value(page, log, key) {
  const answer = (await playScript(page, log, `get ${key} int\n`)).find((e) => e.ev === "value" && e.key === key);
  assert.ok(answer, `the page answered ${key}`);
  return answer.value;
}

// Sets values and waits until they are on disk.
async function setAndSave(page, log, values) {
  await playScript(page, log, Object.entries(values).map(([k, v]) => `set ${k} int ${v}\n`).join(""));
  await saved(page);
}

const note = (page) => page.evaluate(() => {
  const n = document.getElementById("grown-up-note");
  return n.hidden ? "" : n.textContent;
});

// Each test gets its own server and browser (a fresh profile: an empty store).
function withBrowser(name, body) {
  test(name, async () => {
    const server = await startServer();
    const browser = await launchBrowser();
    try {
      await body({server, browser, home: server.url + "?start=Home"});
    } finally {
      await browser.close();
      await server.close();
    }
  });
}

// Before the page's script runs: notes whether the store's file was in the saved folder when
// the first frame was drawn, and whether it is by the next one.
function watchFirstFrames() {
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set(m) {
      if (m === module) return;  // the program's script names the same object again
      module = m;
      const told = m.onFurbishState;
      m.onFurbishState = (s) => {
        window.storeAtFrames = window.storeAtFrames || [];
        if (s.firstFrameMs > 0 && window.storeAtFrames.length < 2)
          window.storeAtFrames.push({frame: s.frame, there: m.FS.analyzePath("/saved/settings.db").exists});
        told(s);
      };
    },
  });
}

withBrowser("the splash's first frame is drawn before the store opens; the saved values are read right after it", async ({server, browser}) => {
  const first = await openPage(browser);
  await first.page.evaluateOnNewDocument(watchFirstFrames);
  await first.page.goto(server.url);
  await waitForState(first.page, "(s) => s.store === 'held' && s.frame > 5 && s.scene === 'SplashScene'", 60000);
  const frames = await first.page.evaluate(() => window.storeAtFrames);
  assert.deepEqual(frames.map((f) => f.there), [false, true], `no store at the first frame, made by the next (${JSON.stringify(frames)})`);
  await setAndSave(first.page, first.log, {coin: 120});
  await first.page.close();

  const again = await openPage(browser);
  await again.page.goto(server.url);
  await waitForState(again.page, "(s) => s.scene === 'Home'", 60000);
  assert.equal(await value(again.page, again.log, "coin"), 120, "the saved coins");
  assert.deepEqual(again.log.events.filter((e) => e.ev === "held"), [], "nothing was held meanwhile");
});

withBrowser("a second tab waits with the sign, writes nothing, and takes over with the first tab's last values", async ({browser, home}) => {
  const a = await openPage(browser);
  await a.page.goto(home);
  await running(a.page);
  await setAndSave(a.page, a.log, {coin: 110});

  const b = await openPage(browser);
  await b.page.goto(home);
  await waitForState(b.page, "(s) => s.store === 'elsewhere'");
  assert.equal(await b.page.evaluate(() => document.getElementById("elsewhere").hidden), false, "the sign is shown");
  assert.equal(await b.page.evaluate(() => typeof window.Module), "undefined", "the waiting page has not loaded the game");

  // Progress made after the second tab opened is what it reads when it takes over.
  await a.page.bringToFront();
  await setAndSave(a.page, a.log, {coin: 150, camel1: 1});
  assert.deepEqual(b.log.events, [], "the waiting page printed and wrote nothing");
  await a.page.close();
  await running(b.page);
  assert.equal(await b.page.evaluate(() => document.getElementById("elsewhere").hidden), true, "the sign is gone");
  assert.equal(await value(b.page, b.log, "coin"), 150);

  // A setting saved by the second tab keeps the coins, across a reload.
  await setAndSave(b.page, b.log, {music: 0});
  await b.page.reload();
  await running(b.page);
  assert.equal(await value(b.page, b.log, "coin"), 150);
  assert.equal(await value(b.page, b.log, "camel1"), 1);
  assert.equal(await value(b.page, b.log, "music"), 0);
});

// A page ended while a save is in flight: the waiting tab reads either the save before it or
// the one in flight, never less, and the store is whole.
const KILLS = [
  {name: "closed", kill: (page) => page.close()},
  {name: "whose renderer crashed", kill: async (page) => {
    const cdp = await page.target().createCDPSession();
    cdp.send("Page.crash").catch(() => {});
  }},
];

for (const {name, kill} of KILLS) {
  withBrowser(`a page ${name} mid-save loses nothing saved before and leaves the store whole`, async ({browser, home}) => {
    const a = await openPage(browser);
    await a.page.goto(home);
    await running(a.page);
    await setAndSave(a.page, a.log, {coin: 300});
    const b = await openPage(browser);
    await b.page.goto(home);
    await waitForState(b.page, "(s) => s.store === 'elsewhere'");

    // A save is in flight while its token is odd.
    await a.page.bringToFront();
    await a.page.evaluate(() => window.furbish.play("set coin int 310\n", 1));
    await a.page.waitForFunction(() => Module.engineWebSaveToken % 2 === 1, {polling: 1, timeout: 10000});
    await kill(a.page);

    await b.page.bringToFront();
    await running(b.page);
    const coin = await value(b.page, b.log, "coin");
    assert.ok(coin === 300 || coin === 310, `the coins are the last save's or the one in flight's: ${coin}`);
    assert.deepEqual(await b.page.evaluate(() => window.furbish.damagedCopies().length), 0, "nothing was taken for damaged");
    await setAndSave(b.page, b.log, {coin: 320});
    await b.page.reload();
    await running(b.page);
    assert.equal(await value(b.page, b.log, "coin"), 320);
  });
}

withBrowser("two browser contexts are two stores: each plays and keeps its own", async ({browser, home}) => {
  const contexts = [await browser.createBrowserContext(), await browser.createBrowserContext()];
  const pages = [];
  for (const [i, context] of contexts.entries()) {
    const p = await openPage(context);
    await p.page.goto(home);
    await running(p.page);
    pages.push(p);
    await setAndSave(p.page, p.log, {coin: 100 + i});
  }
  for (const [i, p] of pages.entries()) {
    await p.page.reload();
    await running(p.page);
    assert.equal(await value(p.page, p.log, "coin"), 100 + i, `context ${i} keeps its own coins`);
  }
});

// The browser takes the database from under the game; what is in memory is saved again in a
// database opened afresh, and read back after a reload.
const LOSSES = [
  {name: "the site's data is cleared", take: async (page, origin) => {
    const cdp = await page.createCDPSession();
    await cdp.send("Storage.clearDataForOrigin", {origin, storageTypes: "indexeddb"});
  }},
  {name: "the page deletes its database", take: (page) => page.evaluate(() => new Promise((done, fail) => {
    const request = indexedDB.deleteDatabase("/saved");
    request.onsuccess = () => done();
    request.onerror = () => fail(request.error);
    request.onblocked = () => fail(new Error("the game holds the database against its deletion"));
  }))},
];

for (const {name, take} of LOSSES) {
  withBrowser(`when ${name}, the game saves what it holds again`, async ({server, browser, home}) => {
    const {page, log} = await openPage(browser);
    await page.goto(home);
    await running(page);
    await setAndSave(page, log, {coin: 770, cat1: 1});
    await take(page, new URL(server.url).origin);
    await setAndSave(page, log, {coin: 780});
    assert.equal(await note(page), "");

    await page.reload();
    await running(page);
    assert.equal(await value(page, log, "coin"), 780);
    assert.equal(await value(page, log, "cat1"), 1, "values written before the loss are saved again too");
  });
}

// Installed before the page's scripts: while window.furbishHoldOpen is true, opening a database
// never answers (a browser whose storage hangs).
function hangingOpen() {
  window.furbishHoldOpen = true;
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function (...args) {
    return window.furbishHoldOpen ? {} : open.apply(this, args);
  };
}

withBrowser("a read that does not answer starts the game from memory with the note, and the saved store is read once it answers", async ({browser, home}) => {
  const first = await openPage(browser);
  await first.page.goto(home);
  await running(first.page);
  await setAndSave(first.page, first.log, {coin: 770});
  await first.page.close();

  const {page, log} = await openPage(browser);
  await page.evaluateOnNewDocument(hangingOpen);
  await page.goto(home);
  await waitForState(page, "(s) => s.store === 'held' && s.frame > 5 && s.refusing", 20000);
  assert.match(await note(page), /did not give back the saved progress/);
  await playScript(page, log, "set camel1 int 50\n");
  const state = await page.evaluate(() => window.furbish.state());
  assert.ok(!state.saving && state.refusing, "the write is held, not taken for saved");

  await page.evaluate(() => { window.furbishHoldOpen = false; });
  await saved(page);
  assert.equal(await note(page), "");
  assert.equal(await value(page, log, "coin"), 770, "the saved coins, not a fresh store's");
  await page.close();
  const again = await openPage(browser);
  await again.page.goto(home);
  await running(again.page);
  assert.equal(await value(again.page, again.log, "coin"), 770);
  assert.equal(await value(again.page, again.log, "camel1"), 50, "what was earned meanwhile is saved with them");
});

// A damaged store is found where the page opens it: at the start, or once a read that did not
// answer in time comes (the store opened again then).
const FINDINGS = [
  {when: "at the start", hang: false},
  {when: "once a read that did not answer comes", hang: true},
];

for (const {when, hang} of FINDINGS) {
  withBrowser(`a damaged store found ${when} is kept aside, told to a grown-up, and stays downloadable`, async ({server, browser, home}) => {
    const first = await openPage(browser);
    await first.page.goto(home);
    await running(first.page);
    await setAndSave(first.page, first.log, {coin: 770});
    await first.page.close();

    // Garbage in place of the saved file, written from a page of the site that runs no game.
    const other = await browser.newPage();
    await other.goto(server.url + "manifest.webmanifest");
    await other.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open("/saved");
      open.onsuccess = () => {
        const t = open.result.transaction("FILE_DATA", "readwrite");
        const files = t.objectStore("FILE_DATA");
        const get = files.get("/saved/settings.db");
        get.onsuccess = () => {
          const entry = get.result;
          entry.contents = new TextEncoder().encode("not a database at all ".repeat(200));
          entry.timestamp = new Date();
          files.put(entry, "/saved/settings.db");
          for (const side of ["-wal", "-shm", "-journal"]) files.delete("/saved/settings.db" + side);
        };
        t.oncomplete = () => { open.result.close(); done(); };
        t.onerror = () => fail(t.error);
      };
      open.onerror = () => fail(open.error);
    }));
    await other.close();

    const {page, log} = await openPage(browser);
    if (hang) await page.evaluateOnNewDocument(hangingOpen);
    await page.goto(home);
    await running(page);
    if (hang) {
      await waitForState(page, "(s) => s.refusing", 20000);
      assert.match(await note(page), /did not give back the saved progress/);
      await page.evaluate(() => { window.furbishHoldOpen = false; });
    }
    await page.waitForFunction(() => /damaged.*downloaded/.test(document.getElementById("grown-up-note").textContent), {timeout: 20000});
    assert.equal(await value(page, log, "coin"), 0, "the game starts afresh");
    const copies = await page.evaluate(() => window.furbish.damagedCopies().map((c) => ({name: c.name, text: new TextDecoder().decode(c.bytes)})));
    assert.equal(copies.length, 1);
    assert.match(copies[0].name, /^settings\.db\.damaged-\d+$/);
    assert.match(copies[0].text, /^not a database at all/);

    await setAndSave(page, log, {coin: 10});
    await page.close();
    const next = await openPage(browser);
    await next.page.goto(home);
    await running(next.page);
    assert.deepEqual(await next.page.evaluate(() => window.furbish.damagedCopies().map((c) => c.name)), copies.map((c) => c.name),
      "the kept copy is still there at the next launch");
    assert.equal(await value(next.page, next.log, "coin"), 10);
  });
}

// Installed before the page's scripts: counts the page's requests to keep its storage.
function countingPersist() {
  window.furbishPersistAsked = 0;
  const persist = navigator.storage.persist.bind(navigator.storage);
  navigator.storage.persist = () => {
    window.furbishPersistAsked += 1;
    return persist();
  };
}

const CONTEXTS = [
  {name: "a normal window", context: (browser) => browser.defaultBrowserContext()},
  {name: "a private window", context: (browser) => browser.createBrowserContext()},
];

for (const {name, context} of CONTEXTS) {
  withBrowser(`in ${name}, the page asks the browser to keep the store once progress is saved, and tells the answer`, async ({browser, home}) => {
    const {page, log} = await openPage(await context(browser));
    await page.evaluateOnNewDocument(countingPersist);
    await page.goto(home);
    await running(page);
    const asked = () => page.evaluate(() => window.furbishPersistAsked);
    assert.equal(await asked(), 0, "nothing asked before any progress");
    await setAndSave(page, log, {coin: 10});
    await waitForState(page, "(s) => s.keeping === 'refused'", 10000);
    await setAndSave(page, log, {coin: 20});
    assert.equal(await asked(), 1, "asked once");
  });
}

// Installed before the page's scripts: window.furbishRefuse = true makes every write fail;
// window.furbishStall = true makes a save never answer (it stays asked for, not on disk).
function refusingStorage() {
  window.furbishRefuse = false;
  window.furbishStall = false;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    if (window.furbishRefuse) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    return put.apply(this, args);
  };
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
    if (window.furbishStall && mode === "readwrite") return {objectStore: () => ({put: () => ({}), delete: () => ({})})};
    return transaction.call(this, names, mode, ...rest);
  };
}

withBrowser("a page with unsaved writes or a save not yet on disk asks before it is left; a saved one does not", async ({browser, home}) => {
  const {page, log} = await openPage(browser);
  await page.evaluateOnNewDocument(refusingStorage);
  await page.goto(home);
  await running(page);
  // A dialog before leaving needs a gesture on the page first.
  await page.keyboard.press("KeyA");
  const dialogs = [];
  page.on("dialog", (d) => {
    dialogs.push(d.type());
    d.dismiss();
  });
  // Tries to leave for a blank page: "asked" once the page asks first (the question is
  // dismissed, so it stays), "left" once the blank page is in.
  const tryToLeave = async () => {
    const asked = new Promise((done) => page.once("dialog", () => done("asked")));
    const left = page.waitForNavigation({timeout: 30000}).then(() => "left");
    left.catch(() => {});  // a page that stays never gets there
    await page.evaluate(() => { location.href = "about:blank"; });
    return Promise.race([asked, left]);
  };

  await page.evaluate(() => { window.furbishRefuse = true; });
  await playScript(page, log, "set coin int 40\n");
  await waitForState(page, "(s) => s.refusing");
  assert.match(await note(page), /full/, "the note names a full storage");
  assert.equal(await tryToLeave(), "asked", "leaving with unsaved coins asks");
  assert.deepEqual(dialogs, ["beforeunload"]);
  assert.notEqual(page.url(), "about:blank", "and the page stays when told to");

  await page.evaluate(() => { window.furbishRefuse = false; });
  await saved(page);

  // A save asked for and not yet on disk would be lost with the page: leaving asks too.
  await page.evaluate(() => { window.furbishStall = true; });
  await playScript(page, log, "set coin int 50\n");
  await waitForState(page, "(s) => s.savesBehind > 0");
  assert.equal(await tryToLeave(), "asked", "leaving with a save not yet on disk asks");
  assert.deepEqual(dialogs, ["beforeunload", "beforeunload"]);
  await page.evaluate(() => { window.furbishStall = false; });
  await saved(page);
  assert.equal(await tryToLeave(), "left", "leaving with everything saved asks nothing");
  assert.deepEqual(dialogs, ["beforeunload", "beforeunload"]);
  assert.equal(page.url(), "about:blank");
});
