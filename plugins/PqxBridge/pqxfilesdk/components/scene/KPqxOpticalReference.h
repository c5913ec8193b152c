#pragma once
/// \file KPqxOpticalReference.h
/// The node attribute of an optical reference: the parent node that groups optical markers. It
/// holds only the node attribute's "Color".

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"

namespace pqxsdk_2012_0 {

class KPqxOpticalReference : public KPqxObjectOf<KPqxOpticalReference, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    int GetAttributeType() const override { return eOpticalReference; }
    KStringList GetTypeFlags() const override
    {
        KStringList lFlags;
        lFlags.Add("Marker");
        return lFlags;
    }
};

} // namespace pqxsdk_2012_0
