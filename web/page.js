// The page around the program: an 80x25 terminal whose typed bytes the program reads and to
// which it writes, a print-only block for the printed sheets, and one run of the program at a
// time. The last screen of a run stays until the player starts the next one. The terminal fits
// the page's width and height, keeps the cursor's row above a phone's keyboard, takes a phone
// keyboard's text as a real keyboard's keys, and keeps its rows where a screen reader reads
// them.
(function () {
  'use strict';

  // The desktop's font size (xterm.js's own); on a narrower page the font shrinks until the 80
  // columns fit, and below the comfortable size a portrait screen suggests turning it.
  const kFontSize = 15;
  const kComfortableFontSize = 11;
  const kSmallestFontSize = 4;
  const kFontStep = 0.25;

  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    cursorBlink: false,
    fontFamily: 'monospace',
    fontSize: kFontSize,
    scrollback: 500,
    // The rows of the screen, and a live region that announces what is written, as text in the
    // page for a screen reader (it looks the same).
    screenReaderMode: true,
  });
  const printSheet = document.getElementById('print-sheet');
  const runEnded = document.getElementById('run-ended');
  const runOutcome = document.getElementById('run-outcome');
  const newRun = document.getElementById('new-run');
  const notices = document.getElementById('notices');
  const encoder = new TextEncoder();
  let keyboard = null;  // the keyboard of the run under way, if any
  // The program's WebAssembly, held by the page in base64.
  const programWasm = Uint8Array.from(atob(document.getElementById('program-wasm').textContent),
    (c) => c.charCodeAt(0));

  // The bytes typed during one run, and the read waiting for the next of them.
  function Keyboard() {
    const queue = [];
    let waiting = null;  // {resolve, timer}
    return {
      type(bytes) {
        for (const byte of bytes) queue.push(byte);
        if (waiting && queue.length > 0) {
          const {resolve, timer} = waiting;
          waiting = null;
          clearTimeout(timer);
          resolve(queue.shift());
        }
      },
      takeByte() {
        return queue.length > 0 ? queue.shift() : -1;
      },
      // The next byte, or -1 once timeoutMs (if not negative) has passed without one.
      awaitByte(timeoutMs) {
        return new Promise((resolve) => {
          const timer = timeoutMs >= 0 ? setTimeout(() => {
            waiting = null;
            resolve(-1);
          }, timeoutMs) : null;
          waiting = {resolve, timer};
        });
      },
    };
  }

  // One printed sheet: its bytes as the program writes them, then the print dialog on them.
  let sheetBytes = [];
  function sheetText() {
    const length = sheetBytes.reduce((sum, bytes) => sum + bytes.length, 0);
    const all = new Uint8Array(length);
    let at = 0;
    for (const bytes of sheetBytes) {
      all.set(bytes, at);
      at += bytes.length;
    }
    return new TextDecoder().decode(all).replace(/\r\n/g, '\n');
  }

  function startRun() {
    runEnded.hidden = true;
    terminal.reset();
    terminal.focus();
    const thisRun = Keyboard();
    keyboard = thisRun;
    const ended = (outcome) => {
      if (keyboard !== thisRun) return;
      keyboard = null;
      runOutcome.textContent = outcome;
      runEnded.hidden = false;
    };
    createDicewright({
      wasmBinary: programWasm,
      dicewright: {
        takeByte: thisRun.takeByte,
        awaitByte: thisRun.awaitByte,
        write: (bytes) => terminal.write(bytes),
        beginSheet() {
          sheetBytes = [];
        },
        addToSheet(bytes) {
          sheetBytes.push(bytes);
        },
        printSheet() {
          printSheet.textContent = sheetText();
          sheetBytes = [];
          window.print();
        },
      },
      onAbort() {
        ended('The run has stopped on an internal error.');
      },
    }).then((program) => program.ccall('main', 'number', [], [], {async: true}))
      .then((status) => ended(`The run has ended (exit status ${status}).`),
        () => ended('The run has stopped on an internal error.'));
  }

  // ---- The room on the page
  // The largest font size up to the desktop's at which the whole terminal fits the page's width
  // and, below the page's header, its height: all 80 columns and 25 rows in view, upright or
  // sideways.
  const terminalBox = document.getElementById('terminal');
  const turnHint = document.getElementById('turn-hint');
  function fitToRoom() {
    // (the hint, shown only upright, where the width decides, is left out of the height)
    turnHint.hidden = true;
    const box = getComputedStyle(terminalBox);
    const roomWidth = terminalBox.parentElement.clientWidth - parseFloat(box.paddingLeft) -
      parseFloat(box.paddingRight);
    const roomHeight = window.innerHeight - terminalBox.getBoundingClientRect().top -
      window.scrollY - parseFloat(box.paddingTop) - parseFloat(box.paddingBottom) -
      parseFloat(getComputedStyle(document.body).marginBottom);
    const size = () => terminal.element.getBoundingClientRect();
    // The terminal grows with the font size, nearly in proportion; the steps down make up for
    // the rest.
    let fontSize = terminal.options.fontSize *
      Math.min(roomWidth / size().width, roomHeight / size().height);
    fontSize = Math.floor(fontSize / kFontStep) * kFontStep;
    fontSize = Math.max(kSmallestFontSize, Math.min(kFontSize, fontSize));
    for (;;) {
      terminal.options.fontSize = fontSize;
      const {width, height} = size();
      if ((width <= roomWidth && height <= roomHeight) || fontSize <= kSmallestFontSize) break;
      fontSize -= kFontStep;
    }
    turnHint.hidden = !(fontSize < kComfortableFontSize && window.innerHeight > window.innerWidth);
  }
  // Once for each change of the page's size: a turned phone, a resized window.
  let lastRoom = '';
  function fitOnChange() {
    const room = `${terminalBox.parentElement.clientWidth}x${window.innerHeight}`;
    if (room === lastRoom) return;
    lastRoom = room;
    fitToRoom();
    keepCursorInView();
  }
  window.addEventListener('resize', fitOnChange);

  // ---- An on-screen keyboard
  // A phone's keyboard covers the lower part of the page: the visual viewport, what shows,
  // shrinks, while the page keeps its size. The page then gets as much room to scroll below
  // it, and the cursor's row is kept in view, as the keyboard opens and as the program writes.
  // (Under pinch zoom the player moves the view.)
  function keepCursorInView() {
    const view = window.visualViewport;
    if (!view) return;
    const zoomed = Math.abs(view.scale - 1) >= 0.01;
    const covered = zoomed ? 0 : Math.max(0, window.innerHeight - view.height);
    document.body.style.paddingBottom = covered > 0 ? `${Math.ceil(covered)}px` : '';
    if (covered === 0) return;
    const rows = terminal.element.querySelectorAll('.xterm-rows > div');
    const row = rows[terminal.buffer.active.cursorY];
    if (!row) return;
    const {top, bottom} = row.getBoundingClientRect();
    const viewBottom = view.offsetTop + view.height;
    if (bottom > viewBottom) window.scrollBy(0, bottom - viewBottom);
    else if (top < view.offsetTop) window.scrollBy(0, top - view.offsetTop);
  }
  if (window.visualViewport) window.visualViewport.addEventListener('resize', keepCursorInView);
  terminal.onCursorMove(keepCursorInView);

  // ---- Keyboards that type text
  // A phone's keyboard types into the terminal's hidden text area: often a key event with no
  // key named, then the text, the line break or the deletion as an input event, which the
  // terminal takes only in part. What it has not taken already from a key event reaches the
  // program as the keys a real keyboard would send, and stays out of the text area (the
  // terminal would take a change of the text after such a key event for typed text too).
  function attachTextInput(textArea) {
    let keySent = false;  // the terminal sent the key now down
    const keyEnds = () => {
      keySent = false;
    };
    window.addEventListener('keydown', keyEnds, true);  // (before the terminal sees the key)
    window.addEventListener('keyup', keyEnds, true);
    textArea.addEventListener('blur', keyEnds);
    // The terminal sends a finished composition (a word built, an accent) a moment after it
    // ends, or at once when a key follows; what is typed in between waits for it, in order.
    let afterComposition = null;
    const sendAfterComposition = (waiting) => {
      if (afterComposition === waiting) afterComposition = null;
      for (const text of waiting.splice(0)) terminal.input(text, true);
    };
    textArea.addEventListener('compositionend', () => {
      const waiting = [];
      afterComposition = waiting;
      setTimeout(() => sendAfterComposition(waiting), 0);
    });
    terminal.onKey(() => {
      keySent = true;
      // (the terminal has sent the composition; the key itself follows)
      if (afterComposition) sendAfterComposition(afterComposition);
    });
    const keyBytes = {insertLineBreak: '\r', insertParagraph: '\r', deleteContentBackward: '\x7f'};
    textArea.addEventListener('beforeinput', (event) => {
      if (keySent || event.isComposing || event.inputType === 'insertCompositionText') return;
      const text = event.inputType === 'insertText' ? event.data : keyBytes[event.inputType];
      if (!text) return;
      event.preventDefault();
      if (afterComposition) afterComposition.push(text);
      else terminal.input(text, true);
    });
  }

  // A tap on the terminal gives its text area the focus afresh: a phone raises its keyboard
  // for an element that takes the focus, not for one that has it already.
  function attachTaps(element) {
    element.addEventListener('pointerup', (event) => {
      if (event.pointerType === 'mouse') return;
      terminal.blur();
      terminal.focus();
    });
  }

  terminal.onData((data) => {
    if (keyboard) keyboard.type(encoder.encode(data));
  });
  // Tab leaves the terminal for the notices and the button, as on the rest of the page (the
  // program has no use for it).
  terminal.attachCustomKeyEventHandler((event) =>
    !(event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey));
  newRun.addEventListener('click', startRun);
  // A click anywhere but in the notices gives the keyboard back to the terminal.
  document.addEventListener('click', (event) => {
    if (!notices.contains(event.target)) terminal.focus();
  });

  terminal.open(terminalBox);
  attachTextInput(terminal.textarea);
  attachTaps(terminal.element);
  fitOnChange();
  // (measured again once the fonts have loaded: the terminal's size is theirs)
  if (document.fonts) document.fonts.ready.then(fitToRoom);
  window.dicewrightPage = {terminal};
  startRun();
})();
