// The page installs to a home screen: Chromium finds nothing that keeps it from installing,
// and every icon the manifest and the page name has the size it is named with, among them
// what launchers ask for (192 and 512 for any use, a maskable 512, a 180 apple-touch-icon).
import assert from "node:assert/strict";
import {test} from "node:test";
import {launchBrowser, openPage, startServer, waitForState} from "./harness.mjs";

test("the page is installable and its icons have their named sizes", async () => {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const {page} = await openPage(browser);
    await page.goto(server.url);
    await waitForState(page, "(s) => s.frame > 10");
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.createCDPSession();
    const {installabilityErrors} = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);

    const icons = await page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
      const named = [
        ...manifest.icons.map((i) => ({from: "manifest", src: i.src, sizes: i.sizes, purpose: i.purpose})),
        ...[...document.querySelectorAll("link[rel=icon], link[rel=apple-touch-icon]")].map((l) => (
          {from: l.rel, src: l.getAttribute("href"), sizes: l.getAttribute("sizes")})),
      ];
      const sizeOf = (src) => new Promise((done, fail) => {
        const img = new Image();
        img.onload = () => done(`${img.naturalWidth}x${img.naturalHeight}`);
        img.onerror = () => fail(new Error(`cannot load ${src}`));
        img.src = src;
      });
      for (const icon of named) icon.actual = await sizeOf(icon.src);
      return named;
    });
    for (const icon of icons) assert.equal(icon.actual, icon.sizes, `${icon.from} ${icon.src}`);
    const wanted = [
      {from: "manifest", sizes: "192x192", purpose: "any"},
      {from: "manifest", sizes: "512x512", purpose: "any"},
      {from: "manifest", sizes: "512x512", purpose: "maskable"},
      {from: "apple-touch-icon", sizes: "180x180"},
    ];
    for (const w of wanted) {
      assert.ok(icons.some((i) => Object.entries(w).every(([k, v]) => i[k] === v)), `no ${JSON.stringify(w)} icon`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
});
