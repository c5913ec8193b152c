#pragma once
/// \file KPqxAnimStack.h
/// A take: the collection of the animation layers played together.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxTakeInfo;

class KPqxAnimStack : public KPqxObjectOf<KPqxAnimStack, KPqxCollection>
{
public:
    /// The third argument is reserved; the factory passes null.
    KPqxAnimStack(KPqxSdkManager *pManager, const char *pName, void * = nullptr)
        : KPqxObjectOf(pManager, pName)
    {
    }

    /// Follows the take's record; the stack keeps no take data of its own yet, so nothing changes.
    void ResetFromTakeInfo(const KPqxTakeInfo &) {}
};

} // namespace pqxsdk_2012_0
