// A standard dialog opening under the test skin: the dialog hook's
// TryAdaptWindow on a hidden "#32770" window holding 40 raw child windows
// of the classes the dialog table knows (statics, push buttons, check and
// radio boxes, group boxes, edits, list boxes, a combo box, an up-down and
// a tab control), then the dialog shown and painted completely, frame and
// children. Target: under 10 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/menus/SkProvider.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "tests/toolkit/ProtocolFakes.h"
#include "toolkit/controls/Application.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Styles.h"

namespace {

struct TChildKind {
  const char* ClassName;
  DWORD Style;
  int Count;
};

// Forty children in all.
constexpr TChildKind Children[] = {
    {"static", SS_LEFT, 8},         {"static", SS_ICON, 2},          {"button", BS_PUSHBUTTON, 9},
    {"button", BS_AUTOCHECKBOX, 6}, {"button", BS_AUTORADIOBUTTON, 4}, {"button", BS_GROUPBOX, 2},
    {"edit", WS_BORDER, 4},         {"listbox", WS_BORDER, 2},       {"combobox", 0, 1},
    {"msctls_updown32", 0, 1},      {"SysTabControl32", 0, 1},
};

class TDialogOpening {
public:
  TDialogOpening() {
    manager.SetSkinDirectory(folder.Path());
    manager.SetSkinName("TestSkin");
  }
  ~TDialogOpening() { Close(); }

  // A hidden dialog of 640 x 480 with its children laid out in rows.
  void Make() {
    dialog = std::make_unique<TProtocolFake>("#32770", nullptr, Bounds(40, 40, 640, 480), TFakeState{},
                                             WS_POPUP | WS_CAPTION | WS_SYSMENU);
    SetWindowText(dialog->Handle(), "Forty children");
    int index = 0;
    for (const TChildKind& kind : Children)
      for (int i = 0; i < kind.Count; ++i, ++index) {
        const TRect bounds = Bounds(10 + (index % 5) * 124, 10 + (index / 5) * 54, 116, 46);
        children.push_back(std::make_unique<TProtocolFake>(kind.ClassName, dialog->Handle(), bounds, TFakeState{},
                                                           WS_CHILD | WS_VISIBLE | kind.Style));
        SetWindowText(children.back()->Handle(), "Child " + std::to_string(index + 1));
      }
  }
  void Open() {
    TryAdaptWindow(dialog->Handle());
    ShowWindow(dialog->Handle(), SW_SHOWNOACTIVATE);
    RedrawWindow(dialog->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  void Close() {
    FreeDialogProviders();
    children.clear();
    dialog.reset();
  }

  TTestSkinFolder folder;
  TSkinManager manager{nullptr};
  std::unique_ptr<TProtocolFake> dialog;
  std::vector<std::unique_ptr<TProtocolFake>> children;
};

void BM_DialogOfFortyChildrenOpens(benchmark::State& state) {
  TDialogOpening opening;
  for (auto _ : state) {
    state.PauseTiming();
    opening.Make();
    state.ResumeTiming();
    opening.Open();
    state.PauseTiming();
    const bool skinned = !DialogProviders.empty() && DialogProviders.back()->ChildAdapters.size() >= 40;
    opening.Close();
    state.ResumeTiming();
    if (!skinned) {
      state.SkipWithError("the dialog was not skinned with its children");
      break;
    }
  }
}
BENCHMARK(BM_DialogOfFortyChildrenOpens)->Unit(benchmark::kMillisecond);

}  // namespace
