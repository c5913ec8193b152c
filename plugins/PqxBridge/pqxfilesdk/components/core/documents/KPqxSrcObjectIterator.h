#pragma once
/// \file KPqxSrcObjectIterator.h
/// Walks the source objects of one class of an object's root property: counted when made,
/// `First` counts again and starts over, `Next` advances; null past the end.

#include "core/objects/KPqxObject.h"

namespace pqxsdk_2012_0 {

class KPqxSrcObjectIterator
{
public:
    KPqxSrcObjectIterator(const KPqxObject *pObject, const KPqxClassId &pClassId)
        : mProperty(pObject ? pObject->RootProperty : KPqxProperty())
        , mClassId(pClassId)
        , mCount(mProperty.GetSrcObjectCountOfClass(pClassId))
    {
    }
    KPqxObject *First()
    {
        mCount = mProperty.GetSrcObjectCountOfClass(mClassId);
        mIndex = 0;
        return mCount > 0 ? mProperty.GetSrcObjectOfClass(mClassId, 0) : nullptr;
    }
    KPqxObject *Next()
    {
        ++mIndex;
        return mIndex >= 0 && mIndex < mCount ? mProperty.GetSrcObjectOfClass(mClassId, mIndex) : nullptr;
    }
    const KPqxClassId &GetClassId() const { return mClassId; }

private:
    KPqxProperty mProperty;
    KPqxClassId mClassId;
    int mCount;
    int mIndex = -1;
};

} // namespace pqxsdk_2012_0
