// The module's code is inside the page's script (it runs from disk as well as
// from a server) and the page instantiates it (wasm.js): the loader is never
// to fetch anything.
var fetch;
