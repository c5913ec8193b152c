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
    int GetCount() const { return int(mEnds.size()); }
    /// Asks ahead for the slot where a look-up of the name starts, for a name looked up soon.
    void Prefetch(std::string_view pName) const;
    void Clear();

private:
    /// A name's number + 1 (0 for an empty slot) beside the lower half of its hash: the slot's
    /// place in a table of any size up to 2^32 follows from it, so that growing needs nothing
    /// but the slots, and most names that differ fail on it without their text being read.
    struct Slot
    {
        uint32_t mNumber;
        uint32_t mHash;
    };

    /// The slot holding the name, or the empty slot where it would go.
    size_t SlotOf(std::string_view pName, uint32_t pHash) const;
    std::string_view NameOf(uint32_t pNumber) const;
    void Grow();

    std::string mText;
    /// Where each name ends in the text; it starts where the one before ends.
    std::vector<size_t> mEnds;
    /// A power of two long, at most half full.
    std::vector<Slot> mSlots;
};

} // namespace pqxsdk_2012_0
