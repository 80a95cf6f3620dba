// Makes the one self-contained page: the template with xterm.js, its style, the program, its
// version, the page's own script, and the notices of every part the page holds (Dicewright,
// xterm.js, and what emscripten compiles into the program, as NOTICES_DIR/parts.json lists it)
// with their licence texts, put in where the template marks them.
//   node build_page.cjs page.html page.js XTERM_PACKAGE_DIR dicewright.js dicewright.wasm \
//     LICENSE NOTICES_DIR VERSION OUTPUT
'use strict';
const fs = require('fs');
const path = require('path');

const [templatePath, pageScriptPath, xtermDir, programPath, wasmPath, licensePath, noticesDir,
  version, outputPath] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file, 'utf8');

// A script or style inside the page must not end its own element early, and the source map
// it names is not shipped.
function inlined(text) {
  return text.replace(/\n\/\/# sourceMappingURL=\S*\s*$/, '\n').replace(/<\/(script|style)/gi, '<\\/$1');
}
function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// Each part's name, then its licence text as it is (data-part names the part for the tests).
function notice(id, name, licenceFile) {
  return `<p class="notice-part">${escapeHtml(name)}:</p>\n` +
    `<pre data-part="${id}">${escapeHtml(read(licenceFile).trim())}</pre>\n`;
}
const {parts: systemParts} = JSON.parse(read(path.join(noticesDir, 'parts.json')));
const notices = '<p id="version">Dicewright ' + escapeHtml(version) +
  ', under the MIT licence:</p>\n' +
  `<pre data-part="dicewright">${escapeHtml(read(licensePath).trim())}</pre>\n` +
  notice('xterm', 'The terminal is xterm.js, under the MIT licence',
    path.join(xtermDir, 'LICENSE')) +
  '<p>Compiled into the program by emscripten, each under its licence:</p>\n' +
  systemParts.map((part) => notice(part.id, part.name, path.join(noticesDir, part.licence)))
    .join('');

const parts = {
  XTERM_CSS: inlined(read(path.join(xtermDir, 'css', 'xterm.css'))),
  XTERM_JS: inlined(read(path.join(xtermDir, 'lib', 'xterm.js'))),
  PROGRAM_JS: inlined(read(programPath)),
  PROGRAM_WASM: fs.readFileSync(wasmPath).toString('base64'),
  PAGE_JS: inlined(read(pageScriptPath)),
  NOTICES: notices,
  VERSION: escapeHtml(version),
};
const template = read(templatePath);
for (const name of Object.keys(parts)) {
  const mark = `@${name}@`;
  if (template.split(mark).length !== 2) {
    throw new Error(`${templatePath}: ${mark} must appear once`);
  }
}
// In one pass over the template, so that a mark inside a part put in (a script may hold one)
// stays as it is.
const page = template.replace(/@([A-Z_]+)@/g,
  (mark, name) => (Object.hasOwn(parts, name) ? parts[name] : mark));
fs.writeFileSync(outputPath, page);
