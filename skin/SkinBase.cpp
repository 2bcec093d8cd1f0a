/*
 * Sets the key colour to clSkinKey at start-up and reset alike, while the arrow width switches
 * between the system's metric and 16.
 */
#include "skin/SkinBase.h"

#include "skin/SkinCommonData.h"
#include "toolkit/win/SysMetrics.h"

namespace {

constexpr int ArrowSizeBeforeStart = 16;

}  // namespace

TColor SkinKeyColor = clSkinKey;
int ScrollArrowSize = ArrowSizeBeforeStart;

void SetSkinBaseValues() {
  SkinKeyColor = clSkinKey;
  ScrollArrowSize = GetSystemMetrics(SM_CXHSCROLL);
}

void ResetSkinBaseValues() {
  SkinKeyColor = clSkinKey;
  ScrollArrowSize = ArrowSizeBeforeStart;
}
