/*
 * Passes each request to the heap of the current machine, so a block must be given back while the
 * machine it was taken from is still the current one.
 */
#include "guikit/core/memory.h"

#include "guikit/machine/machine.h"

namespace guikit {
namespace {

platform::Heap& TheHeap() {
  return platform::TheMachine().heap;
}

}  // namespace

void* GetMem(std::size_t size) {
  return TheHeap().Allocate(size);
}
void FreeMem(void* block, std::size_t size) {
  TheHeap().Free(block, size);
}
void* RetakeMem(void* block, std::size_t size) {
  return TheHeap().Retake(block, size);
}
std::size_t MemAvail() {
  return TheHeap().FreeBytes();
}
HeapMark Mark() {
  return TheHeap().Mark();
}
void Release(HeapMark mark) {
  TheHeap().Release(mark);
}

}  // namespace guikit
