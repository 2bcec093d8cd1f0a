// Resizing a skinned form: WM_SIZE then WM_NCPAINT of a shown 1280 x 800
// bsSizeable form under the test skin, with a new size each time, so the
// cache, the region and the frame are made anew (target: under 16 ms, one
// frame at 60 Hz).

#include <memory>

#include <benchmark/benchmark.h>

#include "bench/skin/BenchSkin.h"
#include "skin/forms/SkinProvider.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Messages.h"

namespace {

// The manager outlives the form, whose provider asks it to the end.
struct TResizedForm {
  TTestSkinFolder folder;
  TSkinManager manager{nullptr};
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);

  TResizedForm() {
    manager.AnimEffects.FormShow.Active = false;
    PointAtTestSkin(manager, folder);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(0, 0, 1280, 800);
    form->SetCaption("Skinned form");
    auto* provider = new TSkinProvider(form.get());
    provider->GripMode = gmRightBottom;
    form->Show();
    Application().ProcessMessages();
  }
};

void BM_ResizeSkinnedForm(benchmark::State& state) {
  TResizedForm resized;
  TForm& form = *resized.form;
  const HWND window = form.Handle();
  int step = 0;
  for (auto _ : state) {
    // Alternating sizes around 1280 x 800 keep the cache size stale each time.
    const int delta = (step++ & 1) ? 8 : 0;
    form.SetBounds(0, 0, 1280 + delta, 800 + delta);  // sends WM_SIZE
    SendMessage(window, WM_NCPAINT, 1, 0);
  }
  state.counters["per_resize"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResizeSkinnedForm)->Unit(benchmark::kMillisecond);

}  // namespace
