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
    KString mName;
    int32_t mId = 0;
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

    KPqxThumbnail *GetTakeThumbnail() const { return mTakeThumbnail; }
    void SetTakeThumbnail(KPqxThumbnail *pThumbnail) { mTakeThumbnail = pThumbnail; }

    KString mName;
    /// The name the take is imported under: the name of its animation stack.
    KString mImportName;
    KString mDescription;
    bool mSelect = true;
    KTimeSpan mLocalTimeSpan;
    KTimeSpan mReferenceTimeSpan;
    KTime mImportOffset;
    /// 1: the offset is added to every key time; else the take is moved to start at it.
    int32_t mImportOffsetType = 1;
    /// Owned entries.
    KPqxArray<KPqxLayerInfo *> mLayerInfoList;
    int32_t mCurrentLayer = -1;

private:
    void ClearLayerInfo();

    KPqxThumbnail *mTakeThumbnail = nullptr;
};

} // namespace pqxsdk_2012_0
