#pragma once
/// \file KPqxAnimLayer.h
/// One layer of animation of a take.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxAnimLayer : public KPqxObjectOf<KPqxAnimLayer, KPqxCollection>
{
public:
    /// The third argument is reserved; the factory passes null.
    KPqxAnimLayer(KPqxSdkManager *pManager, const char *pName, void * = nullptr)
        : KPqxObjectOf(pManager, pName)
    {
    }
};

} // namespace pqxsdk_2012_0
