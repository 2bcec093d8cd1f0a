#include "toolkit/win/PlaySound.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "runtime/SysInfo.h"
#include "tests/runtime/TempFolder.h"
#include "tests/runtime/TestWatchdog.h"
#include "toolkit/qt/QtSound.h"

namespace {

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutTag(std::vector<std::uint8_t>& bytes, const char* tag) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A WAV file as the parts are given; dataSize may claim more than follows.
struct TWaveSpec {
  std::uint16_t FormatTag = 1;
  std::uint16_t Channels = 1;
  std::uint32_t SampleRate = 8000;
  std::uint16_t Bits = 16;
  std::uint32_t SampleBytes = 4000;
  std::uint32_t ClaimedDataSize = 0;  // 0: the sample bytes
  int BlockAlign = -1;                // -1: channels times bytes per sample
  bool WithFormat = true;
  const char* Riff = "RIFF";
};

std::vector<std::uint8_t> MakeWave(const TWaveSpec& spec) {
  std::vector<std::uint8_t> bytes;
  PutTag(bytes, spec.Riff);
  Put32(bytes, 0);
  PutTag(bytes, "WAVE");
  if (spec.WithFormat) {
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, spec.FormatTag);
    Put16(bytes, spec.Channels);
    Put32(bytes, spec.SampleRate);
    Put32(bytes, static_cast<std::uint32_t>(std::uint64_t{spec.SampleRate} * spec.Channels * spec.Bits / 8));
    Put16(bytes, static_cast<std::uint16_t>(spec.BlockAlign >= 0 ? spec.BlockAlign : spec.Channels * spec.Bits / 8));
    Put16(bytes, spec.Bits);
  }
  PutTag(bytes, "data");
  Put32(bytes, spec.ClaimedDataSize ? spec.ClaimedDataSize : spec.SampleBytes);
  bytes.resize(bytes.size() + spec.SampleBytes, 0x80);
  const std::uint32_t riffSize = static_cast<std::uint32_t>(bytes.size() - 8);
  std::memcpy(bytes.data() + 4, &riffSize, 4);
  return bytes;
}

using TKind = TNullSoundBackend::TKind;

class PlaySoundTest : public testing::Test {
protected:
  PlaySoundTest() { SetSoundBackend(&backend_); }
  ~PlaySoundTest() override { SetSoundBackend(nullptr); }

  TNullSoundBackend backend_;
};

TEST_F(PlaySoundTest, AsyncPlayFromMemoryRecordsTheFormatAndTheData) {
  auto wave = MakeWave({});
  ASSERT_TRUE(PlaySound(wave.data(), wave.size(), SND_MEMORY | SND_ASYNC));
  wave.assign(wave.size(), 0);  // the player holds its own copy
  ASSERT_EQ(backend_.Requests().size(), 1u);
  const auto& played = backend_.Requests()[0];
  EXPECT_EQ(played.Kind, TKind::Play);
  EXPECT_EQ(played.Format, (TWaveFormat{8000, 1, 16}));
  EXPECT_EQ(played.Bytes, 4000u);
  EXPECT_FALSE(played.Wait);
}

TEST_F(PlaySoundTest, ASecondAsyncPlayStopsTheFirst) {
  const auto wave = MakeWave({});
  PlaySound(wave.data(), wave.size(), SND_MEMORY | SND_ASYNC);
  PlaySound(wave.data(), wave.size(), SND_MEMORY | SND_ASYNC);
  ASSERT_EQ(backend_.Requests().size(), 3u);
  EXPECT_EQ(backend_.Requests()[1].Kind, TKind::Stop);
  EXPECT_EQ(backend_.Requests()[2].Kind, TKind::Play);
}

TEST_F(PlaySoundTest, SyncPlayReturnsAtOnceAndAFileIsPlayedByName) {
  TempFolder folder;
  // Longer than a wait of a test, shorter than the case's limit: only a
  // play that waited for the sound breaks this, not a busy machine.
  const auto length = WaitLimit + std::chrono::seconds(60);
  const auto wave = MakeWave({.Channels = 2, .SampleRate = 8000, .Bits = 8,
                              .SampleBytes = static_cast<std::uint32_t>(8000 * 2 * length.count())});
  std::ofstream(folder / "long sound.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
  const std::string name = folder / "long sound.wav";
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(PlaySound(name.c_str(), 0, SND_FILENAME | SND_SYNC));
  EXPECT_LT(std::chrono::steady_clock::now() - started, WaitLimit);
  ASSERT_EQ(backend_.Requests().size(), 1u);
  EXPECT_EQ(backend_.Requests()[0].Format, (TWaveFormat{8000, 2, 8}));
  EXPECT_TRUE(backend_.Requests()[0].Wait);
  EXPECT_FALSE(PlaySound((folder / "missing.wav").c_str(), 0, SND_FILENAME));
}

TEST_F(PlaySoundTest, BadFilesPlayNothing) {
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
  } cases[] = {
      {"no RIFF", MakeWave({.Riff = "RIFX"})},
      {"no fmt chunk", MakeWave({.WithFormat = false})},
      {"float samples", MakeWave({.FormatTag = 3, .Bits = 32})},
      {"24 bits", MakeWave({.Bits = 24})},
      {"data longer than the file", MakeWave({.ClaimedDataSize = 4001})},
      {"data size past the end", MakeWave({.ClaimedDataSize = 0xFFFFFFFF})},
      {"zero channels", MakeWave({.Channels = 0})},
      {"three channels", MakeWave({.Channels = 3})},
      {"zero rate", MakeWave({.SampleRate = 0})},
      {"rate above 768 kHz", MakeWave({.SampleRate = 768001})},
      {"huge rate", MakeWave({.SampleRate = 0x7FFFFFFF})},
      {"largest rate", MakeWave({.SampleRate = 0xFFFFFFFF})},
      {"block align too large", MakeWave({.BlockAlign = 3})},
      {"block align zero", MakeWave({.BlockAlign = 0})},
      {"empty buffer", {}},
      {"header only", {'R', 'I', 'F', 'F'}},
  };
  for (const auto& bad : cases) {
    // A null sound means stop: an empty buffer still has an address.
    const void* sound = bad.Bytes.empty() ? static_cast<const void*>("") : bad.Bytes.data();
    EXPECT_FALSE(PlaySound(sound, bad.Bytes.size(), SND_MEMORY | SND_ASYNC)) << bad.Name;
  }
  EXPECT_TRUE(backend_.Requests().empty());
}

TEST_F(PlaySoundTest, GoodHeadersPlayWithTheirRateAndBytesPerSecond) {
  const struct {
    TWaveSpec Spec;
    std::int64_t BytesPerSecond;
  } cases[] = {
      {{.Channels = 1, .SampleRate = 1, .Bits = 8}, 1},
      {{.Channels = 2, .SampleRate = 44100, .Bits = 16}, 176400},
      {{.Channels = 2, .SampleRate = 768000, .Bits = 16}, 3072000},
  };
  for (const auto& good : cases) {
    const auto wave = MakeWave(good.Spec);
    backend_.ClearRequests();
    ASSERT_TRUE(PlaySound(wave.data(), wave.size(), SND_MEMORY | SND_ASYNC)) << good.Spec.SampleRate;
    const TWaveFormat& played = backend_.Requests().back().Format;
    EXPECT_EQ(played, (TWaveFormat{int(good.Spec.SampleRate), good.Spec.Channels, good.Spec.Bits}));
    EXPECT_EQ(played.BytesPerSecond(), good.BytesPerSecond);
  }
}

TEST_F(PlaySoundTest, BeepAndStopAreRecorded) {
  const auto wave = MakeWave({});
  PlaySound(wave.data(), wave.size(), SND_MEMORY | SND_ASYNC);
  EXPECT_TRUE(PlaySound(nullptr, 0, 0));
  EXPECT_TRUE(MessageBeep(MB_BEEP_SIMPLE));
  ASSERT_EQ(backend_.Requests().size(), 3u);
  EXPECT_EQ(backend_.Requests()[1].Kind, TKind::Stop);
  EXPECT_EQ(backend_.Requests()[2].Kind, TKind::Beep);
}

// Without an audio server (as in CI) the play falls back to silence; with one
// it plays, and the wait is bounded by the sound's length plus half a second:
// a play that never returns breaks this, not a busy machine.
TEST(QtSound, SyncPlayOfTwoSecondsReturns) {
  const auto wave = MakeWave({.SampleBytes = 8000 * 2 * 2});
  SetSoundBackend(&QtSoundBackend());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(PlaySound(wave.data(), wave.size(), SND_MEMORY | SND_SYNC));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500) + WaitLimit);
  PlaySound(wave.data(), wave.size(), SND_MEMORY | SND_ASYNC);
  PlaySound(nullptr, 0, 0);
  SetSoundBackend(nullptr);
}

// The audio output is a module beside the program, loaded by the first sound.
TEST(QtSound, TheFirstSoundLoadsTheOutputModule) {
  const auto wave = MakeWave({});
  SetSoundBackend(&QtSoundBackend());
  EXPECT_TRUE(PlaySound(wave.data(), wave.size(), SND_MEMORY | SND_ASYNC));
  PlaySound(nullptr, 0, 0);
  SetSoundBackend(nullptr);
  std::ifstream maps("/proc/self/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  EXPECT_NE(mapped.find(SoundModuleName), std::string::npos);
}

// Whether the thread has begun to exit (the kernel's PF_EXITING): a thread
// that was joined may stay listed a moment longer, on a busy machine.
bool Exiting(const std::filesystem::path& thread) {
  std::ifstream stat(thread / "stat");
  std::string line;
  std::getline(stat, line);
  // After the name, in parentheses: state, ppid, pgrp, session, tty, tpgid, flags.
  std::istringstream fields(line.substr(line.rfind(')') + 1));
  std::string skipped;
  unsigned long flags = 0;
  for (int field = 0; field < 6; ++field) fields >> skipped;
  fields >> flags;
  return flags & 0x4;
}

// How many threads of the process the system lists under the name, those
// exiting aside.
int ThreadsNamed(const std::string& name) {
  int count = 0;
  for (const std::filesystem::directory_entry& thread : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(thread.path() / "comm");
    std::string listed;
    if (std::getline(comm, listed) && listed == name && !Exiting(thread.path())) ++count;
  }
  return count;
}

// A player's thread has ended, thread-local data and all, once the player
// is gone: the process may end at once, and nothing of the thread is left
// behind for the leak check at its end.
TEST(QtSound, APlayersThreadIsGoneWithThePlayer) {
  const auto module = std::filesystem::path(ProgramFileName()).parent_path() / SoundModuleName;
  void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto create = reinterpret_cast<TCreateSoundPlayer>(dlsym(library, "CreateSoundPlayer"));
  ASSERT_NE(create, nullptr);
  const auto wave = MakeWave({});
  // The program's own player may play beside it.
  const int others = ThreadsNamed(SoundThreadName);
  for (int round = 0; round < 50; ++round) {
    std::unique_ptr<ISoundBackend> player(create());
    player->Play(TWaveFormat{8000, 1, 16}, std::make_shared<const std::vector<std::uint8_t>>(wave), false);
    ASSERT_EQ(ThreadsNamed(SoundThreadName), others + 1) << "round " << round;
    player.reset();
    ASSERT_EQ(ThreadsNamed(SoundThreadName), others) << "round " << round;
  }
}

}  // namespace
