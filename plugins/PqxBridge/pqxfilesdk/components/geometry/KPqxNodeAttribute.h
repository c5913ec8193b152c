#pragma once
/// \file KPqxNodeAttribute.h
/// What a node is: the base of geometries, cameras, lights and the other attributes.

#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxNode;

class KPqxNodeAttribute : public KPqxObjectOf<KPqxNodeAttribute, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The attribute type codes the scene passes tell apart; 0 for every other kind.
    enum EAttributeType { eUnknown = 0, eMesh = 4, eNurbsCurve = 13, eNurbsSurface = 16 };
    virtual int GetAttributeType() const { return eUnknown; }

    /// The nodes using the attribute (its destination nodes), in connection order.
    int GetNodeCount() const;
    /// Null out of range.
    KPqxNode *GetNode(int pIndex = 0) const;
};

} // namespace pqxsdk_2012_0
