// Keeps one browser of an engine (chromium or firefox) running for a run of
// the browser suite, which connects to it (see hostBrowser in browsers.js):
//
//   node lib/host-browser.mjs ENGINE PROFILE_DIR
//
// prints the browser's WebSocket endpoint on a line once it runs, and ends
// the browser when it is itself ended (SIGTERM or SIGINT).
import { hostBrowser } from './browsers.js';

const [engine, profile] = process.argv.slice(2);
const { endpoint, stop } = await hostBrowser(engine, profile);
// Ended once the browser has ended, so that its processor time counts as
// the suite's.
const end = async () => {
  await stop();
  process.exit(0);
};
for (const signal of ['SIGTERM', 'SIGINT']) process.on(signal, end);
console.log(endpoint);
