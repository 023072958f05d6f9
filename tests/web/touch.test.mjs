// A finger on a phone-sized screen (touch events, touch emulation) picks up a salon tool and
// drags it, through the evenly scaled game's fit.
import assert from "node:assert/strict";
import {test} from "node:test";
import {keptFit, launchBrowser, openPage, startServer, waitForState} from "./harness.mjs";

const PHONE = {width: 844, height: 390};

// The node tree of the running scene, through the runner's `dump` command.
async function tree(page, log) {
  log.events.length = 0;
  assert.ok(await page.evaluate(() => window.furbish.play("dump\n", 1)));
  await page.waitForFunction(() => window.furbish.state().through, {timeout: 10000});
  const dump = log.events.find((e) => e.ev === "tree");
  assert.ok(dump, "the page printed its node tree");
  return dump.nodes;
}

test("a touch picks up a salon tool and drags it", async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const {page, log} = await openPage(browser, {...PHONE, touch: true, deviceScaleFactor: 2});
    await page.goto(server.url + "?start=Play1");
    await waitForState(page, "(s) => s.scene === 'Play1' && s.frame > 90");
    // The salon's tools stand at the right; take the top one of them.
    const before = await tree(page, log);
    const tools = before.filter((n) => n.kind === "picture" && n.parent === 1 && n.wx > 850 && n.z > 10 && n.visible);
    assert.ok(tools.length >= 1, "the salon shows its tools");
    const tool = tools.sort((a, b) => b.wy - a.wy)[0];
    const {toPage} = keptFit(PHONE);

    const from = toPage(tool.wx, tool.wy);
    const to = toPage(560, 330);
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 12; ++i) {
      await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / 12, from.y + ((to.y - from.y) * i) / 12);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
    }
    const held = (await tree(page, log)).find((n) => n.id === tool.id);
    await page.touchscreen.touchEnd();

    assert.ok(held, "the tool is still there");
    assert.ok(Math.hypot(held.wx - tool.wx, held.wy - tool.wy) > 200,
      `the tool followed the finger from (${tool.wx}, ${tool.wy}) to (${held.wx}, ${held.wy})`);
    assert.ok(Math.hypot(held.wx - 560, held.wy - 330) < 120, `the tool is under the finger: (${held.wx}, ${held.wy})`);
  } finally {
    await browser.close();
    await server.close();
  }
});
