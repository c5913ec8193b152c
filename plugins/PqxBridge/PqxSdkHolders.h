#pragma once
// Scoped holders of the SDK objects that one import or export makes and must end on every
// way out, a thrown error included.

#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxObject.h"

#include <memory>

namespace kalvex {

/// Ends one SDK object (an importer, an exporter) and nothing it refers to.
struct PqxObjectEnd
{
    void operator()(pqxsdk_2012_0::KPqxObject *pObject) const { pObject->Destroy(false, false); }
};

/// Ends a scene with everything made in it: the manager lives for the whole process, so what
/// a scene leaves behind would pile up run after run.
struct PqxSceneEnd
{
    void operator()(pqxsdk_2012_0::KPqxScene *pScene) const { pScene->Destroy(true, false); }
};

template <class SdkClass>
using PqxObjectHolder = std::unique_ptr<SdkClass, PqxObjectEnd>;
using PqxSceneHolder = std::unique_ptr<pqxsdk_2012_0::KPqxScene, PqxSceneEnd>;

} // namespace kalvex
