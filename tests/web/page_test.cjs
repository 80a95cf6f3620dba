// The page in headless Chromium, with real key events typed into its terminal: a whole run
// against the native program for the same time of day and keys, printing, Ctrl-D and the next
// run, and the keys that send escape sequences. Run by ctest (node --test), which names the
// page, the native program, the browser and pdftotext in the environment.
'use strict';
const assert = require('node:assert/strict');
const {test} = require('node:test');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {
  env, pageUrl, session, phone, openPage, readTerminal, waitForScreen, runOutcome, ctrl, Enter,
  Backspace, line, typeKeys,
} = require('./page_support.cjs');

const nativeReplay = env('DICEWRIGHT_NATIVE_REPLAY');
const pdftotext = env('DICEWRIGHT_PDFTOTEXT');

// The same keys as a phone's keyboard sends them: text without key events, and Enter and
// Backspace as key events that name no key, with or without the key code of a real key
// (229 says "the keyboard's own input"). A word given as {compose} is composed a letter a
// touch, and committed. What one touch sends (one key, or a list) comes at once, as a
// keyboard sends an edit; between touches the page has time to take in what came.
const unnamed = (keyCode, command) => ({keyCode, command});
const softEnter = [unnamed(229, 'insertNewline'), unnamed(13)];
const softBackspace = [unnamed(229, 'deleteBackward'), unnamed(8)];
function softKeyMessages(key) {
  if (typeof key === 'string' || key.compose) {
    return [['Input.insertText', {text: typeof key === 'string' ? key : key.compose}]];
  }
  const event = {key: 'Unidentified', windowsVirtualKeyCode: key.keyCode,
    commands: key.command ? [key.command] : []};
  return [['Input.dispatchKeyEvent', {type: 'keyDown', ...event}],
    ['Input.dispatchKeyEvent', {type: 'keyUp', ...event}]];
}
async function typeSoftKeys(page, touches) {
  const session = await page.createCDPSession();
  const send = async (messages) => {
    await Promise.all(messages.map(([method, params]) => session.send(method, params)));
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
  };
  for (const touch of touches) {
    const keys = [touch].flat();
    for (const {compose} of keys.filter((key) => key.compose)) {
      for (let end = 1; end <= compose.length; ++end) {
        await send([['Input.imeSetComposition',
          {text: compose.slice(0, end), selectionStart: end, selectionEnd: end}]]);
      }
    }
    await send(keys.flatMap(softKeyMessages));
  }
  await session.detach();
}
const keyBytes = (keys) =>
  Buffer.from(keys.map((key) => (typeof key === 'string' ? key : key.bytes)).join(''), 'utf8');

function lastLines(text) {
  const lines = text.replace(/\r\n/g, '\n').split('\n').map((l) => l.trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

test('a whole run shows and prints what the native program does for the same clock and keys',
  async () => {
    const clock = {hours: 21, minutes: 7, seconds: 42, hundredths: 58};
    const keys = [
      'x', ' ',  // both welcome pages
      ...line('Bob'), ...line('m'), ...line('9'), ...line('7'), ...line('3'),  // 9: no race
      ...line('n'), ...line('y'), ...line('y'), ...line('y'),  // rolled again, printed
      'Zox', Backspace, ...line('ë Ångström'), ...line('f'), ...line('7'),
      ...line('13'), ...line('7'),  // 13: no class; 7: Magic-User, with a spellbook
      ...line('y'), ...line('y'), ...line('n'),
    ];
    const printedPath = path.join(session.scratch, 'native-printed.txt');
    const native = spawnSync(nativeReplay,
      [clock.hours, clock.minutes, clock.seconds, clock.hundredths, printedPath].map(String),
      {input: keyBytes(keys)});
    assert.equal(native.status, 0, native.stderr.toString());
    const nativePrinted = fs.readFileSync(printedPath, 'utf8');
    assert.match(nativePrinted, /Zoë Ångström/);

    const {page, requests} = await openPage(clock);
    assert.equal(await page.evaluate(() => document.activeElement.className),
      'xterm-helper-textarea', 'the terminal has the keyboard from the start');
    await typeKeys(page, keys);
    assert.equal(await runOutcome(page), 'The run has ended (exit status 0).');

    const screen = Buffer.from(await page.evaluate(() => window.screenBytes));
    const nativeScreen = native.stdout;
    if (!screen.equals(nativeScreen)) {
      let at = 0;
      while (at < screen.length && screen[at] === nativeScreen[at]) ++at;
      assert.fail(`the screen bytes differ from byte ${at} on: page ` +
        `${JSON.stringify(screen.subarray(at, at + 60).toString())}, native ` +
        `${JSON.stringify(nativeScreen.subarray(at, at + 60).toString())}`);
    }

    // The last screen, read back from the terminal, ends at the cursor's line.
    const sheet = lastLines(nativeScreen.toString().split('\x1b[H\x1b[2J').pop());
    const {lines, cursorLine} = await readTerminal(page);
    assert.deepEqual(lines.slice(cursorLine - sheet.length, cursorLine), sheet);
    assert.equal(lines[cursorLine], '');

    // Two prints, each its own sheet; the last one as the PDF the print dialog would make.
    const printed = await page.evaluate(() => window.printed);
    assert.equal(printed.length, 2);
    assert.equal(printed.join(''), nativePrinted.replace(/\r\n/g, '\n'));
    assert.match(printed[0], /Bob/);
    assert.doesNotMatch(printed[1], /Bob/);
    const pdfPath = path.join(session.scratch, 'sheet.pdf');
    await page.pdf({path: pdfPath, format: 'A4'});
    const pdf = spawnSync(pdftotext, ['-fixed', '6', pdfPath, '-'], {encoding: 'utf8'});
    assert.equal(pdf.status, 0, pdf.stderr);
    assert.deepEqual(lastLines(pdf.stdout.replace(/\f/g, '')), lastLines(printed[1]));

    // Nothing sent, nothing kept.
    assert.deepEqual(requests, [pageUrl]);
    assert.deepEqual(await page.evaluate(async () => [document.cookie, localStorage.length,
      sessionStorage.length, (await indexedDB.databases()).length]), ['', 0, 0, 0]);
    await page.close();
  });

test('Ctrl-D ends the input with the message, and the button starts a new run', async () => {
  const {page} = await openPage();
  await typeKeys(page, ['x', ' ']);
  await waitForScreen(page, 'How will you name your character : ');
  await ctrl(page, 'd');
  assert.equal(await runOutcome(page), 'The run has ended (exit status 2).');
  let {lines, cursorLine} = await readTerminal(page);
  assert.deepEqual(lines.slice(cursorLine - 2, cursorLine + 1), [
    'How will you name your character :',
    'dicewright: console failure 2: the keyboard input ended',
    '',
  ], 'the last screen stays, the message below it');

  // Tab reaches the button, which brings the first page back; a click elsewhere on the page
  // leaves the keyboard with the terminal.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'new-run');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 'Press any key to Continue');
  assert.equal(await page.$eval('#run-ended', (element) => element.hidden), true);
  ({lines} = await readTerminal(page));
  assert.equal(lines.filter((l) => l.includes('dicewright: console failure')).length, 0);
  await page.click('#about');
  await page.keyboard.type('q');
  await waitForScreen(page, 'Nothing is kept on disk.');
  await page.close();
});

test('a lone Escape and an arrow key each turn one welcome page and leave nothing behind',
  async () => {
    const {page} = await openPage();
    await page.keyboard.press('Escape');
    await waitForScreen(page, 'Nothing is kept on disk.');
    await page.keyboard.press('ArrowUp');
    await waitForScreen(page, 'How will you name your character : ');
    await typeKeys(page, line('Al'));
    await waitForScreen(page, ' Is it a male or female name (M/F)');
    const {lines, cursorLine} = await readTerminal(page);
    assert.deepEqual(lines.slice(cursorLine - 2, cursorLine + 1), [
      'How will you name your character : Al',
      ' \'Tis a good name, Al.',
      ' Is it a male or female name (M/F)',
    ]);
    await page.close();
  });

test('the page works from a web server as from the disk, and asks it for nothing more',
  async () => {
    const http = require('node:http');
    const html = fs.readFileSync(env('DICEWRIGHT_PAGE'));
    const asked = [];
    const server = http.createServer((request, response) => {
      asked.push(request.url);
      response.writeHead(request.url === '/dicewright.html' ? 200 : 404,
        {'Content-Type': 'text/html; charset=utf-8'});
      response.end(request.url === '/dicewright.html' ? html : '');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    try {
      const page = await session.browser.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/dicewright.html`);
      await waitForScreen(page, 'Press any key to Continue');
      await typeKeys(page, ['x', ' ', ...line('Al')]);
      await waitForScreen(page, ' \'Tis a good name, Al.');
      await page.close();
    } finally {
      server.closeAllConnections();  // the browser keeps its connection open
      await new Promise((resolve) => server.close(resolve));
    }
    assert.deepEqual(asked, ['/dicewright.html']);
  });

test('on a phone, a whole run typed on its keyboard ends on the screen that a desktop shows',
  async () => {
    const clock = {hours: 6, minutes: 30, seconds: 1, hundredths: 7};
    // Each step as a desktop's keyboard types it, and as one touch of a phone's.
    const steps = [
      ['x', 'x'], [' ', ' '],  // a key at each welcome page
      ['Bo', 'Bo'], ['bb', {compose: 'bb'}], [Backspace, softBackspace[0]],
      [' ', ' '], ['Zoë ', [{compose: 'Zoë'}, ' ']], [Backspace, softBackspace[1]],
      [Enter, softEnter[0]],  // "Bob Zoë"
      ['m', 'm'], [Enter, softEnter[1]],
      ['9', '9'], [Enter, softEnter[0]], ['7', '7'], [Enter, softEnter[1]],
      ['3', '3'], [Enter, softEnter[0]],
      ['q', 'q'], [Backspace, softBackspace[1]], ['n', 'n'], [Enter, softEnter[0]],  // again
      ['y', 'y'], [Enter, softEnter[1]],
      // (a key event after a word: what came between goes before the key)
      [['nx', Backspace, Enter], [{compose: 'nx'}, softBackspace[0], softEnter[1]]],
      ['n', 'n'], [Enter, softEnter[0]],
    ];
    const run = async (page, type, keys) => {
      await type(page, keys);
      assert.equal(await runOutcome(page), 'The run has ended (exit status 0).');
      const screen = await readTerminal(page);
      return {bytes: await page.evaluate(() => window.screenBytes), ...screen};
    };
    const desktop = await openPage(clock);
    const expected = await run(desktop.page, typeKeys, steps.flatMap(([keys]) => keys));
    await desktop.page.close();
    assert.ok(expected.lines.some((l) => /^Name : +Bob Zoë, /.test(l)), 'the name as typed');

    const {page} = await openPage(clock, phone(390, 844));
    // A tap gives the terminal's text area the focus afresh (it has it from the start), which
    // is what raises a phone's keyboard.
    await page.evaluate(() => {
      window.focusEvents = 0;
      document.querySelector('.xterm-helper-textarea')
        .addEventListener('focus', () => ++window.focusEvents);
    });
    const box = await page.$eval('.xterm-screen', (element) => {
      const {x, y, width, height} = element.getBoundingClientRect();
      return {x, y, width, height};
    });
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    assert.deepEqual(await page.evaluate(() =>
      [document.activeElement.className, window.focusEvents]), ['xterm-helper-textarea', 1]);
    const typed = await run(page, typeSoftKeys, steps.map(([, keys]) => keys));
    assert.deepEqual(typed.lines, expected.lines);
    assert.equal(typed.cursorLine, expected.cursorLine);
    assert.deepEqual(typed.bytes, expected.bytes);
    await page.close();
  });

// Where the terminal stands on the page, and how its font was chosen: its size, whether the
// next size up would overflow the room it has (the page's width, and its height below the
// terminal's top), and the 80th column's place.
function measureLayout() {
  const terminal = window.dicewrightPage.terminal;
  const box = document.getElementById('terminal');
  const style = getComputedStyle(box);
  const room = box.parentElement.clientWidth - parseFloat(style.paddingLeft) -
    parseFloat(style.paddingRight);
  const roomHeight = window.innerHeight - box.getBoundingClientRect().top - window.scrollY -
    parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) -
    parseFloat(getComputedStyle(document.body).marginBottom);
  const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
  const fontSize = terminal.options.fontSize;
  terminal.options.fontSize = fontSize + 0.25;
  const larger = terminal.element.getBoundingClientRect();
  const widerFits = larger.width <= room && larger.height <= roomHeight;
  terminal.options.fontSize = fontSize;
  // The middle of the last column on the first row, and what the page shows there.
  const x = screen.left + screen.width * (79.5 / 80);
  const y = screen.top + screen.height / 50;
  return {
    fontSize, widerFits, x,
    atColumn80: terminal.element.contains(document.elementFromPoint(x, y)),
    scrollWidth: document.scrollingElement.scrollWidth,
    viewportWidth: window.innerWidth,
    hint: !document.getElementById('turn-hint').hidden,
  };
}

test('on a phone the 80 columns fit the width and the 25 rows the height, upright and ' +
  'sideways, and follow its turns',
  async () => {
    const cases = [
      {viewport: phone(390, 844), hint: true},
      {viewport: phone(320, 568), hint: true},
      {viewport: phone(844, 390), hint: false},
      {viewport: phone(568, 320), hint: false},
      {viewport: phone(480, 320), hint: false},  // small sideways, where turning cannot help
      {viewport: {width: 1280, height: 800}, fontSize: 15, hint: false},  // as on a desktop
    ];
    const {page} = await openPage(null, cases[0].viewport);
    // Pinch zoom is not turned off.
    assert.doesNotMatch(await page.$eval('meta[name=viewport]', (meta) => meta.content),
      /user-scalable\s*=\s*(no|0)|maximum-scale/);
    for (const {viewport, fontSize, hint} of cases) {
      if (viewport !== cases[0].viewport) {
        // A turn of the phone, another phone, a desktop: measured once the page has heard of it.
        await page.evaluate(() => {
          window.resized = new Promise((resolve) => window.addEventListener('resize', resolve,
            {once: true}));
        });
        await page.setViewport(viewport);
        await page.evaluate(() => window.resized);
      }
      const at = `at ${viewport.width} x ${viewport.height}`;
      const layout = await page.evaluate(measureLayout);
      assert.ok(layout.scrollWidth <= viewport.width, `no sideways scrolling ${at}`);
      assert.equal(layout.viewportWidth, viewport.width, `the page is not zoomed out ${at}`);
      assert.ok(layout.x < viewport.width && layout.atColumn80, `the 80th column shows ${at}`);
      if (fontSize) assert.equal(layout.fontSize, fontSize, `the desktop's font size ${at}`);
      else assert.ok(layout.fontSize === 15 || !layout.widerFits, `the largest font that fits ${at}`);
      assert.equal(layout.hint, hint, `the hint to turn the phone ${at}`);
      assert.equal(layout.hint, layout.fontSize < 11 && viewport.height > viewport.width);
    }
    await page.close();
  });

// The rows of the terminal as a screen reader finds them in the page's accessibility tree,
// once they hold the line wanted (the terminal brings them up to date a little later).
async function accessibleRows(page, wanted) {
  const rowsOf = (node) => (node.role === 'listitem' ?
    [(node.children || []).map((child) => child.name).join('')] :
    (node.children || []).flatMap(rowsOf));
  for (let tries = 0; ; ++tries) {
    const rows = rowsOf(await page.accessibility.snapshot()).map((row) => row.trimEnd());
    if (rows.includes(wanted) || tries === 50) return rows;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

test('a screen reader finds the welcome page, hears the next, finds the sheet and its ' +
  'question; Tab reaches the notices', async () => {
  const {page} = await openPage();
  const firstPage = [
    'Welcome.',
    'You have entered the Advanced Dungeons & Dragons zone.',
    'Please embrace your keyboards and prepare for adventure.',
    'This program will do almost everything you need to begin with a first',
    '  level, first edition AD&D character.',
    'It will ask for a character name, race and class.',
    'It will then go into action, supplying you with',
    '  ability scores, hit points, armor class (w/out armor), heigh and weight,',
    '  THAC0, spells in a Magic-user or Illusionist\'s spellbook, Thieving',
    '  abilities, Cleric\'s and Druid\'s number of first level spells/day,',
    '  even Paladin\'s, Ranger\'s, and Barbarian\'s special abilities.',
    'Only one change is made from the AD&D official rules.',
    'That is the use of spell points for the Magic-User and',
    '  Illusionist.  These start at 4 for first level, and are',
    '  raised by high Intelligence.',
    '-----Press any key to Continue-----',
  ];
  let rows = await accessibleRows(page, firstPage[15]);
  assert.deepEqual(rows.slice(0, 16), firstPage);

  // Tab goes from the terminal to the notices, which say which version this is; Shift-Tab
  // goes back. The program gets neither.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Notices');
  await page.keyboard.press('Enter');
  const version = env('DICEWRIGHT_VERSION');
  assert.equal(await page.$eval('#version', (element) => element.checkVisibility()), true);
  assert.match(await page.$eval('#version', (element) => element.textContent),
    new RegExp(`^Dicewright ${version.replace(/\./g, '\\.')},`));
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.className),
    'xterm-helper-textarea');
  assert.deepEqual(await page.evaluate(() => window.typed), []);

  // What the program writes next, the second page, is announced.
  await typeKeys(page, ['x']);
  await page.waitForFunction(() => document.querySelector('.xterm [aria-live]').textContent
    .includes('-----Press any key to continue-----'), {timeout: 10000});

  // After a roll: the sheet, and the question below it.
  await typeKeys(page, [' ', ...line('Al'), ...line('m'), ...line('7'), ...line('3')]);
  await waitForScreen(page, 'Is this OK (Y/y/N/n)');
  rows = await accessibleRows(page, 'Is this OK (Y/y/N/n)');
  const {lines, top} = await readTerminal(page);
  const screen = lines.slice(top, top + 25);
  assert.deepEqual(rows, screen.concat(Array(25 - screen.length).fill('')));
  assert.equal(rows[0], 'Thank you for waiting.  Your character is finished :');
  assert.ok(rows.some((row) => /THAC0 : +\d+/.test(row)));
  assert.equal(rows.filter((row) => row.trim() !== '').pop(), 'Is this OK (Y/y/N/n)');
  await page.close();
});

test('the package says the version and licence of the project', () => {
  const pkg = JSON.parse(fs.readFileSync(
    path.join(env('NODE_PATH').split(path.delimiter)[0], '..', 'package.json'), 'utf8'));
  assert.deepEqual([pkg.version, pkg.license], [env('DICEWRIGHT_VERSION'), 'MIT']);
});
