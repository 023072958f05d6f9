// W1 built for the browser runs to its end in each mode and reports its rate, as the native
// program does (tools/web/measure.mjs w1 and tools/web/w1_peers.mjs measure them). The
// drawing modes draw through the SDL backend's scene drawer on the page's canvas: with WebGL,
// or with the sprite drawer where WebGL is a software rasteriser.
import assert from "node:assert/strict";
import {join} from "node:path";
import {test} from "node:test";
import {launchBrowser, measurePictures, openPage, page_dir, startServer} from "./harness.mjs";

async function runW1(browser, server, query) {
  const {page, log} = await openPage(browser);
  await page.goto(server.url + "w1.html?" + query);
  await page.waitForFunction(() => window.w1Done === true, {timeout: 60000});
  return {page, log, text: log.lines.join("\n")};
}

test("W1's logic mode runs in the page and reports its steps per second", async () => {
  const server = await startServer(join(page_dir, "w1"));
  const browser = await launchBrowser();
  try {
    const {log, text} = await runW1(browser, server, "W1_MODE=logic&W1_N=200&W1_FRAMES=600");
    assert.match(text, /^w1 peer=furbish mode=logic n=200$/m);
    assert.match(text, /^frames=600 /m);
    assert.ok(Number(/steps_per_s=([\d.]+)/.exec(text)?.[1]) > 0, text);
    assert.deepEqual(log.errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});

test("W1's fast and paced modes draw the sprites on the canvas, each way, paced at most 60 a second", async () => {
  const server = await startServer(join(page_dir, "w1"));
  const browser = await launchBrowser();
  try {
    // Headless Chromium's WebGL is SwiftShader: the page picks the sprite drawer itself.
    const cases = [
      {mode: "fast", frames: 30, most: Infinity, ask: "", renderer: "software", drawer: "sprites"},
      {mode: "fast", frames: 30, most: Infinity, ask: "&SDL_RENDER_DRIVER=opengles2", renderer: "opengles2", drawer: "renderer"},
      {mode: "paced", frames: 90, most: 61, ask: "", renderer: "software", drawer: "sprites"},
      {mode: "paced", frames: 90, most: 61, ask: "&SDL_RENDER_DRIVER=opengles2", renderer: "opengles2", drawer: "renderer"},
    ];
    const fastFrames = [];
    for (const c of cases) {
      const {page, log, text} = await runW1(browser, server, `W1_MODE=${c.mode}&W1_N=1000&W1_FRAMES=${c.frames}${c.ask}`);
      assert.match(text, new RegExp(`^w1 peer=furbish mode=${c.mode} n=1000$`, "m"));
      assert.match(text, new RegExp(`^renderer=${c.renderer}$`, "m"), `${c.mode}${c.ask}: drawn by ${c.renderer}`);
      assert.match(text, new RegExp(`^drawer=${c.drawer}$`, "m"), `${c.mode}${c.ask}: filled by ${c.drawer}`);
      assert.match(text, /^first_frame_ms=[\d.]+$/m);
      assert.match(text, new RegExp(`^frames=${c.frames} `, "m"));
      const fps = Number(/^fps=([\d.]+)$/m.exec(text)?.[1]);
      assert.ok(fps > 0 && fps <= c.most, `${c.mode}${c.ask}: ${fps} fps`);
      // The discs' gradient on black: many colours, not an empty canvas.
      const shot = await page.screenshot();
      const [{colours}] = await measurePictures(browser, [[shot]]);
      assert.ok(colours > 20, `${c.mode}${c.ask}: the canvas shows the sprites (${colours} colours)`);
      assert.deepEqual(log.errors, []);
      if (c.mode === "fast") fastFrames.push(shot);
      await page.close();
    }
    // Fast mode's frame 30 is the same scene each way: the sprite drawer shows what WebGL shows,
    // in the same places and colours, but for the discs' edges (it rounds upright pictures to
    // whole pixels).
    const [same] = await measurePictures(browser, [fastFrames]);
    assert.ok(same.offShare < 0.04 && same.meanDifference < 5, `sprite drawer against WebGL: ${JSON.stringify(same)}`);
  } finally {
    await browser.close();
    await server.close();
  }
});
