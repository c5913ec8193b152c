#pragma once
/// \file KPqxFieldBlocks.h
/// Visiting the nested block of a field of the current block: entered, visited and left again,
/// a block that cannot be read visited as an empty one.

#include "fileio/KPqxFile.h"

namespace pqxsdk_2012_0::KPqxFieldBlocks {

/// Enters the current field's block, runs the visit inside it and leaves it again; nothing
/// when the field has no block, and no visit when it cannot be entered.
template <typename Visit>
void InBlock(KPqxFile &pFile, Visit pVisit)
{
    if (!pFile.FieldHasBlock())
        return;
    if (pFile.FieldReadBlockBegin())
        pVisit();
    pFile.FieldReadBlockEnd();
}

/// The named field of the current block with its block visited, then ended; false without
/// the field.
template <typename Visit>
bool InField(KPqxFile &pFile, const char *pName, Visit pVisit)
{
    if (!pFile.FieldReadBegin(pName))
        return false;
    InBlock(pFile, pVisit);
    pFile.FieldReadEnd();
    return true;
}

/// The first values of the named field of the current block as doubles (0 for a value the
/// field lacks), the field closed after them; false, with the values untouched, without the
/// field.
inline bool ReadValues(KPqxFile &pFile, const char *pName, double *outValues, int pCount)
{
    if (!pFile.FieldReadBegin(pName))
        return false;
    for (int i = 0; i < pCount; ++i)
        outValues[i] = pFile.FieldReadDouble();
    pFile.FieldReadEnd();
    return true;
}

} // namespace pqxsdk_2012_0::KPqxFieldBlocks
