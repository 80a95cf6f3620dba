// The browser page's goals, measured in headless Chromium: its size and gzipped size, the time
// from navigation to the first welcome page in the terminal (the median of several loads), and
// the network requests after loading (while the pages are turned and a character is made and
// printed). Each figure against its goal; exits with 1 when one is missed.
//   NODE_PATH=<npm folder>/node_modules node web_page.cjs dicewright.html chromium
'use strict';
const fs = require('node:fs');
const zlib = require('node:zlib');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');

const [pagePath, chromium] = process.argv.slice(2);
const loads = 7;
const goals = {bytes: 750e3, gzipBytes: 200e3, firstPageMs: 500, requests: 0};

async function main() {
  const html = fs.readFileSync(pagePath);
  const figures = {
    bytes: html.length,
    gzipBytes: zlib.gzipSync(html, {level: 9}).length,
  };

  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  try {
    const url = pathToFileURL(pagePath).href;
    const times = [];
    let requests = 0;
    for (let i = 0; i < loads; ++i) {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        window.print = () => {};  // a real dialog would leave headless Chromium printing
      });
      page.on('request', (request) => {
        if (request.url() !== url) ++requests;
      });
      await page.goto(url);
      // Milliseconds since navigation began, when the first page's last line is in the terminal.
      const shown = await page.waitForFunction(() => {
        const buffer = window.dicewrightPage && window.dicewrightPage.terminal.buffer.active;
        for (let row = 0; buffer && row < buffer.length; ++row) {
          if (buffer.getLine(row).translateToString().includes('Press any key')) {
            return performance.now();
          }
        }
        return false;
      }, {polling: 5});
      times.push(await shown.jsonValue());
      if (i === 0) {
        await page.keyboard.type('xxBob\rm\r7\r3\ry\ry\rn\r');
        await page.waitForFunction(() => !document.getElementById('run-ended').hidden);
      }
      await page.close();
    }
    times.sort((a, b) => a - b);
    figures.firstPageMs = times[Math.floor(times.length / 2)];
    figures.requests = requests;
  } finally {
    await browser.close();
  }

  let missed = 0;
  const row = (what, figure, goal, unit) => {
    const within = figure <= goal;
    if (!within) ++missed;
    const ratio = goal > 0 ? ` = ${(figure / goal).toFixed(2)} of the goal` : '';
    console.log(`${what.padEnd(34)} ${figure.toLocaleString('en')} ${unit}, goal at most ` +
      `${goal.toLocaleString('en')} ${unit}${ratio}${within ? '' : '  MISSED'}`);
  };
  row('page size', figures.bytes, goals.bytes, 'B');
  row('page size gzipped', figures.gzipBytes, goals.gzipBytes, 'B');
  row(`first welcome page (median of ${loads})`, Math.round(figures.firstPageMs),
    goals.firstPageMs, 'ms');
  row('network requests after loading', figures.requests, goals.requests, 'requests');
  process.exitCode = missed > 0 ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
