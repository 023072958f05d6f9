// The page's files fetched and unpacked off the page's thread (index.html asks): the program,
// fetched gzipped, is unpacked and compiled here and handed over as a module; a pack's data is
// unpacked here and handed over as bytes. The page's thread meanwhile loads the program's
// script and makes the canvas. Without DecompressionStream the plain files are fetched.
"use strict";

const unpacks = typeof DecompressionStream !== "undefined";

async function bytesOf(url) {
  const response = await fetch(unpacks ? url + ".gz" : url);
  if (!response.ok) throw new Error(url.slice(url.lastIndexOf("/") + 1) + ": " + response.status);
  const body = unpacks ? new Response(response.body.pipeThrough(new DecompressionStream("gzip"))) : response;
  return body.arrayBuffer();
}

self.onmessage = async ({data: {id, url, compile}}) => {
  try {
    const bytes = await bytesOf(url);
    if (compile) self.postMessage({id, module: await WebAssembly.compile(bytes)});
    else self.postMessage({id, bytes}, [bytes]);
  } catch (e) {
    self.postMessage({id, error: String((e && e.message) || e)});
  }
};
