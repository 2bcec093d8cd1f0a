// One arrow step of a skinned MDI frame's client, as its emulated bar
// sends it: the children scrolled and the client with its children
// repainted from the frame's cache, on a 1280 x 800 frame under the test
// skin with three skinned children, one reaching below the client
// (target: under 16 ms, one frame at 60 Hz; the arrow repeats every 55 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/skin/BenchSkin.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinMDIForm.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/win/ScrollBar.h"

namespace {

void Settle() {
  for (int round = 0; round < 5; ++round) Application().ProcessMessages();
}

void BM_MdiClientArrowStep(benchmark::State& state) {
  TTestSkinFolder folder;
  TSkinManager manager(nullptr);
  PointAtTestSkin(manager, folder);
  manager.Loaded();
  auto frame = std::make_unique<TForm>(nullptr);
  frame->SetFormStyle(fsMDIForm);
  frame->SetBounds(0, 0, 1280, 800);
  frame->Show();
  Settle();
  auto* provider = new TSkinProvider(frame.get());
  std::vector<std::unique_ptr<TForm>> children;
  for (int i = 0; i < 3; ++i) {
    children.push_back(std::make_unique<TForm>(nullptr));
    TForm& child = *children.back();
    child.SetFormStyle(fsMDIChild);
    child.SetBounds(40 + 300 * i, 40 + 250 * i, 400, 300);
    child.Show();
    new TSkinProvider(&child);
  }
  Settle();
  const HWND client = frame->ClientHandle();
  int step = 0;
  for (auto _ : state) SendScroll(client, WM_VSCROLL, step++ % 2 ? SB_LINEUP : SB_LINEDOWN, 0);
  if (!provider->MdiClientSkin || !provider->MdiClientSkin->ClientAdapter ||
      !provider->MdiClientSkin->ClientAdapter->VertBar.Shown)
    state.SkipWithError("the client was not skinned with a vertical bar");
  children.clear();
  frame.reset();
}
BENCHMARK(BM_MdiClientArrowStep)->Unit(benchmark::kMillisecond);

}  // namespace
