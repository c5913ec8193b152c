#pragma once
/// \file KPqxPropertyRows.h
/// A node attribute's property table as rows: each row names a property, its data type, its
/// default, its flags and its enumeration entries, and is defined into a handle of the object.

#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct KPqxPropertyRow
{
    const char *mName;
    const KPqxDataType *mDataType;
    /// Scalars keep their default in the first value; a text default is always empty.
    double mDefault[3];
    uint32_t mFlags;
    /// Null-terminated entry texts of an enumeration, else null.
    const char *const *mEntries;
};

/// Binds the handle to the object's property of the row (empty label, an existing one reused).
/// When forced or new the property gets the row's flags and its default without the
/// inherited-value check (a reference row holds no value); the entries are appended in every
/// run, those already listed once. True when the property was found.
bool KPqxDefinePropertyRow(KPqxObject *pObject, KPqxProperty &pHandle, const KPqxPropertyRow &pRow, bool pForceSet);

/// The same for a text row whose default is the given text (null for the empty one).
bool KPqxDefineTextPropertyRow(KPqxObject *pObject, KPqxProperty &pHandle, const KPqxPropertyRow &pRow,
                               const char *pDefault, bool pForceSet);

/// Writes the row's default in the value type of its data type.
void KPqxWriteRowDefault(KPqxProperty &pHandle, const KPqxPropertyRow &pRow, bool pCheckInherited);

/// Each row into the handle of the same place.
void KPqxDefinePropertyRows(KPqxObject *pObject, KPqxProperty *const *pHandles, const KPqxPropertyRow *pRows,
                            int pCount, bool pForceSet);
/// Each handle takes its row's default with the inherited-value check.
void KPqxResetPropertyRows(KPqxProperty *const *pHandles, const KPqxPropertyRow *pRows, int pCount);

} // namespace pqxsdk_2012_0
