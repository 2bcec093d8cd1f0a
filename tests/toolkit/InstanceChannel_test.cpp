#include "toolkit/controls/InstanceChannel.h"

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/runtime/AnotherUser.h"
#include "tests/runtime/ChildProcesses.h"
#include "tests/runtime/TempFolder.h"
#include "tests/runtime/WaitFor.h"
#include "toolkit/controls/Application.h"
#include "toolkit/win/MessageQueue.h"

namespace {

std::string ProbePath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "toolkit_InstanceProbe").string();
}

// Runs copies of the probe program for one key and one folder of results.
class InstanceChannelTest : public testing::Test {
protected:
  pid_t Start(const std::string& key, const std::vector<std::string>& text = {}) {
    std::vector<std::string> arguments{ProbePath(), key, folder_.Path().string()};
    arguments.insert(arguments.end(), text.begin(), text.end());
    return processes_.Start(arguments);
  }

  // The exit status of a probe that hands over a text.
  int Finish(pid_t pid) { return processes_.Finish(pid); }

  // Starts a first process and waits until it has claimed the key.
  pid_t StartFirst(const std::string& key) {
    const pid_t pid = Start(key);
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(folder_ / ("claimed-" + std::to_string(pid))); }))
        << "the first process did not claim " << key;
    return pid;
  }

  std::vector<std::string> Messages(size_t count) {
    std::vector<std::string> messages;
    for (size_t n = 1; n <= count; ++n) {
      const std::string name = folder_ / ("message-" + std::to_string(n));
      WaitFor([&] { return std::filesystem::exists(name); });
      messages.push_back(ReadFileText(name));
    }
    return messages;
  }

  std::string Key(const std::string& name) const { return "/opt/quantrel/" + name + std::to_string(getpid()); }

  TempFolder folder_;
  ChildProcesses processes_;
};

std::string LongPath() {
  std::string path = "/home/some user/Dokumente/é";
  while (path.size() < 300) path += "/folder";
  path.resize(296);
  return path + ".tar";
}

TEST_F(InstanceChannelTest, ASecondStartHandsOverItsTextWhole) {
  StartFirst(Key("handover"));
  const std::string text = LongPath();
  ASSERT_EQ(text.size(), 300u);
  EXPECT_EQ(Finish(Start(Key("handover"), {text})), 0);
  EXPECT_EQ(Messages(1), std::vector<std::string>{text});
}

// However long the path of the temporary folder, with no runtime folder to
// use: the socket's address must still fit, for a second start to reach the
// first.
TEST_F(InstanceChannelTest, ALongTemporaryFolderStillCarriesTheText) {
  std::string temporary = folder_ / "t";
  temporary.append(temporary.size() < 150 ? 150 - temporary.size() : 10, 't');
  std::filesystem::create_directory(temporary);
  const ScopedEnvironment temporaryFolder("TMPDIR", temporary);
  // Below a file: the first's window system cannot make it meanwhile.
  std::ofstream(folder_ / "file") << "no folder";
  const ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", folder_ / "file/runtime");
  StartFirst(Key("long"));
  ASSERT_EQ(Finish(Start(Key("long"), {"file.tarn"})), 0) << "the text did not reach the first";
  EXPECT_EQ(Messages(1), std::vector<std::string>{"file.tarn"});
}

TEST_F(InstanceChannelTest, AStartWithoutTextWakesTheFirstUp) {
  StartFirst(Key("wake"));
  EXPECT_EQ(Finish(Start(Key("wake"))), 0);
  EXPECT_EQ(Messages(1), std::vector<std::string>{""});
}

TEST_F(InstanceChannelTest, AfterTheFirstIsKilledTheNextStartIsFirst) {
  const pid_t first = StartFirst(Key("killed"));
  processes_.Kill(first);
  const pid_t next = StartFirst(Key("killed"));
  EXPECT_EQ(Finish(Start(Key("killed"), {"after"})), 0);
  EXPECT_EQ(Messages(1), std::vector<std::string>{"after"});
  EXPECT_NE(next, first);
}

TEST_F(InstanceChannelTest, SimultaneousSendersDeliverIntactTexts) {
  StartFirst(Key("five"));
  std::set<std::string> sent;
  std::vector<pid_t> senders;
  for (int i = 0; i < 5; ++i) {
    const std::string text = std::string(2000 + i, static_cast<char>('a' + i)) + " é";
    sent.insert(text);
    senders.push_back(Start(Key("five"), {text}));
  }
  for (pid_t sender : senders) EXPECT_EQ(Finish(sender), 0);
  const auto received = Messages(5);
  EXPECT_EQ(std::set<std::string>(received.begin(), received.end()), sent);
}

TEST_F(InstanceChannelTest, TwoKeysGiveTwoFirstInstances) {
  StartFirst(Key("one"));
  StartFirst(Key("two"));
}

TEST(InstanceChannel, ASenderWithoutAFirstLearnsThatNobodyListens) {
  TInstanceChannel channel("/opt/quantrel/nobody" + std::to_string(getpid()));
  EXPECT_EQ(channel.Send("file.tarn", 300), THandOver::Gone);
  EXPECT_FALSE(channel.IsFirst());
}

// The first process tells a sender, which waits meanwhile however long it
// takes, whether it takes the text, declines it (and why) or is ending;
// going without an answer leaves the text to the sender too. A sender it
// never told of the text's arrival took it for hung.
TEST(InstanceChannel, TheSenderHearsWhatBecameOfItsText) {
  enum class TFirst { Takes, Declines, Refuses, Goes, Hangs };
  const struct {
    const char* Name;
    TFirst First;
    THandOver Heard;
    std::string Reason = "";
  } cases[] = {
      {"taken", TFirst::Takes, THandOver::Taken},
      {"declined", TFirst::Declines, THandOver::Declined, "it is running a program é"},
      {"refused", TFirst::Refuses, THandOver::Refused},
      {"gone", TFirst::Goes, THandOver::Gone},
      {"hung", TFirst::Hangs, THandOver::Unanswered},
  };
  for (const auto& c : cases) {
    const std::string key = "/opt/quantrel/answer-" + std::string(c.Name) + std::to_string(getpid());
    auto first = std::make_unique<TInstanceChannel>(key);
    ASSERT_TRUE(first->Claim());
    first->Listen();
    std::optional<TInstanceTicket> received;
    first->OnMessage = [&](TInstanceTicket ticket, const std::string& text) {
      EXPECT_EQ(text, "file.tarn");
      received = ticket;
    };
    auto heard = std::async(std::launch::async, [&key] {
      TInstanceChannel sender(key);
      const THandOver answer = sender.Send("file.tarn", 300);
      return std::pair(answer, sender.DeclineReason());
    });
    if (c.First != TFirst::Hangs) {
      while (!received) {
        WaitMessage();
        Application().ProcessMessages();
      }
      ASSERT_NE(heard.wait_for(std::chrono::milliseconds(0)), std::future_status::ready)
          << c.Name << ": the sender waits for the answer";
    }
    if (c.First == TFirst::Takes || c.First == TFirst::Refuses) {
      EXPECT_TRUE(first->Answer(*received, c.First == TFirst::Takes)) << c.Name;
    }
    if (c.First == TFirst::Declines) {
      EXPECT_TRUE(first->Decline(*received, c.Reason)) << c.Name;
    }
    if (c.First == TFirst::Goes) first.reset();
    const auto [answer, reason] = heard.get();
    EXPECT_EQ(answer, c.Heard) << c.Name;
    EXPECT_EQ(reason, c.Reason) << c.Name;
  }
}

TEST(InstanceChannel, OneProcessHoldsAKeyOnce) {
  const std::string key = "/opt/quantrel/once" + std::to_string(getpid());
  TInstanceChannel first(key);
  TInstanceChannel second(key);
  EXPECT_TRUE(first.Claim());
  EXPECT_FALSE(second.Claim());
  EXPECT_EQ(second.Send(std::string(TInstanceChannel::MaxMessageBytes + 1, 'x'), 300), THandOver::Gone) << "too long";
}

// Taking the claim writes nothing, so a start waits for no disk; letting it
// go is enough for the next.
TEST(InstanceChannel, AClaimWritesNothingAndEndsWithItsHolder) {
  const std::string key = "/opt/quantrel/quiet" + std::to_string(getpid());
  auto first = std::make_unique<TInstanceChannel>(key);
  ASSERT_TRUE(first->Claim());
  int lockFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::getenv("XDG_RUNTIME_DIR")))
    if (entry.path().extension() == ".lock") {
      ++lockFiles;
      EXPECT_EQ(std::filesystem::file_size(entry.path()), 0u) << entry.path();
    }
  EXPECT_GE(lockFiles, 1);
  first.reset();
  EXPECT_TRUE(TInstanceChannel(key).Claim());
}

// A lock file that cannot be opened (something else stands at its path)
// is no other copy: the start runs alone rather than hand its file to nobody.
TEST(InstanceChannel, ALockFileThatCannotBeOpenedLetsTheStartRunAlone) {
  const std::string key = "/opt/quantrel/blocked" + std::to_string(getpid());
  const std::filesystem::path folder = std::getenv("XDG_RUNTIME_DIR");
  const auto lockFiles = [&] {
    std::set<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".lock") found.insert(entry.path());
    return found;
  };
  const std::set<std::filesystem::path> before = lockFiles();
  std::filesystem::path lockFile;
  {
    TInstanceChannel probe(key);
    ASSERT_TRUE(probe.Claim());
    for (const auto& path : lockFiles())
      if (!before.count(path)) lockFile = path;
  }
  ASSERT_FALSE(lockFile.empty());
  std::filesystem::remove(lockFile);
  std::filesystem::create_directory(lockFile);
  EXPECT_TRUE(TInstanceChannel(key).Claim());
  std::filesystem::remove(lockFile);
}

TEST(InstanceChannel, OnlyTheUserCanReachTheSocket) {
  TInstanceChannel channel("/opt/quantrel/private" + std::to_string(getpid()));
  ASSERT_TRUE(channel.Claim());
  channel.Listen();
  int sockets = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::getenv("XDG_RUNTIME_DIR"))) {
    struct stat status {};
    if (entry.path().extension() != ".socket" || stat(entry.path().c_str(), &status) != 0) continue;
    ++sockets;
    EXPECT_EQ(status.st_mode & 077, 0u) << entry.path() << " is open to others";
    EXPECT_EQ(status.st_uid, getuid());
  }
  EXPECT_GE(sockets, 1);
}

std::set<std::string> Entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.insert(entry.path().filename().string());
  return names;
}

// Another user's runtime folder is not the user's: the copies meet in the
// folder of the user's alone in the temporary folder instead. One found
// open to all with something of another user's in it is not used either:
// each start runs alone, and nothing is made there.
TEST(InstanceChannel, TheSocketGoesOnlyWhereNoOtherUserCanHavePutAnything) {
  namespace fs = std::filesystem;
  const TempFolder temporary;
  const ScopedEnvironment temporaryFolder("TMPDIR", temporary.Path().string());
  const fs::path folder = temporary.Path() / ("quantrel-" + std::to_string(getuid()));
  const fs::path theirs = temporary.Path() / "runtime";
  fs::create_directory(theirs);
  if (!GiveToAnotherUser(theirs)) GTEST_SKIP() << "another user's folder needs the superuser";
  const std::string key = "/opt/quantrel/fallback" + std::to_string(getpid());
  {
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", theirs.string());
    TInstanceChannel first(key), second(key);
    ASSERT_TRUE(first.Claim());
    first.Listen();
    EXPECT_FALSE(second.Claim()) << "the two did not meet";
    EXPECT_TRUE(Entries(theirs).empty()) << "written into another user's runtime folder";
    std::set<std::string> kinds;
    for (const std::string& name : Entries(folder)) kinds.insert(fs::path(name).extension().string());
    EXPECT_EQ(kinds, (std::set<std::string>{".lock", ".socket"}));
  }
  fs::remove_all(folder);
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::all);
  fs::create_directory(folder / "Recovered");
  ASSERT_TRUE(GiveToAnotherUser(folder / "Recovered"));
  std::ofstream(temporary.Path() / "file") << "no folder";
  const ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", (temporary.Path() / "file/runtime").string());
  TInstanceChannel first(key), second(key);
  EXPECT_TRUE(first.Claim());
  first.Listen();
  EXPECT_TRUE(second.Claim()) << "each runs alone";
  EXPECT_EQ(Entries(folder), std::set<std::string>{"Recovered"}) << "made where another user could have put anything";
}

// A runtime folder of the user's that others can enter is not the user's
// alone: the copies meet in the private temporary folder instead.
TEST(InstanceChannel, ARuntimeFolderOpenToOthersIsNotUsed) {
  namespace fs = std::filesystem;
  const TempFolder temporary;
  const ScopedEnvironment temporaryFolder("TMPDIR", temporary.Path().string());
  const fs::path open = temporary.Path() / "runtime";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all);
  const ScopedEnvironment runtime("XDG_RUNTIME_DIR", open.string());
  const std::string key = "/opt/quantrel/open" + std::to_string(getpid());
  TInstanceChannel first(key), second(key);
  ASSERT_TRUE(first.Claim());
  first.Listen();
  EXPECT_FALSE(second.Claim()) << "the two did not meet";
  EXPECT_TRUE(Entries(open).empty()) << "written where others can reach";
  EXPECT_EQ(Entries(temporary.Path() / ("quantrel-" + std::to_string(getuid()))).size(), 2u);
}

// The socket the channel listens on, once it claimed its key.
std::filesystem::path Listening(TInstanceChannel& channel) {
  const std::filesystem::path folder = std::getenv("XDG_RUNTIME_DIR");
  const std::set<std::string> before = Entries(folder);
  EXPECT_TRUE(channel.Claim());
  channel.Listen();
  for (const std::string& name : Entries(folder))
    if (!before.count(name) && std::filesystem::path(name).extension() == ".socket") return folder / name;
  ADD_FAILURE() << "the channel does not listen";
  return {};
}

sockaddr_un AddressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

// A process of the user nobody, forked from this one, that does one thing:
// the superuser's tests stand in for another user with it. It does only
// calls that are safe after a fork, and is killed when it goes.
class AnotherUsersProcess {
public:
  // Skips the test when this process cannot be another user.
  static bool Possible() { return getuid() == 0 && getpwnam("nobody"); }

  // Work's answer is the exit status. It starts in folder, when one is
  // named (entered while it is still the superuser).
  explicit AnotherUsersProcess(const std::function<int()>& work, const std::filesystem::path& folder = {}) {
    const uid_t nobody = getpwnam("nobody")->pw_uid;
    pid_ = fork();
    if (pid_ == 0) _exit((folder.empty() || chdir(folder.c_str()) == 0) && setuid(nobody) == 0 ? work() : 100);
  }
  ~AnotherUsersProcess() {
    if (!status_) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
  }
  AnotherUsersProcess(const AnotherUsersProcess&) = delete;
  AnotherUsersProcess& operator=(const AnotherUsersProcess&) = delete;

  // Its exit status once it ended, without waiting.
  std::optional<int> Ended() {
    int status = 0;
    if (!status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }

private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Whatever stands at the socket's path, a text goes only to a process of
// the user's: another user who put a socket of theirs there would read it,
// and answer for the program.
TEST(InstanceChannel, ATextGoesOnlyToAProcessOfTheUsers) {
  if (!AnotherUsersProcess::Possible()) GTEST_SKIP() << "another user's process needs the superuser";
  const std::string key = "/opt/quantrel/theirs" + std::to_string(getpid());
  std::filesystem::path path;
  {
    TInstanceChannel gone(key);
    path = Listening(gone);
  }
  // Bound at the path here, listening as nobody: a listener is the user
  // it listens as.
  const int server = socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un address = AddressOf(path);
  ASSERT_EQ(bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  AnotherUsersProcess theirs([&] {
    if (listen(server, 1) != 0 || write(ready[1], "l", 1) != 1) return 101;
    const int connection = accept(server, nullptr, nullptr);
    char text[64];
    if (read(connection, text, sizeof text) <= 0) return 0;
    const char taken[] = {0x16, 0x06};
    return write(connection, taken, sizeof taken) == 2 ? 1 : 102;
  });
  char listening;
  ASSERT_EQ(read(ready[0], &listening, 1), 1);
  EXPECT_EQ(TInstanceChannel(key).Send("file.tarn", 2000), THandOver::Gone);
  ASSERT_TRUE(WaitFor([&] { return theirs.Ended().has_value(); }));
  EXPECT_EQ(theirs.Ended(), 0) << "the text reached another user";
  close(server), close(ready[0]), close(ready[1]);
  unlink(path.c_str());
}

// Nor is a text taken from another user's process: one that reached the
// socket (as if it and its folder were open to all) makes the program run
// nothing.
TEST(InstanceChannel, ATextIsTakenOnlyFromAProcessOfTheUsers) {
  if (!AnotherUsersProcess::Possible()) GTEST_SKIP() << "another user's process needs the superuser";
  const TempFolder runtimeFolder;
  const ScopedEnvironment runtime("XDG_RUNTIME_DIR", runtimeFolder.Path().string());
  TInstanceChannel first("/opt/quantrel/reached" + std::to_string(getpid()));
  const std::filesystem::path path = Listening(first);
  ASSERT_EQ(chmod(runtimeFolder.Path().c_str(), 0711), 0);
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  bool received = false;
  first.OnMessage = [&](TInstanceTicket ticket, const std::string&) {
    received = true;
    first.Answer(ticket, true);
  };
  const sockaddr_un address = AddressOf(path.filename());
  const auto sendAText = [&] {
    const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 101;
    const char text[] = {9, 0, 0, 0, 'f', 'i', 'l', 'e', '.', 't', 'a', 'r', 'n'};
    // The program may close the connection before the text is written: then
    // nothing arrived, and the write must not end this process by SIGPIPE.
    if (send(connection, text, sizeof text, MSG_NOSIGNAL) != sizeof text) return 0;
    char word = 0;
    return read(connection, &word, 1) == 1 && word == 0x16 ? 1 : 0;
  };
  AnotherUsersProcess theirs(sendAText, runtimeFolder.Path());
  ASSERT_TRUE(WaitFor([&] {
    Application().ProcessMessages();
    return theirs.Ended().has_value();
  }));
  EXPECT_EQ(theirs.Ended(), 0) << "another user's text was told to have arrived";
  EXPECT_FALSE(received);
}

}  // namespace
