#pragma once
// The skin layer's start-up and shut-down: one row per unit of the layer in
// the order the units start, their shut-downs run backwards. Most rows have
// nothing to do and stay for the order they keep. The program starts the
// layer once its desktop platform runs and before any window exists, and
// stops it after the last window; the shut-down puts every value back as
// before the start, so the layer can start again in the same process.

#include <functional>
#include <span>
#include <vector>

struct TSkinLayerRow {
  const char* Unit;
  std::function<void()> StartUp;   // empty: nothing to do
  std::function<void()> ShutDown;  // empty: nothing to do
};

// The 29 rows, in start-up order.
const std::vector<TSkinLayerRow>& SkinLayerRows();

// Runs the start-ups in order. A row that raises adds nothing and the next
// one runs: no window exists yet to tell of it.
void StartSkinLayer(std::span<const TSkinLayerRow> rows);
// Runs the shut-downs in the reverse order.
void StopSkinLayer(std::span<const TSkinLayerRow> rows);
void StartSkinLayer();
void StopSkinLayer();

// The dialog skinning's lists, emptied at shut-down: its providers freed,
// its menu window adapters forgotten (they go with their windows).
void ReleaseDialogSkinning();
