// The safe file writer: a file is replaced whole or left as it was.

#include "runtime/SafeFileWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Exceptions.h"
#include "tests/runtime/FileModes.h"
#include "tests/runtime/FileSizeLimit.h"
#include "tests/runtime/TempFolder.h"

namespace {

void WriteText(const std::string& fileName, const std::string& text) { std::ofstream(fileName, std::ios::binary) << text; }

// Counts the folder's direct entries, so that a temporary file left behind by the writer shows up
// as one too many.
int FilesIn(const TempFolder& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++count;
  return count;
}

// Gives the permission bits together with the setuid, setgid and sticky bits, or 0 when the file
// cannot be examined. stat follows links, so a link reports its target's mode.
mode_t ModeOf(const std::string& fileName) {
  struct stat info;
  return ::stat(fileName.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(SafeFileWriter, ReplacesTheFileKeepingItsMode) {
  TempFolder folder;
  const std::string file = folder / "settings.ini";
  WriteText(file, "old");
  // 0640 differs from the 0644 that a new file usually gets under umask 022, so a mode that was
  // not carried over would show.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileSafely(file, "new"));
  EXPECT_EQ(ReadFileText(file), "new");
  EXPECT_EQ(ModeOf(file), 0640u);
  EXPECT_EQ(FilesIn(folder), 1) << "no new file is left behind";
  ASSERT_TRUE(WriteFileSafely(folder / "deeper/still/made.txt", "made"));
  EXPECT_EQ(ReadFileText(folder / "deeper/still/made.txt"), "made");
}

// A file of the user's alone is so from its first byte, whatever the umask
// and whoever could read the file it replaces; the folders made for it
// are the user's alone too, those that were there keep their modes.
TEST(SafeFileWriter, AFileOfTheUsersAloneIsSoFromItsFirstByte) {
  // A umask of 022 could hide a mode that is too wide by stripping bits from it; under 000 nothing
  // is stripped.
  for (const mode_t mask : {022, 000}) {
    const TUmask umask(mask);
    TempFolder folder;
    const std::string file = folder / "made/settings.ini";
    TSafeFileWriter writer(file, TFileAccess::UsersAlone);
    // The test makes this folder before Open, so the writer meets an existing one, whose 0755 must
    // survive. The mode is set explicitly because the umask shapes what create_directory gives.
    std::filesystem::create_directory(folder / "made");
    std::filesystem::permissions(folder / "made", std::filesystem::perms(0755));
    ASSERT_TRUE(writer.Open());
    // The folder was empty before Open, so its first entry is the file being written, whatever
    // name the writer gave it.
    const std::filesystem::directory_iterator written(folder / "made");
    ASSERT_NE(written, std::filesystem::directory_iterator()) << "no file being written";
    EXPECT_EQ(ModeOf(written->path()), 0600u) << "being written, under umask " << std::oct << mask;
    ASSERT_TRUE(writer.Write("new", 3) && writer.Commit());
    EXPECT_EQ(ModeOf(file), 0600u) << "under umask " << std::oct << mask;

    // Unlike the default access, which keeps the old file's mode, UsersAlone must narrow 0644 to
    // 0600.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    ASSERT_TRUE(WriteFileSafely(file, "newer", TFileAccess::UsersAlone));
    EXPECT_EQ(ModeOf(file), 0600u) << "replacing one others could read, under umask " << std::oct << mask;
    EXPECT_EQ(ModeOf(folder / "made"), 0755u) << "a folder that was there";

    const std::string deeper = folder / "deeper/still/settings.ini";
    ASSERT_TRUE(WriteFileSafely(deeper, "made", TFileAccess::UsersAlone));
    EXPECT_EQ(ModeOf(deeper), 0600u);
    EXPECT_EQ(ModeOf(folder / "deeper"), 0700u) << "under umask " << std::oct << mask;
    EXPECT_EQ(ModeOf(folder / "deeper/still"), 0700u) << "under umask " << std::oct << mask;
  }
}

TEST(SafeFileWriter, WritesThroughALink) {
  TempFolder folder;
  const std::string target = folder / "kept.txt";
  const std::string link = folder / "link.txt";
  WriteText(target, "old");
  // The link is relative, so its target has to be resolved against the link's folder and not the
  // working directory.
  std::filesystem::create_symlink("kept.txt", link);
  ASSERT_TRUE(WriteFileSafely(link, "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileText(target), "new");
}

// A rename would pass over the file's own protection: only the owner's
// write permission counts, for the superuser too.
TEST(SafeFileWriter, AReadOnlyFileIsRefusedAndKept) {
  TempFolder folder;
  const std::string file = folder / "kept.txt";
  for (const mode_t mode : {0444, 0400, 0555, 0044}) {
    WriteText(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    TSafeFileWriter writer(file);
    EXPECT_FALSE(writer.Open()) << std::oct << mode;
    EXPECT_EQ(writer.Error(), EACCES) << std::oct << mode;
    EXPECT_FALSE(WriteFileSafely(file, "new")) << std::oct << mode;
    EXPECT_EQ(errno, EACCES);
    try {
      ReplaceFileContent(file, "new", 3);
      ADD_FAILURE() << "replaced " << std::oct << mode;
    } catch (const EFCreateError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + file + "\". Permission denied");
    }
    EXPECT_EQ(ModeOf(file), mode);
    EXPECT_EQ(FilesIn(folder), 1);
    // Readable again: only the superuser reads a file its mode keeps from the owner.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(ReadFileText(file), "old") << std::oct << mode;
  }
  ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
  EXPECT_TRUE(WriteFileSafely(file, "new")) << "the owner may write, though not read";
  EXPECT_EQ(ModeOf(file), 0200u);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(ReadFileText(file), "new");
}

TEST(SafeFileWriter, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  TempFolder folder;
  const std::string file = folder / "data.xvar";
  WriteText(file, "old");
  {
    // The write of 100000 bytes runs into the limit of 4096, so part of the data may already be in
    // the new file when it fails.
    TFileSizeLimit full(4096);
    EXPECT_FALSE(WriteFileSafely(file, std::string(100000, 'x')));
    EXPECT_EQ(errno, EFBIG);
  }
  EXPECT_EQ(ReadFileText(file), "old");
  EXPECT_EQ(FilesIn(folder), 1);
  TSafeFileWriter intoFolder(folder.Path().string());
  EXPECT_FALSE(intoFolder.Open());
  EXPECT_EQ(intoFolder.Error(), EISDIR);
}

// A process that ends between writing and renaming leaves the old file.
TEST(SafeFileWriter, ACrashBeforeTheRenameLeavesTheOldFile) {
  TempFolder folder;
  const std::string file = folder / "workspace.xws";
  WriteText(file, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TSafeFileWriter writer(file);
    const std::string text = "new and unfinished";
    // _exit runs no destructors, so the writer cannot tidy up as it does in
    // DiscardingLeavesTheOldFile. An unfinished file may therefore remain, and the test does not
    // count the folder's files.
    if (writer.Open() && writer.Write(text.data(), text.size())) ::_exit(0);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Without this check a child that failed to open its writer would also leave the old text, and
  // the test would pass.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFileText(file), "old");
}

TEST(SafeFileWriter, DiscardingLeavesTheOldFile) {
  TempFolder folder;
  const std::string file = folder / "picture.bmp";
  WriteText(file, "old");
  {
    TSafeFileWriter writer(file);
    ASSERT_TRUE(writer.Open());
    // There is no Commit, so the destructor at the end of the block must remove the unfinished
    // file.
    ASSERT_TRUE(writer.WriteByte('n'));
  }
  EXPECT_EQ(ReadFileText(file), "old");
  EXPECT_EQ(FilesIn(folder), 1);
}

// Pipes and devices are written into, never replaced by a file. The
// reader's end is opened first, without waiting, so that the writer finds
// it there.
class PipeTarget : public testing::Test {
protected:
  PipeTarget() { EXPECT_EQ(::mkfifo(pipe_.c_str(), 0600), 0); }
  ~PipeTarget() override { CloseReader(); }

  void OpenReader() { reader_ = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK); }
  // The destructor calls this too, so the descriptor is set to -1 to keep a second call from
  // closing a number that has been reused.
  void CloseReader() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }
  // Takes at most 16 bytes in a single read, enough for the text used here. End of file, an empty
  // pipe and errors all give an empty string.
  std::string Read() const {
    char bytes[16];
    const ssize_t count = ::read(reader_, bytes, sizeof bytes);
    return count > 0 ? std::string(bytes, count) : std::string();
  }

  // Declared before pipe_, whose initialiser uses it.
  TempFolder folder_;
  const std::string pipe_ = folder_ / "pipe";
  int reader_ = -1;
};

TEST_F(PipeTarget, IsWrittenIntoAndStaysAPipe) {
  EXPECT_FALSE(WriteFileSafely(pipe_, "abc")) << "nobody reads: refused, not waited for";
  // A non-blocking open for writing gives ENXIO when a pipe has no reader.
  EXPECT_EQ(errno, ENXIO);
  OpenReader();
  EXPECT_TRUE(WriteFileSafely(pipe_, "abc"));
  EXPECT_EQ(Read(), "abc");
  EXPECT_TRUE(std::filesystem::is_fifo(pipe_));
  EXPECT_EQ(FilesIn(folder_), 1);
}

TEST_F(PipeTarget, AReaderThatLeavesFailsTheWrite) {
  OpenReader();
  TSafeFileWriter writer(pipe_);
  ASSERT_TRUE(writer.Open());
  CloseReader();
  const std::string text(100000, 'x');
  // The failure may surface in Write or only in Commit, depending on buffering, so the two are
  // tested together. Writing to a pipe without a reader also raises SIGPIPE, which at its default
  // action would end the test program here.
  EXPECT_FALSE(writer.Write(text.data(), text.size()) && writer.Commit());
  EXPECT_EQ(writer.Error(), EPIPE);
  EXPECT_TRUE(std::filesystem::is_fifo(pipe_));
}

// On a node of the test's own: a writer that replaced it would replace the
// system's /dev/full too.
TEST(SafeFileWriter, AFullDeviceIsReportedAndStaysADevice) {
  TempFolder folder;
  const std::string full = folder / "full";
  // Device 1:7 is the Linux full device, whose writes fail with ENOSPC. Making a node needs a
  // privilege that ordinary users lack, hence the skip.
  if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) GTEST_SKIP() << "no device node can be made here";
  EXPECT_FALSE(WriteFileSafely(full, "abc"));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(std::filesystem::is_character_file(full));
  EXPECT_EQ(FilesIn(folder), 1);
}

}  // namespace
