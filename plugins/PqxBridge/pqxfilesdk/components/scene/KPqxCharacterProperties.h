#pragma once
/// \file KPqxCharacterProperties.h
/// The character's own properties after its link properties: name, value type, default, flags
/// and enumeration entries of each, in creation order. A character creates them from this table
/// alone; the format writers skip those with the not-saved flag and mark the hidden ones.

#include "core/values/KPqxTypes.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct KPqxCharacterPropertyRow
{
    const char *mName;
    /// Reference ("object"), Integer, Enum, Bool, Number or Vector.
    EPqxType mType;
    /// False for the object properties, which hold connections only, and for a property that
    /// keeps the zero value of its type.
    bool mHasDefault;
    /// The value; for an enumeration the index of its entry, for a vector each component.
    double mDefault;
    /// `KPqxProperty` flag bits raised on the property.
    uint32_t mFlags;
    /// The enumeration entries in index order, null after the last.
    const char *mEntries[4];
};

constexpr int cCharacterPropertyCount = 197;

/// The table in creation order.
extern const KPqxCharacterPropertyRow cCharacterProperties[cCharacterPropertyCount];

} // namespace pqxsdk_2012_0
