// What the tests of the page share: the environment they are given, one headless Chromium
// for a test file with a scratch folder of its own, the page opened with its terminal's bytes
// and typed data recorded, and the terminal read and typed into as a player would.
'use strict';
const assert = require('node:assert/strict');
const {after, before} = require('node:test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');

const env = (name) => {
  assert.ok(process.env[name], `${name} is not set`);
  return process.env[name];
};
const pageUrl = pathToFileURL(env('DICEWRIGHT_PAGE')).href;

// The browser of this test file's tests, and a folder of their own, removed at the end.
const session = {browser: null, scratch: null};
before(async () => {
  session.scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'dicewright-page-test-'));
  session.browser = await puppeteer.launch({
    executablePath: env('DICEWRIGHT_CHROMIUM'),
    headless: true,
    // Chromium's sandbox refuses to run as root.
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
});
after(async () => {
  if (session.browser) await session.browser.close();
  if (session.scratch) fs.rmSync(session.scratch, {recursive: true, force: true});
});

// Before the page's own scripts: window.print only counts and keeps what the print block
// held (a real dialog would leave headless Chromium printing for good), the terminal's bytes
// and what it sends as typed are recorded, and, when asked, the clock stands at a fixed time
// of day.
function instrument(clock) {
  window.printed = [];
  window.print = () => window.printed.push(document.getElementById('print-sheet').textContent);
  window.screenBytes = [];
  window.typed = [];
  let pageObject;
  Object.defineProperty(window, 'dicewrightPage', {
    get: () => pageObject,
    set(value) {
      pageObject = value;
      const terminal = value.terminal;
      terminal.onData((data) => window.typed.push(data));
      const write = terminal.write.bind(terminal);
      terminal.write = (data, callback) => {
        for (const byte of data) window.screenBytes.push(byte);
        return write(data, callback);
      };
    },
  });
  if (clock) {
    const RealDate = Date;
    window.Date = class extends RealDate {
      constructor(...args) {
        if (args.length > 0) super(...args);
        else super(2026, 0, 1, clock.hours, clock.minutes, clock.seconds, clock.hundredths * 10);
      }
    };
  }
}

// A phone held upright: touch, and three device pixels to a CSS pixel.
const phone = (width, height) =>
  ({width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true});

// (beforeScripts: a function of the test's to run in the page before the page's own scripts)
async function openPage(clock = null, viewport = null, beforeScripts = null) {
  const page = await session.browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  if (viewport) await page.setViewport(viewport);
  await page.evaluateOnNewDocument(instrument, clock);
  if (beforeScripts) await page.evaluateOnNewDocument(beforeScripts);
  await page.goto(pageUrl);
  await waitForScreen(page, 'Press any key to Continue');
  return {page, requests};
}

// The terminal's lines, scrollback included, and where the cursor's line and the screen's top
// line are among them, once it has taken in everything written to it (it does so a little
// later).
function readTerminal(page) {
  return page.evaluate(async () => {
    const terminal = window.dicewrightPage.terminal;
    await new Promise((resolve) => terminal.write('', resolve));
    const buffer = terminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; ++i) lines.push(buffer.getLine(i).translateToString(true).trimEnd());
    return {lines, cursorLine: buffer.baseY + buffer.cursorY, top: buffer.viewportY};
  });
}

async function waitForScreen(page, text) {
  await page.waitForFunction((wanted) => {
    const buffer = window.dicewrightPage && window.dicewrightPage.terminal.buffer.active;
    if (!buffer) return false;
    for (let i = 0; i < buffer.length; ++i) {
      if (buffer.getLine(i).translateToString(true).includes(wanted)) return true;
    }
    return false;
  }, {timeout: 10000}, text);
}

async function runOutcome(page) {
  await page.waitForFunction(() => !document.getElementById('run-ended').hidden,
    {timeout: 10000});
  return page.$eval('#run-outcome', (element) => element.textContent);
}

async function ctrl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

// Keys as the test types them, each with the bytes a terminal sends for it.
const Enter = {press: 'Enter', bytes: '\r'};
const Backspace = {press: 'Backspace', bytes: '\x7f'};
const line = (text) => [text, Enter];
async function typeKeys(page, keys) {
  for (const key of keys) {
    if (typeof key === 'string') await page.keyboard.type(key);
    else await page.keyboard.press(key.press);
  }
}

module.exports = {
  env, pageUrl, session, instrument, phone, openPage, readTerminal, waitForScreen, runOutcome,
  ctrl, Enter, Backspace, line, typeKeys,
};
