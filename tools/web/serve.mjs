// A small static server for the page: node tools/web/serve.mjs DIR [--port N] [--lan]
// Serves DIR on 127.0.0.1 (with --lan on every address, for a tablet on the same network),
// prints the address, and answers only GET and HEAD for regular files inside DIR (no link out
// of it, no pipe or device: 404 at once).
import {createServer} from "node:http";
import {networkInterfaces} from "node:os";
import {serveFolder} from "./static_files.mjs";

const args = process.argv.slice(2);
const dir = args.find((a) => !a.startsWith("--")) ?? "build/web";
const portAt = args.indexOf("--port");
const port = portAt >= 0 ? Number(args[portAt + 1]) : 8046;
const lan = args.includes("--lan");
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error("serve: --port takes a number from 0 to 65535");
  process.exit(2);
}

const server = createServer(serveFolder(dir));
server.listen(port, lan ? "0.0.0.0" : "127.0.0.1", () => {
  const {port: bound} = server.address();
  console.log(`Furbish is served at http://127.0.0.1:${bound}/`);
  if (lan)
    for (const list of Object.values(networkInterfaces()))
      for (const a of list ?? [])
        if (a.family === "IPv4" && !a.internal) console.log(`  on this network: http://${a.address}:${bound}/`);
  console.log("Stop with Ctrl-C.");
});
