// Photos in the browser and the grown-ups' corner, on a touch phone in landscape: a camel game
// ends with its photo in the album, which a reload keeps; the corner opens from the home menu's
// mark only through the parental gate; a photo is deleted after asking once; the progress is
// saved to a file and loaded back (a damaged file changes nothing); a photo the storage refuses
// is said, and can still be saved as a file while the page is open; the storage's note and a damaged copy reach the grown-up.
import assert from "node:assert/strict";
import {mkdtempSync, readFileSync, readdirSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {test} from "node:test";
import {logCaughtUp, measurePictures, nextEvent, openPage, playScript, waitForState} from "./harness.mjs";
import {servedCamelGame} from "./game_script.mjs";

const PHONE = {width: 844, height: 390, touch: true, deviceScaleFactor: 2};
const DESIGN = {w: 1096, h: 640};
const run = servedCamelGame();

// The corner's buttons and the gate's answers, in design points (y up), as the host lays them out.
const CORNER = {close: [965, 568], firstPhoto: [220, 434], savePhoto: [250, 324], deletePhoto: [850, 324],
  saveProgress: [320, 178], loadProgress: [780, 178], damagedCopy: [330, 68]};
const MARK = [38, 602];
const gateAnswer = (i) => [548 - (4 * 170 + 3 * 20) / 2 + i * 190 + 85, 245];

function phonePage(page) {
  const scale = Math.min(PHONE.width / DESIGN.w, PHONE.height / DESIGN.h);
  const toPage = ([x, y]) => ({x: (PHONE.width - DESIGN.w * scale) / 2 + x * scale, y: (PHONE.height - DESIGN.h * scale) / 2 + (DESIGN.h - y) * scale});
  const frames = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return {
    async tap(at) {
      const p = toPage(at);
      await page.touchscreen.tap(p.x, p.y);
      await frames();
    },
    state: () => page.evaluate(() => window.furbish.state()),
  };
}

// Downloads land in a folder of the test's own.
async function catchDownloads(page) {
  const dir = mkdtempSync(join(tmpdir(), "furbish-downloads-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: dir});
  return {
    dir,
    async next(name, timeout = 10000) {
      const end = Date.now() + timeout;
      while (Date.now() < end) {
        const done = readdirSync(dir).filter((f) => !f.endsWith(".crdownload"));
        if (done.includes(name)) return readFileSync(join(dir, name));
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error(`no download named ${name} in ${readdirSync(dir)}`);
    },
  };
}

// From the home menu: the mark, the gate's sum answered right, the corner up.
async function openCorner(page) {
  const phone = phonePage(page);
  await waitForState(page, "(s) => s.scene === 'Home' && s.corner && s.corner.mark");
  await phone.tap(MARK);
  const asked = await waitForState(page, "(s) => s.gate.up", 5000);
  assert.equal(asked.corner.up, false, "the gate asks first");
  await phone.tap(gateAnswer(asked.gate.right));
  await waitForState(page, "(s) => s.corner.up", 5000);
  return phone;
}

async function playCamelGame(page) {
  await page.goto(run.server.url + "?script=test-files/camel.script&speed=120");
  await waitForState(page, "(s) => s.through", 240000);
}

test("a camel game on a phone ends with its photo in the album, a reload keeps it, and delete asks once", async () => {
  const {page, log} = await openPage(run.browser, PHONE);
  await playCamelGame(page);
  // The photo line comes once the album's storage answers, which may be after the script is through.
  await nextEvent(log, (e) => e.ev === "photo", {what: "the photo line"});
  await logCaughtUp(page, log);
  const photos = log.events.filter((e) => e.ev === "photo");
  assert.equal(photos.length, 1, "one photo line for the one finished look");
  assert.equal(photos[0].kept, true);
  assert.match(photos[0].name, /^\d{4}-\d\d-\d\d \d\d-\d\d-\d\d camel\.png$/);

  await page.goto(run.server.url + "?start=Home");
  // A wrong answer opens nothing, and the touch on the mark never reached the game.
  const phone = phonePage(page);
  await waitForState(page, "(s) => s.scene === 'Home' && s.corner && s.corner.mark");
  await phone.tap(MARK);
  const asked = await waitForState(page, "(s) => s.gate.up", 5000);
  await phone.tap(gateAnswer((asked.gate.right + 1) % 4));
  let s = await waitForState(page, "(s) => !s.gate.up", 5000);
  assert.equal(s.corner.up, false, "a wrong answer keeps the corner shut");
  assert.equal(s.scene, "Home");

  await openCorner(page);
  s = await phone.state();
  assert.deepEqual(s.corner.photos, [photos[0].name], "the photo is still in the album after a reload");
  const shot = await page.screenshot({path: join(run.game.dir, "album.png")});
  assert.ok(shot.length > 0);

  // The thumbnail is the photo: the dress-up's striped backdrop, not the board's plain colour.
  // (Measured at the end: the measuring page would send this one to the background.)
  const thumb = await page.screenshot({clip: {x: 180, y: 95, width: 110, height: 60}});

  // Saved as a PNG file: the same bytes as kept.
  const downloads = await catchDownloads(page);
  await phone.tap(CORNER.savePhoto);
  const png = await downloads.next(photos[0].name);
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], "a PNG file");

  await phone.tap(CORNER.deletePhoto);
  s = await waitForState(page, "(s) => /Tap again to delete/.test(s.corner.message)", 5000);
  assert.equal(s.corner.photos.length, 1, "the first tap only asks");
  await phone.tap(CORNER.deletePhoto);
  s = await waitForState(page, "(s) => /deleted/.test(s.corner.message)", 5000);
  assert.equal(s.corner.message, "Photo deleted");
  assert.deepEqual(s.corner.photos, [], "the second tap deletes");
  // The back key closes it, as it does every panel.
  await page.keyboard.press("Escape");
  await waitForState(page, "(s) => !s.corner.up", 5000);
  await page.reload();
  await waitForState(page, "(s) => s.scene === 'Home' && s.corner");
  assert.deepEqual((await phone.state()).corner.photos, [], "deleted for good");
  await page.close();
  const [{colours}] = await measurePictures(run.browser, [[thumb]]);
  assert.ok(colours > 8, `the thumbnail shows a picture (${colours} colours)`);
});

test("progress saved to a file comes back whole; a damaged file changes nothing", async () => {
  const {page, log} = await openPage(run.browser, PHONE);
  await page.goto(run.server.url + "?start=Home");
  await waitForState(page, "(s) => s.scene === 'Home' && s.frame > 10");
  // The coins as the store holds them: the runner's "value" line of a `get` (played after
  // any command sent before it).
  const coins = async () => (await playScript(page, log, "get coin int\n")).find((e) => e.ev === "value")?.value;
  await playScript(page, log, "set coin int 770\n");
  assert.equal(await coins(), 770);

  const downloads = await catchDownloads(page);
  const phone = await openCorner(page);
  await phone.tap(CORNER.saveProgress);
  const file = await downloads.next("furbish-progress.furbish");
  assert.equal(file.subarray(0, 8).toString(), "FURBPROG");

  await playScript(page, log, "set coin int 5\n");
  const damaged = Buffer.from(file);
  damaged[damaged.length - 6] ^= 0x40;
  const damagedPath = join(downloads.dir, "damaged.furbish");
  writeFileSync(damagedPath, damaged);
  for (const [path, says, expected] of [[damagedPath, /Not loaded: .*damaged/, 5], [join(downloads.dir, "furbish-progress.furbish"), /Progress loaded/, 770]]) {
    const [chooser] = await Promise.all([page.waitForFileChooser({timeout: 10000}), phone.tap(CORNER.loadProgress)]);
    await chooser.accept([path]);
    const s = await waitForState(page, `(s) => s.corner.message && ${says}.test(s.corner.message)`, 10000);
    assert.match(s.corner.message, says);
    assert.equal(await coins(), expected, s.corner.message);
  }
  await phone.tap(CORNER.close);
  await waitForState(page, "(s) => !s.corner.up", 5000);
  // What was loaded is saved: a reload starts with it.
  await waitForState(page, "(s) => s.saving && s.pendingReports === 0 && s.savesBehind === 0", 10000);
  await page.reload();
  await waitForState(page, "(s) => s.scene === 'Home' && s.frame > 10");
  assert.equal(await coins(), 770, "the loaded progress outlives a reload");
  await page.close();
});

test("a photo the storage refuses is said, and play goes on", async () => {
  const {page, log} = await openPage(run.browser, PHONE);
  // The album's storage is full: IndexedDB refuses every photo put into it, as a full quota does.
  await page.evaluateOnNewDocument(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (this.name === "photos") throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      return put.apply(this, args);
    };
  });
  await playCamelGame(page);
  const photo = await nextEvent(log, (e) => e.ev === "photo", {what: "the photo line"});
  assert.equal(photo.kept, false);
  assert.equal(photo.why, "the browser's storage for the game is full");
  // The album tells the refusal from the frame after its answer.
  const s = await waitForState(page, "(s) => s.corner.refused !== ''", 5000);
  assert.equal(s.scene, "Home", "the game went on to its end");
  assert.equal(s.corner.refused, `${photo.name}: ${photo.why}`, "the album says so");
  // On at the pace of play, so that the gate waits for a grown-up as it does.
  await page.evaluate(() => window.furbish.play("frames 1\n", 1));
  // Held for this visit, it can still be saved as a file.
  assert.deepEqual(s.corner.photos, [photo.name]);
  const downloads = await catchDownloads(page);
  const phone = await openCorner(page);
  await page.screenshot({path: join(run.game.dir, "refused.png")});
  await phone.tap(CORNER.savePhoto);
  assert.equal((await downloads.next(photo.name)).subarray(1, 4).toString(), "PNG");
  await page.reload();
  await waitForState(page, "(s) => s.scene === 'Home' && s.corner");
  assert.deepEqual((await phone.state()).corner.photos, [], "nothing was kept");
  await page.close();
});

test("the storage's note and a damaged copy reach the grown-up", async () => {
  const {page} = await openPage(run.browser, PHONE);
  await page.goto(run.server.url + "?start=Home");
  await waitForState(page, "(s) => s.scene === 'Home'");
  // The browser's answer to the request to keep the store, and a store kept aside as damaged
  // in the saved folder (older and newer copies, with a side file).
  await page.evaluate(() => {
    Module.engineWebKeeping = "refused";
    Module.FS.writeFile("/saved/settings.db.damaged-1700000000", "older copy");
    Module.FS.writeFile("/saved/settings.db.damaged-1700000000-2", "damaged store");
    Module.FS.writeFile("/saved/settings.db.damaged-1700000000-2-wal", "its journal");
  });
  const downloads = await catchDownloads(page);
  const phone = await openCorner(page);
  const s = await phone.state();
  assert.match(s.corner.note, /may clear the game's progress/);
  await phone.tap(CORNER.damagedCopy);
  assert.equal((await downloads.next("furbish-settings.db.damaged-1700000000-2")).toString(), "damaged store");
  await page.screenshot({path: join(run.game.dir, "storage.png")});
  await page.close();
});
