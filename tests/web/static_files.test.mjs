// The page's server serves its folder and nothing else: a link that leads out of it, a pipe or
// a device gets 404 at once; a file inside (also through a link that stays inside) is served.
// Plain node, no browser.
import {test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {serveFolder} from "../../tools/web/static_files.mjs";

test("the server answers only with regular files inside its folder", async () => {
  const work = mkdtempSync(join(tmpdir(), "furbish-serve-"));
  const site = join(work, "site");
  const outside = join(work, "outside");
  mkdirSync(join(site, "inner"), {recursive: true});
  mkdirSync(outside);
  writeFileSync(join(site, "index.html"), "<p>the page</p>");
  writeFileSync(join(site, "inner", "game.js"), "// the game");
  writeFileSync(join(outside, "secret.txt"), "not for the page");
  writeFileSync(join(outside, "index.html"), "<p>not the page</p>");
  symlinkSync("/etc/passwd", join(site, "passwd"));
  symlinkSync(join(outside, "secret.txt"), join(site, "secret.txt"));
  symlinkSync(outside, join(site, "elsewhere"));
  symlinkSync(join(site, "inner", "game.js"), join(site, "linked.js"));
  execFileSync("mkfifo", [join(site, "pipe.txt")]);
  symlinkSync("/dev/zero", join(site, "zero.data"));

  const server = createServer(serveFolder(site));
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  const base = `http://127.0.0.1:${server.address().port}`;
  const cases = [
    {path: "/", status: 200, body: "<p>the page</p>"},
    {path: "/inner/game.js", status: 200, body: "// the game"},
    {path: "/linked.js", status: 200, body: "// the game", why: "a link that stays inside"},
    {path: "/passwd", status: 404, why: "a link to /etc/passwd"},
    {path: "/secret.txt", status: 404, why: "a link to a file outside"},
    {path: "/elsewhere/secret.txt", status: 404, why: "a file in a linked folder outside"},
    {path: "/elsewhere/", status: 404, why: "a linked folder outside, its index"},
    {path: "/pipe.txt", status: 404, why: "a FIFO"},
    {path: "/zero.data", status: 404, why: "a device"},
    {path: "/%2e%2e/outside/secret.txt", status: 404, why: "a path climbing out"},
    {path: "/missing.js", status: 404},
  ];
  try {
    for (const c of cases) {
      const started = Date.now();
      const answer = await fetch(base + c.path, {signal: AbortSignal.timeout(3000)});
      const body = await answer.text();
      assert.equal(answer.status, c.status, `${c.path} (${c.why ?? ""})`);
      if (c.body !== undefined) assert.equal(body, c.body, c.path);
      assert.ok(Date.now() - started < 1000, `${c.path} answered at once`);
    }
  } finally {
    server.close();
    server.closeAllConnections?.();
    rmSync(work, {recursive: true, force: true});
  }
});
