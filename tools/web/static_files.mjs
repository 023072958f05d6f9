// Answers GET and HEAD with the files of one folder (and nothing outside it), with the types
// a browser needs for the page (wasm, manifest, service worker).
import {createReadStream} from "node:fs";
import {stat} from "node:fs/promises";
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

export function serveFolder(folder, {onRequest} = {}) {
  const root = resolve(folder);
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
    let file = resolve(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(404).end();
      return;
    }
    try {
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      const info = await stat(file);
      // Revalidated on every use (no-cache) and answered "not modified" while unchanged, so a
      // service worker filling its cache right after the first load fetches nothing twice.
      const tag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
      const headers = {"Cache-Control": "no-cache", ETag: tag};
      if (request.headers["if-none-match"] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      for (const [name, value] of Object.entries(headers)) response.setHeader(name, value);
      response.setHeader("Content-Type", TYPES[extname(file)] ?? "application/octet-stream");
      response.setHeader("Content-Length", info.size);
      response.writeHead(200);
      if (request.method === "HEAD") return response.end();
      createReadStream(file).pipe(response);
    } catch {
      response.writeHead(404).end();
    }
  };
}
