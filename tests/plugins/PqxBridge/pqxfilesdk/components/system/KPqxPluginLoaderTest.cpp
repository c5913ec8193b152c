// SDK plug-in modules through the manager: load statuses of whole folders and single files,
// the plug-ins listed module by module, look-up, events and unloading.
#include "core/manager/KPqxSdkManager.h"
#include "system/KPqxEvents.h"
#include "system/KPqxPlugin.h"
#include "system/KPqxPluginLoader.h"
#include "system/KPqxUserNotification.h"

#include "../../ManagedObjects.h"
#include "../../SdkTestFiles.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_plugin_loader_test {

// Loads real test modules, through a folder loader and through the manager, and checks what is
// started, listed and cleaned up. The fixture builds numbered folders of module copies and reads
// back the names of the plug-ins the manager lists. ModulesEvent is sent to loaded plug-ins, which
// write it to a log kept by their module. Those logs also count starts, stops and destroys, so the
// tests can see the end of a plug-in after the manager has dropped it.
struct ModulesEvent : KPqxEvent<ModulesEvent>
{
    static const char *GetStaticName() { return "ModulesEvent"; }
    const char *GetEventName() const override { return GetStaticName(); }
};

// The fixture has the same name as the SDK's loader and hides it in this namespace, so the tests
// write the SDK class with its full namespace.
class KPqxPluginLoader : public ManagedObjects
{
protected:
    // Gives the names in the manager's own order, which the tests rely on. They become std::string
    // so that lists compare by text and not by pointer.
    std::vector<std::string> PluginNames() const
    {
        KPqxArray<KPqxPlugin *> lPlugins;
        mManager->GetPlugins(lPlugins);
        std::vector<std::string> lNames;
        for (int i = 0; i < lPlugins.GetCount(); ++i)
            lNames.push_back(lPlugins[i]->GetDefinition().mName);
        return lNames;
    }
    /// A folder holding copies of the modules under the names, with the extension ".pqxm".
    QString Folder(const std::vector<std::pair<const char *, const char *>> &pModules)
    {
        // A new number for each call keeps the modules of one case out of the next. The folder is
        // made even for an empty list, which the case without modules needs.
        const QString lFolder = mRoot.filePath(QString::number(mFolders++));
        QDir().mkpath(lFolder);
        for (const auto &[lModule, lName] : pModules)
            CopyModule(lModule, lFolder, QString(lName) + ".pqxm");
        return lFolder;
    }

    QTemporaryDir mRoot;
    int mFolders = 0;
};

// Each folder is loaded twice: by a loader of its own, which gives the exact status, and by the
// manager, which only answers yes or no.
TEST_F(KPqxPluginLoader, LoadStatusesOfFoldersAndFiles)
{
    struct Case
    {
        std::vector<std::pair<const char *, const char *>> mModules;
        int mStatus;
        bool mResult;
        std::vector<std::string> mStarted;
    };
    // The manager answers false only when plug-ins were found and all failed; an empty folder
    // counts as success. One started plug-in is enough for true, as the mixed module and the last
    // folder show.
    const std::vector<Case> lCases = {
        {{{PQX_TEST_MODULE_GOOD, "a"}}, pqxsdk_2012_0::KPqxPluginLoader::eAllStarted, true, {"alpha", "beta"}},
        {{}, pqxsdk_2012_0::KPqxPluginLoader::eNoneFound, true, {}},
        {{{PQX_TEST_MODULE_FAILING, "a"}}, pqxsdk_2012_0::KPqxPluginLoader::eAllFailed, false, {}},
        {{{PQX_TEST_MODULE_MIXED, "a"}}, pqxsdk_2012_0::KPqxPluginLoader::eSomeFailed, true, {"gamma"}},
        {{{PQX_TEST_MODULE_GOOD, "b"}, {PQX_TEST_MODULE_FAILING, "a"}}, pqxsdk_2012_0::KPqxPluginLoader::eSomeFailed, true,
         {"alpha", "beta"}},
    };
    for (size_t i = 0; i < lCases.size(); ++i) {
        SCOPED_TRACE(i);
        const QString lFolder = Folder(lCases[i].mModules);
        // This loader is local to the round and is not in the manager's list, so its plug-ins do
        // not appear in the names checked at the end. The extension works without a dot here and
        // with one in LoadPluginsDirectory.
        pqxsdk_2012_0::KPqxPluginFolderLoader lLoader(lFolder.toUtf8().constData(), "pqxm");
        EXPECT_EQ(lLoader.Load(mManager), lCases[i].mStatus);
        std::vector<std::string> lStarted;
        for (int j = 0; j < lLoader.GetPluginCount(); ++j)
            lStarted.push_back(lLoader.GetPlugin(j)->GetDefinition().mName);
        EXPECT_EQ(lStarted, lCases[i].mStarted) << "the failed ones are ended";
        EXPECT_EQ(mManager->LoadPluginsDirectory(lFolder.toUtf8().constData(), ".pqxm"), lCases[i].mResult);
    }
    // A single file follows the same rule as a folder: it fails when none of its plug-ins start. A
    // missing file fails too.
    EXPECT_EQ(mManager->LoadPlugin(PQX_TEST_MODULE_FAILING), false);
    EXPECT_EQ(mManager->LoadPlugin(PQX_TEST_MODULE_MIXED), true);
    EXPECT_EQ(mManager->LoadPlugin((mRoot.path() + "/missing.pqxm").toUtf8().constData()), false);
    // Every loader stays listed, the failed ones with no plug-in.
    EXPECT_EQ(PluginNames(), (std::vector<std::string>{"alpha", "beta", "gamma", "alpha", "beta", "gamma"}));
    // The six come from the manager's loads alone: alpha and beta from the first folder, gamma
    // from the fourth, alpha and beta from the fifth, and gamma from the single mixed file.
    EXPECT_EQ(mManager->GetPluginCount(), 6);
}

TEST_F(KPqxPluginLoader, PluginsAreFoundListenAndStopOnce)
{
    // The logs are taken before the modules are loaded and read again after UnloadPlugins, so they
    // have to stay valid past the unloading.
    PqxTestModuleLog *lGood = OpenModuleLog(PQX_TEST_MODULE_GOOD);
    PqxTestModuleLog *lMixed = OpenModuleLog(PQX_TEST_MODULE_MIXED);
    ASSERT_TRUE(lGood && lMixed);
    // The mixed module goes first, so that the list below shows load order and not the order of
    // names.
    ASSERT_TRUE(mManager->LoadPlugin(PQX_TEST_MODULE_MIXED));
    ASSERT_TRUE(mManager->LoadPlugin(PQX_TEST_MODULE_GOOD));
    EXPECT_EQ(PluginNames(), (std::vector<std::string>{"gamma", "alpha", "beta"})) << "module by module";
    // Both plug-ins of the mixed module are started. One of them fails and is destroyed before
    // LoadPlugin returns, which leaves gamma.
    EXPECT_EQ(lMixed->mStarts, 2);
    EXPECT_EQ(lMixed->mDestroys, 1) << "the failed plug-in is ended at once";

    KPqxPlugin *lBeta = mManager->FindPlugin("beta", "1.0");
    ASSERT_NE(lBeta, nullptr);
    EXPECT_STREQ(lBeta->GetDefinition().mName, "beta");
    // Look-up needs the exact version and the exact case of the name; there is no nearest match.
    EXPECT_EQ(mManager->FindPlugin("beta", "1.1"), nullptr);
    EXPECT_EQ(mManager->FindPlugin("Beta", "1.0"), nullptr);
    EXPECT_EQ(mManager->FindPlugin("fail-three", "1.0"), nullptr);

    // Each listed plug-in adds its own name and the event's name to its module's log, so the text
    // shows who heard the event, in which order and how often.
    EXPECT_TRUE(mManager->EmitPluginsEvent(ModulesEvent()));
    EXPECT_STREQ(lMixed->mEvents, "gamma:ModulesEvent;");
    EXPECT_STREQ(lGood->mEvents, "alpha:ModulesEvent;beta:ModulesEvent;");

    EXPECT_TRUE(mManager->UnloadPlugins());
    EXPECT_EQ(mManager->GetPluginCount(), 0);
    EXPECT_EQ(lGood->mStops, 2);
    // Only gamma is stopped. The plug-in that failed to start was destroyed earlier without a
    // stop.
    EXPECT_EQ(lMixed->mStops, 1);
    EXPECT_EQ(lGood->mDestroys, 2);
    // Unloading with nothing loaded succeeds and must not stop a plug-in a second time.
    EXPECT_TRUE(mManager->UnloadPlugins());
    EXPECT_EQ(lGood->mStops, 2) << "once";
    // Sending to no plug-ins still succeeds, and the unchanged log shows that the unloaded ones
    // hear nothing.
    EXPECT_TRUE(mManager->EmitPluginsEvent(ModulesEvent()));
    EXPECT_STREQ(lGood->mEvents, "alpha:ModulesEvent;beta:ModulesEvent;");
}

TEST_F(KPqxPluginLoader, FilesThatAreNoModulesFailWithoutHarm)
{
    // The notification has to exist before the load, since the messages counted below are those
    // the loader sends to it.
    KPqxUserNotification *lNotification = mManager->CreateUserNotification("", "");
    ASSERT_NE(lNotification, nullptr);
    const QString lFolder = Folder({{PQX_TEST_MODULE_GOOD, "good"}});
    WriteTestFile(lFolder, "junk.pqxm", "not a shared library");
    // A module under another extension is not loaded.
    CopyModule(PQX_TEST_MODULE_GOOD, lFolder, "other.txt");
    WriteTestFile(lFolder, "empty.pqxm", "");
    pqxsdk_2012_0::KPqxPluginFolderLoader lLoader(lFolder.toUtf8().constData(), "pqxm");
    // The good module starts both its plug-ins despite the two bad files beside it. Those two give
    // one message each, and other.txt gives none.
    EXPECT_EQ(lLoader.Load(mManager), pqxsdk_2012_0::KPqxPluginLoader::eSomeFailed);
    EXPECT_EQ(lLoader.GetPluginCount(), 2);
    EXPECT_EQ(lNotification->GetMessageCount(), 2) << "the loader's errors reach the user notification";
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of ELF is one. The bytes begin like a Linux shared library but are not one.
    EXPECT_FALSE(mManager->LoadPlugin(WriteTestFile(lFolder, "junk2.pqxm", "\x7f" "ELF junk").c_str()));
    EXPECT_FALSE(mManager->LoadPlugin("/usr/lib/x86_64-linux-gnu/libz.so.1")) << "a library without the entry";
}

} // namespace pqx_plugin_loader_test
