// The floor of a whole run: a process that links the same C++ runtime as the program and goes
// through the same dialogue as cheaply as it can. The script (made by whole_run.cc from a run
// of the program) is a list of pieces of output, each "LENGTH KEYS\n" and LENGTH bytes: the
// floor writes each piece in one write, then reads KEYS bytes of keys, and does nothing else.
//
// Usage: dicewright_floor SCRIPT

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

char gScript[1 << 24];
char gKeys[1 << 16];

// Reads count bytes of standard input, however they come.
bool ReadKeys(std::size_t count) {
  while (count > 0) {
    const ssize_t got = read(STDIN_FILENO, gKeys, count < sizeof gKeys ? count : sizeof gKeys);
    if (got <= 0) return false;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc != 2) throw std::invalid_argument("usage: dicewright_floor SCRIPT");
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open the script");
    std::size_t size = 0;
    for (ssize_t got = 0; (got = read(fd, gScript + size, sizeof gScript - size)) > 0;) {
      size += static_cast<std::size_t>(got);
    }
    close(fd);
    for (std::size_t at = 0; at < size;) {
      char* end = nullptr;
      const unsigned long length = std::strtoul(gScript + at, &end, 10);
      const unsigned long keys = std::strtoul(end, &end, 10);
      if (*end != '\n' || length > size - static_cast<std::size_t>(end + 1 - gScript)) {
        throw std::runtime_error("the script is damaged");
      }
      const char* piece = end + 1;
      if (length > 0 && write(STDOUT_FILENO, piece, length) != static_cast<ssize_t>(length)) {
        return 1;
      }
      if (!ReadKeys(keys)) return 1;
      at = static_cast<std::size_t>(piece + length - gScript);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dicewright_floor: %s\n", error.what());
    return 2;
  }
  return 0;
}
