// A module of recording SDK plug-ins (see PqxRecordingPluginModule.h). It links nothing of the
// SDK, as a module must not.
#include "system/KPqxEvents.h"
#include "system/KPqxPlugin.h"

#include "PqxRecordingPluginModule.h"

#include <string>

using namespace pqxsdk_2012_0;

namespace {

// Null until a test hands over a sink, and again if it passes null; calls reported meanwhile are
// dropped.
PqxRecordingSink s_Sink = nullptr;

void Report(const std::string &pPlugin, const std::string &pCall, void *pArgument)
{
    if (s_Sink)
        s_Sink(pPlugin.c_str(), pCall.c_str(), pArgument);
}

class RecordingPlugin final : public KPqxPlugin, public KPqxPluginListener
{
public:
    RecordingPlugin(std::string pName, std::string pVersion)
        : mName(std::move(pName))
        , mVersion(std::move(pVersion))
    {
        // The definition points into this object's own strings, so it stays valid only while the
        // plug-in lives and mName and mVersion are left unchanged.
        mDefinition.mName = mName.c_str();
        mDefinition.mVersion = mVersion.c_str();
    }
    const KPqxPluginDefinition &GetDefinition() const override { return mDefinition; }
    bool Start(const KPqxPluginContext &pContext) override
    {
        // Kept because Stop takes the listener off the same mListeners; Stop therefore relies on
        // Start having run first.
        mContext = pContext;
        return mContext.mListeners->AddListener(this);
    }
    bool Stop() override { return mContext.mListeners->RemoveListener(this); }
    void Destroy() override { delete this; }
    bool WriteBegin(KPqxScene *pScene) override
    {
        Report(mName, "WriteBegin", pScene);
        return true;
    }
    bool WriteParameters(KPqxObject *pParameters) override
    {
        Report(mName, "WriteParameters", pParameters);
        return true;
    }
    bool WriteEnd(KPqxScene *pScene) override
    {
        Report(mName, "WriteEnd", pScene);
        return true;
    }
    bool PreImport(KPqxScene *pScene) override
    {
        Report(mName, "PreImport", pScene);
        return true;
    }
    bool ReadParameters(KPqxObject *pParameters) override
    {
        Report(mName, "ReadParameters", pParameters);
        return true;
    }
    bool PostImport(KPqxScene *pScene) override
    {
        Report(mName, "PostImport", pScene);
        return true;
    }
    void HandleEvent(const KPqxEventBase &pEvent) override
    {
        // An event is told by its name alone, so the sink gets a null argument with it.
        std::string lCall = "Event:";
        lCall += pEvent.GetEventName();
        Report(mName, lCall, nullptr);
    }

private:
    // Private, so the plug-in can only be made with new and ends through Destroy.
    ~RecordingPlugin() = default;
    std::string mName;
    std::string mVersion;
    KPqxPluginDefinition mDefinition;
    KPqxPluginContext mContext;
};

} // namespace

extern "C" __attribute__((visibility("default"))) void PQXPluginRegistration(KPqxPluginList *pList, void *)
{
    const std::string lPairs = PQX_RECORDING_PLUGINS;
    // With "a:1,b" the first pass cuts "a:1" (lEnd 3) and goes on at 4; the second finds no
    // further comma, takes "b" up to the end and gives it an empty version. A trailing comma adds
    // no plug-in, but an empty pair between two commas adds one with an empty name.
    for (size_t lStart = 0; lStart < lPairs.size();) {
        size_t lEnd = lPairs.find(',', lStart);
        if (lEnd == std::string::npos)
            lEnd = lPairs.size();
        const std::string lPair = lPairs.substr(lStart, lEnd - lStart);
        const size_t lColon = lPair.find(':');
        auto *lPlugin = new RecordingPlugin(lPair.substr(0, lColon),
                                            lColon == std::string::npos ? std::string() : lPair.substr(lColon + 1));
        // A plug-in the list refuses is destroyed here, since nothing else holds it; a registered
        // one is left alone.
        if (!pList->Register(lPlugin))
            lPlugin->Destroy();
        lStart = lEnd + 1;
    }
}

extern "C" __attribute__((visibility("default"))) void PqxRecordingSetSink(PqxRecordingSink pSink)
{
    s_Sink = pSink;
}
