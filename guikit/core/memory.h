// The program's heap as the toolkit and the programs use it: blocks by byte
// size, the free total, mark and release, and views built in zeroed blocks.
#pragma once

#include <cstddef>
#include <new>

#include "guikit/machine/cxx20.h"
#include "guikit/machine/heap.h"

namespace guikit {

using HeapMark = platform::Heap::Position;

// A zero-filled block; running out of heap ends the program (exit code 203).
void* GetMem(std::size_t size);
// Gives a block back with the byte size it was taken with.
void FreeMem(void* block, std::size_t size);
// FreeMem and then GetMem of the same size, the block's bytes kept.
void* RetakeMem(void* block, std::size_t size);
// Total of free bytes.
std::size_t MemAvail();
// Notes the heap's position; Release gives back every block taken after it.
HeapMark Mark();
void Release(HeapMark mark);

// A T built in a zero-filled heap block: the heap form of two-phase
// construction. Done(1) gives the block back.
template <class T>
T* New() {
  static_assert(alignof(T) <= platform::Heap::kGranule, "heap blocks are 8-byte aligned");
  return new (GetMem(sizeof(T))) T;
}

}  // namespace guikit
