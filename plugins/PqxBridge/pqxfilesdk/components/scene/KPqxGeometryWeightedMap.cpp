#include "scene/KPqxGeometryWeightedMap.h"

#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxGeometries.h"
#include "system/KPqxIndexWeightTable.h"

namespace pqxsdk_2012_0 {

const char *const *KPqxGeometryWeightedMap::ErrorTexts()
{
    static const char *const cTexts[] = {"Error"};
    return cTexts;
}

KPqxGeometryWeightedMap::~KPqxGeometryWeightedMap()
{
    FreeTable();
}

void KPqxGeometryWeightedMap::FreeTable()
{
    KPqxDelete(mTable);
    mTable = nullptr;
}

void KPqxGeometryWeightedMap::Destruct(bool pRecursive, bool pDependents)
{
    FreeTable();
    KPqxObject::Destruct(pRecursive, pDependents);
}

KPqxIndexWeightTable *KPqxGeometryWeightedMap::SetValues(KPqxIndexWeightTable *pTable)
{
    if (pTable && pTable == mTable)
        return nullptr;
    KPqxIndexWeightTable *lPrevious = mTable;
    mTable = pTable;
    return lPrevious;
}

KPqxGeometry *KPqxGeometryWeightedMap::GetSourceGeometry() const
{
    return RootProperty.GetSrcObject<KPqxGeometry>(0);
}

KPqxGeometry *KPqxGeometryWeightedMap::GetDestinationGeometry() const
{
    return RootProperty.GetDstObject<KPqxGeometry>(0);
}

KPqxObject &KPqxGeometryWeightedMap::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxObject::Copy(pOther);
    const auto &lOther = static_cast<const KPqxGeometryWeightedMap &>(pOther);
    if (!lOther.mTable) {
        FreeTable();
        return *this;
    }
    if (!mTable)
        mTable = KPqxNew<KPqxIndexWeightTable>(0, 0);
    if (mTable && !mTable->CopyFrom(*lOther.mTable))
        FreeTable();
    return *this;
}

} // namespace pqxsdk_2012_0
