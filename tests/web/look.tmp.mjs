import {launchBrowser, openPage, startServer, waitForState} from "./harness.mjs";
import {writeFileSync} from "node:fs";
const server = await startServer();
const browser = await launchBrowser();
for (const [name, width, height] of [["phone", 844, 390], ["portrait", 390, 844], ["tablet", 1180, 820]]) {
  const {page, log} = await openPage(browser, {width, height, touch: true, deviceScaleFactor: 1});
  await page.goto(server.url + "?start=Play1");
  await waitForState(page, "(s) => s.scene === 'Play1' && s.frame > 250");
  writeFileSync(`/tmp/hostshots/${name}.png`, await page.screenshot());
  console.log(name, log.lines.filter((l) => l.includes('"hand"')).join("\n"), log.errors);
  await page.close();
}
await browser.close();
await server.close();
