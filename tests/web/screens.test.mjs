// The page on a phone held either way and on a tablet, driven by touch: the game is scaled
// evenly (never stretched), a touch in a bar beside it does nothing, the helping hand comes
// after quiet in the salon with the headless runner's own "hand" line, a portrait screen
// holds the game under the turn sign until the device is turned, and a hidden tab leaves the
// game under the pause cover until a touch.
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {mkdtempSync, readFileSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {after, before, test} from "node:test";
import {DESIGN, coloursAt, frames, keptFit, launchBrowser, logCaughtUp, openPage, startServer, tap, waitForState} from "./harness.mjs";
import {sim, window_program} from "./game_script.mjs";

const PHONE = {width: 844, height: 390};
const PORTRAIT = {width: 390, height: 844};
const TABLET = {width: 1180, height: 820};
const BAR = [38, 44, 56];
const SIGN_SCREEN = [90, 170, 230];
// Quiet in the salon, a touch, and quiet again: the hand comes, goes and comes back.
const HAND_SCRIPT = "wait 4\ndown 548 320\nup 548 320\nwait 8\ndown 300 300\nup 300 300\nwait 1\n";

let server, browser, dir;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), "furbish-screens-"));
  writeFileSync(join(dir, "home.script"), "wait 6\n");
  writeFileSync(join(dir, "hand.script"), HAND_SCRIPT);
  server = await startServer(undefined, dir);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const near = (a, b, by = 12) => a.every((v, i) => Math.abs(v - b[i]) <= by);
const handLines = (log) => log.lines.filter((l) => l.includes('"ev":"hand"'));
const loops = (log) => log.events.filter((e) => e.ev === "frame-loop").map((e) => e.running);

// The root-mean-square difference (0 to 1) of a screenshot from the design picture scaled
// evenly into the view over the bars' colour, and from the same picture stretched to the view.
// Measured in the game's own page, which stays in front.
async function againstDesign(page, shot, design, view) {
  return page.evaluate(async (shot, design, view, fit, bar) => {
      const load = (b64) => new Promise((done, fail) => {
        const img = new Image();
        img.onload = () => done(img);
        img.onerror = () => fail(new Error("not a picture"));
        img.src = "data:image/png;base64," + b64;
      });
      const pixels = (draw) => {
        const c = document.createElement("canvas");
        c.width = view.width;
        c.height = view.height;
        const g = c.getContext("2d");
        g.imageSmoothingQuality = "high";
        draw(g);
        return g.getImageData(0, 0, view.width, view.height).data;
      };
      const [s, d] = [await load(shot), await load(design)];
      const seen = pixels((g) => g.drawImage(s, 0, 0, view.width, view.height));
      const even = pixels((g) => {
        g.fillStyle = `rgb(${bar.join(",")})`;
        g.fillRect(0, 0, view.width, view.height);
        g.drawImage(d, fit.x, fit.y, fit.w, fit.h);
      });
      const stretched = pixels((g) => g.drawImage(d, 0, 0, view.width, view.height));
      const rmse = (a, b) => {
        let sum = 0;
        for (let i = 0; i < a.length; i += 4)
          for (let k = 0; k < 3; ++k) sum += ((a[i + k] - b[i + k]) / 255) ** 2;
        return Math.sqrt(sum / ((a.length / 4) * 3));
      };
      return {even: rmse(seen, even), stretched: rmse(seen, stretched)};
  }, shot.toString("base64"), design.toString("base64"), view, keptFit(view), BAR);
}

test("the home menu is the design picture scaled evenly, on a phone (also at twice its pixels) and on a tablet", async () => {
  const native = join(dir, "native-home.png");
  execFileSync(window_program, ["--window", `${DESIGN.w}x${DESIGN.h}`, "--settings", join(dir, "native.db"),
    "--script", join(dir, "home.script"), "--screenshot", "4.5", native], {env: {...process.env, DISPLAY: ""}, stdio: "inherit"});
  for (const [name, view, density] of [["phone", PHONE, 1], ["phone-2x", PHONE, 2], ["tablet", TABLET, 1]]) {
    const {page} = await openPage(browser, {...view, touch: true, deviceScaleFactor: density});
    await page.goto(server.url + "?script=test-files/home.script&speed=100&holds=4.5");
    await waitForState(page, `(s) => s.held && s.frame === ${Math.round(4.5 * 60)}`);
    await frames(page);
    const shot = await page.screenshot();
    writeFileSync(join(dir, `web-home-${name}.png`), shot);
    const r = await againstDesign(page, shot, readFileSync(native), view);
    const what = `${name} (pictures in ${dir}): RMSE ${r.even.toFixed(3)} evenly scaled, ${r.stretched.toFixed(3)} stretched`;
    assert.ok(r.even < 0.05, what);
    assert.ok(r.stretched > 3 * r.even, what);
    await page.close();
  }
});

test("after quiet in the salon the hand comes with the runner's hand line; a touch in a bar leaves it, one in the game takes it", async () => {
  const runner = execFileSync(sim, ["--assists", "--start", "Play1"], {input: "wait 4\n", encoding: "utf8"});
  const expected = runner.split("\n").filter((l) => l.includes('"ev":"hand"'))[0];
  assert.ok(expected, "the runner shows the hand");
  for (const [name, view] of [["phone", PHONE], ["tablet", TABLET]]) {
    const {page, log} = await openPage(browser, {...view, touch: true});
    await page.goto(server.url + "?start=Play1");
    await waitForState(page, "(s) => s.scene === 'Play1' && s.frame > 200", 30000);
    const fit = keptFit(view);
    const deadline = Date.now() + 20000;
    while (handLines(log).length === 0 && Date.now() < deadline) await frames(page, 5);
    assert.deepEqual(handLines(log), [expected], `${name}: the page's hand line is the runner's`);
    writeFileSync(join(dir, `web-hand-${name}.png`), await page.screenshot());

    // Any touch that reached the game would take the hand.
    const bars = fit.x > 0 ? [{x: fit.x / 2, y: view.height / 2}, {x: view.width - fit.x / 2, y: view.height / 2}]
      : [{x: view.width / 2, y: fit.y / 2}, {x: view.width / 2, y: view.height - fit.y / 2}];
    for (const p of bars) await tap(page, p);
    await frames(page, 10);
    await logCaughtUp(page, log);
    assert.deepEqual(handLines(log), [expected], `${name}: touches in the bars do nothing`);

    await tap(page, fit.toPage(DESIGN.w / 2, DESIGN.h / 2));
    const deadline2 = Date.now() + 10000;
    while (handLines(log).length < 2 && Date.now() < deadline2) await frames(page, 2);
    assert.equal(JSON.parse(handLines(log)[1]).shown, false, `${name}: a touch in the game takes the hand`);
    await page.close();
  }
});

test("a scripted run in the salon prints the runner's hand lines, line for line", async () => {
  const runner = execFileSync(sim, ["--assists", "--start", "Play1"], {input: HAND_SCRIPT, encoding: "utf8"});
  const expected = runner.split("\n").filter((l) => l.includes('"ev":"hand"'));
  assert.ok(expected.length >= 4, `the hand comes and goes twice: ${expected.join("\n")}`);
  const {page, log} = await openPage(browser, {...PHONE, touch: true});
  await page.goto(server.url + "?start=Play1&script=test-files/hand.script&speed=4");
  await waitForState(page, "(s) => s.through", 60000);
  await logCaughtUp(page, log);
  assert.deepEqual(handLines(log), expected);
  await page.close();
});

test("on a portrait phone the game holds under the turn sign and goes on when the phone is turned", async () => {
  const {page, log} = await openPage(browser, {...PORTRAIT, touch: true});
  await page.goto(server.url + "?start=Play1");
  await waitForState(page, "(s) => s.scene === 'Play1' && s.frame > 300", 30000);
  const shot = await page.screenshot();
  writeFileSync(join(dir, "web-portrait.png"), shot);
  const [middle, corner] = await coloursAt(page, shot, [{x: PORTRAIT.width / 2, y: PORTRAIT.height / 2}, {x: 4, y: 4}]);
  assert.ok(near(middle, SIGN_SCREEN), `the sign's phone stands in the middle: ${middle}`);
  assert.ok(Math.max(...corner) < 60, `the view is dimmed under it: ${corner}`);
  await logCaughtUp(page, log);
  assert.deepEqual(loops(log), [false], "the game is held");
  assert.deepEqual(handLines(log), [], "held time is no quiet for the hand");
  await tap(page, {x: PORTRAIT.width / 2, y: PORTRAIT.height / 2});
  await frames(page, 5);
  await logCaughtUp(page, log);
  assert.deepEqual(handLines(log), [], "a touch on the sign does nothing");

  await page.setViewport({...PHONE, hasTouch: true, isMobile: true, isLandscape: true});
  await page.waitForFunction(() => innerWidth > innerHeight);
  const deadline = Date.now() + 20000;
  while (loops(log).length < 2 && Date.now() < deadline) await frames(page, 2);
  assert.deepEqual(loops(log), [false, true], "turned, the game goes on by itself");
  await frames(page, 3);
  const turned = await page.screenshot();
  writeFileSync(join(dir, "web-turned.png"), turned);
  const fit = keptFit(PHONE);
  const [centre] = await coloursAt(page, turned, [fit.toPage(DESIGN.w / 2, DESIGN.h / 2)]);
  assert.ok(!near(centre, SIGN_SCREEN), `the sign is gone: ${centre}`);
  while (handLines(log).length === 0 && Date.now() < deadline + 10000) await frames(page, 5);
  assert.equal(handLines(log).length, 1, "the hand comes once the game goes on");
  await page.close();
});

test("a hidden tab leaves the game under the pause cover; the first touch resumes it and goes no further", async () => {
  const {page, log} = await openPage(browser, {...PHONE, touch: true});
  await page.goto(server.url + "?start=Play1");
  await waitForState(page, "(s) => s.scene === 'Play1' && s.frame > 30 && !s.musicPaused");
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden);
  await other.close();
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden);
  await frames(page, 3);
  const fit = keptFit(PHONE);
  const onButton = fit.toPage(DESIGN.w / 2 - 70, DESIGN.h / 2);
  const shot = await page.screenshot();
  writeFileSync(join(dir, "web-paused.png"), shot);
  const [button] = await coloursAt(page, shot, [onButton]);
  assert.ok(button[1] > button[0] + 60 && button[1] > button[2] + 40, `the cover's green play button: ${button}`);
  assert.equal((await page.evaluate(() => window.furbish.state())).musicPaused, true);

  const before = loops(log).length;
  await tap(page, onButton);
  await waitForState(page, "(s) => !s.musicPaused");
  await logCaughtUp(page, log);
  assert.deepEqual(loops(log).slice(before), [true], "the touch resumed the game");
  await frames(page, 3);
  const [after] = await coloursAt(page, await page.screenshot(), [onButton]);
  assert.ok(!(after[1] > after[0] + 60 && after[1] > after[2] + 40), `the cover is gone: ${after}`);
  await page.close();
});
