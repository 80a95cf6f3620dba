#include "driver/command_line.h"

#include <string_view>

#include "console/exit_code.h"
#include "console/plain_text.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: dicewright [--help | --version]\n"
    "Makes random first-level characters for the first edition of AD&D on an\n"
    "  80-column text console: you type a name and pick sex, race and class, it\n"
    "  rolls the rest, shows the sheet and prints it if you ask.\n"
    "It takes no options but these two:\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "A printed sheet goes to /dev/lp0 where the machine has one, else to the\n"
    "  system's default printer through its print spooler (lp).\n"
    "More in the manual page: man 6 dicewright\n";

constexpr std::string_view kVersion = "dicewright " DICEWRIGHT_VERSION "\n";

// How much of an unknown argument the complaint repeats, in characters.
constexpr std::size_t kShownArgumentColumns = 40;

bool Put(std::string_view text, std::FILE* to) {
  return std::fwrite(text.data(), 1, text.size(), to) == text.size();
}

// Writes text and makes sure it left the program: a full disk or a closed output is a failure.
int Answer(std::string_view text, std::FILE* out, std::FILE* errors) {
  if (Put(text, out) && std::fflush(out) == 0) return kExitSuccess;
  Put("dicewright: cannot write to standard output\n", errors);
  return kExitOutputFailed;
}

// "dicewright: unknown argument 'X'; try dicewright --help", with only X's printable
// characters, so that an argument can never act on the user's terminal, and at most
// kShownArgumentColumns of them.
int Refuse(std::string_view argument, std::FILE* errors) {
  // Room for one character more than is shown, to tell whether the text was cut.
  char plain[(kShownArgumentColumns + 1) * kMaxCharacterBytes];
  const std::string_view text(plain, CopyPlainText(argument, plain, sizeof plain));
  const std::size_t length = FirstCharactersLength(text, kShownArgumentColumns, sizeof plain);
  const bool cut = CountCharacters(text) > kShownArgumentColumns;
  const std::string_view shown = text.substr(0, length);
  Put("dicewright: unknown argument '", errors);
  Put(shown, errors);
  Put(cut ? "...'; try dicewright --help\n" : "'; try dicewright --help\n", errors);
  std::fflush(errors);
  return kExitUsage;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* errors) {
  // Any argument the program does not know is refused, wherever it stands; otherwise the
  // first option decides.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument != "--help" && argument != "-h" && argument != "--version") {
      return Refuse(argument, errors);
    }
  }
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  return Answer(first == "--version" ? kVersion : kUsage, out, errors);
}
