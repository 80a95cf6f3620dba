// The entry point of every GoogleTest program of the tests: the program's own start-up, then
// the tests.

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  StartTestProgram();
  return RUN_ALL_TESTS();
}
