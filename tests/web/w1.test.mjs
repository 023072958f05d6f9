// W1's logic mode built for the browser runs to its end and reports its rate, as the native
// program does (tools/web/measure.mjs w1 compares the two).
import assert from "node:assert/strict";
import {join} from "node:path";
import {test} from "node:test";
import {launchBrowser, openPage, page_dir, startServer} from "./harness.mjs";

test("W1's logic mode runs in the page and reports its steps per second", async () => {
  const server = await startServer(join(page_dir, "w1"));
  const browser = await launchBrowser();
  try {
    const {page, log} = await openPage(browser);
    await page.goto(server.url + "w1.html?W1_MODE=logic&W1_N=200&W1_FRAMES=600");
    await page.waitForFunction(() => window.w1Done === true, {timeout: 60000});
    const text = log.lines.join("\n");
    assert.match(text, /^w1 peer=furbish mode=logic n=200$/m);
    assert.match(text, /^frames=600 /m);
    assert.ok(Number(/steps_per_s=([\d.]+)/.exec(text)?.[1]) > 0, text);
    assert.deepEqual(log.errors, []);
  } finally {
    await browser.close();
    await server.close();
  }
});
