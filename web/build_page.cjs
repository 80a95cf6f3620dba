// Makes the one self-contained page: the template with xterm.js, its style, its licence, the
// program, its version and licence, and the page's own script put in where the template marks
// them.
//   node build_page.cjs page.html page.js XTERM_PACKAGE_DIR dicewright.js dicewright.wasm \
//     LICENSE VERSION OUTPUT
'use strict';
const fs = require('fs');
const path = require('path');

const [templatePath, pageScriptPath, xtermDir, programPath, wasmPath, licensePath, version,
  outputPath] = process.argv.slice(2);
const read = (file) => fs.readFileSync(file, 'utf8');

// A script or style inside the page must not end its own element early, and the source map
// it names is not shipped.
function inlined(text) {
  return text.replace(/\n\/\/# sourceMappingURL=\S*\s*$/, '\n').replace(/<\/(script|style)/gi, '<\\/$1');
}
function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

const parts = {
  XTERM_CSS: inlined(read(path.join(xtermDir, 'css', 'xterm.css'))),
  XTERM_JS: inlined(read(path.join(xtermDir, 'lib', 'xterm.js'))),
  XTERM_LICENSE: escapeHtml(read(path.join(xtermDir, 'LICENSE')).trim()),
  PROGRAM_JS: inlined(read(programPath)),
  PROGRAM_WASM: fs.readFileSync(wasmPath).toString('base64'),
  PAGE_JS: inlined(read(pageScriptPath)),
  LICENSE: escapeHtml(read(licensePath).trim()),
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
