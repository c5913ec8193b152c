#pragma once
/// \file KPqxNodeAttribute.h
/// What a node is: the base of geometries, cameras, lights and the other attributes.

#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxTypes.h"

namespace pqxsdk_2012_0 {

class KPqxNode;

class KPqxNodeAttribute : public KPqxObjectOf<KPqxNodeAttribute, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// "Color", default (0.8, 0.8, 0.8) in an entry of its own, no flags.
    bool ConstructProperties(bool pForceSet) override;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> Color;

    /// The attribute type codes; 0 for the plain attribute and the geometry bases, 12 unused.
    enum EAttributeType
    {
        eUnknown = 0,
        eNull = 1,
        eMarker = 2,
        eSkeleton = 3,
        eMesh = 4,
        eNurb = 5,
        ePatch = 6,
        eCamera = 7,
        eCameraStereo = 8,
        eCameraSwitcher = 9,
        eLight = 10,
        eOpticalReference = 11,
        eNurbsCurve = 13,
        eTrimNurbsSurface = 14,
        eBoundary = 15,
        eNurbsSurface = 16,
        eShape = 17,
        eLodGroup = 18,
        eSubdiv = 19,
        eCachedEffect = 20,
        eLine = 21
    };
    virtual int GetAttributeType() const { return eUnknown; }
    /// The codes a node's geometry accessor accepts (a shape and a level-of-detail group are not).
    static bool IsGeometryType(int pType)
    {
        switch (pType) {
        case eMesh: case eNurb: case ePatch: case eNurbsCurve: case eTrimNurbsSurface: case eBoundary:
        case eNurbsSurface: case eSubdiv: case eLine:
            return true;
        default:
            return false;
        }
    }

    /// The nodes using the attribute (its destination nodes), in connection order.
    int GetNodeCount() const;
    /// Null out of range.
    KPqxNode *GetNode(int pIndex = 0) const;

protected:
    /// Becomes the object's property of the name (an existing one reused, empty label); when
    /// forced or new it gets an entry of its own and the default, written without the
    /// equality check.
    template <typename T, EPqxType Type>
    void DefineOwnDefault(KPqxTypedProperty<T, Type> &pMember, const KPqxDataType &pDataType, const char *pName,
                          bool pForceSet, const T &pDefault)
    {
        bool lFound = false;
        pMember = KPqxProperty::CreateOnObject(this, pDataType, pName, "", true, &lFound);
        if (pForceSet || !lFound) {
            pMember.ModifyFlag(0, true);
            pMember.Set(pDefault, false);
        }
    }
};

} // namespace pqxsdk_2012_0
