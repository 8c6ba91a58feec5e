// One way for the browser tests to drive three engines, each Debian's own
// browser: Chromium and Firefox through puppeteer-core (CDP and WebDriver
// BiDi), WebKitGTK's MiniBrowser through selenium-webdriver and
// WebKitWebDriver (classic WebDriver; MiniBrowser has no headless mode, so it
// needs an X display: scripts/web/browser-tests.sh starts Xvfb).
//
//   const session = await launch('firefox');
//   await session.open(url);
//   await (await session.find({ role: 'button', name: 'Save' })).click();
//
// A target is a CSS selector or {role, name}: the engine's own accessibility
// tree decides the role and the accessible name, compared exactly.
import { execFileSync, spawn } from 'node:child_process';
import { mkdir, mkdtemp, readdir, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { BidiElementHandle } from 'puppeteer-core/internal/bidi/ElementHandle.js';
import { By, Key, WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';

export { startServer } from '../../../scripts/web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../..');

// The engines the suite runs, in this order; WEB_ENGINES=chromium,webkit
// narrows them.
export const ENGINES = (process.env.WEB_ENGINES ?? 'chromium,firefox,webkit').split(',').filter(Boolean);
// The built site the tests open (scripts/web/browser-tests.sh sets it).
export const siteDir = path.resolve(process.env.WEB_SITE ?? path.join(root, 'build/web/site'));
// The pages of the rule tests' windows (browser-tests.sh builds them).
export const rulePagesDir = path.resolve(process.env.WEB_RULE_PAGES ?? path.join(root, 'build/web/rule-pages'));
// Screenshots go to <artifactsDir>/<engine>/<name>.png.
export const artifactsDir = path.resolve(process.env.WEB_ARTIFACTS ?? path.join(root, 'build/artifacts/web'));
const timeoutDefault = 10_000;

const executables = {
  chromium: '/usr/bin/chromium',
  firefox: '/usr/bin/firefox-esr',
  webkitDriver: '/usr/bin/WebKitWebDriver',
  webkitBrowser: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
};

// A closed network refuses Chromium's calls home, many at a time and at
// every start: these keep it from making them.
const chromiumArgs = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Starts `engine` ('chromium', 'firefox' or 'webkit') with one page of the
// given size in CSS pixels, downloads going into a fresh folder of its own
// (under WEB_DOWNLOADS, or the system's temporary folder).
export async function launch(engine, { width = 1024, height = 768 } = {}) {
  const work = await mkdtemp(path.join(process.env.WEB_DOWNLOADS ?? os.tmpdir(), `${engine}-`));
  const downloads = path.join(work, 'downloads');
  await mkdir(downloads);
  const starters = { chromium: launchPuppeteer, firefox: launchPuppeteer, webkit: launchWebKit };
  if (!starters[engine]) throw new Error(`no such engine: ${engine} (chromium, firefox, webkit)`);
  try {
    return await starters[engine](engine, { work, downloads, width, height });
  } catch (error) {
    await rm(work, { recursive: true, force: true });
    throw error;
  }
}

// A fresh start for a test: `session`'s browser in a fresh context where its
// driver has them (seconds quicker), else a new browser of `engine`.
export async function freshSession(session, engine) {
  if (session?.renew) {
    await session.renew();
    return session;
  }
  await session?.close();
  return launch(engine);
}

// ---------------------------------------------------------------------------
// What every engine shares: waiting, downloads from the folder, blob downloads
// and modal dialogs read in the page, screenshots.

// Calls `check` every 50 ms until it returns something truthy, and returns
// that; fails after `timeout` ms, naming `what` it waited for.
export async function waitUntil(what, check, timeout = timeoutDefault) {
  const end = Date.now() + timeout;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const describeTarget = (target) =>
  typeof target === 'string' ? `"${target}"` : `role ${target.role} named "${target.name}"`;

// Files that a browser is still writing: Chromium's, Firefox's, WebKit's.
const partial = /\.(crdownload|part|wkdownload|download)$/;

// The one file that appeared in `folder`, once no browser writes to it any
// more and its size held still between two looks.
async function waitForDownloadedFile(folder, timeout) {
  let last = '';
  return waitUntil('a download to finish', async () => {
    const names = await readdir(folder);
    if (names.length === 0 || names.some((n) => partial.test(n))) return (last = '', null);
    if (names.length > 1) throw new Error(`more than one download: ${names.join(', ')}`);
    const size = (await stat(path.join(folder, names[0]))).size;
    const seen = `${names[0]}:${size}`;
    if (seen !== last) return (last = seen, null);
    return names[0];
  }, timeout);
}

// Installed in the page before a blob download: keeps each Blob given to
// URL.createObjectURL, and turns a click on <a download href=blob:…> into a
// record instead of a download: a link in the document clicked, or one
// outside it whose click() is called (its event reaches no listener).
function installBlobCatcher() {
  if (window.__blobDownloads) return;
  const blobs = new Map();
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = function (object) {
    const url = createObjectURL.call(URL, object);
    blobs.set(url, object);
    return url;
  };
  window.__blobDownloads = [];
  const caught = (link) => {
    if (!link?.hasAttribute('download') || !blobs.has(link.href)) return false;
    window.__blobDownloads.push({ name: link.download, blob: blobs.get(link.href) });
    return true;
  };
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!caught(this)) click.call(this);
  };
  document.addEventListener('click', (event) => {
    if (caught(event.target.closest?.('a'))) event.preventDefault();
  }, true);
}

// The first caught blob download as {name, base64}, or null while none.
function takeBlobDownload() {
  const caught = window.__blobDownloads.shift();
  if (!caught) return null;
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve({ name: caught.name, base64: reader.result.split(',')[1] ?? '' });
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(caught.blob);
  });
}

// Installed in the page before an upload in Firefox or WebKit: a file
// input's click() or showPicker() records the input instead of opening the
// picker.
function installPickerCatcher() {
  if (window.__filePickers) return;
  window.__filePickers = [];
  for (const method of ['click', 'showPicker']) {
    const original = HTMLInputElement.prototype[method];
    if (!original) continue;
    HTMLInputElement.prototype[method] = function () {
      if (this.type === 'file') window.__filePickers.push(this);
      else original.call(this);
    };
  }
}

// Resolves after two frames, when an engine has painted what changed.
function afterTwoFrames() {
  return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true))));
}

// Records uncaught errors and rejections in the page, for engines whose
// driver reports none.
function installErrorCatcher() {
  if (window.__pageErrors) return;
  window.__pageErrors = [];
  window.addEventListener('error', (event) => window.__pageErrors.push(String(event.error ?? event.message)));
  window.addEventListener('unhandledrejection', (event) => window.__pageErrors.push(String(event.reason)));
}

// The methods written once over each engine's few primitives. An engine
// class provides: _findAll(target), _element(handle), evaluate(fn, ...args),
// press(keys), type(text), upload(trigger, file, options), screenshot(name),
// open(url), reload(), and the engine-specific rest.
class Session {
  constructor(engine, work, downloads) {
    this.engine = engine;
    this.downloads = downloads;
    this._work = work;
  }

  // Opens a program's page and waits until its window is built.
  async openProgramPage(url) {
    await this.open(url);
    await waitUntil('the program', () => this.evaluate(() => document.documentElement.dataset.ready === 'true'));
  }

  // Every element matching `target`, in document order where the engine says.
  async findAll(target) {
    return this._findAll(target);
  }

  // The one element matching `target` now, or null. More than one is an error.
  async query(target) {
    const found = await this._findAll(target);
    if (found.length > 1) throw new Error(`${found.length} elements match ${describeTarget(target)}`);
    return found[0] ?? null;
  }

  // The one element matching `target`, waited for.
  async find(target, { timeout = timeoutDefault } = {}) {
    return waitUntil(`${describeTarget(target)} in ${this.engine}`, () => this.query(target), timeout);
  }

  // Clicks `trigger`, whose handler opens a file picker, and gives `file`
  // to the file input as a pick does (input and change fire; no cancel).
  // Chromium: the real picker, intercepted. Firefox and WebKit answer a
  // picker opened under automation with a cancel event before the file
  // arrives, so there the page's call (click() or showPicker() on the input)
  // is caught and the file set on that input, which must be in the document.
  // upload(trigger, file, {timeout}) is each engine's.

  async _catchFilePicker(trigger, timeout) {
    await this.evaluate(installPickerCatcher);
    await trigger.click();
    return waitUntil('the page to open a file picker',
      () => this._evaluateHandle(() => window.__filePickers.shift() ?? null), timeout);
  }

  // runScript(source): runs a script's text in the page as the driver runs
  // its own, which the page's policy allows where it forbids eval(); each
  // engine's.

  // The element that has the keyboard focus, or null.
  async focused() {
    const handle = await this._evaluateHandle(() =>
      document.activeElement && document.activeElement !== document.body ? document.activeElement : null);
    return handle ? this._element(handle) : null;
  }

  // Clicks `trigger` and gives the file the page then offers as a download,
  // as {name, bytes}. via 'file' (default): a real download into the
  // session's folder; via 'blob': the Blob handed to URL.createObjectURL,
  // the download itself suppressed (for a page that only downloads blobs).
  async download(trigger, { via = 'file', timeout = timeoutDefault } = {}) {
    if (via === 'blob') {
      await this.evaluate(installBlobCatcher);
      await trigger.click();
      const caught = await waitUntil('a blob download', () => this.evaluate(takeBlobDownload), timeout);
      return { name: caught.name, bytes: Buffer.from(caught.base64, 'base64') };
    }
    if (via !== 'file') throw new Error(`download via "${via}": file or blob`);
    for (const name of await readdir(this.downloads)) await rm(path.join(this.downloads, name), { force: true });
    await trigger.click();
    const name = await waitForDownloadedFile(this.downloads, timeout);
    return { name, bytes: await readFile(path.join(this.downloads, name)) };
  }

  // Every download the page offers while `action` runs, caught as blobs
  // (see download()), as [{name, bytes}].
  async blobDownloadsDuring(action) {
    await this.evaluate(installBlobCatcher);
    await action();
    const caught = [];
    for (let one; (one = await this.evaluate(takeBlobDownload));) caught.push({ name: one.name, bytes: Buffer.from(one.base64, 'base64') });
    return caught;
  }

  // The open modal <dialog>, waited for until it shows (painted).
  async waitForDialog({ timeout = timeoutDefault } = {}) {
    const dialog = await this.find('dialog[open]', { timeout });
    await this.evaluate(afterTwoFrames);
    return dialog;
  }

  // Waits until no <dialog> is open.
  async waitForNoDialog({ timeout = timeoutDefault } = {}) {
    await waitUntil('the dialog to close', async () => (await this._findAll('dialog[open]')).length === 0, timeout);
  }

  // The uncaught errors and unhandled rejections the page has had (since
  // open() for engines whose driver tells of none: see `supports`).
  async errors() {
    return [...this._driverErrors, ...((await this.evaluate(() => window.__pageErrors ?? [])) ?? [])];
  }

  _screenshotPath(name) {
    return path.join(artifactsDir, this.engine, `${name}.png`);
  }

  async close() {
    try {
      await this._close();
    } finally {
      await rm(this._work, { recursive: true, force: true });
    }
  }
}

// Common to the element wrappers: what a script in the page can tell.
class Element {
  constructor(session, handle) {
    this.session = session;
    this.handle = handle;
  }

  async text() {
    return this.session.evaluate((e) => e.innerText, this);
  }

  async value() {
    return this.session.evaluate((e) => e.value, this);
  }

  async property(name) {
    return this.session.evaluate((e, n) => e[n], this, name);
  }

  async attribute(name) {
    return this.session.evaluate((e, n) => e.getAttribute(n), this, name);
  }

  // {x, y, width, height} in CSS pixels of the page.
  async box() {
    return this.session.evaluate((e) => {
      const r = e.getBoundingClientRect();
      return { x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height };
    }, this);
  }

  async focus() {
    await this.session.evaluate((e) => e.focus(), this);
  }

  async sameAs(other) {
    return other !== null && this.session.evaluate((a, b) => a === b, this, other);
  }

  // Empties an edit box, with the input event a person's deleting fires.
  async clear() {
    await this.session.evaluate((e) => {
      e.value = '';
      e.dispatchEvent(new Event('input', { bubbles: true }));
    }, this);
  }

  // Chooses the row of a <select> whose text is `label`.
  async select(label) {
    const rows = await this.session.evaluate((e) => [...e.options].map((o) => o.text), this);
    const index = rows.indexOf(label);
    if (index < 0) throw new Error(`no row "${label}" in the list: ${rows.map((r) => `"${r}"`).join(', ')}`);
    await this._selectIndex(index);
  }
}

// ---------------------------------------------------------------------------
// Chromium and Firefox: puppeteer-core.

const puppeteerKeys = { Space: ' ' };

// Puppeteer's query of the accessibility tree; its quoted values cannot hold
// their own quote mark.
function ariaSelector({ role, name }) {
  const quote = name.includes('"') ? "'" : '"';
  if (name.includes(quote) || /["']/.test(role)) throw new Error(`no quoting for role ${role} named ${name}`);
  return `::-p-aria([name=${quote}${name}${quote}][role="${role}"])`;
}

class PuppeteerElement extends Element {
  async click() {
    await this.handle.click();
  }

  async tap() {
    await this.handle.tap();
  }

  async type(text) {
    await this.handle.type(text);
  }

  async _selectIndex(index) {
    const value = await this.session.evaluate((e, i) => e.options[i].value, this, index);
    await this.handle.select(value);
  }

  async screenshot(name) {
    const file = this.session._screenshotPath(name);
    await mkdir(path.dirname(file), { recursive: true });
    await this.handle.screenshot({ path: file });
    return file;
  }
}

class PuppeteerSession extends Session {
  constructor(engine, work, downloads, browser, page, { shared }) {
    super(engine, work, downloads);
    this.browser = browser;
    this._shared = shared;
    this._watch(page);
  }

  _watch(page) {
    this.page = page;
    this._driverErrors = [];
    this._requests = null;
    page.on('pageerror', (error) => this._driverErrors.push(String(error?.message ?? error)));
    page.on('request', (request) => this._requests?.push(request.url()));
    this._workers = new Map();
    if (this.engine === 'chromium') page.browserContext().on('targetcreated', (target) => this._watchWorker(target));
  }

  // A fresh start in the same browser: a new browser context (its own
  // storage, permissions, service workers and scripts run before pages) with
  // one page of the same size, the old context closed. Seconds quicker than
  // a new browser.
  async renew() {
    const old = this.page;
    const page = await newContextPage(this.browser, this.downloads, old.viewport());
    await old.browserContext().close();
    this._watch(page);
  }

  // A service worker's own requests are not the page's: Chromium tells of
  // them on the worker's target, once asked to.
  _watchWorker(target) {
    if (target.type() !== 'service_worker' || this._workers.has(target)) return;
    const watching = (async () => {
      const worker = await target.createCDPSession();
      worker.on('Network.requestWillBeSent', (event) => this._requests?.push(event.request.url));
      await worker.send('Network.enable');
    })();
    // Its failure counts where the worker's requests are asked for
    // (_watchAllWorkers); a worker that came up as the browser was being
    // closed, after a test that never asked, fails to be watched harmlessly.
    watching.catch(() => {});
    this._workers.set(target, watching);
  }

  // Every service worker the browser runs for this page's context watched:
  // puppeteer may learn of a worker later than the page sees it ready.
  async _watchAllWorkers() {
    const context = this.page.browserContext();
    const browser = await this.browser.target().createCDPSession();
    const { targetInfos } = await browser.send('Target.getTargets');
    await browser.detach();
    const running = targetInfos.filter((t) => t.type === 'service_worker' &&
      (context.id === undefined || t.browserContextId === context.id)).length;
    const workers = () => context.targets().filter((t) => t.type() === 'service_worker');
    await waitUntil('puppeteer to know the service workers', () => workers().length >= running);
    for (const target of workers()) this._watchWorker(target);
    await Promise.all(this._workers.values());
  }

  // What this engine's driver can do beyond the common ground.
  get supports() {
    return {
      requests: 'driver',
      workerRequests: this.engine === 'chromium',
      offline: true,
      phone: this.engine === 'chromium',
      pageErrorsDuringLoad: true,
    };
  }

  async open(url) {
    await this.page.goto(url, { waitUntil: 'load' });
  }

  async reload() {
    await this.page.reload({ waitUntil: 'load' });
  }

  _element(handle) {
    return new PuppeteerElement(this, handle);
  }

  async _findAll(target) {
    if (this.engine === 'firefox') return this._locateNodes(target);
    return (await this.page.$$(typeof target === 'string' ? target : ariaSelector(target))).map((h) => this._element(h));
  }

  // Firefox: WebDriver BiDi's own locator, asked once. Puppeteer's query of
  // the same (a script injected, then the locator from a handle of the
  // document) took 120-300 ms for a CSS query and 375-460 ms for a role and
  // name; the locator itself 5 ms and 140-180 ms. The engine's accessibility
  // tree decides the role and the name as before.
  async _locateNodes(target) {
    const frame = this.page.mainFrame();
    const locator = typeof target === 'string' ? { type: 'css', value: target }
      : { type: 'accessibility', value: { role: target.role, name: target.name } };
    const nodes = await frame.browsingContext.locateNodes(locator);
    return nodes.map((node) => this._element(BidiElementHandle.from(node, frame.mainRealm())));
  }

  async _evaluateHandle(fn) {
    const handle = await this.page.evaluateHandle(fn);
    const element = handle.asElement();
    if (!element) await handle.dispose();
    return element;
  }

  async evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args.map((a) => (a instanceof Element ? a.handle : a)));
  }

  async runScript(source) {
    await this.page.evaluate(source);
  }

  // 'Tab', 'Shift+Tab', 'Enter', 'Escape', 'ArrowDown', 'Control+a', …
  async press(keys) {
    const parts = keys.split('+');
    const key = parts.pop();
    for (const modifier of parts) await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(puppeteerKeys[key] ?? key);
    for (const modifier of parts.reverse()) await this.page.keyboard.up(modifier);
  }

  // Types into the element that has the focus.
  async type(text) {
    await this.page.keyboard.type(text);
  }

  async upload(trigger, file, { timeout = timeoutDefault } = {}) {
    if (this.engine === 'firefox') {
      await (await this._catchFilePicker(trigger, timeout)).uploadFile(path.resolve(file));
      return;
    }
    const [chooser] = await Promise.all([this.page.waitForFileChooser({ timeout }), trigger.click()]);
    await chooser.accept([path.resolve(file)]);
  }

  async screenshot(name) {
    const file = this._screenshotPath(name);
    await mkdir(path.dirname(file), { recursive: true });
    await this.page.screenshot({ path: file });
    return file;
  }

  // From now on, records the address of every request the page makes, and
  // in Chromium its service workers too (a worker that starts later may
  // make its first requests unseen).
  async startRecordingRequests() {
    if (this.supports.workerRequests) await this._watchAllWorkers();
    this._requests = [];
  }

  async recordedRequests() {
    return [...(this._requests ?? [])];
  }

  async setOffline(offline) {
    await this.page.setOfflineMode(offline);
  }

  // A phone's screen: 390×844 CSS px at device scale 3, touch, mobile
  // viewport rules (Chromium only).
  async emulatePhone({ width = 390, height = 844, deviceScaleFactor = 3 } = {}) {
    if (!this.supports.phone) throw new Error(`phone emulation: not in ${this.engine}`);
    await this.page.setViewport({ width, height, deviceScaleFactor, isMobile: true, hasTouch: true });
  }

  // A browser kept for the run stays: the session's context goes.
  async _close() {
    if (!this._shared) return this.browser.close();
    await this.page.browserContext().close();
    await this.browser.disconnect();
  }
}

async function newContextPage(browser, downloads, viewport) {
  const context = await browser.createBrowserContext({
    downloadBehavior: { policy: 'allow', downloadPath: downloads },
  });
  const page = await context.newPage();
  await page.setViewport(viewport);
  return page;
}

function startPuppeteerBrowser(engine, userDataDir, viewport) {
  return puppeteer.launch({
    browser: engine === 'firefox' ? 'firefox' : 'chrome',
    executablePath: executables[engine],
    headless: true,
    args: engine === 'chromium' ? chromiumArgs : [],
    defaultViewport: viewport,
    userDataDir,
  });
}

// The browser that scripts/web/browser-tests.sh keeps for a run of one
// engine (lib/host-browser.mjs) where WEB_BROWSER_ENGINE names this engine:
// a session is then a fresh browser context in it, instead of a browser of
// its own, whose start and end took 5-6 s of a core in Firefox and 2 s in
// Chromium, for each test file.
const hosted = { engine: process.env.WEB_BROWSER_ENGINE, endpoint: process.env.WEB_BROWSER_ENDPOINT };

// Starts a browser of `engine` for others to connect to, with its profile in
// `userDataDir`: its WebSocket endpoint, and a function that ends it and
// resolves once it has ended.
export async function hostBrowser(engine, userDataDir) {
  const browser = await startPuppeteerBrowser(engine, userDataDir, null);
  const endpoint = browser.wsEndpoint();
  const child = browser.process();
  // Firefox takes one WebDriver BiDi session at a time: each session of the
  // suite makes its own.
  await browser.disconnect();
  const ended = new Promise((resolve) => child.once('exit', resolve));
  return {
    endpoint,
    stop: () => {
      child.kill();
      return ended;
    },
  };
}

async function launchPuppeteer(engine, { work, downloads, width, height }) {
  const shared = hosted.engine === engine;
  const browser = shared
    ? await puppeteer.connect({ browserWSEndpoint: hosted.endpoint, protocol: engine === 'firefox' ? 'webDriverBiDi' : 'cdp' })
    : await startPuppeteerBrowser(engine, path.join(work, 'profile'), { width, height });
  try {
    const page = await newContextPage(browser, downloads, { width, height });
    return new PuppeteerSession(engine, work, downloads, browser, page, { shared });
  } catch (error) {
    await (shared ? browser.disconnect() : browser.close());
    throw error;
  }
}

// ---------------------------------------------------------------------------
// WebKit: WebKitWebDriver starting MiniBrowser.

const seleniumKeys = {
  Tab: Key.TAB, Enter: Key.ENTER, Escape: Key.ESCAPE, Space: Key.SPACE, Backspace: Key.BACK_SPACE,
  Delete: Key.DELETE, Home: Key.HOME, End: Key.END, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT, Meta: Key.META,
};

const seleniumKey = (name) => seleniumKeys[name] ?? (name.length === 1 ? name : null) ??
  (() => { throw new Error(`no such key: ${name}`); })();

// The elements that can have `role` without an explicit role attribute; the
// engine's own computed role and name then decide. A role not listed here
// makes every element a candidate (slow, but still right).
const implicitRoles = {
  button: 'button, input[type=button], input[type=submit], input[type=reset], input[type=image], summary',
  checkbox: 'input[type=checkbox]',
  radio: 'input[type=radio]',
  textbox: 'input:not([type]), input[type=text], input[type=email], input[type=tel], input[type=url], textarea',
  spinbutton: 'input[type=number]',
  combobox: 'select, input[list]',
  listbox: 'select, datalist',
  option: 'option',
  link: 'a[href], area[href]',
  heading: 'h1, h2, h3, h4, h5, h6',
  img: 'img',
  dialog: 'dialog',
  group: 'fieldset, details, optgroup',
  separator: 'hr',
  status: 'output',
};

function candidateSelector(role) {
  const implicit = implicitRoles[role];
  return implicit === undefined ? '*' : `${implicit}, [role]`;
}

// WebDriver's computed label, spaces collapsed as an accessible name's are.
const collapse = (text) => text.replace(/\s+/g, ' ').trim();

class WebKitElement extends Element {
  async click() {
    await this.handle.click();
  }

  async tap() {
    throw new Error('tap: not in webkit (no touch emulation)');
  }

  async type(text) {
    await this.handle.sendKeys(text);
  }

  async _selectIndex(index) {
    const [row] = await this.session.driver.executeScript('return [arguments[0].options[arguments[1]]]',
      this.handle, index);
    await row.click();
  }

  async screenshot(name) {
    const file = this.session._screenshotPath(name);
    await mkdir(path.dirname(file), { recursive: true });
    await writeFile(file, Buffer.from(await this.handle.takeScreenshot(), 'base64'));
    return file;
  }
}

class WebKitSession extends Session {
  constructor(work, downloads, browser, size) {
    super('webkit', work, downloads);
    this._size = size;
    this._use(browser);
    this._driverErrors = [];
  }

  _use({ driver, service }) {
    this.driver = driver;
    this._service = service;
  }

  // MiniBrowser ends the session when a web process crashes ("session deleted
  // because of page crash or hang"), seen now and then while a program's
  // module starts on a busy machine. A program page opened then is opened
  // once more in a new MiniBrowser, and what the old one said is shown: a
  // page that crashes the engine each time still fails.
  async openProgramPage(url) {
    try {
      return await super.openProgramPage(url);
    } catch (error) {
      if (!(await this._lost())) throw error;
      this._tellLost(error);
      await this._stopBrowser();
      this._use(await startMiniBrowser({ work: this._work, downloads: this.downloads, ...this._size }));
      return super.openProgramPage(url);
    }
  }

  get supports() {
    return {
      requests: 'resource-timing',
      workerRequests: false,
      offline: false,
      phone: false,
      pageErrorsDuringLoad: false,
    };
  }

  async open(url) {
    await this.driver.get(url);
    await this.evaluate(installErrorCatcher);
  }

  async reload() {
    await this.driver.navigate().refresh();
    await this.evaluate(installErrorCatcher);
  }

  _element(handle) {
    return new WebKitElement(this, handle);
  }

  async _findAll(target) {
    if (typeof target === 'string') return (await this.driver.findElements(By.css(target))).map((h) => this._element(h));
    const candidates = await this.driver.findElements(By.css(candidateSelector(target.role)));
    const found = [];
    for (const handle of candidates) if (await this._matches(handle, target)) found.push(this._element(handle));
    return found;
  }

  async _matches(handle, { role, name }) {
    let computed;
    try {
      computed = await handle.getAriaRole();
    } catch {
      return false;  // not in the accessibility tree (hidden, not rendered)
    }
    if (computed === 'button' && role === 'combobox') {
      // WebKitGTK calls a drop-down <select> a button and names it with its
      // label and then its chosen row; the other engines call it a combobox
      // named by its label alone.
      const row = await this.driver.executeScript(
        'const e = arguments[0];' +
        'return e.localName === "select" && !e.multiple && e.size <= 1 ? (e.selectedOptions[0]?.text ?? "") : null',
        handle);
      if (row === null) return false;
      const label = collapse(await handle.getAccessibleName());
      return label === name || label === collapse(`${name} ${row}`);
    }
    return computed === role && collapse(await handle.getAccessibleName()) === name;
  }

  async _evaluateHandle(fn) {
    const handle = await this.driver.executeScript(`return (${fn})()`);
    return handle ?? null;
  }

  async evaluate(fn, ...args) {
    const unwrapped = args.map((a) => (a instanceof Element ? a.handle : a));
    // A returned promise is waited for (WebDriver's execute script does).
    return this.driver.executeScript(`return (${fn}).apply(null, arguments)`, ...unwrapped);
  }

  async runScript(source) {
    await this.driver.executeScript(source);
  }

  async press(keys) {
    const parts = keys.split('+').map(seleniumKey);
    const key = parts.pop();
    let actions = this.driver.actions();
    for (const modifier of parts) actions = actions.keyDown(modifier);
    actions = actions.sendKeys(key);
    for (const modifier of parts.reverse()) actions = actions.keyUp(modifier);
    await actions.perform();
  }

  async type(text) {
    await this.driver.actions().sendKeys(text).perform();
  }

  async upload(trigger, file, { timeout = timeoutDefault } = {}) {
    await (await this._catchFilePicker(trigger, timeout)).sendKeys(path.resolve(file));
  }

  async screenshot(name) {
    const file = this._screenshotPath(name);
    await mkdir(path.dirname(file), { recursive: true });
    await writeFile(file, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
    return file;
  }

  // WebKitWebDriver reports no network events: what the page loaded is read
  // from its resource timing entries (a request that never got an answer
  // may be missing there; the server's own log sees every one that reached it).
  async startRecordingRequests() {
    await this.evaluate(() => performance.clearResourceTimings());
  }

  async recordedRequests() {
    return this.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
  }

  async setOffline() {
    throw new Error('offline emulation: not in webkit (its driver has none); take the server offline instead');
  }

  async emulatePhone() {
    throw new Error('phone emulation: not in webkit');
  }

  // Ends the session, and then WebKitWebDriver and every MiniBrowser and
  // web process it started (one process group), also when the session was
  // lost: a MiniBrowser left running would hold the driver's pipes open and
  // keep node from ever ending. A lost session's browser output is shown.
  async _close() {
    await this._stopBrowser();
  }

  // Kills this MiniBrowser's web processes, as a crash would end them.
  crashWebProcess() {
    execFileSync('pkill', ['-KILL', '-g', String(this._service.pid), 'WebKitWebProces']);
  }

  async _stopBrowser() {
    const error = await withTimeout(this.driver.quit(), 10_000).then(() => null, (e) => e);
    endGroup(this._service);
    if (error) this._tellLost(error);
  }

  // Whether the session has ended: right after a crash the driver answers
  // with other errors for a moment, before it says so.
  async _lost() {
    const answer = () => this.driver.executeScript('return 1').then(() => 'alive',
      (e) => (e.name === 'NoSuchSessionError' ? 'lost' : null));
    return (await waitUntil('the session to answer or end', answer)) === 'lost';
  }

  _tellLost(error) {
    process.stderr.write(`webkit: session lost (${error.name}: ${error.message}); WebKitWebDriver and MiniBrowser said:\n${this._service.log().slice(-4000)}\n`);
  }
}

function endGroup(child) {
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch {
    // already gone
  }
}

// `promise`, or a rejection once `ms` have passed.
function withTimeout(promise, ms) {
  let timer;
  const late = new Promise((resolve, reject) => { timer = setTimeout(() => reject(new Error(`no answer in ${ms} ms`)), ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

async function launchWebKit(engine, { work, downloads, width, height }) {
  if (!process.env.DISPLAY) {
    throw new Error('webkit: MiniBrowser needs an X display; run the tests through scripts/web/browser-tests.sh');
  }
  return new WebKitSession(work, downloads, await startMiniBrowser({ work, downloads, width, height }), { width, height });
}

// WebKitWebDriver and, through it, a MiniBrowser whose page is width×height
// CSS pixels: { driver, service }.
async function startMiniBrowser({ work, downloads, width, height }) {
  // WebKitGTK saves downloads into the XDG download folder, read from
  // $XDG_CONFIG_HOME/user-dirs.dirs.
  const config = path.join(work, 'config');
  await mkdir(config, { recursive: true });
  await writeFile(path.join(config, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
  const port = await freePort();
  // A process group of its own, which _close() ends whole.
  const service = spawn(executables.webkitDriver, [`--port=${port}`, '--host=127.0.0.1'], {
    env: { ...process.env, XDG_CONFIG_HOME: config, HOME: work },
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
  });
  let log = '';
  service.stderr.on('data', (chunk) => { log += chunk; });
  service.log = () => log;
  try {
    const url = `http://127.0.0.1:${port}`;
    await waitUntil('WebKitWebDriver to listen', async () => {
      if (service.exitCode !== null) throw new Error(`WebKitWebDriver ended: ${log}`);
      return fetch(`${url}/status`).then((r) => r.ok, () => false);
    });
    const driver = await WebDriver.createSession(new Executor(new HttpClient(url)), {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: executables.webkitBrowser, args: ['--automation'] },
    });
    // The window's size, less MiniBrowser's toolbar, is the page's.
    await driver.manage().window().setRect({ width, height });
    const inner = await driver.executeScript('return [innerWidth, innerHeight]');
    await driver.manage().window().setRect({ width: 2 * width - inner[0], height: 2 * height - inner[1] });
    return { driver, service };
  } catch (error) {
    endGroup(service);
    throw error;
  }
}
