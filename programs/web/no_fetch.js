// The module's code is inside its script (it runs from disk as well as from a
// server): the loader is to decode it, never to fetch anything.
var fetch;
