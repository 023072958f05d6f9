// Answers GET and HEAD with the regular files of one folder and nothing else: a path is
// resolved to the file it really names (links followed) and served only when that lies inside
// the folder; a link leading out of it, a pipe, a device or a socket gets 404 at once, never a
// wait. The types are those a browser needs for the page (wasm, manifest, service worker).
import {constants} from "node:fs";
import {open, realpath, stat} from "node:fs/promises";
import {extname, join, resolve, sep} from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".mp3": "audio/mpeg",
  ".script": "text/plain; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
};

// Opened without following a link at the last step and without waiting on a pipe.
const OPEN_FLAGS = constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK;

const inside = (root, path) => path === root || path.startsWith(root + sep);

// The real path of a regular file inside `root` that `path` names (a folder: its index.html),
// or null.
async function fileInside(root, path) {
  let real = await realpath(path);
  if (!inside(root, real)) return null;
  if ((await stat(real)).isDirectory()) real = await realpath(join(real, "index.html"));
  return inside(root, real) ? real : null;
}

export function serveFolder(folder, {onRequest} = {}) {
  const given = resolve(folder);
  let root = null;  // the folder's real path, once it is there
  return async (request, response) => {
    onRequest?.(request);
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, {Allow: "GET, HEAD"}).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const asked = resolve(join(given, path));
    if (!inside(given, asked)) {
      response.writeHead(404).end();
      return;
    }
    let handle = null;
    try {
      root ??= await realpath(given);
      const file = await fileInside(root, asked);
      if (!file) throw new Error("outside the folder");
      handle = await open(file, OPEN_FLAGS);
      const info = await handle.stat();
      if (!info.isFile()) throw new Error("not a regular file");
      // Revalidated on every use (no-cache) and answered "not modified" while unchanged, so a
      // service worker filling its cache right after the first load fetches nothing twice.
      const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
      const headers = {"Cache-Control": "no-cache", ETag: tag};
      if (request.headers["if-none-match"] === tag) {
        await handle.close();
        response.writeHead(304, headers).end();
        return;
      }
      for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
      response.setHeader("Content-Type", TYPES[extname(file)] ?? "application/octet-stream");
      response.setHeader("Content-Length", info.size);
      response.writeHead(200);
      if (request.method === "HEAD") {
        await handle.close();
        return response.end();
      }
      handle.createReadStream().pipe(response);
    } catch {
      await handle?.close().catch(() => {});
      response.writeHead(404).end();
    }
  };
}
