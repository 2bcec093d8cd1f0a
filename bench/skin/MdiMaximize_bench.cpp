// Maximizing an MDI child of a skinned 1280 x 800 frame under the test
// skin: the child's SC_MAXIMIZE up to the frame's menu line repainted with
// the child's icon, buttons and merged menu, and the pending paints done
// (target: under 16 ms, one frame at 60 Hz). The child is restored again
// outside the measured time.

#include <memory>

#include <benchmark/benchmark.h>

#include "bench/skin/BenchSkin.h"
#include "skin/forms/SkinProvider.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Messages.h"
#include "toolkit/win/Window.h"

namespace {

TMainMenu* MenuOf(TForm& form, int groups) {
  auto* menu = new TMainMenu(&form);
  for (int group = 0; group < groups; ++group) {
    auto* item = new TMenuItem(menu);
    item->SetCaption("Item " + std::to_string(group));
    item->SetGroupIndex(group * 2);
    menu->Items().Add(item);
  }
  return menu;
}

// The manager outlives the forms, whose providers ask it to the end; the
// child goes before its frame.
struct TSkinnedMdi {
  TTestSkinFolder folder;
  TSkinManager manager{nullptr};
  std::unique_ptr<TForm> frame = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TForm> child;

  TSkinnedMdi() {
    manager.AnimEffects.FormShow.Active = false;
    PointAtTestSkin(manager, folder);
    frame->SetFormStyle(fsMDIForm);
    frame->SetCaption("Skinned frame");
    frame->SetMenu(MenuOf(*frame, 5));
    frame->SetBounds(0, 0, 1280, 800);
    frame->Show();
    new TSkinProvider(frame.get());
    Application().ProcessMessages();
    child = std::make_unique<TForm>(nullptr);
    child->SetFormStyle(fsMDIChild);
    child->SetCaption("Child");
    child->SetMenu(MenuOf(*child, 3));
    child->Icon().SetHandle(LoadIcon(nullptr, IDI_APPLICATION));
    child->SetBounds(20, 20, 400, 300);
    child->Show();
    new TSkinProvider(child.get());
    Application().ProcessMessages();
  }
  ~TSkinnedMdi() { child.reset(); }
};

void BM_MaximizeSkinnedMdiChild(benchmark::State& state) {
  TSkinnedMdi mdi;
  const HWND window = mdi.child->Handle();
  for (auto _ : state) {
    SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Application().ProcessMessages();
    state.PauseTiming();
    if (!IsZoomed(window)) state.SkipWithError("the child was not maximized");
    SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    Application().ProcessMessages();
    state.ResumeTiming();
  }
  if (mdi.child->WindowState() != wsNormal) state.SkipWithError("the child was not restored");
}
BENCHMARK(BM_MaximizeSkinnedMdiChild)->Unit(benchmark::kMillisecond);

}  // namespace
