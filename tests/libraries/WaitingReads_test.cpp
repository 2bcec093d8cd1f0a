// Reads whose data another program gives, or never ends: a named pipe
// whose writer has not come, a pipe that gets its writer later, a line
// without end. The windows' messages that a read lets through stand in for
// the user's Ctrl+F9 and the writer's arrival.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/RunFlags.h"
#include "engine/RunState.h"
#include "libraries/VarFiles.h"
#include "tests/libraries/DataFileEngine.h"

namespace {

class WaitingReads : public DataFileEngine {
protected:
  WaitingReads() { EXPECT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0); }
  ~WaitingReads() override { SetMessagePump(nullptr); }

  // Whether this process holds the file open: the read waits on it.
  bool HoldsOpen(const std::string& name) const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
      if (std::filesystem::read_symlink(entry.path(), error) == Path(name)) return true;
    return false;
  }

  std::vector<TLine> Run(const std::string& body) {
    Sink->Lines.clear();
    Engine->CompileText("var h : Integer; s : String; M : Matrix; begin " + body + " end.");
    return Sink->Lines;
  }

  const std::vector<TLine> Terminated{{"Execution terminated", lkWarning, 0}};
};

// Ctrl+F9 while the pipe waits for its writer ends the run as any abort
// does, with no handle opened; so does it for Load Variable, a run of its
// own.
TEST_F(WaitingReads, APipeWithoutWriterGivesWayToAnAbort) {
  SetMessagePump([&] {
    if (!AbortFlag && HoldsOpen("pipe")) Engine->Abort();
  });
  EXPECT_EQ(Run("h := Open(" + Source("pipe") + ", omRead); Info('opened')"), Terminated);
  EXPECT_FALSE(IOSystem->IsOpen(1));
  Sink->Lines.clear();
  EXPECT_FALSE(LoadVariableFile(Path("pipe"), "v"));
  EXPECT_EQ(Sink->Lines, Terminated);
  EXPECT_EQ(Engine->FindVariable("v"), nullptr);
}

// The writer comes while the open waits, writes and goes: the text reads.
TEST_F(WaitingReads, APipeReadsWhatAWriterComingLaterWrites) {
  bool written = false;
  SetMessagePump([&] {
    if (written || !HoldsOpen("pipe")) return;
    const int writer = ::open(Path("pipe").c_str(), O_WRONLY | O_NONBLOCK);
    if (writer < 0) return;
    const std::string text = "late text\n";
    EXPECT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(writer);
    written = true;
  });
  EXPECT_EQ(Run("h := Open(" + Source("pipe") + ", omRead); ReadStr(h, s); Info(s); Close(h)"),
            (std::vector<TLine>{{"late text", lkInfo, 0}}));
}

// A writer that stays without writing more holds the next read until
// Ctrl+F9, which ends the run with nothing but its own line.
TEST_F(WaitingReads, AReadWaitingForMoreGivesWayToAnAbort) {
  int writer = -1;
  SetMessagePump([&] {
    if (writer < 0 && HoldsOpen("pipe")) {
      writer = ::open(Path("pipe").c_str(), O_WRONLY | O_NONBLOCK);
      EXPECT_EQ(::write(writer, "first\n", 6), 6);
    } else if (!AbortFlag && Sink->Lines.size() == 1) {
      Engine->Abort();
    }
  });
  EXPECT_EQ(Run("h := Open(" + Source("pipe") + ", omRead); ReadStr(h, s); Info(s); ReadStr(h, s); Info(s)"),
            (std::vector<TLine>{{"first", lkInfo, 0}, Terminated.front()}));
  ::close(writer);
}

// A line that never ends is read with the windows' messages let through,
// and Ctrl+F9 stops it there. The writer ends the line after 64 MB, so
// that a read that does not give way ends in a conversion's error instead.
TEST_F(WaitingReads, ALineWithoutEndGivesWayToAnAbort) {
  const sighandler_t before = ::signal(SIGPIPE, SIG_IGN);
  std::atomic<long> written = 0;
  std::thread writer([&] {
    const int fd = ::open(Path("pipe").c_str(), O_WRONLY);
    const std::string digits(1 << 16, '1');
    for (int i = 0; i < 1024 && ::write(fd, digits.data(), digits.size()) > 0; ++i) written += 1 << 16;
    ::close(fd);
  });
  SetMessagePump([&] {
    if (!AbortFlag && written > (4 << 20)) Engine->Abort();
  });
  EXPECT_EQ(Run("h := Open(" + Source("pipe") + ", omRead); ReadMatCSV(h, M)"), Terminated);
  writer.join();
  ::signal(SIGPIPE, before);
  EXPECT_LT(written, 64 << 20) << "the writer was stopped by the reader's close";
}

}  // namespace
