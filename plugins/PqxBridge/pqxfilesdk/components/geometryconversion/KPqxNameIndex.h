#pragma once
/// \file KPqxNameIndex.h
/// Numbers names in the order they are first added: 0, 1, 2, ... The names are copied into one
/// growing text, and an open-addressed table of their hashes finds them, so adding a name costs
/// one hash and no allocation of its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxNameIndex
{
public:
    /// The number of the name and true when it is new (it is added then), or the number it
    /// has and false.
    std::pair<int, bool> FindOrAdd(std::string_view pName);
    /// The number of the name, or -1.
    int Find(std::string_view pName) const;
    int GetCount() const { return int(mEntries.size()); }
    void Clear();

private:
    struct Entry
    {
        size_t mHash;
        size_t mOffset;
        size_t mLength;
    };
    /// The slot holding the name, or the empty slot where it would go.
    size_t SlotOf(std::string_view pName, size_t pHash) const;
    void Grow();

    /// A name's number + 1 (0 for an empty slot) beside the upper half of its hash, which most
    /// names that differ fail on without their entry being read.
    struct Slot
    {
        uint32_t mNumber;
        uint32_t mTag;
    };
    static uint32_t TagOf(size_t pHash) { return uint32_t(uint64_t(pHash) >> 32); }

    std::string mText;
    std::vector<Entry> mEntries;
    /// A power of two long, at most half full.
    std::vector<Slot> mSlots;
};

} // namespace pqxsdk_2012_0
