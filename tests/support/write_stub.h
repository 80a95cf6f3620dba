#pragma once
// The system's write as the unit tests' binary sees it: linked with --wrap=write, every write
// of the program's code (and of the tests) goes through a stub that passes it on, unless a test
// has asked it to refuse one. Output left non-blocking takes a write that returns EAGAIN after
// a wait said it was ready only rarely; this makes that happen when a test wants it.

// The next write to fd, from any thread or a child forked after this, fails with EAGAIN and
// writes nothing; the writes after it go through.
void RefuseNextWriteWithEagain(int fd);
