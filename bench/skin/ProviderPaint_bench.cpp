// A skinned form's whole frame painted again: the cache marked stale, then
// the frame paint that repaints it and copies its strips to the window, on
// a 1920 x 1080 form with a menu under the test skin (target: under 16 ms,
// one frame at 60 Hz). The shape is cut again each time as well.

#include <benchmark/benchmark.h>

#include <memory>

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Bitmap.h"

namespace {

void Settle() {
  for (int round = 0; round < 5; ++round) Application().ProcessMessages();
}

void BM_FullNonClientRepaint(benchmark::State& state) {
  TTestSkinFolder folder;
  TSkinManager manager(nullptr);
  manager.SetSkinDirectory(folder.Path());
  manager.SetSkinName("TestSkin");
  manager.Loaded();
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 1920, 1080);
  form->SetCaption("Skinned form");
  auto* menu = new TMainMenu(form.get());
  for (const char* caption : {"&File", "&Edit", "&View", "&Help"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    menu->Items().Add(item);
  }
  form->SetMenu(menu);
  form->Show();
  Settle();
  auto* provider = new TSkinProvider(form.get());
  provider->GripMode = gmRightBottom;
  Settle();
  for (auto _ : state) {
    provider->SkinData().CacheStale = true;
    provider->PaintNonClient();
  }
  const TBitmap* cache = provider->SkinData().CacheBitmap();
  if (!cache || cache->Width() != provider->PaintWidth() || provider->SkinData().CacheStale)
    state.SkipWithError("the frame was not painted");
  form.reset();
}
BENCHMARK(BM_FullNonClientRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
