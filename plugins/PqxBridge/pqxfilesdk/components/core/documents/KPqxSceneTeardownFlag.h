#pragma once
/// \file KPqxSceneTeardownFlag.h
/// A flag of the calling thread, set while a scene destroys its objects (from the start of its
/// destruction until its objects are gone), so that hooks which would reach into the scene's
/// objects, such as the material arrays mirroring a node's materials, stand still meanwhile.
/// Apart from the bulk-destruction flag of the core, which is held only during `BulkDestroy`.

namespace pqxsdk_2012_0 {

bool KPqxGetSceneTeardownFlag();
void KPqxSetSceneTeardownFlag(bool pOn);

} // namespace pqxsdk_2012_0
