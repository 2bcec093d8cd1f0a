// A skinned form's frame painted, on a 1920 x 1080 form with a menu under
// the test skin, its frame and title given a border mask whose corners
// cut the form's shape (target: under 16 ms, one frame at 60 Hz):
// - the whole frame again: the cache marked stale, then the frame paint
//   that repaints it, cuts the shape again and copies its strips;
// - an unchanged form's frame paint (uncovered, say): only the copies.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "bench/skin/BenchSkin.h"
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

// The panel border (corner row: key, key, picture, key) for FORM and FORMTITLE.
void GiveTheFrameCutCorners(const std::string& skins) {
  std::string text = TestSkinOptions();
  for (const std::string section : {"[FORM]\n", "[FORMTITLE]\n"})
    text.insert(text.find(section) + section.size(), "BORDERSMASK=^0000,0000,0048,0016,0004,0004,0004,0004,3,0,0,0\n");
  std::ofstream(skins + "/TestSkin/Options.dat", std::ios::binary) << text;
}

// The shown form with its provider, painted once.
class TSkinnedForm {
public:
  TSkinnedForm() {
    GiveTheFrameCutCorners(folder.Path());
    PointAtTestSkin(manager, folder);
    manager.Loaded();
    form = std::make_unique<TForm>(nullptr);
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
    provider = new TSkinProvider(form.get());
    provider->GripMode = gmRightBottom;
    Settle();
    provider->PaintNonClient();
  }
  ~TSkinnedForm() { form.reset(); }

  bool Painted() const {
    const TBitmap* cache = provider->SkinData().CacheBitmap();
    return cache && cache->Width() == provider->PaintWidth() && !provider->SkinData().CacheStale &&
           !provider->BorderCutRects.empty();
  }

  TTestSkinFolder folder;
  TSkinManager manager{nullptr};
  std::unique_ptr<TForm> form;
  TSkinProvider* provider = nullptr;
};

void BM_FullNonClientRepaint(benchmark::State& state) {
  TSkinnedForm skinned;
  for (auto _ : state) {
    skinned.provider->SkinData().CacheStale = true;
    skinned.provider->PaintNonClient();
  }
  if (!skinned.Painted()) state.SkipWithError("the frame was not painted");
}
BENCHMARK(BM_FullNonClientRepaint)->Unit(benchmark::kMillisecond);

void BM_UnchangedNonClientPaint(benchmark::State& state) {
  TSkinnedForm skinned;
  for (auto _ : state) skinned.provider->PaintNonClient();
  if (!skinned.Painted()) state.SkipWithError("the frame was not painted");
}
BENCHMARK(BM_UnchangedNonClientPaint)->Unit(benchmark::kMillisecond);

}  // namespace
