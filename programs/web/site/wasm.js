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

// Compiling needs no imports: it starts as this script starts, beside the
// rest of the script, and the compiler takes the bytes as they are
// decompressed. They go to the decompressor as a stream of their own
// (through a Blob they would take a trip out of the page's process and back).
const tavoCode = WebAssembly.compileStreaming(new Response(
  new ReadableStream({
    start(stream) {
      stream.enqueue(bytesFromBase64(TAVO_WASM));
      stream.close();
    },
  }).pipeThrough(new DecompressionStream('gzip')),
  { headers: { 'Content-Type': 'application/wasm' } },
));

// The module's instantiateWasm: `ready` gets the instance, or `failed` the
// reason the code did not compile or instantiate.
function instantiateTavo(imports, ready, failed) {
  tavoCode.then((module) => WebAssembly.instantiate(module, imports).then((instance) => ready(instance, module)))
    .catch(failed);
  return {};
}
