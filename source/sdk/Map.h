#pragma once
/// \file Map.h
/// A sortable table of integer pairs.

#include "Store.h"

#include <cstdint>

namespace kalvex {

class Stream;

namespace General {

/// Two signed 32-bit integers, first then second: 8 bytes, little-endian in files and streams.
struct IntPair
{
    int32_t first;
    int32_t second;

    bool operator==(const IntPair &cOther) const = default;
};
static_assert(sizeof(IntPair) == 8, "pairs are stored as 8 raw bytes");

/// A `Store` of pairs that remembers by which member it was last sorted, so that a caller can
/// merge or search it in that order without sorting again. The level code reads a level's
/// vertex index file into one; symmetry, geometry and dialogs use it as a scratch table.
/// Thread-safety: one thread at a time.
class Map : public Store<IntPair>
{
public:
    /// How the pairs are ordered.
    enum SortMode : int32_t
    {
        smUnsorted = 0,
        smFirst = 1,  ///< ascending by first
        smSecond = 2  ///< ascending by second (any mode other than 0 and 1 means this too)
    };

    /// iCount pairs (contents not set) registered under the name; unsorted. When the memory
    /// limit refuses them the map is left empty: check `ItemCount`.
    explicit Map(uint32_t iCount = 0, const char *pName = "unknown map");

    int32_t SortMode() const { return m_iSortMode; }
    /// Records the mode without sorting, for callers that sort the items themselves with
    /// `Less`.
    void SetSortMode(int32_t iMode) { m_iSortMode = iMode; }

    /// Does nothing when the mode is the current one; otherwise records it and sorts the
    /// pairs ascending by first (mode 1) or by second (any other mode). Not stable.
    void Sort(int32_t iMode);

    /// The order of `Sort`: by first for mode 1, by second otherwise. A comparison, so keys
    /// of any sign and size order correctly.
    static bool Less(const IntPair &a, const IntPair &b, int32_t iMode)
    {
        return iMode == smFirst ? a.first < b.first : a.second < b.second;
    }

    /// From stream version 102: the pairs as a counted store, then the mode (32 bits). Older
    /// streams: the count, the mode, then the pairs raw. A count the stream cannot hold is
    /// reported as corruption before anything is allocated; when the memory limit refuses
    /// the count, the map is left empty and its pairs are not read.
    void Serialize(Stream &cStream);

private:
    int32_t m_iSortMode = smUnsorted;
};

} // namespace General

extern template class Array<General::IntPair>;
extern template class Store<General::IntPair>;

} // namespace kalvex
