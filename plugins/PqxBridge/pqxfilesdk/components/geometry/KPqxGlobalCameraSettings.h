#pragma once
/// \file KPqxGlobalCameraSettings.h
/// The scene's producer cameras under the name the scene and the readers know them by.

#include "geometry/KPqxSceneCameras.h"
