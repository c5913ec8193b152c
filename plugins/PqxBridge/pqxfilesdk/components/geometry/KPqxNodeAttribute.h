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

    /// The nodes using the attribute: its destinations of the node class, in connection order.
    int GetNodeCount() const;
    /// Null out of range.
    KPqxNode *GetNode(int pIndex = 0) const;
};

} // namespace pqxsdk_2012_0
