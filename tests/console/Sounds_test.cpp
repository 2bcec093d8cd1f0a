/*
 * Checks how console events are bound to sound files, how the bindings are stored, and when a
 * sound is really played. A test plants a SOUNDS section or leaves it out for a first run, builds
 * a TSounds from it, and then looks at the bindings or at the requests that reached a recording
 * backend. TSounds reads the settings when it is built and writes them when it is destroyed, so
 * stored keys are read after AppSounds has been reset.
 */
#include "console/Sounds.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "runtime/WholeFile.h"
#include "tests/console/StoredSettings.h"
#include "toolkit/win/PlaySound.h"

namespace {

class SoundsTest : public StoredSettings {
protected:
  SoundsTest() { SetSoundBackend(&backend); }
  ~SoundsTest() override {
    // The order matters: destroying the sounds writes settings and may ask the backend for a stop,
    // so both the backend and the base class's Storage must still be there.
    AppSounds.reset();
    SetSoundBackend(nullptr);
  }

  // Settings as a run of the program left them.
  void StoreSounds(std::initializer_list<std::pair<std::string, std::string>> keys) {
    Storage->OpenSection("SOUNDS", true);
    TSectionCloser closer(*Storage);
    // With First false the stored entries count; without this key TSounds would take a first run
    // and bind the default files.
    Storage->WriteBool("First", false);
    for (const auto& [key, value] : keys) Storage->WriteString(key, value);
  }
  std::string Data(const std::string& name) const { return Storage->AppFolder + "DATA/" + name; }
  std::string Missing() const { return (config / "gone.wav"); }
  int Plays() const {
    int plays = 0;
    // The comparison adds 1 for a play request and 0 for others, so stops do not count.
    for (const auto& request : backend.Requests()) plays += request.Kind == TNullSoundBackend::TKind::Play;
    return plays;
  }

  TNullSoundBackend backend;
};

TEST_F(SoundsTest, AFirstRunBindsTheDefaultFilesSharingTheKeySound) {
  AppSounds = std::make_unique<TSounds>();
  // Both events hold the same index: a file used twice is one entry in the list.
  EXPECT_EQ(AppSounds->EventById(sndKeyPress).Sound, AppSounds->EventById(sndEnter).Sound);
  EXPECT_GE(AppSounds->EventById(sndKeyPress).Sound, 0);
  EXPECT_EQ(AppSounds->GetSound(AppSounds->EventById(sndError).Sound)->FileName(), Data("error.wav"));
  EXPECT_EQ(AppSounds->EventById(sndAppStart).Sound, -1);
  AppSounds.reset();
  EXPECT_EQ(Stored("SOUNDS", "SoundCount"), "4");
  EXPECT_EQ(Stored("SOUNDS", "First"), "0");
}

TEST_F(SoundsTest, StoredSoundsCloseUpAroundAMissingFile) {
  // Sound1 has no file, so result.wav moves from index 1 + 1 to index 1 and Event3 moves with it
  // from 2 to 1. Event2 pointed at the lost entry and must end unbound, not slide on to
  // result.wav, which now has its old number.
  StoreSounds({{"SoundCount", "3"},
               {"Sound0", Data("switch.wav")},
               {"Sound1", Missing()},
               {"Sound2", Data("result.wav")},
               {"Event0", "0"},
               {"Event2", "1"},
               {"Event3", "2"},
               {"Event4", "7"}});
  TSounds sounds;
  EXPECT_EQ(sounds.EventById(sndAppStart).Sound, 0);
  EXPECT_EQ(sounds.EventById(sndError).Sound, -1) << "its file is gone";
  EXPECT_EQ(sounds.EventById(sndInfo).Sound, 1);
  EXPECT_EQ(sounds.GetSound(1)->FileName(), Data("result.wav"));
  EXPECT_EQ(sounds.EventById(sndWarning).Sound, -1) << "an index with no stored sound binds nothing";
  EXPECT_EQ(sounds.SoundCount(), 2);
}

// A file far larger than any sound (a film chosen by mistake) is refused
// unread and plays nothing; why is told once, for a sound assigned later
// too, and its entry stays in the settings.
TEST_F(SoundsTest, AFileFarLargerThanASoundIsRefusedAndKeepsItsEntry) {
  const auto hugeFile = [this](const char* name) {
    const std::string path = config / name;
    std::ofstream{path};
    // Resizing gives the file its length without writing any contents; one byte over the limit is
    // the smallest size refused.
    std::filesystem::resize_file(path, SoundFileLimit + 1);
    return path;
  };
  const std::string huge = hugeFile("huge.wav");
  StoreSounds({{"SoundCount", "2"}, {"Sound0", huge}, {"Sound1", Data("result.wav")}, {"Event0", "0"},
               {"Event5", "1"}});
  AppSounds = std::make_unique<TSounds>();
  const std::string refusal = "Cannot open file \"" + huge + "\": File too large";
  // Taking the failures also empties the list, so the second call returns nothing.
  EXPECT_EQ(AppSounds->TakeReadFailures(), std::vector<std::string>{refusal});
  EXPECT_EQ(AppSounds->TakeReadFailures(), std::vector<std::string>{}) << "each is told once";
  // The refused sound keeps index 0 without data, which is why its event binding stays valid and
  // can be stored again.
  EXPECT_FALSE(AppSounds->GetSound(0)->HasData());
  EXPECT_TRUE(AppSounds->GetSound(1)->HasData());
  // Armed first, so that the silence comes from the missing data and not from the gate.
  AppSounds->Arm();
  AppSounds->Play(sndAppStart, false);
  EXPECT_EQ(Plays(), 0);
  const std::string other = hugeFile("other.wav");
  // The refusal of this file has been told already, so assigning it again adds nothing and only
  // the other file is reported.
  AppSounds->AssignFile(sndError, huge);
  AppSounds->AssignFile(sndWarning, other);
  EXPECT_EQ(AppSounds->TakeReadFailures(), std::vector<std::string>{"Cannot open file \"" + other + "\": File too large"});
  AppSounds.reset();
  EXPECT_EQ(Stored("SOUNDS", "Sound0"), huge);
  EXPECT_EQ(Stored("SOUNDS", "Event0"), "0");
}

// Counts and indices beyond 32 bits keep their meaning: they neither wrap
// round to small ones nor make the start read keys that are not there.
TEST_F(SoundsTest, CountsAndIndicesBeyondTheIntegerRangeBindNothingWrongly) {
  // 4294967296 is 2 to the power 32: cut to 32 bits it would be 0 and bind sndError to switch.wav.
  // The count is two more than that, and the list still ends with the two sounds that have keys.
  StoreSounds({{"SoundCount", "4294967298"},
               {"Sound0", Data("switch.wav")},
               {"Sound1", Data("result.wav")},
               {"Event0", "0"},
               {"Event1", "1"},
               {"Event2", "4294967296"}});
  TSounds sounds;
  EXPECT_EQ(sounds.SoundCount(), 2);
  EXPECT_EQ(sounds.EventById(sndFatal).Sound, 1);
  EXPECT_EQ(sounds.EventById(sndError).Sound, -1) << "not sound 0";
}

TEST_F(SoundsTest, FileNamesKeepTheirCase) {
  StoreSounds({});
  TSounds sounds;
  sounds.AssignFile(sndResult, Data("result.wav"));
  EXPECT_EQ(sounds.FindSound(Data("result.wav")), 0);
  EXPECT_EQ(sounds.FindSound(Data("RESULT.wav")), -1);
  // An empty name unbinds the event, and a name with no file behind it leaves it unbound.
  sounds.AssignFile(sndResult, "");
  EXPECT_EQ(sounds.EventById(sndResult).Sound, -1);
  sounds.AssignFile(sndResult, Missing());
  EXPECT_EQ(sounds.EventById(sndResult).Sound, -1);
}

TEST_F(SoundsTest, PlayingIsGatedByArmingAndEnabling) {
  AppSounds = std::make_unique<TSounds>();
  // The same ten ids are tried against each gate, first unarmed, then armed but disabled, so
  // either one alone must hold back the bound events.
  for (std::uint8_t id = 0; id < 10; ++id) AppSounds->Play(id, false);
  EXPECT_EQ(Plays(), 0) << "not armed";
  AppSounds->Arm();
  AppSounds->Enabled = false;
  for (std::uint8_t id = 0; id < 10; ++id) AppSounds->Play(id, false);
  EXPECT_EQ(Plays(), 0) << "switched off";
  AppSounds->Enabled = true;
  AppSounds->Play(sndResult, true);
  ASSERT_EQ(Plays(), 1);
  EXPECT_TRUE(backend.Requests().back().Wait);
  AppSounds->Play(sndAppStart, false);
  EXPECT_EQ(Plays(), 1) << "an unbound event is silent";
  AppSounds->Play(sndKeyPress, false);
  // Clearing the list after a sound has started makes the first request left the one that the
  // destruction sends.
  backend.ClearRequests();
  AppSounds.reset();
  ASSERT_FALSE(backend.Requests().empty());
  EXPECT_EQ(backend.Requests().front().Kind, TNullSoundBackend::TKind::Stop) << "a playing sound stops first";
}

}  // namespace
