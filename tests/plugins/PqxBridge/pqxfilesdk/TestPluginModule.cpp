// A module of SDK plug-ins for the tests: it registers one plug-in of version "1.0" per name of
// PQX_TEST_PLUGINS (comma separated). A plug-in whose name begins with "fail" does not start;
// every plug-in listens to the module's events from its start on. It links nothing of the SDK.
#include "system/KPqxEvents.h"
#include "system/KPqxPlugin.h"

#include "TestPluginModule.h"

#include <cstring>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

PqxTestModuleLog s_Log;

class TestPlugin final : public KPqxPlugin, public KPqxPluginListener
{
public:
    explicit TestPlugin(std::string pName)
        : mName(std::move(pName))
    {
        mDefinition.mName = mName.c_str();
        mDefinition.mVersion = "1.0";
    }
    const KPqxPluginDefinition &GetDefinition() const override { return mDefinition; }
    bool Start(const KPqxPluginContext &pContext) override
    {
        ++s_Log.mStarts;
        mContext = pContext;
        // A failing plug-in listens before it fails: the loader must drop the listener.
        mContext.mListeners->AddListener(this);
        return mName.rfind("fail", 0) != 0;
    }
    bool Stop() override
    {
        ++s_Log.mStops;
        if (s_Log.mStopHook)
            s_Log.mStopHook(mContext.mManager);
        mContext.mListeners->RemoveListener(this);
        return true;
    }
    void Destroy() override
    {
        ++s_Log.mDestroys;
        delete this;
    }
    void HandleEvent(const KPqxEventBase &pEvent) override
    {
        const std::string lLine = mName + ":" + pEvent.GetEventName() + ";";
        std::strncat(s_Log.mEvents, lLine.c_str(), sizeof(s_Log.mEvents) - std::strlen(s_Log.mEvents) - 1);
    }

private:
    ~TestPlugin() = default;
    std::string mName;
    KPqxPluginDefinition mDefinition;
    KPqxPluginContext mContext;
};

} // namespace

extern "C" __attribute__((visibility("default"))) void PQXPluginRegistration(KPqxPluginList *pList, void *)
{
    const std::string lNames = PQX_TEST_PLUGINS;
    for (size_t lStart = 0; lStart <= lNames.size();) {
        size_t lEnd = lNames.find(',', lStart);
        if (lEnd == std::string::npos)
            lEnd = lNames.size();
        auto *lPlugin = new TestPlugin(lNames.substr(lStart, lEnd - lStart));
        if (!pList->Register(lPlugin))
            lPlugin->Destroy();
        lStart = lEnd + 1;
    }
}

extern "C" __attribute__((visibility("default"))) PqxTestModuleLog *PqxTestModuleRecord()
{
    return &s_Log;
}
