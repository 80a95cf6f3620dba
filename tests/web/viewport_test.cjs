// The page on phones, upright and sideways, in headless Chromium: every row of a sheet and of
// its question lies within what shows (the visual viewport), and, when an on-screen keyboard
// covers the lower part of the page, the cursor's row is kept in view as the keyboard opens
// and as the next question comes. Headless Chromium has no keyboard of its own: a stand-in
// for window.visualViewport, made before the page's scripts, shrinks as a keyboard makes the
// real one shrink (the page keeps its size; what shows gets shorter).
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {phone, openPage, line, typeKeys} = require('./page_support.cjs');

// The Monk's sheet is the longest; the question stands below it.
const toTheMonksSheet = ['x', ' ', ...line('Al'), ...line('m'), ...line('7'), ...line('11')];

// Once the terminal shows it (it draws its rows a little after it has taken in what was
// written), the text wanted on the cursor's row.
async function waitForCursorRow(page, text) {
  await page.waitForFunction((wanted) => {
    const terminal = window.dicewrightPage.terminal;
    const row = document.querySelectorAll('.xterm-rows > div')[terminal.buffer.active.cursorY];
    return row && row.textContent.includes(wanted);
  }, {timeout: 10000}, text);
}

// Where the rows from the first to the cursor's stand against what shows, and the terminal's
// sides against the visible width.
function rowsInView() {
  const view = window.visualViewport;
  const cursorY = window.dicewrightPage.terminal.buffer.active.cursorY;
  const rows = [...document.querySelectorAll('.xterm-rows > div')].slice(0, cursorY + 1);
  const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
  const outside = rows.map((row, i) => ({i, ...row.getBoundingClientRect().toJSON()}))
    .filter(({top, bottom}) => top < view.offsetTop - 0.5 ||
      bottom > view.offsetTop + view.height + 0.5)
    .map(({i, top, bottom}) => `row ${i} at ${top}-${bottom}`);
  if (screen.left < view.offsetLeft - 0.5 || screen.right > view.offsetLeft + view.width + 0.5) {
    outside.push(`columns at ${screen.left}-${screen.right}`);
  }
  return {outside, cursorY, view: `${view.offsetTop}+${view.height}`,
    rowText: rows[cursorY].textContent};
}

test('upright and sideways, the whole sheet and its question show, and the version',
  async () => {
    for (const viewport of [phone(844, 390), phone(390, 844), phone(320, 568)]) {
      const at = `at ${viewport.width} x ${viewport.height}`;
      const {page} = await openPage(null, viewport);
      await typeKeys(page, toTheMonksSheet);
      await waitForCursorRow(page, 'Is this OK (Y/y/N/n)');
      const seen = await page.evaluate(rowsInView);
      assert.match(seen.rowText, /Is this OK/, `the cursor is on the question ${at}`);
      assert.ok(seen.cursorY >= 22, `the sheet fills the screen ${at}`);
      assert.deepEqual(seen.outside, [], `out of view ${at} (visible ${seen.view})`);
      const version = await page.$eval('#version-shown', (element) => {
        const {top, bottom} = element.getBoundingClientRect();
        return {visible: element.checkVisibility() && top >= 0 && bottom <= innerHeight,
          text: element.textContent};
      });
      assert.deepEqual(version, {visible: true, text: process.env.DICEWRIGHT_VERSION},
        `the version shows ${at}`);
      await page.close();
    }
  });

// A stand-in for the visual viewport, the real one's but for its height, which
// window.keyboardCovers(visibleHeight) sets as a keyboard would (null: no keyboard).
function standInVisualViewport() {
  const real = window.visualViewport;
  const standIn = new EventTarget();
  let visibleHeight = null;
  for (const name of ['width', 'offsetLeft', 'offsetTop', 'pageLeft', 'pageTop', 'scale']) {
    Object.defineProperty(standIn, name, {get: () => real[name]});
  }
  Object.defineProperty(standIn, 'height',
    {get: () => (visibleHeight === null ? real.height : Math.min(visibleHeight, real.height))});
  Object.defineProperty(window, 'visualViewport', {get: () => standIn, configurable: true});
  window.keyboardCovers = (height) => {
    visibleHeight = height;
    standIn.dispatchEvent(new Event('resize'));
  };
}

function cursorRowInView() {
  const view = window.visualViewport;
  const terminal = window.dicewrightPage.terminal;
  const row = document.querySelectorAll('.xterm-rows > div')[terminal.buffer.active.cursorY];
  const {top, bottom} = row.getBoundingClientRect();
  return {inView: top >= view.offsetTop - 0.5 && bottom <= view.offsetTop + view.height + 0.5,
    where: `row ${top}-${bottom}, visible ${view.offsetTop}+${view.height}`,
    text: row.textContent};
}

test('with a keyboard over the lower part of the page, the cursor\'s row stays in view',
  async () => {
    for (const [viewport, visible] of [[phone(844, 390), 150], [phone(390, 844), 420]]) {
      const at = `at ${viewport.width} x ${viewport.height}, ${visible} px showing`;
      const {page} = await openPage(null, viewport, standInVisualViewport);
      await typeKeys(page, toTheMonksSheet);
      await waitForCursorRow(page, 'Is this OK (Y/y/N/n)');
      // The keyboard opens under the question...
      await page.evaluate((height) => window.keyboardCovers(height), visible);
      let seen = await page.evaluate(cursorRowInView);
      assert.match(seen.text, /Is this OK/, at);
      assert.ok(seen.inView, `the question is out of view ${at}: ${seen.where}`);
      // ...and the next question, written below it, comes into view too.
      await typeKeys(page, line('y'));
      await waitForCursorRow(page, 'Print this (Y/y/N/n)');
      seen = await page.evaluate(cursorRowInView);
      assert.match(seen.text, /Print this/, at);
      assert.ok(seen.inView, `the next question is out of view ${at}: ${seen.where}`);
      // The keyboard closes: the room below it goes.
      await page.evaluate(() => window.keyboardCovers(null));
      assert.equal(await page.evaluate(() => document.body.style.paddingBottom), '', at);
      await page.close();
    }
  });
