#pragma once
// Counting memory handlers for the SDK's entries: a fixture installs them for the time of a
// test and puts the C library's handlers back afterwards. Every handler counts its calls and
// the bytes asked for, and hands on to the C library, so blocks may cross the change.
#include "core/memory/KPqxMemory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace pqxsdk_2012_0::test {

struct MemoryCounts
{
    size_t mAllocs = 0;
    size_t mCallocs = 0;
    size_t mReallocs = 0;
    size_t mFrees = 0;
    size_t mNullFrees = 0;
    size_t mMSizes = 0;
    size_t mDebugAllocs = 0;
    size_t mDebugFrees = 0;
    /// The sizes asked for, in order (allocate zeroed: count x size; reallocate: the new size).
    std::vector<size_t> mSizes;
    /// Blocks handed out and not yet given back.
    long mLive = 0;
    /// When set, the allocate and reallocate handlers answer null.
    bool mFail = false;
    /// When not 0, the allocate handler answers null for blocks of exactly this size.
    size_t mFailSize = 0;
};

/// The counts of the installed handlers (read them while no other thread allocates).
MemoryCounts &Counts();

/// The handler record with every plain handler counting and no debug handlers.
KPqxMemoryHandlers CountingHandlers();

/// Installs the counting plain handlers (debug slots empty) and restores the C library's.
class CountingMemory : public ::testing::Test
{
protected:
    CountingMemory();
    ~CountingMemory() override;
};

} // namespace pqxsdk_2012_0::test
