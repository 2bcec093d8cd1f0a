/*
 * Builds, measures and joins shell item lists, and makes folder nodes that own copies of them.
 * Each routine walks a list by the size at the start of each item, so a list must end with its
 * zero size. The desktop's node is made first, since nodes without a parent hang under it.
 */
#include "skin/ShellFolders.h"

#include <cstdlib>
#include <cstring>

#include "runtime/StringList.h"

std::unique_ptr<TSkShellFolder> DesktopFolder;

namespace {

constexpr std::size_t TerminatorSize = 2;

// The low byte comes first: bytes 20 and 1 give 20 + 256 = 276.
std::size_t FirstItemSize(const std::uint8_t* list) { return list[0] | std::size_t(list[1]) << 8; }

// The chain from parent upwards, parent included.
int NodesAbove(const TSkShellFolder* parent) {
  int count = 0;
  for (; parent; parent = parent->ParentFolder) ++count;
  return count;
}

}  // namespace

void TFreeItemList::operator()(std::uint8_t* list) const noexcept { std::free(list); }

TItemList NewItemList(std::size_t size) {
  if (size == 0) return nullptr;
  return TItemList(static_cast<std::uint8_t*>(std::calloc(size, 1)));
}

const std::uint8_t* NextItem(const std::uint8_t* list) { return list ? list + FirstItemSize(list) : nullptr; }

std::size_t ItemListSize(const std::uint8_t* list) {
  if (!list) return 0;
  std::size_t size = TerminatorSize;
  // Items of 4 and 6 bytes give 2 + 4 + 6 = 12.
  for (std::size_t item; (item = FirstItemSize(list)) != 0; list += item) size += item;
  return size;
}

TItemList CopyItemList(const std::uint8_t* list) {
  const std::size_t size = ItemListSize(list);
  TItemList copy = NewItemList(size);
  if (copy) std::memcpy(copy.get(), list, size);
  return copy;
}

TItemList ConcatItemLists(const std::uint8_t* first, const std::uint8_t* second) {
  // The first list's terminator is dropped, or the joined list would end before the second one's
  // items.
  const std::size_t firstItems = first ? ItemListSize(first) - TerminatorSize : 0;
  const std::size_t secondSize = second ? ItemListSize(second) : TerminatorSize;
  // Zero-filled: a missing second list leaves the terminator in place.
  TItemList joined = NewItemList(firstItems + secondSize);
  if (!joined) return nullptr;
  if (first) std::memcpy(joined.get(), first, firstItems);
  if (second) std::memcpy(joined.get() + firstItems, second, secondSize);
  return joined;
}

CountedPtr<IShellFolder> DesktopShellFolder() { return MakeCounted<IShellFolder>(); }

TItemList DesktopItemList() { return NewItemList(TerminatorSize); }

// While the desktop's own node is being made DesktopFolder is still null, so that node gets no
// parent.
TSkShellFolder::TSkShellFolder(TSkShellFolder* parent, CountedPtr<IShellFolder> folder, const std::uint8_t* items)
    : RelativeItems(CopyItemList(items)),
      AbsoluteItems(parent ? ConcatItemLists(parent->AbsoluteItems.get(), items)
                           : ConcatItemLists(DesktopItemList().get(), items)),
      ParentFolder(parent ? parent : DesktopFolder.get()),
      ShellFolder(std::move(folder)),
      Level(NodesAbove(parent)),
      Items(std::make_unique<TStringList>()) {}

TSkShellFolder::~TSkShellFolder() = default;

void CreateDesktopFolder() {
  const TItemList desktop = DesktopItemList();
  if (desktop) DesktopFolder = std::make_unique<TSkShellFolder>(nullptr, DesktopShellFolder(), desktop.get());
}

void InitShellFolders() { CreateDesktopFolder(); }

// Nodes keep a plain pointer to their parent, so nodes under the desktop must not follow it after
// this.
void FreeShellFolders() { DesktopFolder.reset(); }
