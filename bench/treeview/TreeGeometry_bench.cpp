// The tree with a window: the console's append-and-focus pattern, the
// workspace's rebuild, hit tests, scrolling into view, expanding, sorting
// and selecting on large trees.

#include <time.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "toolkit/controls/Form.h"
#include "treeview/BaseDataTree.h"
#include "treeview/DataTreeOptions.h"

namespace {

constexpr unsigned MillionRows = 1'000'000;

// A tree with a window of 1000 x 800 on a form (shown or not).
class TWindowedTree {
public:
  // The form is declared before the tree and so exists when the tree is given it as owner. The
  // handle is asked for in both cases: a tree that is not shown has a window too.
  explicit TWindowedTree(bool shown) : form(nullptr), tree(new TBaseDataTree(&form)) {
    tree->SetParent(&form);
    form.SetBounds(0, 0, 1020, 840);
    tree->SetBounds(0, 0, 1000, 800);
    if (shown) form.Show();
    tree->HandleNeeded();
  }
  TForm form;
  TBaseDataTree* tree;
};

// The processor time this thread has spent so far: a block's own, however
// busy the machine is meanwhile (the smoke run of the tests shares it).
double ThreadSeconds() {
  timespec spent{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
  return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) * 1e-9;
}

// Appends lines as the console does, one child line in ten; answers the
// processor seconds per block of lines.
std::vector<double> ConsolePattern(TBaseDataTree& tree, int lines, int block) {
  std::vector<double> seconds;
  PDataNode parent = nullptr;
  double start = ThreadSeconds();
  for (int line = 0; line < lines; ++line) {
    const PDataNode node = tree.AppendChildNode(line % 10 == 9 ? parent : nullptr);
    if (line % 10 == 0) parent = node;
    tree.SetFocusedNode(node);
    // A time is stored only when a block is full, so lines left over after the last full block are
    // not reported: 100,000 lines in blocks of 10,000 give ten times.
    if ((line + 1) % block == 0) {
      const double now = ThreadSeconds();
      seconds.push_back(now - start);
      start = now;
    }
  }
  return seconds;
}

void BM_ConsolePattern(benchmark::State& state) {
  const bool shown = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto windowed = std::make_unique<TWindowedTree>(shown);
    state.ResumeTiming();
    const std::vector<double> blocks = ConsolePattern(*windowed->tree, 100000, 10000);
    // Near 1 when an append costs the same at 100,000 lines as at the start; above 3 the benchmark
    // fails.
    state.counters["last_to_first"] = blocks.back() / blocks.front();
    // The benchmark's timing is not to be paused or resumed after an error.
    if (blocks.back() / blocks.front() > 3) {
      state.SkipWithError("appending slows down with the tree's size");
      break;
    }
    state.PauseTiming();
    // Freed with the clock stopped, so that only the appending is measured.
    windowed.reset();
    state.ResumeTiming();
  }
}
// The argument tells whether the form is shown: 0 hidden, 1 visible.
BENCHMARK(BM_ConsolePattern)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WorkspaceRebuild(benchmark::State& state) {
  TWindowedTree windowed(false);
  TBaseDataTree& tree = *windowed.tree;
  // Orders by the index modulo 97, larger remainders first. The casts come before the subtraction
  // because Index is unsigned: for indexes 5 and 100 the result is 3 - 5 = -2, not a huge number.
  tree.OnCompareNodes = [](TBaseDataTree*, PDataNode node1, PDataNode node2, TColumnIndex, int& result) {
    result = static_cast<int>(node2->Index % 97) - static_cast<int>(node1->Index % 97);
  };
  for (auto _ : state) {
    // Emptying the previous round's tree is part of a rebuild and is timed with it.
    tree.Clear();
    tree.BeginUpdate();
    // 50,000 top-level nodes, each tenth with three children: 65,000 nodes in all.
    for (int variable = 0; variable < 50000; ++variable) {
      const PDataNode node = tree.AppendChildNode();
      if (variable % 10 == 0)
        for (int element = 0; element < 3; ++element) tree.AppendChildNode(node);
    }
    // Sorted while the update bracket is still open, so appending and sorting end in a single
    // EndUpdate.
    tree.SortWholeTree(0, sdDescending);
    tree.EndUpdate();
  }
}
BENCHMARK(BM_WorkspaceRebuild)->Unit(benchmark::kMillisecond);

// The library may call a benchmark several times while it looks for an iteration count. The static
// tree survives those calls, and the test for zero rows has it filled only once.
TWindowedTree& FlatMillion() {
  static TWindowedTree windowed(false);
  if (windowed.tree->RootNodeCount() == 0) {
    windowed.tree->SetRootNodeCount(MillionRows);
    unsigned i = 0;
    for (PDataNode node = windowed.tree->FirstRootNodeRaw(); node; node = node->NextSibling)
      windowed.tree->SetNodeRowHeight(node, 10 + (i++ * 7919) % 31);
  }
  return windowed;
}

void BM_HitTestAtRandom(benchmark::State& state) {
  TBaseDataTree& tree = *FlatMillion().tree;
  std::mt19937 random(9);
  std::uniform_int_distribution<int> x(0, 999);
  // RangeY is read after the row heights are set, so the points spread over the whole height and
  // not just the visible window.
  std::uniform_int_distribution<int> y(0, tree.RangeY() - 1);
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i < 1 << 20; ++i) points.emplace_back(x(random), y(random));
  THitInfo info;
  // A first hit test on the last line of pixels, before the clock starts, so that any index built
  // on demand is there already.
  tree.HitTestAt(0, tree.RangeY() - 1, false, info);
  size_t i = 0;
  for (auto _ : state) {
    tree.HitTestAt(points[i].first, points[i].second, false, info);
    benchmark::DoNotOptimize(info.HitNode);
    // Wraps by mask, which needs the number of points to stay a power of two.
    i = (i + 1) & (points.size() - 1);
  }
}
BENCHMARK(BM_HitTestAtRandom);

void BM_ScrollLastNodeIntoViewAfterAppend(benchmark::State& state) {
  TWindowedTree windowed(false);
  TBaseDataTree& tree = *windowed.tree;
  tree.SetRootNodeCount(MillionRows);
  for (auto _ : state) {
    state.PauseTiming();
    // The append is not timed, only the scroll to the new node; the tree grows by one row per
    // iteration.
    const PDataNode node = tree.AppendChildNode();
    state.ResumeTiming();
    tree.ScrollNodeIntoView(node, false);
  }
}
BENCHMARK(BM_ScrollLastNodeIntoViewAfterAppend);

// 200,000 nodes of depth 4: 8 top-level nodes with 8 children, and so on.
void MakeDepthFour(TBaseDataTree& tree) {
  // Nodes above the fourth level announce children here, and OnInitChildren then gives their
  // number. Both handlers are set before the first nodes are made.
  tree.OnInitNode = [](TBaseDataTree* sender, PDataNode, PDataNode node, TDataNodeInitStates& states) {
    if (sender->NodeLevel(node) < 3) states.Include(ivsHasChildren);
  };
  tree.OnInitChildren = [](TBaseDataTree*, PDataNode, unsigned& count) { count = 21; };
  // With 21 nodes under each parent the levels hold 21, 441, 9,261 and 194,481 nodes, 204,204
  // together.
  tree.SetRootNodeCount(21);
}

void BM_ExpandAllCollapseAll(benchmark::State& state) {
  TWindowedTree windowed(false);
  TBaseDataTree& tree = *windowed.tree;
  MakeDepthFour(tree);
  // The first expansion makes the nodes through the handlers and is not timed; the loop then opens
  // and closes nodes that exist.
  tree.ExpandAll(nullptr);
  for (auto _ : state) {
    tree.CollapseAll(nullptr);
    tree.ExpandAll(nullptr);
  }
  state.counters["nodes"] = tree.RootNode()->TotalCount - 1;
}
BENCHMARK(BM_ExpandAllCollapseAll)->Unit(benchmark::kMillisecond);

void BM_SortMillionSiblings(benchmark::State& state) {
  TBaseDataTree tree(nullptr);
  tree.SetNodeDataSize(sizeof(int));
  tree.SetRootNodeCount(MillionRows);
  std::mt19937 random(3);
  for (PDataNode node = tree.FirstRootNodeRaw(); node; node = node->NextSibling)
    *static_cast<int*>(tree.NodeUserData(node)) = static_cast<int>(random());
  tree.OnCompareNodes = [&](TBaseDataTree* sender, PDataNode node1, PDataNode node2, TColumnIndex, int& result) {
    const int a = *static_cast<int*>(sender->NodeUserData(node1));
    const int b = *static_cast<int*>(sender->NodeUserData(node2));
    // Compares without subtracting, which could overflow: for 2,000,000,000 and -2,000,000,000 the
    // difference does not fit an int, while this gives 1.
    result = (a > b) - (a < b);
  };
  bool descending = false;
  for (auto _ : state) {
    tree.SortWholeTree(ColumnNone, descending ? sdDescending : sdAscending, false);
    // The direction changes each time, so that later rounds reverse the order instead of sorting
    // what is sorted already.
    descending = !descending;
  }
}
BENCHMARK(BM_SortMillionSiblings)->Unit(benchmark::kMillisecond);

void BM_SelectAllMillionThenUnselect(benchmark::State& state) {
  TBaseDataTree tree(nullptr);
  // Without this option a tree holds no more than one selected node.
  tree.TreeOptions().SetSelectionOptions({toMultiSelect});
  tree.SetRootNodeCount(MillionRows);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tree.SelectAllNodes(false);
    const auto selected = std::chrono::steady_clock::now();
    tree.UnselectAll();
    const auto unselected = std::chrono::steady_clock::now();
    const PDataNode first = tree.FirstRootNodeRaw();
    PDataNode end = first;
    // 100,000 steps from the first node, so the range, both ends included, has 100,001 rows. The
    // walk comes before rangeStart and stays out of select_range_ms, though the benchmark's own
    // time includes it.
    for (int i = 0; i < 100000; ++i) end = end->NextSibling;
    const auto rangeStart = std::chrono::steady_clock::now();
    tree.SelectRange(first, end, false);
    const auto ranged = std::chrono::steady_clock::now();
    tree.UnselectAll();
    // Overwritten by each iteration, which is why the benchmark is registered with exactly one.
    state.counters["select_all_ms"] = std::chrono::duration<double, std::milli>(selected - start).count();
    state.counters["unselect_all_ms"] = std::chrono::duration<double, std::milli>(unselected - selected).count();
    state.counters["select_range_ms"] = std::chrono::duration<double, std::milli>(ranged - rangeStart).count();
  }
}
BENCHMARK(BM_SelectAllMillionThenUnselect)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
