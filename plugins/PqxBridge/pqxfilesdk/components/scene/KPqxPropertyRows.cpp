/*
 * Turns table rows into object properties and writes their defaults. Defining creates or finds the
 * property and binds the caller's handle to it; a property that already existed keeps its value
 * and flags unless the caller forces them. Both the define and the reset path end in one switch
 * that converts the row's doubles to the property's own value type, and they differ in the
 * inherited-value check, which defining leaves out.
 */
#include "scene/KPqxPropertyRows.h"

#include "core/string/KString.h"
#include "system/KTime.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

void KPqxWriteRowDefault(KPqxProperty &pHandle, const KPqxPropertyRow &pRow, bool pCheckInherited)
{
    const EPqxType lType = pRow.mDataType->GetType();
    // The property reads the value through an untyped address, so each case builds a local of
    // exactly the type that goes with lType.
    switch (lType) {
    case ePqxBool: {
        const bool lValue = pRow.mDefault[0] != 0.0;
        pHandle.Set(&lValue, lType, pCheckInherited);
        break;
    }
    case ePqxInt:
    case ePqxEnum: {
        // The cast drops the fraction towards zero, so 2.9 is written as 2.
        const int lValue = static_cast<int>(pRow.mDefault[0]);
        pHandle.Set(&lValue, lType, pCheckInherited);
        break;
    }
    case ePqxDouble:
        pHandle.Set(&pRow.mDefault[0], lType, pCheckInherited);
        break;
    case ePqxDouble3: {
        pqxDouble3 lValue;
        for (int i = 0; i < 3; ++i)
            lValue[i] = pRow.mDefault[i];
        pHandle.Set(&lValue, lType, pCheckInherited);
        break;
    }
    case ePqxTime: {
        const KTime lValue(static_cast<int64_t>(pRow.mDefault[0]));
        pHandle.Set(&lValue, lType, pCheckInherited);
        break;
    }
    case ePqxString: {
        const KString lValue;
        pHandle.Set(&lValue, lType, pCheckInherited);
        break;
    }
    // A row of another data type writes nothing and leaves the value as it was.
    default:
        break;
    }
}

bool KPqxDefinePropertyRow(KPqxObject *pObject, KPqxProperty &pHandle, const KPqxPropertyRow &pRow, bool pForceSet)
{
    bool lFound = false;
    pHandle = KPqxProperty::CreateOnObject(pObject, *pRow.mDataType, pRow.mName, "", true, &lFound);
    if (pForceSet || !lFound) {
        if (pRow.mFlags)
            pHandle.ModifyFlag(pRow.mFlags, true);
        if (pRow.mDataType->GetType() != ePqxReference)
            KPqxWriteRowDefault(pHandle, pRow, false);
    }
    for (const char *const *lEntry = pRow.mEntries; lEntry && *lEntry; ++lEntry)
        pHandle.AddEnumValue(*lEntry);
    return lFound;
}

bool KPqxDefineTextPropertyRow(KPqxObject *pObject, KPqxProperty &pHandle, const KPqxPropertyRow &pRow,
                               const char *pDefault, bool pForceSet)
{
    const bool lFound = KPqxDefinePropertyRow(pObject, pHandle, pRow, pForceSet);
    // The row's own default has just written an empty string here, so this second write under the
    // same condition puts the real text over it.
    if (pForceSet || !lFound) {
        const KString lValue(pDefault);
        pHandle.Set(&lValue, ePqxString, false);
    }
    return lFound;
}

void KPqxDefinePropertyRows(KPqxObject *pObject, KPqxProperty *const *pHandles, const KPqxPropertyRow *pRows,
                            int pCount, bool pForceSet)
{
    // Handles and rows are paired by index, so both arrays need at least pCount entries and no
    // handle pointer may be null.
    for (int i = 0; i < pCount; ++i)
        KPqxDefinePropertyRow(pObject, *pHandles[i], pRows[i], pForceSet);
}

void KPqxResetPropertyRows(KPqxProperty *const *pHandles, const KPqxPropertyRow *pRows, int pCount)
{
    for (int i = 0; i < pCount; ++i)
        KPqxWriteRowDefault(*pHandles[i], pRows[i], true);
}

} // namespace pqxsdk_2012_0
