#pragma once
/// \file KPqxGeometryWeightedMap.h
/// Which elements of a destination geometry the elements of a source geometry correspond to,
/// and with which weights.

#include "core/objects/KPqxObjectOf.h"
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

class KPqxGeometry;
class KPqxIndexWeightTable;

/// Placed between two geometries: the source geometry is a source of the map, the map a source
/// of the destination geometry. The map owns its weight table.
class KPqxGeometryWeightedMap : public KPqxObjectOf<KPqxGeometryWeightedMap, KPqxObject>
{
public:
    enum EError
    {
        eError
    };

    using KPqxObjectOf::KPqxObjectOf;

    /// The map owns the new table and hands the one it held back to the caller; handing it the
    /// table it already holds changes nothing and answers null.
    KPqxIndexWeightTable *SetValues(KPqxIndexWeightTable *pTable);
    /// Null when none.
    KPqxIndexWeightTable *GetValues() const { return mTable; }
    /// The first geometry among the map's sources, or null.
    KPqxGeometry *GetSourceGeometry() const;
    /// The first geometry among the map's destinations, or null.
    KPqxGeometry *GetDestinationGeometry() const;

    KPqxError &GetError() const { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

    /// From another map: the object's copy, then a separate copy of its table; a source without
    /// table leaves the map without one.
    KPqxObject &Copy(const KPqxObject &pOther) override;

protected:
    ~KPqxGeometryWeightedMap() override;
    /// Frees the table, then the object's destruction.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    void FreeTable();
    static const char *const *ErrorTexts();

    KPqxIndexWeightTable *mTable = nullptr;
    mutable KPqxError mError{ErrorTexts(), eError + 1};
};

} // namespace pqxsdk_2012_0
