// Runs the program's link (as CMake's linker launcher) with the linker's trace on, and keeps
// the trace, every object and archive member the link took, in a file of its own: the page's
// notices are checked against it.
//   node traced_link.cjs TRACE_FILE LINK_COMMAND...
'use strict';
const childProcess = require('child_process');
const fs = require('fs');

const [traceFile, command, ...args] = process.argv.slice(2);
const link = childProcess.spawnSync(command, [...args, '-Wl,--trace'],
  {stdio: ['inherit', 'pipe', 'inherit'], maxBuffer: 64 * 1024 * 1024});
if (link.error) throw link.error;
if (link.status === 0) fs.writeFileSync(traceFile, link.stdout);
else process.stdout.write(link.stdout);
process.exitCode = link.status === null ? 1 : link.status;
