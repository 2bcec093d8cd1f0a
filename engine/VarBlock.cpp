/*
 * Builds, shares and frees the counted blocks that hold array elements. A slot block starts in
 * AllocateSlots as raw storage with count_ at zero, and count_ then grows with the slots
 * constructed, so Destroy can take down a half-made block. Sharing raises the holder count and the
 * reference count together, while a pin raises only the latter; Claim uses the holder count to
 * choose between keeping the block and copying it.
 */
#include "engine/VarBlock.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/Kind.h"
#include "engine/RunState.h"
#include "engine/Var.h"
#include "runtime/StorageLimit.h"

struct TVarBlock::TViews {
  std::unordered_map<std::int32_t, std::unique_ptr<TSlotVar>> ByPosition;
};

TVarBlock* TVarBlock::AllocateSlots(TKind* kind, std::int32_t count, bool isConst) {
  QASSERT(kind != nullptr && count >= 0, "A1B4C0D3");
  RequireStorage(static_cast<std::uint64_t>(count), sizeof(TValue));
  constexpr std::size_t alignment = std::max(alignof(TValue), alignof(TVarBlock));
  // Rounds the header up so that the first slot is aligned: were it 72 bytes and the alignment 16,
  // (72 + 15) / 16 * 16 gives 80.
  constexpr std::size_t header = (sizeof(TVarBlock) + alignof(TValue) - 1) / alignof(TValue) * alignof(TValue);
  auto* memory = static_cast<std::byte*>(
      ::operator new(header + static_cast<std::size_t>(count) * sizeof(TValue), std::align_val_t(alignment)));
  auto* block = new (memory) TVarBlock(memory + header, sizeof(TValue), alignment);
  block->slotKind_ = kind;
  block->slotsConst_ = isConst;
  return block;
}

// The new pages of a long block take seconds to touch: the slots are made
// piece by piece when an abort may stop them.
TVarBlock* TVarBlock::CreateSlots(TKind* kind, std::int32_t count, bool isConst, TAbortCountdown* abortCheck) {
  TVarBlock* block = AllocateSlots(kind, count, isConst);
  TValue zero;
  ClearValue(kind->Code(), zero);
  try {
    MakeInPieces(count, abortCheck, [block, &zero](std::int32_t first, std::int32_t n) {
      // count_ moves only after a piece is filled, so the Destroy in the handler touches no slot
      // that was never made.
      std::uninitialized_fill_n(block->Slots() + first, n, zero);
      block->count_ += n;
    });
  } catch (...) {
    block->Destroy();
    throw;
  }
  return block;
}

void TVarBlock::Share() {
  QASSERT(CanShare(), "A1B4C0D4");
  ++holders_;
  ++refCount_;
  unclaimed_ = true;
}

void TVarBlock::ReleaseHolder() {
  --holders_;
  Release();
}

TVarBlock* TVarBlock::Claim(TKind* kind, bool isConst) {
  if (holders_ == 1) {
    slotKind_ = kind;
    slotsConst_ = isConst;
    unclaimed_ = false;
    return this;
  }
  // With two holders, the claimer gets a copy and this block falls to one holder; unclaimed_ stays
  // set until that one claims it. Leaving comes last, so a failed allocation leaves the old block
  // still held.
  TVarBlock* own = AllocateSlots(kind, count_, isConst);
  std::uninitialized_copy_n(Slots(), count_, own->Slots());
  own->count_ = count_;
  ReleaseHolder();
  return own;
}

TVar* TVarBlock::ViewAt(std::int32_t position) const {
  if (!views_) views_ = new TViews;
  std::unique_ptr<TSlotVar>& view = views_->ByPosition[position];
  if (!view) view = std::make_unique<TSlotVar>(const_cast<TVarBlock*>(this), position);
  return view.get();
}

void TVarBlock::SetInitial(std::int32_t position, const TValue& value) {
  if (!initial_) {
    initial_ = new TValue[static_cast<std::size_t>(count_)];
    for (std::int32_t p = 0; p < count_; ++p) ClearValue(slotKind_->Code(), initial_[p]);
  }
  AssignValue(value, initial_[position]);
}

void TVarBlock::ResetSlot(std::int32_t position) {
  TValue& slot = Slots()[position];
  if (initial_)
    slot = initial_[position];
  else
    slot.Clear();
}

void TVarBlock::Release() {
  if (--refCount_ == 0) Destroy();
}

void TVarBlock::Adopt(TVar* element) {
  ++count_;
  element->JoinBlock(this);
}

void TVarBlock::Destroy() {
  if (slotKind_) {
    delete views_;
    delete[] initial_;
    std::destroy_n(Slots(), count_);
  } else {
    for (std::int32_t p = 0; p < count_; ++p) At(p)->~TVar();
  }
  // Read before the destructor ends the header's life, since the aligned delete needs the value
  // that new was given.
  std::size_t alignment = alignment_;
  this->~TVarBlock();
  ::operator delete(static_cast<void*>(this), std::align_val_t(alignment));
}

TVarPin::TVarPin(TVar* var) : var_(var), block_(var ? var->Block() : nullptr) {
  if (block_) block_->AddRef();
}

TVarPin::TVarPin(const TVarPin& other) : var_(other.var_), block_(other.block_) {
  if (block_) block_->AddRef();
}

TVarPin& TVarPin::operator=(const TVarPin& other) {
  // The copy takes the new reference before kept's destructor drops the old one, so assigning a
  // pin to itself cannot free the block.
  TVarPin kept(other);
  std::swap(var_, kept.var_);
  std::swap(block_, kept.block_);
  return *this;
}

TVarPin::~TVarPin() {
  if (block_) block_->Release();
}
