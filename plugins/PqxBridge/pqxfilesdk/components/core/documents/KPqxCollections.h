#pragma once
/// \file KPqxCollections.h
/// Collections whose members belong to one of them only, display layers, and references to other documents.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "core/string/KString.h"
#include "core/values/KPqxTypes.h"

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

/// A file the scene refers to, described by its properties alone (the readers and writers
/// give them their meaning).
class KPqxReference : public KPqxObjectOf<KPqxReference, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Texts empty, depth 0, flags false.
    bool ConstructProperties(bool pForceSet) override;

    KPqxTypedProperty<KString, ePqxString> ReferenceFilePath;
    KPqxTypedProperty<KString, ePqxString> ReferenceNameSpace;
    KPqxTypedProperty<KString, ePqxString> ReferenceNodeName;
    KPqxTypedProperty<int, ePqxInt> ReferenceDepth;
    KPqxTypedProperty<bool, ePqxBool> IsLoaded;
    KPqxTypedProperty<bool, ePqxBool> IsLocked;
    KPqxTypedProperty<bool, ePqxBool> IsOriginalProxy;
    KPqxTypedProperty<bool, ePqxBool> IsActiveProxy;
    KPqxTypedProperty<KString, ePqxString> ProxyManagerName;
    KPqxTypedProperty<KString, ePqxString> ProxyTag;
};

/// The objects drawn together, each in one display layer at most, with a colour and show,
/// freeze and level-of-detail box switches.
class KPqxDisplayLayer : public KPqxObjectOf<KPqxDisplayLayer, KPqxCollectionExclusive>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Colour (0.8, 0.8, 0.8), shown, not frozen, no box; answers the object's own step.
    bool ConstructProperties(bool pForceSet) override;

    KPqxTypedProperty<pqxDouble3, ePqxDouble3> Color;
    KPqxTypedProperty<bool, ePqxBool> Show;
    KPqxTypedProperty<bool, ePqxBool> Freeze;
    KPqxTypedProperty<bool, ePqxBool> LODBox;
};

} // namespace pqxsdk_2012_0
