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

/// An atomic increment: managers used on other threads raise the count too, and a load and a
/// store of theirs could set it back to a value that a cache of this thread noted.
inline void KPqxSignalChange()
{
    gKPqxChangeSignal.fetch_add(1, std::memory_order_relaxed);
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
    gKPqxPageLayout.fetch_add(1, std::memory_order_relaxed);
}

inline uint64_t KPqxGetPageLayout()
{
    return gKPqxPageLayout.load(std::memory_order_relaxed);
}

/// A third count, for connection points: each change of a point's destinations takes the next
/// number, so that a number noted from a point tells, by itself, whether the point's
/// destinations (and the point) are still those it was noted from. 0 is the number of a point
/// that never had any. Taken atomically, so that points changed on two threads never share one.
inline std::atomic<uint64_t> gKPqxLinkStamps{0};

inline uint64_t KPqxNewLinkStamp()
{
    return gKPqxLinkStamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

/// The serials objects take as they are made, one each, whether or not their record could be
/// made: a count that stands still since an object was seen at an address proves that the
/// object there is still that one (a new object at the address of a destroyed one takes one).
inline std::atomic<uint64_t> gKPqxObjectSerials{0};

inline uint64_t KPqxGetObjectSerialCount()
{
    return gKPqxObjectSerials.load(std::memory_order_relaxed);
}

} // namespace pqxsdk_2012_0
