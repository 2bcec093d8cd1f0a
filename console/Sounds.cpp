/*
 * Keeps a list of loaded sounds and a fixed table of events that refer to them by index. The
 * constructor makes the events, then Load binds them from the settings; AssignFile changes a
 * binding later, and Play follows it from event to sound. The list only grows while the object
 * lives, so an index stays valid, and the destructor stops playback and saves the bindings.
 */
#include "console/Sounds.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>

#include "runtime/Exceptions.h"
#include "runtime/Storage.h"
#include "runtime/WholeFile.h"
#include "toolkit/win/PlaySound.h"

std::unique_ptr<TSounds> AppSounds;

namespace {

bool FileExists(const std::string& fileName) {
  // With an error code passed, the check reports through it instead of throwing; a path that
  // cannot be examined counts as missing.
  std::error_code ignored;
  return !fileName.empty() && std::filesystem::is_regular_file(fileName, ignored);
}

// A stored sound index; one beyond the index range binds nothing.
int StoredIndex(std::int64_t stored) {
  // The largest int is refused as well, because Load adds one to the index.
  return stored >= 0 && stored < std::numeric_limits<int>::max() ? static_cast<int>(stored) : -1;
}

constexpr const char* EventNames[SoundEventCount] = {
    "Application start", "Fatal error", "Error message", "Information message", "Warning message",
    "Result",            "Key press",   "Carriage return", "Tips switch",       "Application finish",
};

}  // namespace

const char* SoundEventName(int id) { return EventNames[id]; }

TSound::TSound(std::string fileName) : fileName_(std::move(fileName)) {
  // A missing file leaves no data and no failure text, so TakeReadFailures does not report it.
  if (!FileExists(fileName_)) return;
  std::string data;
  if (ReadWholeFile(fileName_, data, nullptr, {.MaxSize = SoundFileLimit}))
    data_ = std::move(data);
  else
    readFailure_ = CannotOpenText(fileName_, errno);
}

void TSound::Play(bool wait) const {
  if (!data_) return;
  // SND_ASYNC returns while the sound still plays from data_, so this object must outlive the
  // playback.
  PlaySound(data_->data(), data_->size(), SND_MEMORY | (wait ? SND_SYNC : SND_ASYNC));
}

TSounds::TSounds() {
  for (std::uint8_t id = 0; id < SoundEventCount; ++id) AddEvent(EventNames[id], id);
  Load();
}

TSounds::~TSounds() {
  // Stops a sound that may still be read from memory the members are about to free.
  if (played_) PlaySound(nullptr, 0, 0);
  try {
    Save();
  } catch (const std::exception&) {
    // The settings stay as they were; the program is ending anyway.
  }
}

void TSounds::AddEvent(const std::string& name, std::uint8_t id) {
  // An event's id is also its place in events_, which Play and EventById rely on.
  QASSERT(static_cast<int>(events_.size()) == id, "5D0E41C8");
  events_.push_back(TSndEvent{id, -1, name, false});
}

const TSound* TSounds::GetSound(int index) const {
  return index >= 0 && index < SoundCount() ? sounds_[static_cast<std::size_t>(index)].get() : nullptr;
}

int TSounds::FindSound(const std::string& fileName) const {
  for (int i = 0; i < SoundCount(); ++i)
    if (sounds_[static_cast<std::size_t>(i)]->FileName() == fileName) return i;
  return -1;
}

void TSounds::AssignFile(int eventIndex, const std::string& fileName) {
  TSndEvent& event = GetEvent(eventIndex);
  if (!FileExists(fileName)) {
    // A sound that loses its last event here stays listed and saved; the next Load leaves it out.
    event.Sound = -1;
    return;
  }
  event.Sound = FindSound(fileName);
  if (event.Sound < 0) {
    sounds_.push_back(std::make_unique<TSound>(fileName));
    event.Sound = SoundCount() - 1;
  }
}

std::vector<std::string> TSounds::TakeReadFailures() {
  std::vector<std::string> failures;
  // toldSounds_ moves on past each sound looked at, so a failure is told once.
  for (; toldSounds_ < SoundCount(); ++toldSounds_)
    if (const std::string& failure = GetSound(toldSounds_)->ReadFailure(); !failure.empty()) failures.push_back(failure);
  return failures;
}

void TSounds::Play(std::uint8_t id, bool wait) {
  if (!armed_ || !Enabled || id >= events_.size()) return;
  const TSound* sound = GetSound(events_[id].Sound);
  if (!sound || !sound->HasData()) return;
  played_ = true;
  sound->Play(wait);
}

// A stored sound that no event uses, or whose file has gone, is not loaded;
// the indices of the others close up. Stored indices arrive in increasing
// order and a new index never exceeds its key, so a mapped event cannot
// match a later key.
void TSounds::AddSoundFile(const std::string& fileName, int key) {
  // If the events hold keys 0 and 2 and both files exist, key 1 is skipped and the file of key 2
  // becomes sound 1.
  bool used = false;
  for (TSndEvent& event : events_) {
    if (event.Bound || event.Sound != key) continue;
    if (FileExists(fileName)) {
      used = true;
      break;
    }
    event.Sound = -1;
  }
  if (!used) return;
  sounds_.push_back(std::make_unique<TSound>(fileName));
  const int index = SoundCount() - 1;
  for (TSndEvent& event : events_) {
    if (event.Bound || event.Sound != key) continue;
    event.Sound = index;
    event.Bound = true;
  }
}

// An event whose stored index names no loaded sound is left unbound.
void TSounds::Load() {
  bool first = true;
  {
    Storage->OpenSection("SOUNDS", false);
    TSectionCloser closer(*Storage);
    first = Storage->ReadBool("First", true);
    Enabled = Storage->ReadBool("Enabled", true);
    int usedKeys = 0;
    for (TSndEvent& event : events_) {
      event.Sound = StoredIndex(Storage->ReadInteger("Event" + std::to_string(event.Id), -1));
      usedKeys = std::max(usedKeys, event.Sound + 1);
    }
    // Keys past the last one an event names would be dropped unread.
    const int count = Storage->ReadCount("SoundCount", usedKeys);
    for (int key = 0; key < count; ++key) AddSoundFile(Storage->ReadString("Sound" + std::to_string(key), ""), key);
  }
  for (TSndEvent& event : events_) {
    // Without this, an event whose key was never read would keep a stored number that could point
    // at another sound.
    if (!event.Bound) event.Sound = -1;
    event.Bound = false;
  }
  // Defaults come after the loop, which would otherwise unbind them, as AssignFile does not set
  // Bound.
  if (first) BindDefaults();
}

void TSounds::BindDefaults() {
  const std::string data = Storage->AppFolder + "DATA/";
  AssignFile(sndTipsSwitch, data + "switch.wav");
  AssignFile(sndKeyPress, data + "type.wav");
  AssignFile(sndEnter, data + "type.wav");
  AssignFile(sndResult, data + "result.wav");
  AssignFile(sndError, data + "error.wav");
}

void TSounds::Save() const {
  if (!Storage) return;
  Storage->OpenSection("SOUNDS", true);
  TSectionCloser closer(*Storage);
  // From the next start on, the defaults no longer replace the saved bindings.
  Storage->WriteBool("First", false);
  Storage->WriteBool("Enabled", Enabled);
  for (const TSndEvent& event : events_) Storage->WriteInteger("Event" + std::to_string(event.Id), event.Sound);
  Storage->WriteInteger("SoundCount", SoundCount());
  for (int i = 0; i < SoundCount(); ++i)
    Storage->WriteString("Sound" + std::to_string(i), sounds_[static_cast<std::size_t>(i)]->FileName());
}
