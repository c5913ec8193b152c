#pragma once
/// \file KPqxChangeSignal.h
/// A process-wide count that rises with every change an object's results can depend on: a
/// connection made, removed or wiped, and an object's change count raised (a property value
/// written, a connection event). A cache that noted the count finds its entries current, with
/// one read, for as long as the count stands still; once it moved, it checks them one by one.

#include <atomic>
#include <cstdint>

namespace pqxsdk_2012_0 {

inline std::atomic<uint64_t> gKPqxChangeSignal{1};

/// A plain load and store, not a locked increment: objects are changed by one thread at a time
/// (the SDK does not lock), and any store moves the count away from what a cache noted.
inline void KPqxSignalChange()
{
    gKPqxChangeSignal.store(gKPqxChangeSignal.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

inline uint64_t KPqxGetChangeSignal()
{
    return gKPqxChangeSignal.load(std::memory_order_relaxed);
}

/// A second count, for property pages: it rises whenever a page's entry takes another value,
/// definition or connection record, a record is let go or a page changes its template. The
/// value record a page look-up found stays the one it would find for as long as the count
/// stands still (the value inside the record may change: it is read through the record).
inline std::atomic<uint64_t> gKPqxPageLayout{1};

inline void KPqxSignalPageLayout()
{
    gKPqxPageLayout.store(gKPqxPageLayout.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

inline uint64_t KPqxGetPageLayout()
{
    return gKPqxPageLayout.load(std::memory_order_relaxed);
}

/// A third count, for connection points: each change of a point's destinations takes the next
/// number, so that a number noted from a point tells, by itself, whether the point's
/// destinations (and the point) are still those it was noted from. 0 is the number of a point
/// that never had any.
inline std::atomic<uint64_t> gKPqxLinkStamps{0};

inline uint64_t KPqxNewLinkStamp()
{
    const uint64_t lStamp = gKPqxLinkStamps.load(std::memory_order_relaxed) + 1;
    gKPqxLinkStamps.store(lStamp, std::memory_order_relaxed);
    return lStamp;
}

} // namespace pqxsdk_2012_0
