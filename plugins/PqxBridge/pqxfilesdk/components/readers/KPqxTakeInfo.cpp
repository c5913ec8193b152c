/*
 * Copies and ends take records. A record owns its layer entries, so a copy duplicates them, while
 * the thumbnail pointer is merely shared and outlives the record. Copy construction runs through
 * assignment, which leaves the layers to the same routine that callers can use alone.
 */
#include "readers/KPqxTakeInfo.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

KPqxTakeInfo::KPqxTakeInfo(const KPqxTakeInfo &pOther)
{
    *this = pOther;
}

KPqxTakeInfo &KPqxTakeInfo::operator=(const KPqxTakeInfo &pOther)
{
    if (&pOther == this)
        return *this;
    name = pOther.name;
    importName = pOther.importName;
    description = pOther.description;
    select = pOther.select;
    localTimeSpan = pOther.localTimeSpan;
    referenceTimeSpan = pOther.referenceTimeSpan;
    importOffset = pOther.importOffset;
    importOffsetType = pOther.importOffsetType;
    takeThumbnail = pOther.takeThumbnail;
    CopyLayerInfo(pOther);
    return *this;
}

KPqxTakeInfo::~KPqxTakeInfo()
{
    ClearLayerInfo();
}

void KPqxTakeInfo::ClearLayerInfo()
{
    layerInfoList.DeleteAndClear();
}

void KPqxTakeInfo::CopyLayerInfo(const KPqxTakeInfo &pOther)
{
    // Copying a record onto itself must stop here, or the clearing below would delete the entries
    // about to be copied.
    if (&pOther == this)
        return;
    ClearLayerInfo();
    for (int i = 0; i < pOther.layerInfoList.GetCount(); ++i)
        if (const KPqxLayerInfo *lSource = pOther.layerInfoList[i])
            layerInfoList.AddNewCopy(*lSource);
    currentLayer = pOther.currentLayer;
}

} // namespace pqxsdk_2012_0
