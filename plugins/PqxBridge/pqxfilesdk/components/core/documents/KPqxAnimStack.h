#pragma once
/// \file KPqxAnimStack.h
/// A take: the collection of the animation layers played together.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxAnimStack : public KPqxObjectOf<KPqxAnimStack, KPqxCollection>
{
public:
    /// The third argument is reserved; the factory passes null.
    KPqxAnimStack(KPqxSdkManager *pManager, const char *pName, void * = nullptr)
        : KPqxObjectOf(pManager, pName)
    {
    }
};

} // namespace pqxsdk_2012_0
