#pragma once
// What the test module of SDK plug-ins records, read by the tests through its exported
// "PqxTestModuleRecord" (each built module has its own record).
namespace pqxsdk_2012_0 {
class KPqxSdkManager;
}

struct PqxTestModuleLog
{
    int mStarts = 0;
    int mStops = 0;
    int mDestroys = 0;
    /// Called by every stop with the manager the plug-in was started with.
    void (*mStopHook)(pqxsdk_2012_0::KPqxSdkManager *pManager) = nullptr;
    /// "<plug-in>:<event name>;" for every event a plug-in handled.
    char mEvents[512] = {};
};

using PqxTestModuleLogFunction = PqxTestModuleLog *(*)();
