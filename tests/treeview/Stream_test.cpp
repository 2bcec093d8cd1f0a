// Node records and tree streams: the byte layout, round trips, the old
// format, the load errors (which leave the tree as it was), seeded fuzzing
// of the reader, moving nodes, and the column and header streams.

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "runtime/Stream.h"
#include "tests/runtime/TempFolder.h"
#include "tests/treeview/TreeTestSupport.h"
#include "treeview/DataStringTree.h"
#include "treeview/DataTreeError.h"

namespace {

// Writes trees, single records and headers to memory streams, reads them back, whole or damaged,
// and compares the result with the source or with the state before the load. The tree class keeps
// a number in each node's user data and has handlers that carry it through the stream, so a node
// can be recognised after a load or a move. Shape turns a tree into a string for comparison, and
// BuildSample gives the six nodes numbered 1, 11, 12, 2, 3 and 31 that many tests start from. A
// stream has to be rewound before it is read, which Saved does itself.
class TStreamTree : public TTestTree {
public:
  TStreamTree() {
    // The number is read and written in place as an int32_t, so the nodes need these four bytes
    // before the first number is stored.
    SetNodeDataSize(sizeof(int32_t));
    // Each node's user data is its number, carried through the user chunk.
    OnSaveNode = [](TBaseDataTree* sender, PDataNode node, TStream& stream) {
      stream.WriteInt32(*static_cast<int32_t*>(sender->NodeUserData(node)));
    };
    OnLoadNode = [this](TBaseDataTree* sender, PDataNode node, TStream& stream) {
      // Counts handler calls, which lets a test prove that nodes came through the record reader.
      ++recordsRead;
      *static_cast<int32_t*>(sender->NodeUserData(node)) = stream.ReadInt32();
    };
  }

  using TTestTree::ReadNodeChunk;

  // A null parent adds a top-level node. The number is written directly, without any stream.
  PDataNode Add(PDataNode parent, int32_t number) {
    const PDataNode node = AppendChildNode(parent);
    *static_cast<int32_t*>(NodeUserData(node)) = number;
    return node;
  }
  int32_t Number(PDataNode node) { return *static_cast<int32_t*>(NodeUserData(node)); }

  int recordsRead = 0;
};

// Level, number, states (but those of lazy initialisation), height and child count of every node, in tree order.
std::string Shape(TStreamTree& tree) {
  // Level and child count are both written because the node list is flat; together with the order
  // they fix the structure.
  std::ostringstream text;
  for (PDataNode node : AllNodes(tree))
    text << tree.NodeLevel(node) << ':' << tree.Number(node) << ':' << (node->States & ~(nsInitialized | nsAllChildrenHidden)) << ':' << node->NodeHeight << ':'
         << node->ChildCount << ' ';
  return text.str();
}

// Three top-level nodes: the first expanded with two children (one of them
// hidden, one higher), the last with a child of its own.
void BuildSample(TStreamTree& tree) {
  const PDataNode first = tree.Add(nullptr, 1);
  tree.Add(first, 11);
  // This node is not made by Add, so its number is stored by hand. Being hidden and 30 high, it
  // makes states and heights differ from those of plain nodes.
  const PDataNode hidden = tree.LinkHiddenNode(first, amAddChildLast);
  *static_cast<int32_t*>(tree.NodeUserData(hidden)) = 12;
  tree.SetNodeRowHeight(hidden, 30);
  tree.Add(nullptr, 2);
  const PDataNode third = tree.Add(nullptr, 3);
  tree.Add(third, 31);
  tree.SetNodeExpanded(first, true);
}

TMemoryStream Saved(TStreamTree& tree, PDataNode node = nullptr) {
  TMemoryStream stream;
  tree.SaveTreeToStream(stream, node);
  // Saving leaves the position at the end, where a load would find nothing.
  stream.SetPosition(0);
  return stream;
}

// Gives the help context of a tree error, or 0 if the action ends normally. Other exception types
// pass through and fail the test.
int TreeErrorContext(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDataTreeError& error) {
    return error.HelpContext;
  }
  return 0;
}

TEST(StreamTest, OneLeafWithoutUserDataIs49Bytes) {
  TTestTree tree;
  tree.SetRootNodeCount(1);
  TMemoryStream stream;
  tree.SaveTreeToStream(stream);
  // 16 bytes of stream header with the count, 8 for the node chunk's header, 8 for the base
  // chunk's header and 17 for its body make 49.
  ASSERT_EQ(stream.Size(), 49);
  // Byte 6 holds the version, 2, and the last four bytes hold the count, 1, lowest byte first.
  const uint8_t start[] = {0x45, 0x20, 0x56, 0x00, 0x54, 0x00, 0x02, 0x00, 0x20, 0x00, 0x46, 0x20, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(stream.Memory(), start, sizeof start), 0);
}

TEST(StreamTest, UserChunkIsLeftOutWhenTheHandlerWritesNothing) {
  TStreamTree tree;
  tree.Add(nullptr, 7);
  const int64_t withData = Saved(tree).Size();
  tree.OnSaveNode = nullptr;
  // Four data bytes and the user chunk's own 8-byte header.
  EXPECT_EQ(Saved(tree).Size(), withData - 4 - 8);
}

TEST(StreamTest, RoundTripGivesTheSameShapeThroughTheRecordReader) {
  TStreamTree source;
  BuildSample(source);
  TMemoryStream stream = Saved(source);
  TStreamTree target;
  int copied = 0;
  target.OnNodeCopied = [&copied](TBaseDataTree*, PDataNode node) {
    // The load as a whole is reported once with a null node, not once per record.
    EXPECT_EQ(node, nullptr);
    ++copied;
  };
  target.LoadTreeFromStream(stream);
  EXPECT_EQ(Shape(target), Shape(source));
  EXPECT_EQ(target.recordsRead, 6);
  EXPECT_EQ(copied, 1);
  // The total height takes in the hidden node and the changed row height, which Shape shows per
  // node only.
  EXPECT_EQ(target.RootNode()->TotalHeight, source.RootNode()->TotalHeight);
  CheckTree(target);
}

TEST(StreamTest, SavingOneNodeWritesItsSubtreeOnly) {
  TStreamTree source;
  BuildSample(source);
  TMemoryStream stream = Saved(source, source.FirstRootNodeRaw());
  TStreamTree target;
  target.LoadTreeFromStream(stream);
  EXPECT_EQ(target.RootNodeCount(), 1u);
  // The node itself, its two children and the invisible root make four.
  EXPECT_EQ(target.RootNode()->TotalCount, 4u);
  CheckTree(target);
}

TEST(StreamTest, HandlerReadingLessThanItsChunkLeavesTheStreamAfterIt) {
  TStreamTree source;
  BuildSample(source);
  source.OnSaveNode = [](TBaseDataTree* sender, PDataNode node, TStream& stream) {
    stream.WriteInt32(*static_cast<int32_t*>(sender->NodeUserData(node)));
    // The target's handler reads four of these eight bytes. If the loader did not skip the other
    // four, it would take the -1 for the start of the next chunk.
    stream.WriteInt32(-1);
  };
  TMemoryStream stream = Saved(source);
  TStreamTree target;
  target.LoadTreeFromStream(stream);
  EXPECT_EQ(Shape(target), Shape(source));
  CheckTree(target);
}

TEST(StreamTest, HandlerCannotReadPastItsChunk) {
  TStreamTree source;
  source.Add(nullptr, 1);
  source.Add(nullptr, 2);
  TMemoryStream stream = Saved(source);
  TStreamTree target;
  std::vector<int64_t> read;
  target.OnLoadNode = [&read](TBaseDataTree*, PDataNode, TStream& stream) {
    char buffer[64];
    // The handler asks for 64 bytes and gets the four of its own chunk, although the next record
    // follows in the same stream.
    read.push_back(stream.Read(buffer, sizeof buffer));
  };
  target.LoadTreeFromStream(stream);
  EXPECT_EQ(read, (std::vector<int64_t>{4, 4}));
  EXPECT_EQ(target.RootNodeCount(), 2u);
}

// A stream of version 1: no count, 12-byte base bodies with one-byte states.
TMemoryStream VersionOneStream(int records) {
  TMemoryStream stream;
  const uint8_t header[] = {0x45, 0x20, 0x56, 0x00, 0x54, 0x00, 0x01, 0x00, 0x20, 0x00, 0x46, 0x20};
  stream.WriteBuffer(header, sizeof header);
  // A record is a node chunk of type 1 around a base chunk of type 2. The node's size of 20 covers
  // the base chunk's 8-byte header and its 12-byte body: two 4-byte fields, the second being the
  // height of 20, and four single bytes.
  for (int i = 0; i < records; ++i) {
    stream.WriteInt32(1);
    stream.WriteInt32(8 + 12);
    stream.WriteInt32(2);
    stream.WriteInt32(12);
    stream.WriteInt32(0);
    stream.WriteInt32(20);
    // Initialised, and selected in the old layout's bit 7.
    const uint8_t rest[] = {static_cast<uint8_t>(nsInitialized | (i == 1 ? 0x80 : 0)), 50, 0, 0};
    stream.WriteBuffer(rest, sizeof rest);
  }
  stream.SetPosition(0);
  return stream;
}

TEST(StreamTest, VersionOneLoadsToTheEndWithOldSelectedBitAndEveryNodeVisible) {
  TStreamTree tree;
  // These records have no user chunk, so there is no number to read.
  tree.OnLoadNode = nullptr;
  Include(tree, toMultiSelect);
  TMemoryStream stream = VersionOneStream(3);
  tree.LoadTreeFromStream(stream);
  // Nothing in the stream gives the number of records; the loader stops at the stream's end after
  // the third.
  ASSERT_EQ(tree.RootNodeCount(), 3u);
  const std::vector<PDataNode> nodes = AllNodes(tree);
  for (PDataNode node : nodes) {
    EXPECT_TRUE(node->Has(nsVisible));
    EXPECT_EQ(node->NodeHeight, 20);
  }
  EXPECT_EQ(tree.Selection(), TNodeArray{nodes[1]});
  EXPECT_EQ(tree.VisibleCount(), 3u);
  CheckTree(tree);
}

TEST(StreamTest, UninitializedNodeWithChildrenDoesNotSwallowItsSiblings) {
  TTestTree source;
  // With this option on, saving would initialise the node first and the case under test would not
  // arise.
  source.TreeOptions().SetMiscOptions(source.TreeOptions().MiscOptions() - TDTMiscOptions{toInitOnSave});
  source.SetRootNodeCount(2);
  source.SetNodeChildCount(source.FirstRootNodeRaw(), 2);
  ASSERT_FALSE(source.FirstRootNodeRaw()->Has(nsInitialized));
  TMemoryStream stream;
  source.SaveTreeToStream(stream);
  stream.SetPosition(0);
  TTestTree target;
  target.LoadTreeFromStream(stream);
  // If the record announced two children without writing them, the loader would take the second
  // top-level node for one of them. The node therefore comes back with none.
  EXPECT_EQ(target.RootNodeCount(), 2u);
  EXPECT_EQ(target.FirstRootNodeRaw()->ChildCount, 0u);
  CheckTree(target);
}

TEST(StreamTest, InitOnSaveInitialisesNodesAndChildrenBeforeWriting) {
  TTestTree source;
  Include(source, toInitOnSave);
  source.OnInitNode = [](TBaseDataTree* sender, PDataNode, PDataNode node, TDataNodeInitStates& states) {
    if (sender->NodeLevel(node) == 0) states.Include(ivsHasChildren);
  };
  source.OnInitChildren = [](TBaseDataTree*, PDataNode, unsigned& count) { count = 2; };
  source.SetRootNodeCount(2);
  TMemoryStream stream;
  source.SaveTreeToStream(stream);
  stream.SetPosition(0);
  TTestTree target;
  target.LoadTreeFromStream(stream);
  // Two top-level nodes with two children each, and the invisible root.
  EXPECT_EQ(target.RootNode()->TotalCount, 7u);
  CheckTree(target);
}

TEST(StreamTest, LoadingALowerSubtreeIntoANodeShrinksTheParent) {
  TStreamTree small;
  small.Add(nullptr, 5);
  TMemoryStream record;
  // Writes a bare record without the stream header, which is why the version, 2, has to be passed
  // to LoadNodeFromStream below.
  small.WriteNodeChunk(record, small.FirstRootNodeRaw());
  record.SetPosition(0);

  TStreamTree tree;
  const PDataNode parent = tree.Add(nullptr, 1);
  const PDataNode node = tree.Add(parent, 2);
  // The parent has to be expanded, or the child's height would not count in its total.
  tree.SetNodeExpanded(parent, true);
  tree.SetNodeRowHeight(node, 60);
  const unsigned before = parent->TotalHeight;
  tree.LoadNodeFromStream(record, 2, node);
  // The row of 60 gives way to the loaded one with the default height of 18, so the parent loses
  // 42.
  EXPECT_EQ(parent->TotalHeight, before - 60 + 18);
  EXPECT_EQ(tree.Number(node), 5);
  CheckTree(tree);
}

TEST(StreamTest, LoadErrorsLeaveTheTreeAsItWas) {
  TStreamTree source;
  BuildSample(source);
  TMemoryStream good = Saved(source);
  // Copies the first bytes of the good stream. The header takes 12 bytes and the count 4, so 11
  // bytes cut into the header and 13 into the count.
  const auto bytes = [&good](size_t count) {
    return std::vector<uint8_t>(good.Memory(), good.Memory() + std::min<size_t>(count, good.Size()));
  };
  std::vector<uint8_t> wrongMagic = bytes(good.Size());
  wrongMagic[2] = 'X';
  std::vector<uint8_t> version3 = bytes(good.Size());
  version3[6] = 3;
  std::vector<uint8_t> notANodeChunk = bytes(good.Size());
  // Offset 16 is the type of the first node chunk, right behind the count.
  notANodeChunk[16] = 9;
  std::vector<uint8_t> subChunkTooLong = bytes(good.Size());
  // Offset 28 is the low byte of the first base chunk's size. That chunk holds 17 bytes of its own
  // and two child records of 45, so 107 in all; 127 is more than the 119 bytes its node has left
  // for it.
  subChunkTooLong[28] = 0x7F;
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    int helpContext;
  } cases[] = {
      {"11 bytes", bytes(11), StreamTooSmallHelp},
      {"header without count", bytes(13), StreamTooSmallHelp},
      {"wrong magic", wrongMagic, WrongStreamFormatHelp},
      {"version 3", version3, WrongStreamVersionHelp},
      {"record cut short", bytes(good.Size() - 3), StreamTooSmallHelp},
      {"not a node chunk", notANodeChunk, AnchorChunkMissingHelp},
      {"sub-chunk past its node", subChunkTooLong, DataAfterNodeEndHelp},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    TStreamTree tree;
    // A node that is in none of the streams shows whether a failed load has cleared or added
    // anything.
    tree.Add(nullptr, 99);
    const std::string before = Shape(tree);
    TMemoryStream stream;
    stream.WriteBuffer(test.data.data(), static_cast<int64_t>(test.data.size()));
    stream.SetPosition(0);
    EXPECT_EQ(TreeErrorContext([&] { tree.LoadTreeFromStream(stream); }), test.helpContext);
    EXPECT_EQ(Shape(tree), before);
    CheckTree(tree);
  }
}

TEST(StreamTest, RecordFailingInItsHandlerIsRemovedAgain) {
  TStreamTree source;
  BuildSample(source);
  TMemoryStream record;
  source.WriteNodeChunk(record, source.FirstRootNodeRaw());
  record.SetPosition(0);
  TStreamTree tree;
  tree.Add(nullptr, 1);
  // Taken before the empty node is appended, so the comparison below also demands that this node
  // is gone after the failure.
  const std::string before = Shape(tree);
  tree.OnLoadNode = [](TBaseDataTree*, PDataNode node, TStream&) {
    // Holds for a leaf below a top-level node, here the record's first child. Children are read
    // inside their parent's base chunk, so the failure comes while the parent is half loaded.
    if (node->ChildCount == 0 && node->Parent->Parent) throw EStreamError("refused");
  };
  const PDataNode node = tree.AppendChildNode();
  EXPECT_THROW(tree.LoadNodeFromStream(record, 2, node), EStreamError);
  EXPECT_EQ(Shape(tree), before);
  CheckTree(tree);
}

TEST(StreamTest, TextTreeCaptionsReachOnNewTextForTheMainColumn) {
  TDataStringTree source(nullptr);
  source.SetRootNodeCount(2);
  source.SetNodeChildCount(source.FirstRootNodeRaw(), 1);
  source.OnGetText = [](TBaseDataTree* sender, PDataNode node, TColumnIndex, TDSTTextType, std::string& text) {
    text = "n\xC3\xA9" + std::to_string(sender->NodeLevel(node)) + "-" + std::to_string(node->Index);
  };
  TMemoryStream stream;
  source.SaveTreeToStream(stream);
  stream.SetPosition(0);
  TDataStringTree target(nullptr);
  std::vector<std::string> captions;
  target.OnNewText = [&captions](TBaseDataTree*, PDataNode, TColumnIndex column, const std::string& text) {
    EXPECT_EQ(column, ColumnNone);
    captions.push_back(text);
  };
  // The expected captions below split their literals behind the accented letter, because a hex
  // escape would swallow the digit that follows.
  target.LoadTreeFromStream(stream);
  // The caption chunk follows the base chunk with the children's records.
  EXPECT_EQ(captions, (std::vector<std::string>{"n\xC3\xA9" "1-0", "n\xC3\xA9" "0-0", "n\xC3\xA9" "0-1"}));
  CheckTree(target);
}

TEST(StreamTest, OddCaptionLengthIsCorrupt) {
  TDataStringTree source(nullptr);
  source.SetRootNodeCount(1);
  TMemoryStream stream;
  source.SaveTreeToStream(stream);
  // The caption chunk closes the record: make its length odd and the record a byte longer.
  stream.SetPosition(stream.Size());
  const uint8_t extra = 0;
  stream.WriteBuffer(&extra, 1);
  // Stream header, node chunk header, base chunk header and base body put the caption chunk at
  // offset 49; its size field lies four bytes further on.
  const int64_t captionHeader = 16 + 8 + 8 + 17;
  stream.SetPosition(captionHeader + 4);
  stream.WriteInt32(9);
  // The node's own size, at offset 20, grows by the extra byte as well. The sizes then fit into
  // each other, and what remains wrong is a caption of 9 bytes, which is no whole number of
  // two-byte characters.
  stream.SetPosition(20);
  stream.WriteInt32(8 + 17 + 8 + 9);
  stream.SetPosition(0);
  TDataStringTree target(nullptr);
  EXPECT_EQ(TreeErrorContext([&] { target.LoadTreeFromStream(stream); }), AnchorChunkMissingHelp);
}

TEST(StreamTest, LoadTreeFromFileReadsWhatWasSaved) {
  TStreamTree source;
  BuildSample(source);
  const TempFolder folder;
  const std::string fileName = folder / "stream_test.tree";
  {
    // The enclosing block ends the file stream, so the file is closed before it is opened for
    // reading.
    TFileStream file(fileName, fmCreate);
    source.SaveTreeToStream(file);
  }
  TStreamTree target;
  target.LoadTreeFromFile(fileName);
  EXPECT_EQ(Shape(target), Shape(source));
  EXPECT_THROW(target.LoadTreeFromFile(fileName + ".missing"), EQuantrelError);
  EXPECT_EQ(Shape(target), Shape(source));
}

// Thousands of mutations of valid streams: each loads with a sound tree or
// raises a load error and changes nothing.
TEST(StreamTest, FuzzedStreamsLoadSoundlyOrChangeNothing) {
  // The fixed seed makes a failing run number repeatable with the same standard library.
  std::mt19937 random(20261210);
  const auto number = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  TStreamTree source;
  Include(source, toMultiSelect);
  for (int i = 0; i < 12; ++i) {
    const std::vector<PDataNode> nodes = AllNodes(source);
    // About one node in three goes to the top level. The test for an empty list comes first, since
    // the index range would otherwise run from 0 to -1.
    const PDataNode parent = nodes.empty() || number(0, 2) == 0 ? nullptr : nodes[static_cast<size_t>(number(0, static_cast<int>(nodes.size()) - 1))];
    source.Add(parent, i);
    if (parent && number(0, 1)) source.SetNodeExpanded(parent, true);
  }
  // A selected node puts the selected state into the stream, so that loads have to keep the
  // selection consistent too.
  source.SetNodeSelected(AllNodes(source)[3], true);
  TMemoryStream good = Saved(source);
  const std::vector<uint8_t> original(good.Memory(), good.Memory() + good.Size());

  TStreamTree tree;
  Include(tree, toMultiSelect);
  tree.Add(nullptr, 100);
  tree.Add(tree.FirstRootNodeRaw(), 101);
  int loaded = 0;
  for (int run = 0; run < 3000; ++run) {
    std::vector<uint8_t> data = original;
    // Of five kinds, 0 cuts the stream short, 1 and 2 flip up to four bits, and 3 and 4 overwrite
    // four bytes.
    const int kind = number(0, 4);
    if (kind == 0) {
      data.resize(static_cast<size_t>(number(0, static_cast<int>(data.size()))));
    } else if (kind <= 2) {
      for (int flips = number(1, 4); flips > 0; --flips)
        data[static_cast<size_t>(number(0, static_cast<int>(data.size()) - 1))] ^= static_cast<uint8_t>(1 << number(0, 7));
    } else {
      // A size or count field replaced by a negative, huge or odd value.
      static const int32_t values[] = {-1, -8, 0x7FFFFFFF, 0x40000000, 3, 1, 65536, 1000000};
      // Picks an offset behind the 12-byte header in steps of four, leaving room for the four
      // bytes written. A stream of 49 bytes would allow 12 to 44, as (49 - 16) / 4 is 8.
      const size_t at = 12 + 4 * static_cast<size_t>(number(0, static_cast<int>(data.size() - 16) / 4));
      const int32_t value = values[number(0, 7)];
      std::memcpy(data.data() + at, &value, 4);
    }
    TMemoryStream stream;
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    stream.SetPosition(0);
    // Taken before the odd runs append their node, so a failed record load has to remove that node
    // again to pass.
    const std::string before = Shape(tree);
    const bool asRecord = run % 2 == 1;
    try {
      if (asRecord) {
        // Skips the header and the count, as LoadNodeFromStream expects a bare record. A cut
        // stream may end before this point and then has to raise an error.
        stream.SetPosition(16);
        tree.LoadNodeFromStream(stream, 2, tree.AppendChildNode(tree.FirstRootNodeRaw()));
      } else {
        tree.LoadTreeFromStream(stream);
      }
      ++loaded;
    } catch (const EDataTreeError&) {
      ASSERT_EQ(Shape(tree), before) << "run " << run;
    } catch (const ERangeError&) {
      ASSERT_EQ(Shape(tree), before) << "run " << run;
    } catch (const EStreamError&) {
      // The user chunk's own reader ran out of its chunk: that record was removed again.
      ASSERT_EQ(Shape(tree), before) << "run " << run;
    }
    const std::string fault = TreeFaults(tree);
    ASSERT_EQ(fault, "") << "run " << run;
    // Successful loads make the tree grow, and Shape walks it in each run. It is emptied past 400
    // nodes, with one node put back as a parent for the next record.
    if (tree.RootNode()->TotalCount > 400) {
      tree.Clear();
      tree.Add(nullptr, 100);
    }
  }
  // Guards against a test that passes because nearly each stream was rejected.
  EXPECT_GT(loaded, 100);
}

// ---- Moving -----------------------------------------------------------------------

class MoveTest : public testing::Test {
protected:
  void SetUp() override { BuildSample(tree); }
  // Counts along the siblings as they stand at the call, so the same index can mean another node
  // after a move. The index has to be below the number of top-level nodes.
  PDataNode TopNode(int i) {
    PDataNode node = tree.FirstRootNodeRaw();
    while (i-- > 0) node = node->NextSibling;
    return node;
  }
  // Lists the numbers in tree order. This shows sequence but not depth: 3 placed after 1 or as its
  // last child reads the same.
  std::vector<int32_t> Numbers(TStreamTree& of) {
    std::vector<int32_t> numbers;
    for (PDataNode node : AllNodes(of)) numbers.push_back(of.Number(node));
    return numbers;
  }
  TStreamTree tree;
};

TEST_F(MoveTest, ParentOntoItsOwnChildIsRefused) {
  const std::string before = Shape(tree);
  EXPECT_EQ(TreeErrorContext([&] { tree.MoveNodeTo(TopNode(0), TopNode(0)->FirstChild, amAddChildLast, false); }),
            TargetBelowSourceHelp);
  EXPECT_EQ(Shape(tree), before);
  CheckTree(tree);
}

TEST_F(MoveTest, NodeOntoItselfDoesNothing) {
  const std::string before = Shape(tree);
  tree.MoveNodeTo(TopNode(1), TopNode(1), amAddChildLast, false);
  EXPECT_EQ(Shape(tree), before);
}

TEST_F(MoveTest, WithinTheTreeByEveryMode) {
  const struct {
    TDTNodeAttachMode mode;
    std::vector<int32_t> numbers;
  } cases[] = {
      {amInsertBefore, {3, 31, 1, 11, 12, 2}},
      {amInsertAfter, {1, 11, 12, 3, 31, 2}},
      {amAddChildFirst, {1, 3, 31, 11, 12, 2}},
      {amAddChildLast, {1, 11, 12, 3, 31, 2}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.mode);
    // A move changes the tree, so each mode starts from a new sample. Node 3 moves with its child
    // 31, and node 1 is the target.
    TStreamTree fresh;
    BuildSample(fresh);
    const PDataNode first = fresh.FirstRootNodeRaw();
    fresh.MoveNodeTo(first->NextSibling->NextSibling, first, test.mode, false);
    EXPECT_EQ(Numbers(fresh), test.numbers);
    CheckTree(fresh);
  }
}

TEST_F(MoveTest, ChildrenOnlyKeepTheirOrder) {
  tree.MoveNodeTo(TopNode(0), TopNode(1), amAddChildFirst, true);
  // Nodes 11 and 12 leave node 1 for node 2. Adding them one by one at the front would have turned
  // them round to 12, 11.
  EXPECT_EQ(Numbers(tree), (std::vector<int32_t>{1, 2, 11, 12, 3, 31}));
  CheckTree(tree);
  tree.MoveNodeTo(TopNode(1), TopNode(1), amInsertAfter, true);
  EXPECT_EQ(Numbers(tree), (std::vector<int32_t>{1, 2, 11, 12, 3, 31}));
  CheckTree(tree);
}

TEST_F(MoveTest, RefusedByOnNodeMovingChangesNothing) {
  tree.OnNodeMoving = [](TBaseDataTree*, PDataNode, PDataNode, bool& allowed) { allowed = false; };
  const std::string before = Shape(tree);
  tree.MoveNodeTo(TopNode(2), TopNode(0), amInsertBefore, false);
  EXPECT_EQ(Shape(tree), before);
}

TEST_F(MoveTest, ToAnotherTreeThroughTheRecordReader) {
  TStreamTree other;
  other.Add(nullptr, 50);
  std::vector<PDataNode> moved;
  tree.OnNodeMoved = [&moved](TBaseDataTree*, PDataNode node) { moved.push_back(node); };
  tree.MoveNodeTo(TopNode(0), other.FirstRootNodeRaw(), amInsertAfter, false);
  EXPECT_EQ(Numbers(other), (std::vector<int32_t>{50, 1, 11, 12}));
  EXPECT_EQ(Numbers(tree), (std::vector<int32_t>{2, 3, 31}));
  // Node 1 and its two children are rebuilt in the other tree from records, so its load handler
  // runs three times.
  EXPECT_EQ(other.recordsRead, 3);
  ASSERT_EQ(moved.size(), 1u);
  // The source tree raises the event, but the node it reports is the new one in the other tree;
  // the children are not reported.
  EXPECT_EQ(moved[0], other.FirstRootNodeRaw()->NextSibling);
  CheckTree(tree);
  CheckTree(other);
  // Node 1 has left, so index 1 now means node 3. Its child 31 moves alone, to the front of node
  // 50's children.
  tree.MoveNodeTo(TopNode(1), other.FirstRootNodeRaw(), amAddChildFirst, true);
  EXPECT_EQ(Numbers(other), (std::vector<int32_t>{50, 31, 1, 11, 12}));
  CheckTree(tree);
  CheckTree(other);
}

TEST_F(MoveTest, SourceNodeOfAnotherTreeIsRefused) {
  TStreamTree other;
  other.Add(nullptr, 50);
  try {
    tree.MoveNodeTo(other.FirstRootNodeRaw(), TopNode(0), amInsertAfter, false);
    FAIL() << "no assertion";
  } catch (const EQuantrelError& error) {
    // The handler takes a broad exception type, so the text has to show that it is the expected
    // refusal.
    EXPECT_NE(std::string(error.what()).find("The source tree must contain the source node."), std::string::npos);
  }
}

// ---- Columns and header -------------------------------------------------------------

void AddWorkspaceColumns(TTestTree& tree) {
  TDataTreeColumns& columns = tree.Header().Columns();
  const char* texts[] = {" Name ", " Value ", " Type "};
  const int widths[] = {96, 192, 96};
  for (int i = 0; i < 3; ++i) {
    TDataTreeColumn& column = columns.AddColumn();
    column.SetMinWidth(64);
    column.SetWidth(widths[i]);
    column.SetText(texts[i]);
  }
  columns.ColumnAt(1).Hint = "h\xC3\xA9";
  columns.ColumnAt(2).Tag = 7;
  columns.ColumnAt(2).SetAlignment(taRightJustify);
  // Moves the third column to the front. Its index stays 2, so the main and sort columns set below
  // still mean the columns by index, not by position.
  columns.SetColumnPosition(2, 0);
  tree.Header().SetAutoSizeIndex(1);
  tree.Header().SetMainColumn(1);
  tree.Header().SetSortColumn(2);
  tree.Header().SetSortDirection(sdDescending);
  tree.Header().SetHeight(23);
  tree.Header().Font().SetName("Arial");
}

TEST(HeaderStreamTest, WorkspaceHeaderRoundTrips) {
  TTestTree source;
  AddWorkspaceColumns(source);
  TMemoryStream stream;
  source.Header().WriteToStream(stream);
  stream.SetPosition(0);
  // The leading -1 marks a stream with a version, and the 3 behind it is that version.
  EXPECT_EQ(stream.ReadInt32(), -1);
  EXPECT_EQ(stream.ReadInt32(), 3);
  stream.SetPosition(0);
  TTestTree target;
  target.Header().ReadFromStream(stream);
  // The reader has to end exactly at the end; bytes left over would mean that it and the writer
  // disagree on the layout.
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_TRUE(target.Header().Columns().SameAs(source.Header().Columns()));
  EXPECT_EQ(target.Header().Columns().ColumnAt(1).Hint, "h\xC3\xA9");
  EXPECT_EQ(target.Header().MainColumn(), 1);
  EXPECT_EQ(target.Header().SortColumn(), 2);
  EXPECT_EQ(target.Header().SortDirection(), sdDescending);
  EXPECT_EQ(target.Header().Height(), 23);
  EXPECT_EQ(target.Header().Font().Name(), "Arial");
  EXPECT_FALSE(target.Header().States().Contains(hdLoading));
  CheckTree(target);
}

TEST(HeaderStreamTest, OldColumnOptionsAreConverted) {
  // Old layout: bit 4 resizable, bit 6 visible, and no parent bidi mode before them.
  EXPECT_EQ(ConvertColumnOptions(1 << 4 | 1 << 6, 0), (TDTColumnOptions{coResizable, coVisible}));
  // Version 1 has the old layout too. Bit 0 lies below the inserted option and keeps its place,
  // while old bits 4 and 6 move up to 5 and 7.
  EXPECT_EQ(ConvertColumnOptions(1 << 4 | 1 << 6 | 1, 1), (TDTColumnOptions{coAllowClick, coResizable, coVisible}));
  const TDTColumnOptions low8{coAllowClick, coDraggable, coEnabled, coParentBidiMode,
                              coParentColor, coResizable, coShowDropMark, coVisible};
  // Version 2 uses eight bits, so 0x3FF counts as 0xFF. Version 3 reads bits 8 and 9 as well, as
  // the next check shows.
  EXPECT_EQ(ConvertColumnOptions(0x3FF, 2), low8);
  EXPECT_EQ(ConvertColumnOptions(0x3FF, 3), (low8 + TDTColumnOptions{coAutoSpring, coFixed}));
  EXPECT_THROW(ConvertColumnOptions(-1, 3), ERangeError);
}

TEST(HeaderStreamTest, StreamWithoutLeadingMinusOneIsTheOldestFormat) {
  TTestTree source;
  AddWorkspaceColumns(source);
  TMemoryStream full;
  source.Header().WriteToStream(full);
  // The oldest format: no version, columns without tag, alignment and colour, no main or sort column.
  TMemoryStream oldest;
  // Skips the -1 and the version. The new stream then begins with the column count, 3, and not
  // with -1.
  full.SetPosition(8);
  oldest.WriteInt32(full.ReadInt32());
  for (int i = 0; i < 3; ++i) {
    for (int text = 0; text < 2; ++text) {
      // The two texts of a column are stored as a character count and two bytes per character.
      const int32_t length = full.ReadInt32();
      oldest.WriteInt32(length);
      if (length > 0) oldest.CopyFrom(full, 2 * length);
    }
    // Ten 4-byte fields per column are kept; the three behind them are the ones the oldest format
    // lacks.
    oldest.CopyFrom(full, 4 * 10);
    full.Seek(3 * 4, soCurrent);
  }
  // Copies the rest of the header without its last three 4-byte fields, the main column and the
  // sort settings.
  oldest.CopyFrom(full, full.Size() - full.Position() - 12);
  oldest.SetPosition(0);
  TTestTree target;
  target.Header().ReadFromStream(oldest);
  EXPECT_EQ(oldest.Position(), oldest.Size());
  ASSERT_EQ(target.Header().Columns().Count(), 3);
  EXPECT_EQ(target.Header().Columns().ColumnAt(2).Tag, 0);
  EXPECT_EQ(target.Header().Columns().ColumnAt(2).Alignment(), taLeftJustify);
  // The source had main column 1, so this value must not turn up in a target that was given none.
  EXPECT_NE(target.Header().MainColumn(), 1);
  EXPECT_EQ(target.Header().SortColumn(), ColumnNone);
}

TEST(HeaderStreamTest, NegativeHeightIsARangeErrorAndLoadingEnds) {
  TTestTree source;
  TMemoryStream stream;
  source.Header().WriteToStream(stream);
  // Without columns the stream starts with plain 4-byte fields, and the sixth, at offset 20, is
  // the height.
  stream.SetPosition(4 * 5);
  stream.WriteInt32(-3);
  stream.SetPosition(0);
  TTestTree target;
  EXPECT_THROW(target.Header().ReadFromStream(stream), ERangeError);
  // The loading state has to end on the exception path too, and the height keeps its value from
  // before the load.
  EXPECT_FALSE(target.Header().States().Contains(hdLoading));
  EXPECT_EQ(target.Header().Height(), 17);
}

}  // namespace
