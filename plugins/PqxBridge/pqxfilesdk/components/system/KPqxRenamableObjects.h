#pragma once
/// \file KPqxRenamableObjects.h
/// The objects of a scene whose names writers rename, class by class.

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxObject;
class KPqxScene;

/// The scene's members in ten lists, in member order within each: nodes, node attributes
/// other than shapes, poses, global settings, surface materials, textures, videos, deformers,
/// sub-deformers and constraints. A class the manager does not know gives an empty list; a
/// scene without manager gives no lists.
std::vector<std::vector<KPqxObject *>> KPqxRenamableObjects(KPqxScene &pScene);

} // namespace pqxsdk_2012_0
