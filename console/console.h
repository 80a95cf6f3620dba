#pragma once
// The console of the run: the `screen` channel and the keyboard operations, over a
// ConsoleDevice. Screen output is gathered and flushed in one write before every read that
// may wait (keys already come are taken first) and at flush(). Every operation throws
// ConsoleFailure when the keyboard input ends or fails, the screen cannot be written, or an ending
// signal has come.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/bounded_text.h"
#include "console/console_device.h"
#include "console/exit_code.h"
#include "console/key_reader.h"
#include "console/plain_text.h"
#include "console/text_channel.h"

class Console {
 public:
  explicit Console(ConsoleDevice& device);
  // Flushes what is still gathered; a failure then goes unreported (call flush() first).
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  TextChannel& screen() { return screen_; }
  // Hands what the screen has gathered to the device. Every read does so before it waits.
  void flush() { screen_.flush(); }

  // Blanks the screen and homes the cursor; writes nothing where the screen is not a terminal.
  void clearScreen();

  // Reads a line ended by Enter and keeps its first max characters, blanks and case as typed,
  // and no more of them than take max columns on the screen (a wide character takes two); the
  // rest of the line is discarded, and not echoed, and the cursor stands at the start of the
  // next line. Only text characters are kept: control characters (C0, DEL, C1) and bytes that form
  // no well-formed UTF-8 character are dropped, so the line is plain UTF-8 text.
  template <std::size_t N>
  void readLine(BoundedText<N>& line) {
    char bytes[BoundedText<N>::kCapacity];
    line.assign({bytes, readLine(bytes, N)});
  }
  // The same into buffer, which holds maxCharacters * kMaxCharacterBytes bytes; returns the
  // bytes kept.
  std::size_t readLine(char* buffer, std::size_t maxCharacters);

  // Skips empty and all-blank lines, then reads the first word of the next line: an optional
  // sign and decimal digits from -32768 to 32767. Anything else gives no value (the caller asks
  // again). The rest of the line is discarded.
  std::optional<std::int16_t> readNumber();

  // Waits for one key and consumes it, without echo.
  void waitForKey();

 private:
  // The longest line kept while it is typed, in characters; typing beyond it is discarded.
  static constexpr std::size_t kLineCapacity = 255;

  // The longest prompt that is drawn again with its line, in bytes.
  static constexpr std::size_t kPromptCapacity = 160;

  // Well-formed UTF-8 text characters only, as they were echoed.
  struct TypedLine {
    char bytes[kLineCapacity * kMaxCharacterBytes];
    std::size_t length;      // in bytes
    std::size_t characters;  // in characters
    std::size_t columns;     // of the characters drawn apart
    // The most characters, and the most columns, the line keeps; typing past either is
    // neither kept nor echoed, and counted in unseen.
    std::size_t maxCharacters;
    std::size_t unseen;
    // What stood on the screen row before the line (its prompt), when it is plain text that
    // began the row: a line drawn again is drawn with it.
    char prompt[kPromptCapacity];
    std::size_t promptLength;
    bool promptKnown;
  };

  // What was written on the screen row the cursor stands on, from the row's start: what came
  // after the last line end or screen clear.
  struct ScreenRow {
    char text[kPromptCapacity];
    std::size_t length;
    bool known;  // false once it held more than fits
    // Takes bytes written after those it holds.
    void keep(std::string_view bytes);
    // The row, when it is known and plain text.
    bool plain(std::string_view& row) const;
  };

  // The device behind the screen channel. Never returns false: a failed write throws
  // ConsoleFailure. It keeps the screen row that what it wrote ends on.
  class ScreenSink final : public ByteSink {
   public:
    explicit ScreenSink(ConsoleDevice& device) : device_(device) {}
    bool write(std::string_view bytes) override;
    const ScreenRow& row() const { return row_; }

   private:
    ConsoleDevice& device_;
    ScreenRow row_{{}, 0, true};
  };

  [[noreturn]] static void fail(const IoResult& result, ExitCode failedExitCode);
  // Reads a line of at most maxCharacters characters and as many columns.
  void typeLine(TypedLine& line, std::size_t maxCharacters);
  // Takes a text character into the line and echoes it, or counts it unseen past the limits.
  static bool takesNoMorePlainText(const TypedLine& line);
  void takeCharacter(TypedLine& line, char32_t character);
  bool editLine(TypedLine& line, int key);
  // Takes the line back to its first `keep` bytes, on the screen too.
  void takeBack(TypedLine& line, std::size_t keep);
  // Draws the prompt and the line again from the start of the prompt's row, which lies
  // rowsUp rows above the cursor's; on a screen that cannot move the cursor, or where those
  // rows are not known (kRowsNotKnown), on a new row.
  void drawAgain(const TypedLine& line, std::size_t rowsUp);
  static constexpr std::size_t kRowsNotKnown = static_cast<std::size_t>(-1);
  void eraseColumns(std::size_t columns);
  int readKey();
  void flushBeforeWaiting();
  void echo(std::string_view bytes);

  ConsoleDevice& device_;
  KeyReader keys_;
  ScreenSink sink_;
  TextChannel screen_;
};
