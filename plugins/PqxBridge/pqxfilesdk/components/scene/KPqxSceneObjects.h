#pragma once
/// \file KPqxSceneObjects.h
/// Scene objects beside the hierarchy: settings, selections and the like; containers, generic
/// nodes, environments and swatch scenes come with their own headers.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxEnvironments.h"

namespace pqxsdk_2012_0 {

class KPqxGlobalSettings : public KPqxObjectOf<KPqxGlobalSettings, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;

    /// 0 x, 1 y (the default), 2 z.
    KPqxTypedProperty<int, ePqxInt> UpAxis;
    /// Centimetres per unit of the scene.
    KPqxTypedProperty<double, ePqxDouble> UnitScaleFactor;
};

class KPqxSelectionSet : public KPqxObjectOf<KPqxSelectionSet, KPqxCollection>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxSelectionNode : public KPqxObjectOf<KPqxSelectionNode, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxCameraManipulator : public KPqxObjectOf<KPqxCameraManipulator, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
