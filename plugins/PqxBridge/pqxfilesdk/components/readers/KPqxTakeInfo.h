#pragma once
/// \file KPqxTakeInfo.h
/// The information of one take as a file lists it: its names, comment, time spans, the offset
/// it is read with, its animation layers and its thumbnail. Made with `KPqxNew`, ended with
/// `KPqxDelete`; a copy shares the thumbnail, which no record owns.

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "system/KTime.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxThumbnail;

/// One animation layer of a take: its name and identifier.
struct KPqxLayerInfo
{
    KString name;
    int32_t id = 0;
};

class KPqxTakeInfo
{
public:
    KPqxTakeInfo() = default;
    KPqxTakeInfo(const KPqxTakeInfo &pOther);
    KPqxTakeInfo &operator=(const KPqxTakeInfo &pOther);
    virtual ~KPqxTakeInfo();

    /// Replaces the layer entries by copies of the other record's, and its current layer.
    void CopyLayerInfo(const KPqxTakeInfo &pOther);

    KPqxThumbnail *GetTakeThumbnail() const { return takeThumbnail; }
    void SetTakeThumbnail(KPqxThumbnail *pThumbnail) { takeThumbnail = pThumbnail; }

    KString name;
    /// The name the take is imported under: the name of its animation stack.
    KString importName;
    KString description;
    bool select = true;
    KTimeSpan localTimeSpan;
    KTimeSpan referenceTimeSpan;
    KTime importOffset;
    /// 1: the offset is added to every key time; else the take is moved to start at it.
    int32_t importOffsetType = 1;
    /// Owned entries.
    KPqxArray<KPqxLayerInfo *> layerInfoList;
    int32_t currentLayer = -1;
    /// Not owned: copies share it, and no record destroys it (the manager does).
    KPqxThumbnail *takeThumbnail = nullptr;

private:
    void ClearLayerInfo();
};

} // namespace pqxsdk_2012_0
