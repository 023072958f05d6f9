// The game in headless Chromium: it loads and runs, a scripted camel game ends as the
// headless runner's does, and progress (with the helping hand's stage record) survives a reload.
import assert from "node:assert/strict";
import {test} from "node:test";
import {logCaughtUp, measurePictures, openPage, playScript, waitForState} from "./harness.mjs";
import {servedCamelGame, summarise} from "./game_script.mjs";

const run = servedCamelGame();

const scenes = (log) => log.events.filter((e) => e.ev === "scene").map((e) => e.scene);

test("the page loads from a local server and the splash, the home menu and a stage appear", async () => {
  const {page, log} = await openPage(run.browser);
  await page.goto(run.server.url + "?script=test-files/camel.script&speed=20");
  const state = await waitForState(page, "(s) => s.scene === 'Play1'");
  assert.ok(state.firstFrameMs > 0, "a first frame was drawn");
  assert.deepEqual(scenes(log).slice(0, 5), ["SplashScene", "Home", "Selection1", "ProgressClassScene", "Play1"]);
  // The canvas shows a picture, not a blank page.
  const [{colours}] = await measurePictures(run.browser, [[await page.screenshot()]]);
  assert.ok(colours > 20, `the page shows a picture (${colours} colours)`);
  assert.deepEqual(log.errors, []);
  await page.close();
});

test("a scripted camel game at high speed ends with the headless runner's summary, and survives a reload", async () => {
  const {page, log} = await openPage(run.browser);
  await page.goto(run.server.url + "?script=test-files/camel.script&speed=120");
  // Through, with every report told and every save landed (the stage record's too) before the reload.
  await waitForState(page, "(s) => s.through && s.pendingReports === 0 && s.savesBehind === 0", 240000);
  await logCaughtUp(page, log);
  const got = summarise(log.events);
  const {salon, bath, spent, balance} = run.game.summary;
  assert.deepEqual(got, {salon, bath, spent, balance});
  assert.ok(log.events.some((e) => e.ev === "set" && e.key !== "coin" && e.value), "the game saved its purchases too");

  // Reloaded without a script: every saved value, the balance and the bought items among
  // them, is read back from IndexedDB.
  const saved = new Map(log.events.filter((e) => e.ev === "set").map((e) => [e.key, Number(e.value)]));
  log.events.length = 0;
  await page.goto(run.server.url + "?start=Home");
  await waitForState(page, "(s) => s.frame > 5");
  const script = [...saved.keys()].map((k) => `get ${k} int`).join("\n") + "\n";
  const answers = await playScript(page, log, script);
  const read = new Map(answers.filter((e) => e.ev === "value").map((e) => [e.key, e.value]));
  for (const [key, value] of saved) assert.equal(read.get(key), value, `${key} after the reload`);
  assert.equal(read.get("coin"), balance);
  // The helping hand's record of the stages finished came back with the saved folder.
  const record = await page.evaluate(() => Module.FS.readFile("/saved/settings.db.stages", {encoding: "utf8"}));
  assert.deepEqual(record.trim().split("\n"), ["furbish stage record 1", "Play1", "Play2", "Play3"]);
  await page.close();
});
