// The mouse moving over a skinned caption's buttons: each hit test lands
// on the other of two buttons, so each makes one button hot and the other
// normal again, both repainted into the cache over their backdrop and
// copied to the window (target: under 0.2 ms a move). A shown 800 x 600
// sizable form with its provider under the test skin, its frame painted.

#include <memory>

#include <benchmark/benchmark.h>

#include "bench/skin/BenchSkin.h"
#include "skin/forms/SkinProvider.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/win/Messages.h"

namespace {

TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

void BM_MouseOverCaptionButtons(benchmark::State& state) {
  TTestSkinFolder folder;
  TSkinManager manager(nullptr);
  PointAtTestSkin(manager, folder);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsSizeable);
  form->SetBounds(50, 50, 800, 600);
  form->SetCaption("Skinned form");
  form->Show();
  Application().ProcessMessages();
  auto* provider = new TSkinProvider(form.get());
  Application().ProcessMessages();
  provider->PaintNonClientCache();
  const TPoint origin = provider->FormOrigin();
  const TPoint points[2] = {Centre(provider->Buttons.CloseButton.Rect), Centre(provider->Buttons.MaxButton.Rect)};
  int which = 0;
  for (auto _ : state) {
    const TPoint p = points[which ^= 1];
    TMessage message{WM_NCHITTEST, 0, MAKELPARAM(origin.X + p.X, origin.Y + p.Y), HTCLIENT};
    benchmark::DoNotOptimize(provider->CaptionHitTest(message));
  }
  if (provider->HotCode != HTCLOSE && provider->HotCode != HTMAXBUTTON) state.SkipWithError("no button got hot");
  form.reset();
}
BENCHMARK(BM_MouseOverCaptionButtons)->Unit(benchmark::kMicrosecond);

}  // namespace
