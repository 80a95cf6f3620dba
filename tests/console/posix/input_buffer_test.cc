// The POSIX keyboard reads its input in blocks. Whatever the blocks are, the keys and lines
// taken from them must be those the bytes make one at a time, and a regular file must get back
// what was read but not used.

#include "console/posix/input_buffer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/console_failure.h"
#include "console/exit_code.h"
#include "console/key_reader.h"
#include "console/posix/ending_signals.h"
#include "tests/support/test_support.h"

namespace {

// Input through a real pipe, in chunks: a chunk goes into the pipe only once everything before
// it has been taken, so every chunk is a read of its own. A chunk "after a pause" arrives only
// once a wait for it has timed out, as a terminal's bytes do after a pause.
class ChunkedPipe final : public ConsoleDevice {
 public:
  struct Chunk {
    std::string bytes;
    bool afterPause = false;
  };

  ChunkedPipe(std::vector<Chunk> chunks, bool interactive)
      : chunks_(std::move(chunks)), interactive_(interactive) {
    EXPECT_EQ(pipe(ends_), 0);
    input_.emplace(ends_[0]);
  }
  ~ChunkedPipe() override {
    input_.reset();
    close(ends_[0]);
    if (ends_[1] >= 0) close(ends_[1]);
  }
  ChunkedPipe(const ChunkedPipe&) = delete;
  ChunkedPipe& operator=(const ChunkedPipe&) = delete;

  IoResult readByte(int timeoutMs, unsigned char& byte) override {
    // An empty chunk adds nothing to wait for: the next one goes with it.
    while (taken_ == sent_ && next_ < chunks_.size() &&
           (!chunks_[next_].afterPause || timeoutMs < 0)) {
      sendNext();
    }
    const IoResult result = input_->readByte(timeoutMs, byte);
    if (result.status == IoStatus::kOk) ++taken_;
    if (result.status == IoStatus::kTimeout && next_ < chunks_.size()) sendNext();
    return result;
  }
  IoResult write(std::string_view bytes) override {
    writes.emplace_back(bytes);
    return {IoStatus::kOk};
  }
  bool isInteractive() const override { return interactive_; }
  bool isSmart() const override { return false; }
  bool inputWaiting() const override { return input_->waiting(); }
  std::size_t skipWaitingPlainBytes() override {
    if (!skipsPlainBytes) return 0;
    const std::size_t bytes = input_->skipPlainBytes();
    taken_ += bytes;
    skipped += bytes;
    return bytes;
  }

  // The screen's writes, one string each.
  std::vector<std::string> writes;
  // Whether the console may take plain bytes in bulk where a line keeps no more, and how many
  // it took so.
  bool skipsPlainBytes = true;
  std::size_t skipped = 0;

  // Blocks the buffer took from the pipe so far, as far as the chunks show them.
  std::size_t chunksSent() const { return next_; }

 private:
  void sendNext() {
    const std::string& bytes = chunks_[next_++].bytes;
    ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    sent_ += bytes.size();
    if (next_ == chunks_.size()) {
      close(ends_[1]);  // the input ends after the last chunk
      ends_[1] = -1;
    }
  }

  std::vector<Chunk> chunks_;
  bool interactive_;
  int ends_[2] = {-1, -1};
  std::optional<InputBuffer> input_;
  std::size_t next_ = 0;
  std::size_t sent_ = 0;
  std::size_t taken_ = 0;
};

// What the console makes of a dialogue's input: a key, a name, a menu number, an answer and a
// last line without a line end, then the input's end.
struct Dialogue {
  std::string name;
  std::optional<std::int16_t> number;
  std::string answer;
  std::string last;
  int endCode = -1;
};

Dialogue ReadDialogue(ConsoleDevice& device) {
  Console console(device);
  Dialogue seen;
  console.waitForKey();
  BoundedText<20> name;
  console.readLine(name);
  seen.name = std::string(name.view());
  seen.number = console.readNumber();
  BoundedText<1> answer;
  console.readLine(answer);
  seen.answer = std::string(answer.view());
  BoundedText<20> last;
  console.readLine(last);
  seen.last = std::string(last.view());
  try {
    console.waitForKey();
  } catch (const ConsoleFailure& failure) {
    seen.endCode = failure.exitCode();
  }
  return seen;
}

// A key of two bytes, a name with a control character, wide and combining characters and more
// than 20 characters, blank and empty lines before a number, CR LF, and a line without an end.
const std::string kDialogue =
    "\xc3\xa9"
    "  B\xc3\xb6\tb\xe7\x95\x8c"
    "e\xcc\x81 is a rather long name\n"
    "\n   \n  -12 goblins\n"
    "yes\r\n"
    "last";

TEST(InputBuffer, ASplitAnywhereReadsAsTheWholeDoes) {
  for (std::size_t split = 0; split <= kDialogue.size(); ++split) {
    SCOPED_TRACE("split after byte " + std::to_string(split));
    ChunkedPipe device({{kDialogue.substr(0, split)}, {kDialogue.substr(split)}}, false);
    const Dialogue seen = ReadDialogue(device);
    EXPECT_EQ(seen.name,
              "  B\xc3\xb6"
              "b\xe7\x95\x8c"
              "e\xcc\x81 is a rather");
    EXPECT_EQ(seen.number, std::optional<std::int16_t>(-12));
    EXPECT_EQ(seen.answer, "y");
    EXPECT_EQ(seen.last, "last");
    EXPECT_EQ(seen.endCode, kExitInputEnded);
    EXPECT_EQ(device.chunksSent(), 2u);
  }
}

TEST(InputBuffer, LinesLongerThanABlockKeepTheirStartAndTheNextLine) {
  // One write of more than three blocks: the name fills them, and the number's line starts on
  // the last byte of the third, so the reads split it too.
  const std::string input =
      "x" + std::string(3 * InputBuffer::kCapacity - 4, 'a') + "b\n  17\ny\nlast";
  ChunkedPipe device({{input}}, false);
  const Dialogue seen = ReadDialogue(device);
  EXPECT_EQ(seen.name, std::string(20, 'a'));
  EXPECT_EQ(seen.number, std::optional<std::int16_t>(17));
  EXPECT_EQ(seen.answer, "y");
  EXPECT_EQ(seen.last, "last");
  EXPECT_EQ(seen.endCode, kExitInputEnded);
}

TEST(InputBuffer, KeysOnATerminalWaitOnlyWhereTheBufferIsEmpty) {
  struct Case {
    const char* note;
    std::vector<ChunkedPipe::Chunk> chunks;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"a sequence in one block", {{"\x1b[Ax"}}, {key::kArrowUp, 'x'}},
      {"a sequence over two blocks, in time", {{"\x1b"}, {"[A"}, {"x"}}, {key::kArrowUp, 'x'}},
      {"a sequence cut by a pause", {{"\x1b"}, {"[A", true}}, {key::kEscape, '[', 'A'}},
      {"Alt over two blocks, in time", {{"\x1b"}, {"x"}}, {key::kAlt + 'x'}},
      {"a lone Escape, the next key later", {{"\x1b"}, {"x", true}}, {key::kEscape, 'x'}},
      {"a character over two blocks, in time", {{"\xc3"}, {"\xa9"}}, {0xe9}},
      {"a character cut by a pause",
       {{"\xc3"},
        {"\xa9"
         "x",
         true}},
       {key::kNotACharacter, key::kNotACharacter, 'x'}},
      {"a long sequence over blocks", {{"\x1b[1;"}, {"5"}, {"Cx"}}, {key::kOtherSequence, 'x'}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.note);
    ChunkedPipe device(row.chunks, true);
    KeyReader keys(device);
    std::vector<int> seen;
    int key = 0;
    while (keys.readKey(key).status == IoStatus::kOk) seen.push_back(key);
    EXPECT_EQ(seen, row.keys);
  }
}

TEST(InputBuffer, TheScreenIsFlushedBeforeAReadThatWaitsAndGathersWhileKeysAreWaiting) {
  ChunkedPipe device({{"Bob\nm\n"}, {"7\n"}}, false);
  {
    Console console(device);
    BoundedText<20> line;
    for (const char* question : {"Q1", "Q2", "Q3"}) {
      console.screen().writeText(question);
      console.readLine(line);
    }
    EXPECT_EQ(line.view(), "7");
    console.flush();
  }
  // Q1 before the first keys came; Q2 while "m" waited; Q3 before waiting for "7".
  EXPECT_EQ(device.writes, (std::vector<std::string>{"Q1", "\r\nQ2\r\nQ3", "\r\n"}));
}

// What a wait for a key gives on a terminal: the byte, or how the wait ended.
std::string Next(InputBuffer& input, int timeoutMs = -1) {
  unsigned char byte = 0;
  const IoResult result = input.readByte(timeoutMs, byte);
  switch (result.status) {
    case IoStatus::kOk:
      return std::string(1, static_cast<char>(byte));
    case IoStatus::kResumed:
      return "resumed";
    case IoStatus::kTimeout:
      return "timeout";
    case IoStatus::kInterrupted:
      return "signal " + std::to_string(result.detail);
    default:
      return "status " + std::to_string(static_cast<int>(result.status));
  }
}

// A pipe whose reading end an InputBuffer reads as a terminal's keyboard, resumes watched.
class WatchedPipe {
 public:
  WatchedPipe() {
    EXPECT_EQ(pipe(ends_), 0);
    input.emplace(ends_[0]);
    input->watchResumes(&resumed);
  }
  ~WatchedPipe() {
    input.reset();
    for (const int end : ends_) close(end);
  }
  WatchedPipe(const WatchedPipe&) = delete;
  WatchedPipe& operator=(const WatchedPipe&) = delete;

  void type(const std::string& keys) {
    ASSERT_EQ(::write(ends_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  volatile std::sig_atomic_t resumed = 0;
  std::optional<InputBuffer> input;

 private:
  int ends_[2] = {-1, -1};
};

TEST(InputBuffer, KeysTypedWhileStoppedComeBeforeTheResumeAndKeysAfterItAfter) {
  // Typed while stopped, some read before the stop and some not: all of them are taken first,
  // and only then does the wait say the run goes on; keys typed after `fg` come after that.
  WatchedPipe keyboard;
  keyboard.type("ab");
  EXPECT_EQ(Next(*keyboard.input), "a");
  keyboard.type("cd");
  keyboard.resumed = 1;  // the SIGCONT handler, after `fg`
  std::string seen;
  for (int i = 0; i < 4; ++i) seen += Next(*keyboard.input) + " ";
  EXPECT_EQ(seen, "b c d resumed ");
  EXPECT_EQ(keyboard.resumed, 0) << "the resume is reported once";
  keyboard.type("e");
  EXPECT_EQ(Next(*keyboard.input), "e");
}

TEST(InputBuffer, ATimedWaitOnATerminalTimesOutWhateverItWatches) {
  // The wait for the rest of a sequence after Escape: it must end in its time, resumes watched
  // or not, or a lone Escape would wait for the next key. A wait still going after two seconds
  // is ended by a key, and shows it.
  WatchedPipe keyboard;
  keyboard.type("\x1b");
  EXPECT_EQ(Next(*keyboard.input), "\x1b");
  std::mutex lock;
  std::condition_variable changed;
  bool waited = false;
  std::thread typist([&] {
    std::unique_lock<std::mutex> held(lock);
    if (!changed.wait_for(held, std::chrono::seconds(2), [&] { return waited; })) {
      keyboard.type("x");
    }
  });
  const std::string seen = Next(*keyboard.input, 50);
  {
    const std::lock_guard<std::mutex> held(lock);
    waited = true;
  }
  changed.notify_one();
  typist.join();
  EXPECT_EQ(seen, "timeout");
}

TEST(InputBuffer, AnEndingSignalIsSeenWhileKeysWaitInTheBuffer) {
  // A signal that ends the run must not wait until the keys typed ahead have been used up.
  const EndingSignals signals;
  WatchedPipe keyboard;
  keyboard.type("abc");
  EXPECT_EQ(Next(*keyboard.input), "a");
  ASSERT_TRUE(keyboard.input->waiting());
  raise(SIGTERM);
  EXPECT_EQ(Next(*keyboard.input), "signal " + std::to_string(SIGTERM));
  EXPECT_EQ(Next(*keyboard.input, 0), "signal " + std::to_string(SIGTERM));
}

// A temporary file of the given bytes, open for reading; removed with the object.
class InputFile {
 public:
  explicit InputFile(const std::string& bytes) {
    char path[] = "/tmp/dicewright-input-XXXXXX";
    fd_ = mkstemp(path);
    EXPECT_GE(fd_, 0);
    unlink(path);
    EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    lseek(fd_, 0, SEEK_SET);
  }
  ~InputFile() { close(fd_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  int fd() const { return fd_; }
  off_t offset() const { return lseek(fd_, 0, SEEK_CUR); }

 private:
  int fd_ = -1;
};

TEST(InputBuffer, AFileGetsBackWhatWasReadButNotTaken) {
  const std::string bytes(3 * InputBuffer::kCapacity + 10, 'z');
  for (std::size_t taken :
       {std::size_t{0}, std::size_t{1}, InputBuffer::kCapacity - 1, InputBuffer::kCapacity,
        InputBuffer::kCapacity + 1, bytes.size() - 1, bytes.size()}) {
    SCOPED_TRACE("taken " + std::to_string(taken));
    InputFile file(bytes);
    InputBuffer input(file.fd());
    unsigned char byte = 0;
    for (std::size_t i = 0; i < taken; ++i)
      ASSERT_EQ(input.readByte(-1, byte).status, IoStatus::kOk);
    input.giveBack();
    EXPECT_EQ(file.offset(), static_cast<off_t>(taken));
    // Given back once: the buffer is empty and reads on from the offset.
    input.giveBack();
    EXPECT_EQ(file.offset(), static_cast<off_t>(taken));
    if (taken < bytes.size()) {
      EXPECT_EQ(input.readByte(-1, byte).status, IoStatus::kOk);
    } else {
      EXPECT_EQ(input.readByte(-1, byte).status, IoStatus::kEnd);
    }
  }
}

TEST(InputBuffer, APipeCannotTakeBytesBackAndIsLeftAsItIs) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], "abc", 3), 3);
  close(ends[1]);
  {
    InputBuffer input(ends[0]);
    unsigned char byte = 0;
    ASSERT_EQ(input.readByte(-1, byte).status, IoStatus::kOk);
    input.giveBack();
    EXPECT_EQ(input.readByte(-1, byte).status, IoStatus::kEnd) << "the block was read whole";
  }
  close(ends[0]);
}

// What the console makes of lines read with up to 255 characters kept each, then a number,
// until the input ends: the lines, the number and what the screen got.
struct LongLines {
  std::vector<std::string> lines;
  std::optional<std::int16_t> number;
  std::string screen;
  int endCode = -1;
};

LongLines ReadLongLines(ChunkedPipe& device, int count, std::size_t keep = 255) {
  LongLines seen;
  {
    Console console(device);
    char bytes[255 * kMaxCharacterBytes];
    try {
      for (int i = 0; i < count; ++i) seen.lines.emplace_back(bytes, console.readLine(bytes, keep));
      seen.number = console.readNumber();
      console.waitForKey();
    } catch (const ConsoleFailure& failure) {
      seen.endCode = failure.exitCode();
    }
    console.flush();
  }
  for (const std::string& write : device.writes) seen.screen += write;
  return seen;
}

TEST(InputBuffer, AFullLineTakesPlainBytesInBulkAsItWouldOneAtATime) {
  const std::string a300(300, 'a');
  const std::string block(InputBuffer::kCapacity, 'b');
  struct Case {
    const char* note;
    std::vector<ChunkedPipe::Chunk> chunks;
    bool interactive;
  };
  const Case cases[] = {
      {"past the end, then the next lines", {{a300 + "\nxyz\n 12\n"}}, false},
      {"CR LF after a full line", {{a300 + "\r\nnext\r\n7\r\n"}}, false},
      {"CR LF over two blocks", {{a300 + "\r"}, {"\nnext\n7\n"}}, false},
      {"control bytes and UTF-8 in the unseen part",
       {{a300 + "\t\x01\xc3\xa9\xe7\x95" + a300 + "\n\n8\n"}},
       false},
      {"a number word that goes on unseen", {{"x\n " + a300 + "\n"}}, false},
      {"a last line without an end", {{"x\n" + a300}}, false},
      {"a line end after a cut character", {{a300 + "\xc3\rxyz\n5\n"}}, false},
      {"lines of several blocks", {{block + block + "c\n" + block + "d\n9\n"}}, false},
      {"Backspace into what the line kept", {{a300 + std::string(50, '\x7f') + "bcd\r5\r"}}, true},
      {"Ctrl-H and Ctrl-U after the overflow", {{a300 + "\b\b\x15yz\r5\r"}}, true},
      {"UTF-8 past the end, then Backspace",
       {{a300 + "\xc3\xa9" + "bbbbbbbbbb" + std::string(58, '\x7f') + "\r5\r"}},
       true},
      {"an arrow and Alt past the end",
       {{std::string(256, 'a') + "\x1b[Abb\x1bx" + std::string(4, '\x7f') + "\r5\r"}},
       true},
      {"a lone Escape past the end, after a pause", {{a300 + "\x1b"}, {"cc\x7f\r5\r", true}}, true},
      {"a key cut over blocks past the end",
       {{a300 + "\xc3"}, {"\xa9" + a300 + "\r5\r"}, {"\x04"}},
       true},
      {"Ctrl-D on a full line, then Enter", {{a300 + "\x04\r\x04"}}, true},
  };
  // Lines that keep 255 characters, and 20 as a name does.
  for (const std::size_t keep : {std::size_t{255}, std::size_t{20}}) {
    for (const Case& row : cases) {
      SCOPED_TRACE(std::string(row.note) + ", keeping " + std::to_string(keep));
      ChunkedPipe oneAtATime(row.chunks, row.interactive);
      oneAtATime.skipsPlainBytes = false;
      ChunkedPipe inBulk(row.chunks, row.interactive);
      const LongLines expected = ReadLongLines(oneAtATime, 2, keep);
      const LongLines seen = ReadLongLines(inBulk, 2, keep);
      EXPECT_EQ(seen.lines, expected.lines);
      EXPECT_EQ(seen.number, expected.number);
      EXPECT_EQ(seen.screen, expected.screen);
      EXPECT_EQ(seen.endCode, expected.endCode);
      EXPECT_GT(inBulk.skipped, 0u) << "the bulk path was not taken";
    }
  }
}

TEST(InputBuffer, AFullLineKeepsItsStartAndCountsWhatFollows) {
  // At a terminal, Backspace takes back the unseen characters first: 45 of them, then 5 kept.
  ChunkedPipe device({{std::string(300, 'a') + std::string(50, '\x7f') + "bcd\r 5 \r"}}, true);
  const LongLines seen = ReadLongLines(device, 1);
  EXPECT_EQ(seen.lines, std::vector<std::string>{std::string(250, 'a') + "bcd"});
  EXPECT_EQ(seen.number, std::optional<std::int16_t>(5));
  EXPECT_EQ(seen.endCode, kExitInputEnded);
}

TEST(InputBuffer, PlainKeysTakenInBulkAreTheKeysReadOneAtATime) {
  // After a carriage return a line feed belongs to its Enter only if it comes at once.
  ChunkedPipe device({{"\rab\nc\xc3\rd"}}, false);
  KeyReader keys(device);
  int key = 0;
  ASSERT_EQ(keys.readKey(key).status, IoStatus::kOk);
  EXPECT_EQ(key, key::kCarriageReturn);
  EXPECT_EQ(keys.skipWaitingPlainKeys(), 2u);
  ASSERT_EQ(keys.readKey(key).status, IoStatus::kOk);
  EXPECT_EQ(key, key::kLineFeed);
  EXPECT_EQ(keys.skipWaitingPlainKeys(), 1u);
  // A byte that cut a character short is the next key, before anything taken in bulk.
  ASSERT_EQ(keys.readKey(key).status, IoStatus::kOk);
  EXPECT_EQ(key, key::kNotACharacter);
  EXPECT_EQ(keys.skipWaitingPlainKeys(), 0u);
  ASSERT_EQ(keys.readKey(key).status, IoStatus::kOk);
  EXPECT_EQ(key, key::kCarriageReturn);
}

TEST(InputBuffer, SkipsPlainBytesOnlyUpToTheFirstOtherByte) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string bytes = "ab ~\x7f\x1b[Acd\xc3\xa9";
  ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(ends[1]);
  {
    InputBuffer input(ends[0]);
    EXPECT_EQ(input.skipPlainBytes(), 0u) << "nothing read yet: it waits for nothing";
    unsigned char byte = 0;
    ASSERT_EQ(input.readByte(-1, byte).status, IoStatus::kOk);
    EXPECT_EQ(input.skipPlainBytes(), 3u);  // "b ~", up to DEL
    EXPECT_EQ(input.skipPlainBytes(), 0u);
    ASSERT_EQ(input.readByte(-1, byte).status, IoStatus::kOk);
    EXPECT_EQ(byte, 0x7f);
    ASSERT_EQ(input.readByte(-1, byte).status, IoStatus::kOk);
    EXPECT_EQ(input.skipPlainBytes(), 4u);  // "[Acd", up to the lead byte
    ASSERT_EQ(input.readByte(-1, byte).status, IoStatus::kOk);
    EXPECT_EQ(byte, 0xc3);
  }
  close(ends[0]);
}

}  // namespace
