#include "console/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

class PrinterDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/dicewright-printer-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/lp0";
  }
  void TearDown() override {
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  std::string folder_;
  std::string path_;
};

}  // namespace

TEST_F(PrinterDevice, WritesLinesWithCarriageReturnAndLineFeed) {
  std::ofstream(path_).close();
  {
    PrinterChannel printer(path_.c_str());
    ASSERT_FALSE(printer.failed());
    printer.channel().writeText("Name :", 8);
    printer.channel().writeNumber(7, 3);
    printer.channel().endLine();
    EXPECT_EQ(ReadFile(path_), "  Name :  7\r\n") << "each line reaches the device at once";
  }
  EXPECT_EQ(ReadFile(path_), "  Name :  7\r\n") << "nothing added at close";
}

TEST_F(PrinterDevice, MissingDeviceFailsAtOnceAndIsNotCreated) {
  PrinterChannel printer(path_.c_str());
  EXPECT_TRUE(printer.failed());
  EXPECT_EQ(printer.lastError(), ENOENT);
  EXPECT_FALSE(printer.channel().writeText("x"));
  struct stat info {};
  EXPECT_NE(stat(path_.c_str(), &info), 0) << "the device path is never created";
}

TEST_F(PrinterDevice, ReopenFindsAPrinterThatAppearedLater) {
  PrinterChannel printer(path_.c_str());
  ASSERT_TRUE(printer.failed());
  std::ofstream(path_).close();
  printer.reopenIfFailed();
  ASSERT_FALSE(printer.failed());
  EXPECT_EQ(printer.lastError(), 0);
  EXPECT_TRUE(printer.channel().writeText("ok"));
  EXPECT_TRUE(printer.channel().endLine());
  EXPECT_EQ(ReadFile(path_), "ok\r\n");
}

TEST_F(PrinterDevice, FullDeviceFailsTheWriteWithItsReason) {
  PrinterChannel printer("/dev/full");
  ASSERT_FALSE(printer.failed()) << "opening works; writing fails, like a printer out of paper";
  EXPECT_FALSE(printer.channel().writeText("line"));
  EXPECT_TRUE(printer.failed());
  EXPECT_EQ(printer.lastError(), ENOSPC);
}

TEST_F(PrinterDevice, FifoWithoutReaderDoesNotHangTheStart) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  PrinterChannel printer(path_.c_str());
  EXPECT_TRUE(printer.failed());
  EXPECT_EQ(printer.lastError(), ENXIO);
}
