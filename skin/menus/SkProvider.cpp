#include "skin/menus/SkProvider.h"

#include <utility>

std::vector<TSkProvider*> DialogProviders;

void FreeDialogProviders() {
  for (TSkProvider* provider : std::exchange(DialogProviders, {})) delete provider;
}
