#pragma once
/// \file KPqxNodeAttributes.h
/// Node attributes that are not geometry: nulls, markers, cameras, lights, skeletons and the rest.

#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCachedEffect.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxLodGroup.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxOpticalReference.h"
