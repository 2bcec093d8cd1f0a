#pragma once
// Shell item lists and the folder node built on them.
//
// An item list is a sequence of items, each starting with a 16-bit
// little-endian size that counts the size field itself, ended by a 16-bit
// zero. The lists live in zero-filled blocks of the C heap.
//
// The desktop has no shell namespace behind it here: its item list is the
// empty list (the terminator alone, as a desktop's own list is) and its
// folder a counted object without operations. The skin layer's start-up
// builds the desktop's node, which stays until its shut-down.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/CountedPtr.h"

class TStringList;

struct TFreeItemList {
  void operator()(std::uint8_t* list) const noexcept;
};
// An owned item list; null when none could be allocated.
using TItemList = std::unique_ptr<std::uint8_t, TFreeItemList>;

// A zero-filled block of size bytes; null when none is left (or size is 0).
TItemList NewItemList(std::size_t size);
// The item after the first one (the list plus its first size field); null for null.
const std::uint8_t* NextItem(const std::uint8_t* list);
// 0 for null; else 2 plus the sizes of the items before the terminator.
std::size_t ItemListSize(const std::uint8_t* list);
// An equal list of its own; null for null or when allocation fails.
TItemList CopyItemList(const std::uint8_t* list);
// First's items, then all of second with its terminator. Either may be
// null and counts as the empty list, so the result is always terminated.
TItemList ConcatItemLists(const std::uint8_t* first, const std::uint8_t* second);

// A shell folder; no operation is ever asked of one.
class IShellFolder : public TCounted {};

CountedPtr<IShellFolder> DesktopShellFolder();
// The desktop's own list: the terminator alone.
TItemList DesktopItemList();

// A node of the folder tree.
class TSkShellFolder {
public:
  // Copies items; a node without a parent hangs under DesktopFolder and its
  // absolute list starts with the desktop's.
  TSkShellFolder(TSkShellFolder* parent, CountedPtr<IShellFolder> folder, const std::uint8_t* items);
  ~TSkShellFolder();
  TSkShellFolder(const TSkShellFolder&) = delete;
  TSkShellFolder& operator=(const TSkShellFolder&) = delete;

  TItemList RelativeItems;      // relative to the parent
  TItemList AbsoluteItems;      // the parent's absolute list followed by the relative one
  TSkShellFolder* ParentFolder;
  CountedPtr<IShellFolder> ShellFolder;
  int Level;                    // the nodes of the given parent chain (0 without a parent)
  std::unique_ptr<TStringList> Items;
};

// The desktop's node; null until InitShellFolders and after FreeShellFolders.
extern std::unique_ptr<TSkShellFolder> DesktopFolder;

// Makes the desktop's node when the desktop's list can be had.
void CreateDesktopFolder();
void InitShellFolders();
void FreeShellFolders();
