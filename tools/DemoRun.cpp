/*
 * Shows a demo's form, handles messages while it settles and turns the saved picture into an exit
 * code, or just runs the application; with a menu open, a timer takes the picture instead, because
 * opening the menu blocks.
 */
#include "tools/DemoRun.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/win/Clock.h"
#include "toolkit/win/Menu.h"

TFreshSettingsFolder::TFreshSettingsFolder() {
  char folder[] = "/tmp/quantrel-demo-XXXXXX";
  // On failure path_ stays empty: the environment is left as it was and the destructor removes
  // nothing.
  if (!mkdtemp(folder)) return;
  path_ = folder;
  setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("XDG_DATA_HOME", folder, 1);
}

TFreshSettingsFolder::~TFreshSettingsFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void SettleFor(int milliseconds) {
  const uint64_t end = Clock().Milliseconds() + static_cast<uint64_t>(milliseconds);
  while (Clock().Milliseconds() < end) Application().ProcessMessages();
}

bool SaveWhileMenuOpen(TForm* form, const std::function<bool()>& save, const std::function<void()>& open) {
  bool saved = false;
  TTimer timer(form);
  timer.SetInterval(800);
  timer.SetOnTimer([&](TObject*) {
    timer.SetEnabled(false);
    saved = save();
    EndMenu();
  });
  timer.SetEnabled(true);
  // Blocks until the menu closes, so the locals the callback captures by reference are still
  // alive. A menu closed before 800 ms leaves saved false.
  open();
  return saved;
}

const char* ScreenshotArgument(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--screenshot") == 0) return argv[i + 1];
  return nullptr;
}

std::string PictureNameWith(const std::string& fileName, const std::string& suffix) {
  // Without ".png" rfind gives npos and the whole name is kept: "shot" with "-dialog" becomes
  // "shot-dialog.png".
  return fileName.substr(0, fileName.rfind(".png")) + suffix + ".png";
}

int RunDemo(int argc, char** argv, TForm* form) {
  if (const char* fileName = ScreenshotArgument(argc, argv)) {
    form->Show();
    SettleFor(1500);
    return SaveScreenshot(form->Handle(), fileName) ? 0 : 1;
  }
  Application().Run();
  return 0;
}
