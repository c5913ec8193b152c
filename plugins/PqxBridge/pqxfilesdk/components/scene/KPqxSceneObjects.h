#pragma once
/// \file KPqxSceneObjects.h
/// Scene objects beside the hierarchy: settings, selections and the like; containers, generic
/// nodes, environments and swatch scenes come with their own headers.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxEnvironments.h"
#include "scene/KPqxGlobalSettings.h"

namespace pqxsdk_2012_0 {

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

} // namespace pqxsdk_2012_0

#include "scene/KPqxCameraManipulator.h"
