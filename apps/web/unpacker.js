// The page's files fetched and unpacked off the page's thread (index.html asks): the program,
// fetched gzipped, is unpacked and compiled here and handed over as a module; a pack's data is
// unpacked here and handed over as bytes. The page's thread meanwhile loads the program's
// script and makes the canvas. Without DecompressionStream the plain files are fetched.
"use strict";

const unpacks = typeof DecompressionStream !== "undefined";

async function unpacked(url) {
  const response = await fetch(unpacks ? url + ".gz" : url);
  if (!response.ok) throw new Error(url.slice(url.lastIndexOf("/") + 1) + ": " + response.status);
  return unpacks ? response.body.pipeThrough(new DecompressionStream("gzip")) : response.body;
}

// The program is compiled as it is unpacked.
self.onmessage = async ({data: {id, url, compile}}) => {
  try {
    const body = await unpacked(url);
    if (compile) {
      const program = new Response(body, {headers: {"Content-Type": "application/wasm"}});
      self.postMessage({id, module: await WebAssembly.compileStreaming(program)});
      return;
    }
    const bytes = await new Response(body).arrayBuffer();
    self.postMessage({id, bytes}, [bytes]);
  } catch (e) {
    self.postMessage({id, error: String((e && e.message) || e)});
  }
};
