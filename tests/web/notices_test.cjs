// The page's notices against what it holds: every library member the program's link took is
// Dicewright's own or belongs to a part that web/notices/parts.json names, and every such part,
// emscripten's runtime (the program's script) always among them, xterm.js and Dicewright, is
// in the page's notices with its licence text, word for word. The version shows on the page
// itself, outside the notices.
//   DICEWRIGHT_PAGE, DICEWRIGHT_LINK_TRACE (the linker's trace of the program),
//   DICEWRIGHT_NOTICES (web/notices), DICEWRIGHT_LICENSE, DICEWRIGHT_VERSION, and NODE_PATH
//   (the npm folder, which holds xterm.js) come from the test.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');

function env(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}
const read = (file) => fs.readFileSync(file, 'utf8');
const noticesDir = env('DICEWRIGHT_NOTICES');
const {parts} = JSON.parse(read(path.join(noticesDir, 'parts.json')));
const page = read(env('DICEWRIGHT_PAGE'));

// The archive (or object) of each input the linker's trace names: "dir/libx.a(member.o)" or
// "dir/object.o". Dicewright's own are its libraries and the objects of its build.
function linkedInputs(trace) {
  const inputs = new Set();
  for (const line of trace.split('\n').map((text) => text.trim()).filter(Boolean)) {
    inputs.add(line.replace(/\(.*\)$/, ''));
  }
  return [...inputs];
}
const isDicewrights = (input) => /(^|\/)libdicewright_[a-z_]+\.a$/.test(input) ||
  (!path.isAbsolute(input) && input.endsWith('.o'));

// The licence texts the page's notices show, by part.
function pageNotices() {
  const notices = page.slice(page.indexOf('<details id="notices">'), page.indexOf('</details>'));
  const unescape = (text) => text.replace(/&lt;/g, '<').replace(/&gt;/g, '>')
    .replace(/&amp;/g, '&');
  const shown = new Map();
  for (const [, part, text] of notices.matchAll(/<pre data-part="([a-z]+)">([^]*?)<\/pre>/g)) {
    shown.set(part, unescape(text));
  }
  return shown;
}

test('every library the program links is Dicewright\'s or a part of the notices', () => {
  const inputs = linkedInputs(read(env('DICEWRIGHT_LINK_TRACE')));
  assert.ok(inputs.some(isDicewrights), 'the trace names none of Dicewright\'s own objects');
  assert.ok(inputs.some((input) => !isDicewrights(input)), 'the trace names no system library');
  const unnamed = inputs.filter((input) => !isDicewrights(input) &&
    !parts.some((part) => part.libraries.includes(path.basename(input))));
  assert.deepEqual(unnamed, [], 'linked into the page, but in no part of the notices');
});

test('the notices show each part compiled into the page with its licence text', () => {
  const linked = linkedInputs(read(env('DICEWRIGHT_LINK_TRACE'))).map((input) =>
    path.basename(input));
  const shown = pageNotices();
  const xterm = path.join(env('NODE_PATH').split(path.delimiter)[0], '@xterm', 'xterm', 'LICENSE');
  const wanted = [['dicewright', env('DICEWRIGHT_LICENSE')], ['xterm', xterm]];
  for (const part of parts) {
    if (part.id === 'emscripten' || part.libraries.some((library) => linked.includes(library))) {
      wanted.push([part.id, path.join(noticesDir, part.licence)]);
    }
  }
  assert.ok(wanted.length >= 6, `only ${wanted.map(([id]) => id)} are linked`);
  for (const [id, licence] of wanted) {
    assert.ok(shown.has(id), `the notices do not name ${id}`);
    assert.equal(shown.get(id), read(licence).trim(), `the notice of ${id} is not its licence`);
  }
  for (const part of parts) {
    assert.ok(page.includes(`<p class="notice-part">${part.name.replace(/&/g, '&amp;')}:</p>`),
      `the notices do not name "${part.name}"`);
  }
});

test('the page shows its version outside the notices', () => {
  const version = env('DICEWRIGHT_VERSION');
  const heading = page.match(/<h1>([^]*?)<\/h1>/);
  assert.ok(heading, 'the page has no heading');
  assert.equal(heading[1].replace(/<[^>]*>/g, ''), `Dicewright ${version}`);
});
