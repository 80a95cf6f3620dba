// The floor of a whole run: a process that links the same C++ runtime as the program and
// writes the bytes of a run (the file given) to standard output in one write, and does
// nothing else. whole_process.sh sets the program beside it.
//
// Usage: dicewright_floor FILE

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace {

char gBytes[1 << 16];

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc != 2) throw std::invalid_argument("usage: dicewright_floor FILE");
    const int fd = open(argv[1], O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open the file");
    const ssize_t got = read(fd, gBytes, sizeof gBytes);
    close(fd);
    if (got < 0) throw std::runtime_error("cannot read the file");
    if (write(STDOUT_FILENO, gBytes, static_cast<std::size_t>(got)) != got) return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dicewright_floor: %s\n", error.what());
    return 2;
  }
  return 0;
}
