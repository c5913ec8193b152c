#pragma once
/// \file KPqxSceneObjects.h
/// Scene objects beside the hierarchy: settings, selections and the like; containers, generic
/// nodes, environments and swatch scenes come with their own headers.

#include "core/documents/KPqxCollection.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxEnvironments.h"
#include "scene/KPqxGlobalSettings.h"

#include "scene/KPqxCameraManipulator.h"
