#pragma once
/// \file KPqxCollections.h
/// Collections whose members belong to one of them only, display layers, and references to other documents.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

/// An object joins at most one exclusive collection of each class through `AddMember`.
class KPqxCollectionExclusive : public KPqxObjectOf<KPqxCollectionExclusive, KPqxCollection>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// False, with nothing connected, for null or for an object already in a collection of
    /// this collection's own class.
    bool AddMember(KPqxObject *pMember) override;
};

class KPqxReference : public KPqxObjectOf<KPqxReference, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxDisplayLayer : public KPqxObjectOf<KPqxDisplayLayer, KPqxCollectionExclusive>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
