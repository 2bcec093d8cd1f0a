#include "skin/ShellFolders.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/StringList.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// Items of the given sizes, each filled with its own number after the size
// field, then the terminator.
TBytes ListOf(std::initializer_list<int> sizes) {
  TBytes bytes;
  std::uint8_t fill = 1;
  for (int size : sizes) {
    bytes.push_back(std::uint8_t(size));
    bytes.push_back(std::uint8_t(size >> 8));
    bytes.insert(bytes.end(), size - 2, fill++);
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

TBytes BytesOf(const TItemList& list) { return TBytes(list.get(), list.get() + ItemListSize(list.get())); }

TEST(ItemListTest, SizeCountsTheItemsAndTheTerminator) {
  EXPECT_EQ(ItemListSize(nullptr), 0u);
  EXPECT_EQ(ItemListSize(ListOf({}).data()), 2u);
  EXPECT_EQ(ItemListSize(ListOf({5, 3}).data()), 10u);
  EXPECT_EQ(ItemListSize(ListOf({300}).data()), 302u) << "the size field is little-endian";
}

TEST(ItemListTest, NextItemLandsOnTheSecondItem) {
  const TBytes list = ListOf({5, 3});
  EXPECT_EQ(NextItem(list.data()), list.data() + 5);
  EXPECT_EQ(NextItem(NextItem(list.data()))[0], 0) << "then on the terminator";
  EXPECT_EQ(NextItem(nullptr), nullptr);
}

TEST(ItemListTest, NewListsAreZeroFilledAndNothingForNoBytes) {
  const TItemList list = NewItemList(7);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(TBytes(list.get(), list.get() + 7), TBytes(7, 0));
  EXPECT_EQ(NewItemList(0), nullptr);
}

TEST(ItemListTest, CopyIsEqualAndSeparate) {
  TBytes list = ListOf({5, 3});
  const TItemList copy = CopyItemList(list.data());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy.get(), list.data());
  EXPECT_EQ(BytesOf(copy), list);
  list[2] = 99;
  EXPECT_EQ(copy.get()[2], 1) << "the copy keeps its own bytes";
  EXPECT_EQ(CopyItemList(nullptr), nullptr);
}

TEST(ItemListTest, ConcatenationJoinsTheItemsUnderOneTerminator) {
  const TBytes first = ListOf({5, 3}), second = ListOf({4}), empty = ListOf({});
  struct TCase {
    const char* Name;
    const std::uint8_t* First;
    const std::uint8_t* Second;
    TBytes Joined;
  };
  const TCase cases[] = {
      {"both", first.data(), second.data(), {5, 0, 1, 1, 1, 3, 0, 2, 4, 0, 1, 1, 0, 0}},
      {"no first: a copy of the second", nullptr, second.data(), second},
      {"an empty first", empty.data(), second.data(), second},
      // Without a second list the result still ends, so nothing reads past it.
      {"no second", first.data(), nullptr, first},
      {"neither", nullptr, nullptr, empty},
  };
  for (const TCase& c : cases) EXPECT_EQ(BytesOf(ConcatItemLists(c.First, c.Second)), c.Joined) << c.Name;
}

class ShellFolderTest : public testing::Test {
protected:
  ~ShellFolderTest() override { FreeShellFolders(); }
};

TEST_F(ShellFolderTest, TheDesktopNodeHoldsTheEmptyListAtLevelZero) {
  ASSERT_EQ(DesktopFolder, nullptr);
  InitShellFolders();
  ASSERT_NE(DesktopFolder, nullptr);
  const TSkShellFolder& desktop = *DesktopFolder;
  EXPECT_EQ(BytesOf(desktop.RelativeItems), ListOf({}));
  EXPECT_EQ(BytesOf(desktop.AbsoluteItems), ListOf({}));
  EXPECT_EQ(desktop.Level, 0);
  EXPECT_EQ(desktop.ParentFolder, nullptr);
  EXPECT_NE(desktop.ShellFolder, nullptr);
  EXPECT_EQ(desktop.Items->Count(), 0);
  FreeShellFolders();
  EXPECT_EQ(DesktopFolder, nullptr);
}

TEST_F(ShellFolderTest, NodesExtendTheirParentsLists) {
  InitShellFolders();
  const TBytes items = ListOf({5}), more = ListOf({3});
  const CountedPtr<IShellFolder> folder = DesktopShellFolder();
  TSkShellFolder child(DesktopFolder.get(), folder, items.data());
  TSkShellFolder grandchild(&child, folder, more.data());
  EXPECT_EQ(BytesOf(grandchild.RelativeItems), more);
  EXPECT_EQ(BytesOf(grandchild.AbsoluteItems), (TBytes{5, 0, 1, 1, 1, 3, 0, 1, 0, 0}));
  EXPECT_EQ(grandchild.ParentFolder, &child);
  EXPECT_EQ((std::vector<int>{child.Level, grandchild.Level}), (std::vector<int>{1, 2}));
  EXPECT_EQ(folder->RefCount(), 3) << "each node holds a reference";

  const TSkShellFolder orphan(nullptr, nullptr, items.data());
  EXPECT_EQ(orphan.ParentFolder, DesktopFolder.get()) << "a node without a parent hangs under the desktop";
  EXPECT_EQ(BytesOf(orphan.AbsoluteItems), items);
  EXPECT_EQ(orphan.Level, 0);
}

}  // namespace
