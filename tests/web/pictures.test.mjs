// The page draws what the native window draws: pictures of the home menu, the salon and the
// dress-up stage taken at the same game time of the same script match within a small
// tolerance (text may land a pixel apart), drawn either way: by the sprite drawer, which the
// page picks on this WebGL of a software rasteriser, and by WebGL, which a GPU gets.
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {readFileSync, writeFileSync} from "node:fs";
import {join} from "node:path";
import {test} from "node:test";
import {measurePictures, openPage, waitForState} from "./harness.mjs";
import {servedCamelGame, window_program} from "./game_script.mjs";

const MOMENTS = [
  {name: "home", seconds: 4.5},
  {name: "salon", seconds: 200},
  {name: "dressup", seconds: 709},
];
// At most this share of pixels may differ by more than 48 of 255 in a channel, and the mean
// difference stay under 2 levels.
const MOST_OFF = 0.01;
const MOST_MEAN = 2;

const run = servedCamelGame();

test("pictures of the home menu, the salon and the dress-up stage match the native window's, either way the page draws", async () => {
  const shots = MOMENTS.flatMap((m) => ["--screenshot", String(m.seconds), join(run.game.dir, `native-${m.name}.png`)]);
  execFileSync(window_program, ["--window", "1096x640", "--settings", join(run.game.dir, "native.db"),
    "--script", join(run.game.dir, "camel.script"), ...shots], {env: {...process.env, DISPLAY: ""}, stdio: "inherit"});

  for (const way of [{ask: "", drawing: "software"}, {ask: "&SDL_RENDER_DRIVER=opengles2", drawing: "opengles2"}]) {
    const {page} = await openPage(run.browser, {width: 1096, height: 640});
    const holds = MOMENTS.map((m) => m.seconds).join(",");
    await page.goto(run.server.url + `?script=test-files/camel.script&speed=100&holds=${holds}${way.ask}`);
    const pairs = [];
    for (const m of MOMENTS) {
      const s = await waitForState(page, `(s) => s.held && s.frame === ${Math.round(m.seconds * 60)}`, 180000);
      assert.equal(s.drawing, way.drawing);
      // The held frame is drawn on the next animation frame.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      const shot = await page.screenshot();
      writeFileSync(join(run.game.dir, `web-${way.drawing}-${m.name}.png`), shot);
      pairs.push([shot, readFileSync(join(run.game.dir, `native-${m.name}.png`))]);
      await page.evaluate(() => window.furbish.release());
    }
    const results = await measurePictures(run.browser, pairs);
    results.forEach((r, i) => {
      const what = `${MOMENTS[i].name}, ${way.drawing} (pictures in ${run.game.dir})`;
      assert.equal(r.error, undefined, what);
      assert.ok(r.offShare <= MOST_OFF, `${what}: ${(r.offShare * 100).toFixed(2)} % of pixels differ`);
      assert.ok(r.meanDifference <= MOST_MEAN, `${what}: mean difference ${r.meanDifference.toFixed(2)}`);
    });
    await page.close();
  }
});
