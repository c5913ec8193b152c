#pragma once
// Scoped holders of what a self-test case makes, so that a failed check's error, which leaves
// the case at once, still destroys every object.

#include "PqxSdkHolders.h"

#include "core/manager/KPqxSdkManager.h"

#include <memory>

namespace kalvex::pqxselftest {

/// The SDK manager through its own destroy operation, which also destroys what it still holds.
struct PqxDestroySdkManager
{
    void operator()(pqxsdk_2012_0::KPqxSdkManager *pManager) const { pManager->Destroy(); }
};

/// SDK objects (scenes, meshes) through their own destroy operation, without dependents.
template <class T>
using PqxHeldSdkObject = PqxObjectHolder<T>;
using PqxHeldSdkManager = std::unique_ptr<pqxsdk_2012_0::KPqxSdkManager, PqxDestroySdkManager>;
/// Framework nodes (meshes, materials) through their deleting destructor.
template <class T>
using PqxHeldNode = std::unique_ptr<T>;

} // namespace kalvex::pqxselftest
