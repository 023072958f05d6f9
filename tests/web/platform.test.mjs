// The page as the game's platform: the back key from Escape and from the browser's back
// gesture, a hidden tab as the background, sound unlocked by the first touch, and links that
// pass the parental gate and open in a new tab.
import assert from "node:assert/strict";
import {join} from "node:path";
import {after, before, test} from "node:test";
import {launchBrowser, logCaughtUp, nextEvent, openPage, repo, startServer, waitForState} from "./harness.mjs";

let server, browser;

before(async () => {
  server = await startServer(undefined, join(repo, "docs"));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const commands = (log) => log.events.filter((e) => e.ev === "command").map((e) => e.text);

const BACK_KEYS = [
  {name: "Escape", press: (page) => page.keyboard.press("Escape")},
  {name: "the browser's back gesture", press: (page) => page.evaluate(() => history.back())},
];

for (const key of BACK_KEYS) {
  test(`${key.name} is the back key, and the page stays`, async () => {
    const {page, log} = await openPage(browser);
    await page.goto(server.url + "?start=Home");
    await waitForState(page, "(s) => s.frame > 60");
    const address = page.url();
    const from = log.events.length;
    await key.press(page);
    // On the home menu the back key asks whether to leave (the exit dialog).
    await nextEvent(log, (e) => e.ev === "command", {from, what: "the back key's command"});
    await logCaughtUp(page, log);
    assert.deepEqual(commands(log), ["showSlot1"]);
    assert.equal(page.url(), address);
    await page.close();
  });
}

test("a hidden tab is the background: the frame loop stops and the music holds until the first touch after it is shown", async () => {
  const {page, log} = await openPage(browser);
  await page.goto(server.url + "?start=Home");
  await waitForState(page, "(s) => s.frame > 30 && !s.musicPaused");
  const loops = () => log.events.filter((e) => e.ev === "frame-loop").map((e) => e.running);

  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden);
  await waitForState(page, "(s) => s.musicPaused");
  await logCaughtUp(page, log);
  assert.deepEqual(loops(), [false]);

  await other.close();
  await page.bringToFront();
  // Shown again, the game waits under the pause cover for a touch, as the window does.
  await page.waitForFunction(() => !document.hidden);
  await waitForState(page, "(s) => s.musicPaused");
  await logCaughtUp(page, log);
  assert.deepEqual(loops(), [false]);
  await page.mouse.click(548, 320);
  await waitForState(page, "(s) => !s.musicPaused");
  const frame = (await page.evaluate(() => window.furbish.state())).frame;
  await waitForState(page, `(s) => s.frame > ${frame + 10}`);
  await logCaughtUp(page, log);
  assert.deepEqual(loops(), [false, true]);
  await page.close();
});

test("the first touch unlocks sound, and the game never waits for it", async () => {
  const {page} = await openPage(browser);
  await page.goto(server.url);
  // Splash and home menu come without any touch.
  await waitForState(page, "(s) => s.scene === 'Home'");
  // As a browser that allows sound only after a gesture keeps it: suspended.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  const frame = (await page.evaluate(() => window.furbish.state())).frame;
  await waitForState(page, `(s) => s.frame > ${frame + 30}`);
  assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "suspended");
  await page.mouse.click(60, 60);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", {timeout: 10000});
  await page.close();
});

test("a link out asks the parental gate, then opens in a new tab", async () => {
  const {page, log} = await openPage(browser);
  // Record what the page opens rather than leave this machine.
  await page.evaluateOnNewDocument(() => {
    window.opened = [];
    window.open = (url, target, features) => {
      window.opened.push({url, target, features});
      return null;
    };
  });
  // From the animal selection: the house ad at the salon's start, closed; back home; the
  // rating strip asks the gate, which the script answers.
  // The gate is up from 10.7 s; the script answers it at 11.7 s.
  await page.goto(server.url + "?start=Selection1&script=test-files/standins-tour.script&speed=4&holds=11.2");
  await waitForState(page, "(s) => s.held", 60000);
  assert.deepEqual(await page.evaluate(() => window.opened), [], "nothing opens before the gate is answered");
  await page.evaluate(() => window.furbish.release());
  await waitForState(page, "(s) => s.through", 60000);
  const opened = await page.evaluate(() => window.opened);
  const asked = log.events.filter((e) => e.ev === "command").map((e) => e.text);
  assert.equal(opened.length, 1, `one link opened (commands: ${asked})`);
  // The store's app link, as a web address a browser opens.
  assert.equal(opened[0].url, "https://play.google.com/store/apps/details?id=com.furbishstudio.furbish");
  assert.equal(opened[0].target, "_blank");
  assert.match(opened[0].features, /noopener/);
  await page.close();
});
