// The module's code, gzipped and in base64 inside this script (TAVO_WASM,
// which the site's build puts before this file): a page opened from disk
// can fetch nothing, and gzipped code in base64 is a quarter smaller over the
// network than the plain code in base64. The browser decompresses it.
'use strict';

// Base64 to bytes: the browser's own decoder where it has one, else atob.
function bytesFromBase64(text) {
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
  const decoded = atob(text);
  const bytes = new Uint8Array(decoded.length);
  for (let i = 0; i < decoded.length; ++i) bytes[i] = decoded.charCodeAt(i);
  return bytes;
}

// The module's instantiateWasm: `ready` gets the instance once compiled. The
// bytes go to the decompressor as a stream of their own (through a Blob they
// would take a trip out of the page's process and back).
function instantiateTavo(imports, ready) {
  const gzipped = new ReadableStream({
    start(stream) {
      stream.enqueue(bytesFromBase64(TAVO_WASM));
      stream.close();
    },
  });
  new Response(gzipped.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer()
    .then((code) => WebAssembly.instantiate(code, imports))
    .then(({ instance, module }) => ready(instance, module));
  return {};
}
