#pragma once
// The two recording plug-in modules loaded into a manager for a test, each reporting its
// plug-ins' import hooks and events to one sink; unloaded again at the end.
#include "core/manager/KPqxSdkManager.h"

#include "support/pqx/PqxRecordingPluginModule.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

namespace pqxsdk_2012_0::test {

class RecordingModules
{
public:
    RecordingModules(KPqxSdkManager &pManager, PqxRecordingSink pSink)
        : mManager(pManager)
    {
        for (const char *lPath : {PQX_RECORDING_MODULE_A, PQX_RECORDING_MODULE_B}) {
            EXPECT_TRUE(mManager.LoadPlugin(lPath)) << lPath;
            // The manager's own handle of the module: the same library, its sink set here.
            void *lHandle = dlopen(lPath, RTLD_NOW | RTLD_NOLOAD);
            EXPECT_NE(lHandle, nullptr);
            if (!lHandle)
                continue;
            auto lSetSink = reinterpret_cast<PqxRecordingSetSinkFunction>(dlsym(lHandle, "PqxRecordingSetSink"));
            EXPECT_NE(lSetSink, nullptr);
            if (lSetSink)
                lSetSink(pSink);
            mHandles.push_back(lHandle);
        }
    }
    ~RecordingModules()
    {
        mManager.UnloadPlugins();
        for (void *lHandle : mHandles)
            dlclose(lHandle);
    }
    RecordingModules(const RecordingModules &) = delete;
    RecordingModules &operator=(const RecordingModules &) = delete;

private:
    KPqxSdkManager &mManager;
    std::vector<void *> mHandles;
};

} // namespace pqxsdk_2012_0::test
