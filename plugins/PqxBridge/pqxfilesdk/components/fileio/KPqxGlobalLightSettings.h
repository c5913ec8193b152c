#pragma once
/// \file KPqxGlobalLightSettings.h
/// The scene's lighting under the name the scene and the readers know it by.

#include "fileio/KPqxSceneLighting.h"
