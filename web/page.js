// The page around the program: an 80x25 terminal whose typed bytes the program reads and to
// which it writes, a print-only block for the printed sheets, and one run of the program at a
// time. The last screen of a run stays until the player starts the next one.
(function () {
  'use strict';

  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    cursorBlink: false,
    fontFamily: 'monospace',
    scrollback: 500,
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

  terminal.onData((data) => {
    if (keyboard) keyboard.type(encoder.encode(data));
  });
  newRun.addEventListener('click', startRun);
  // A click anywhere but in the notices gives the keyboard back to the terminal.
  document.addEventListener('click', (event) => {
    if (!notices.contains(event.target)) terminal.focus();
  });

  terminal.open(document.getElementById('terminal'));
  window.dicewrightPage = {terminal};
  startRun();
})();
