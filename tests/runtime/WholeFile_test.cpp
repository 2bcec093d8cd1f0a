#include "runtime/WholeFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/runtime/TempFolder.h"

namespace {

TEST(WholeFile, ReadsEveryByte) {
  TempFolder folder;
  std::string bytes(200000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::ofstream(folder / "data.bin", std::ios::binary) << bytes;
  std::string content = "old";
  ASSERT_TRUE(ReadWholeFile(folder / "data.bin", content));
  EXPECT_EQ(content, bytes);
  std::ofstream(folder / "empty.bin", std::ios::binary);
  EXPECT_TRUE(ReadWholeFile(folder / "empty.bin", content));
  EXPECT_EQ(content, "");
}

// What is no regular file is refused at once, whatever it would do when
// read: a named pipe nobody writes would hold the reader still, a device
// such as /dev/zero gives bytes without end.
TEST(WholeFile, SaysWhyAFileDoesNotRead) {
  TempFolder folder;
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder / "zero");
  // A socket's address holds a short path only: the folder is reached
  // through its descriptor, however long its own path is.
  const int folderHandle = open(folder.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folderHandle, 0);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string shortPath = "/proc/self/fd/" + std::to_string(folderHandle) + "/socket";
  shortPath.copy(address.sun_path, shortPath.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(folderHandle);
  const std::string socketFile = folder / "socket";
  const struct {
    std::string File;
    int Error;
    const char* Reason;
  } cases[] = {
      {folder / "missing.txt", ENOENT, "No such file or directory"},
      {folder.Path().string(), EISDIR, "Is a directory"},
      {folder / "pipe", ENODEV, "Not a regular file"},
      {folder / "zero", ENODEV, "Not a regular file"},
      {socketFile, ENXIO, "No such device or address"},
  };
  for (const auto& c : cases) {
    std::string content = "old";
    EXPECT_FALSE(ReadWholeFile(c.File, content)) << c.File;
    EXPECT_EQ(errno, c.Error) << c.File;
    EXPECT_EQ(ReadFailureReason(errno), c.Reason) << c.File;
  }
  close(listener);
}

// A reader may bound the size: a file of more bytes counts as one that
// cannot be read, also one that grows past the bound while it is read.
TEST(WholeFile, AFileLargerThanTheBoundIsRefused) {
  TempFolder folder;
  std::ofstream(folder / "ten.txt", std::ios::binary) << "0123456789";
  std::string content;
  EXPECT_TRUE(ReadWholeFile(folder / "ten.txt", content, nullptr, {.MaxSize = 10}));
  EXPECT_EQ(content, "0123456789");
  EXPECT_FALSE(ReadWholeFile(folder / "ten.txt", content, nullptr, {.MaxSize = 9}));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(ReadFailureReason(errno), "File too large");
  EXPECT_FALSE(ReadWholeFile("/dev/zero", content, nullptr, {.MaxSize = 1 << 20, .AnyKind = true}));
  EXPECT_EQ(errno, EFBIG) << "read past the bound";
}

// A tool whose user names a pipe ("<(command)") waits for its bytes.
TEST(WholeFile, AnyKindReadsAPipe) {
  TempFolder folder;
  const std::string pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::thread writer([&pipe] { std::ofstream(pipe, std::ios::binary) << "written"; });
  std::string content;
  EXPECT_TRUE(ReadWholeFile(pipe, content, nullptr, {.AnyKind = true}));
  writer.join();
  EXPECT_EQ(content, "written");
}

}  // namespace
