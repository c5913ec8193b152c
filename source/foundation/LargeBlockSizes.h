#pragma once
// The own size of every large block the allocator has handed out: the rounded size it was
// made or kept with, so that freeing a block advises, keeps and releases exactly its own
// bytes. The heap's usable size cannot stand in for it: it includes whatever slack the
// aligned placement left, which differs from one allocation to the next.
// Thread-safety: safe from any thread.

#include <cstddef>

namespace kalvex::detail {

class LargeBlockSizes
{
public:
    /// Records the block's size; false when there is no memory for the entry.
    static bool Record(void *pMemory, size_t iBytes);
    /// The recorded size of the block, which is forgotten; 0 for a block never recorded.
    static size_t Forget(void *pMemory);
};

} // namespace kalvex::detail
