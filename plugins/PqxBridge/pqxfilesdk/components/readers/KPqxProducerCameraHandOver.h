#pragma once
/// \file KPqxProducerCameraHandOver.h
/// After the objects of a scene are read, the nodes that stand for the scene's producer
/// cameras and its camera switcher go to the camera settings: a camera node of a producer name
/// gives its camera values to that producer camera and leaves the scene; of the switcher nodes
/// the last one read keeps its place and its switcher becomes the scene's.

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxNameTable;
class KPqxObject;
class KPqxScene;

namespace KPqxProducerCameraHandOver {

/// Called with each node before it leaves the table, so that a reader forgets it in its other
/// maps; the node may already be destroyed then, and is not to be used but as a key.
using Forget = std::function<void(KPqxObject *)>;

/// Walks the table's nodes by index, hands them over, then takes the marked ones out of the
/// table, the last first, and destroys those the camera settings have not destroyed already.
void Run(KPqxNameTable &pObjectTable, KPqxScene &pScene, const Forget &pForget);

} // namespace KPqxProducerCameraHandOver

} // namespace pqxsdk_2012_0
