#include "toolkit/qt/QtSound.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>

#include <QApplication>

#include "runtime/SysInfo.h"

namespace {

// Loads the module beside the program at the first sound and hands the
// sounds to its player. The module stays loaded: its thread may outlive
// the player.
class TQtSoundBackend final : public ISoundBackend {
public:
  ~TQtSoundBackend() override {
    if (&SoundBackend() == this) SetSoundBackend(nullptr);
  }

  void Play(const TWaveFormat& format, TSoundSamples samples, bool wait) override {
    if (ISoundBackend* player = Player()) player->Play(format, std::move(samples), wait);
  }

  // Nothing plays before the module loads: stopping does not load it.
  void Stop() override {
    if (player_) player_->Stop();
  }

  void Beep() override { QApplication::beep(); }

private:
  ISoundBackend* Player() {
    if (!tried_) {
      tried_ = true;
      player_.reset(LoadPlayer());
    }
    return player_.get();
  }

  static ISoundBackend* LoadPlayer() {
    const std::string module = (std::filesystem::path(ProgramFileName()).parent_path() / SoundModuleName).string();
    void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    const auto create = reinterpret_cast<TCreateSoundPlayer>(dlsym(library, "CreateSoundPlayer"));
    return create ? create() : nullptr;
  }

  std::unique_ptr<ISoundBackend> player_;
  bool tried_ = false;
};

}  // namespace

ISoundBackend& QtSoundBackend() {
  static TQtSoundBackend backend;
  return backend;
}
