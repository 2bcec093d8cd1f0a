// Window adapters under the test skin, each repaint a whole WM_PAINT of
// the windows concerned: a form of 40 raw push buttons (target: 10 ms for
// all of them) and a tab control of 30 tabs in 3 rows at 800 x 600
// (target: 5 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/skin/BenchSkin.h"
#include "skin/adapters/SkBtnWnd.h"
#include "skin/adapters/SkTabControlWnd.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "tests/toolkit/ProtocolFakes.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/win/Paint.h"

namespace {

// Raw creates fake child windows on a shown borderless form, Adapt puts an adapter of the chosen
// class on one, and Repaint draws them all. Each benchmark does its building before the timing
// loop, so only Repaint is measured. Adapt needs a handle, so Raw has to come first.
class TAdaptedControlsForm {
public:
  TAdaptedControlsForm() {
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 840, 640);
    form->Show();
    PointAtTestSkin(manager, folder);
    Settle();
  }
  // Adapters go before the windows they sit on, and those before their parent form. The manager
  // and the skin folder, declared first, outlive all three.
  ~TAdaptedControlsForm() {
    adapters.clear();
    fakes.clear();
    form.reset();
  }
  static void Settle() {
    for (int round = 0; round < 5; ++round) Application().ProcessMessages();
  }
  HWND Raw(const char* className, const TRect& bounds, TFakeState state = {}) {
    fakes.push_back(std::make_unique<TProtocolFake>(className, form->Handle(), bounds, std::move(state)));
    return fakes.back()->Handle();
  }
  template <class Adapter>
  void Adapt(HWND window, const char* section) {
    adapters.push_back(TSkMainWnd::Make<Adapter>(window, nullptr, nullptr, section, false));
  }
  // UpdateWindow sends WM_PAINT at once instead of leaving it to the message loop, so the painting
  // falls inside the timed iteration. It sends nothing when the update region is empty, hence the
  // invalidation first.
  void Repaint() {
    for (const auto& fake : fakes) {
      InvalidateRect(fake->Handle(), nullptr, true);
      UpdateWindow(fake->Handle());
    }
  }

  TTestSkinFolder folder;
  TSkinManager manager{nullptr};
  std::unique_ptr<TForm> form;
  std::vector<std::unique_ptr<TProtocolFake>> fakes;
  std::vector<TSkAdapterPtr<>> adapters;
};

void BM_FortyPushButtons(benchmark::State& state) {
  TAdaptedControlsForm skinned;
  for (int i = 0; i < 40; ++i) {
    // Eight buttons to a row: the last, i = 39, is in column 7 of row 4, at 710, 170.
    const HWND button = skinned.Raw("button", Bounds(10 + (i % 8) * 100, 10 + (i / 8) * 40, 90, 28));
    SetWindowText(button, ("Button " + std::to_string(i + 1)).c_str());
    skinned.Adapt<TSkBtnWnd>(button, "BUTTON");
  }
  for (auto _ : state) skinned.Repaint();
}
BENCHMARK(BM_FortyPushButtons)->Unit(benchmark::kMillisecond);

void BM_ThirtyTabsInThreeRows(benchmark::State& state) {
  TAdaptedControlsForm skinned;
  TFakeState tabs;
  // Ten tabs to a row, 22 pixels between rows: the third row ends at 2 + 2 * 22 + 20 = 66, just
  // above the 68 given in DisplayInset.
  for (int i = 0; i < 30; ++i)
    tabs.Items.push_back({"Tab " + std::to_string(i + 1), Bounds(4 + (i % 10) * 78, 2 + (i / 10) * 22, 76, 20)});
  tabs.Current = 12;
  tabs.Rows = 3;
  tabs.DisplayInset = {2, 68, 2, 2};
  skinned.Adapt<TSkTabControlWnd>(skinned.Raw("SysTabControl32", Bounds(10, 10, 800, 600), tabs), "PAGECONTROL");
  for (auto _ : state) skinned.Repaint();
}
BENCHMARK(BM_ThirtyTabsInThreeRows)->Unit(benchmark::kMillisecond);

}  // namespace
