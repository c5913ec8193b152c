// The manager's life and services: what the first manager sets up, several managers and the
// default one, the order of the destruction, every block given back, the message sink and the
// user notification, and the file format version.
#include "core/manager/KPqxSdkManager.h"

#include "animation/KPqxKeyBlockPools.h"
#include "core/documents/KPqxLibrary.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFileVersion.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "system/KPqxClassHandlerRegistry.h"
#include "system/KPqxEvents.h"
#include "system/KPqxPooledName.h"
#include "system/KPqxUserNotification.h"
#include "system/KPqxXRefManager.h"
#include "system/KTime.h"

#include "../../../ManagedObjects.h"
#include "../../../SdkTestFiles.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_sdk_manager_test {

// Takes live managers through creation, use and destruction, and reads allocation counters to see
// that nothing stays behind. The tests start from the fixture's mManager; those that destroy it
// set the pointer to null, and one then creates a replacement. The fixture carries the SDK class's
// name and hides it in this namespace, so the test bodies write ::KPqxSdkManager for the real
// class. The clock, the key block pools and the pooled names are shared by the managers, which is
// why the tests look at them after the first creation and after the last destruction.
class KPqxSdkManager : public ManagedObjects
{
};

/// Everything the process-wide set-up makes is there.
bool ProcessWideStateExists()
{
    // MakePooledName answers null once the last manager is gone, so a pooled name serves as a
    // probe. It is asked for last, and only if the clock and the pools exist.
    return KPqxSystemClockCount() > 0 && KPqxKeyBlockPoolsExist() && MakePooledName("probe") != nullptr;
}

TEST_F(KPqxSdkManager, TheFirstManagerSetsUpClassesLibrariesVersionAndErrors)
{
    EXPECT_TRUE(mManager->FindClass("KPqxNode").IsValid());
    KPqxLibrary *lRoot = mManager->GetRootLibrary();
    ASSERT_NE(lRoot, nullptr);
    EXPECT_STREQ(lRoot->GetName(), "Pqx Libraries");
    ASSERT_EQ(lRoot->RootProperty.GetSrcObjectCount(), 2);
    EXPECT_EQ(lRoot->RootProperty.GetSrcObject(0), mManager->GetSystemLibrary());
    EXPECT_EQ(lRoot->RootProperty.GetSrcObject(1), mManager->GetUserLibrary());
    EXPECT_STREQ(mManager->GetSystemLibrary()->GetName(), "Pqx System Libraries");
    EXPECT_STREQ(mManager->GetUserLibrary()->GetName(), "Pqx User   Libraries");
    // Root, system and user library with one information object each: 3 + 3 = 6.
    EXPECT_EQ(mManager->GetPersistentObjectCount(), 6) << "the libraries and their information";

    // The node gives the sweep something to remove. The object count coming back to 6 then shows
    // both that the node went and that the libraries stayed.
    KPqxNode::Create(mManager, "node");
    mManager->DestroyAllObjects(nullptr, false);
    EXPECT_EQ(mManager->GetNodeCount(), 0);
    EXPECT_EQ(mManager->GetObjectCount(), 6) << "the libraries are persistent";
    EXPECT_EQ(mManager->GetRootLibrary()->RootProperty.GetSrcObjectCount(), 2);

    int lMajor = 0, lMinor = 0, lRevision = 0;
    mManager->GetFileFormatVersion(lMajor, lMinor, lRevision);
    EXPECT_EQ(std::vector<int>({lMajor, lMinor, lRevision}), std::vector<int>({7, 2, 0}));
    // The packed number holds the major version in the thousands, the minor in the hundreds and
    // the revision in the last two digits: 7305 gives 7, then 305 gives 3, and 5 is left. 7099
    // shows that a revision may use both digits.
    for (const auto &[lVersion, lExpected] : std::vector<std::pair<int, std::vector<int>>>{
             {6100, {6, 1, 0}}, {7305, {7, 3, 5}}, {7099, {7, 0, 99}}, {0, {0, 0, 0}}}) {
        KPqxSplitFileVersion(lVersion, lMajor, lMinor, lRevision);
        EXPECT_EQ(std::vector<int>({lMajor, lMinor, lRevision}), lExpected) << lVersion;
    }

    EXPECT_EQ(mManager->GetLastErrorID(), -1);
    EXPECT_STREQ(mManager->GetLastErrorString(), "");
    EXPECT_STREQ(mManager->GetError().GetErrorString(0), "Object not found");
    EXPECT_STREQ(mManager->GetError().GetErrorString(1), "Name already in use");
    // An index past the two texts answers null, not an empty string, so a caller has to check
    // before printing it.
    EXPECT_EQ(mManager->GetError().GetErrorString(2), nullptr);
    mManager->GetError().SetLastErrorID(1);
    EXPECT_STREQ(mManager->GetLastErrorString(), "Name already in use");
    // An ID without a text in the table can still be the last error if it brings its own text.
    mManager->GetError().SetLastErrorWithText(7, "custom");
    EXPECT_EQ(mManager->GetLastErrorID(), 7);
    EXPECT_STREQ(mManager->GetLastErrorString(), "custom");

    EXPECT_NE(mManager->GetIOPluginRegistry(), nullptr);
    EXPECT_NE(mManager->GetXRefManager(), nullptr);
    ASSERT_NE(mManager->GetClassHandlerRegistry(), nullptr);
    EXPECT_EQ(mManager->GetClassHandlerRegistry()->GetManager(), mManager);
    EXPECT_EQ(mManager->GetIOSettings(), nullptr);
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    mManager->SetIOSettings(lSettings);
    EXPECT_EQ(mManager->GetIOSettings(), lSettings);
    // The manager keeps a pointer to the settings but they are swept like other objects. The
    // pointer has to be cleared with them, or the getter would hand out a destroyed object.
    mManager->DestroyAllObjects(nullptr, false);
    EXPECT_EQ(mManager->GetIOSettings(), nullptr) << "the settings went with the other objects";
}

TEST_F(KPqxSdkManager, TheDefaultManagerIsTheOldestAliveAndTheSetUpLastsToTheLast)
{
    ASSERT_EQ(::KPqxSdkManager::GetDefaultManager(), mManager);
    ::KPqxSdkManager *lSecond = ::KPqxSdkManager::Create();
    ::KPqxSdkManager *lThird = ::KPqxSdkManager::Create();
    ASSERT_TRUE(lSecond && lThird);
    EXPECT_EQ(::KPqxSdkManager::GetDefaultManager(), mManager) << "a later manager does not become the default";
    EXPECT_EQ(KPqxSystemClockCount(), 1) << "only the first manager starts the clock";
    EXPECT_TRUE(lThird->FindClass("KPqxNode").IsValid());
    ASSERT_NE(lThird->GetRootLibrary(), nullptr);
    EXPECT_NE(lThird->GetRootLibrary(), mManager->GetRootLibrary()) << "every manager has its own roots";

    // The order covers both cases: destroying the default passes the role to the oldest manager
    // left, and destroying the third, which is not the default, changes nothing.
    mManager->Destroy();
    mManager = nullptr;
    EXPECT_EQ(::KPqxSdkManager::GetDefaultManager(), lSecond);
    EXPECT_TRUE(ProcessWideStateExists());
    EXPECT_TRUE(lThird->FindClass("KPqxNode").IsValid());
    lThird->Destroy();
    EXPECT_EQ(::KPqxSdkManager::GetDefaultManager(), lSecond);
    EXPECT_TRUE(ProcessWideStateExists());
    lSecond->Destroy();
    EXPECT_EQ(::KPqxSdkManager::GetDefaultManager(), nullptr);
    EXPECT_EQ(KPqxSystemClockCount(), 0);
    EXPECT_FALSE(KPqxKeyBlockPoolsExist());
    EXPECT_EQ(MakePooledName("probe"), nullptr);
    EXPECT_EQ(Counts().mLive, 0) << "every block came back";
}

TEST_F(KPqxSdkManager, AManagerWithObjectsGivesBackEveryBlock)
{
    mManager->Destroy();
    mManager = nullptr;
    ASSERT_EQ(Counts().mLive, 0);
    // Zero live blocks would also be seen if nothing had gone through the counted allocator. The
    // total taken here lets the end of the test show that blocks were really asked for.
    const size_t lAllocs = Counts().mAllocs + Counts().mCallocs;
    ::KPqxSdkManager *lManager = ::KPqxSdkManager::Create();
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxNode *lNode = KPqxNode::Create(lScene, "node");
    lScene->RootProperty.ConnectSrcObject(lNode);
    KPqxIOSettings::Create(lScene, "settings");
    // The results are dropped on purpose. Whatever the notification, the sink and the named folder
    // hold must be given back by Destroy alone.
    lManager->CreateUserNotification("", "");
    lManager->GetMessageSink();
    lManager->GetXRefManager()->AddNamedFolder("assets", "/tmp");
    lManager->Destroy();
    EXPECT_GT(Counts().mAllocs + Counts().mCallocs, lAllocs);
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(KPqxSdkManager, CreateAnswersNullWhenItsOwnBlocksCannotBeHad)
{
    // No other manager may be alive here, since only the first one makes the process-wide state.
    // Each failing Create then has to undo that state as well.
    mManager->Destroy();
    mManager = nullptr;
    // The manager, its registry (first asked for among blocks of its size), or everything.
    for (size_t lSize : {sizeof(::KPqxSdkManager), sizeof(KPqxIOPluginRegistry), size_t(0)}) {
        SCOPED_TRACE(lSize);
        Counts().mFailSize = lSize;
        Counts().mFail = lSize == 0;
        EXPECT_EQ(::KPqxSdkManager::Create(), nullptr);
        // The switches are cleared before the checks, so the refusal covers exactly one Create.
        Counts().mFailSize = 0;
        Counts().mFail = false;
        EXPECT_EQ(Counts().mLive, 0) << "what it made is undone";
        EXPECT_EQ(::KPqxSdkManager::GetDefaultManager(), nullptr);
        EXPECT_EQ(KPqxSystemClockCount(), 0);
    }
    mManager = ::KPqxSdkManager::Create();
    ASSERT_NE(mManager, nullptr);
    EXPECT_EQ(::KPqxSdkManager::GetDefaultManager(), mManager);
}

TEST_F(KPqxSdkManager, DestroyingUnloadsTheModulesWhileTheLibrariesLive)
{
    PqxTestModuleLog *lLog = OpenModuleLog(PQX_TEST_MODULE_GOOD);
    ASSERT_NE(lLog, nullptr);
    // The hook captures nothing and can reach the vector only because it is static. A static also
    // outlives the test, hence the clear before use.
    static std::vector<bool> s_aSawLibraries;
    s_aSawLibraries.clear();
    lLog->mStopHook = [](::KPqxSdkManager *pManager) {
        KPqxLibrary *lRoot = pManager->GetRootLibrary();
        // At least three objects means that the libraries are still counted, and two children that
        // the root has not been taken apart.
        s_aSawLibraries.push_back(lRoot && pManager->GetObjectCount() >= 3 &&
                                  lRoot->RootProperty.GetSrcObjectCount() == 2);
    };
    ASSERT_TRUE(mManager->LoadPlugin(PQX_TEST_MODULE_GOOD));
    KPqxNode::Create(mManager, "node");
    mManager->Destroy();
    mManager = nullptr;
    lLog->mStopHook = nullptr;
    // The hook is expected to run twice for the one module, with the libraries whole both times.
    EXPECT_EQ(s_aSawLibraries, std::vector<bool>({true, true}));
    EXPECT_EQ(lLog->mDestroys, 2);
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(KPqxSdkManager, TheBindPoseCountLeavesRestPosesOut)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    EXPECT_EQ(mManager->GetBindPoseCount(lScene), 0);
    // The flag is set explicitly for both values, so the result does not rest on a pose's default.
    // The first and third are bind poses, which makes the 2 expected below.
    for (bool lBind : {true, false, true, false, false}) {
        KPqxPose *lPose = KPqxPose::Create(lScene, "pose");
        lPose->SetIsBindPose(lBind);
    }
    KPqxPose::Create(mManager, "not in the scene");
    EXPECT_EQ(mManager->GetBindPoseCount(lScene), 2);
    EXPECT_EQ(mManager->GetBindPoseCount(nullptr), 0);
}

// Two instances serve as listeners that the test tells apart by address.
struct Recorder : KPqxMessageSink::Listener
{
    void Receive(const KPqxEventBase &) override { ++mCount; }
    int mCount = 0;
};

TEST_F(KPqxSdkManager, MessageSinkAndUserNotification)
{
    KPqxMessageSink *lSink = mManager->GetMessageSink();
    ASSERT_NE(lSink, nullptr);
    EXPECT_EQ(lSink->GetListenerCount(), 0);
    EXPECT_EQ(mManager->GetMessageSink(), lSink) << "made once";
    // Setting the sink already in use must succeed and keep it, not destroy it as a replaced one.
    EXPECT_TRUE(mManager->SetMessageSink(lSink));
    EXPECT_EQ(mManager->GetMessageSink(), lSink);

    Recorder lFirst, lSecond;
    lSink->AddListener(&lFirst);
    lSink->AddListener(&lSecond);
    // Declared before lLog, so the file is closed before the folder is deleted at the end of the
    // scope.
    QTemporaryDir lFolder;
    const std::string lLogFile = lFolder.filePath("notes.log").toStdString();
    // Asking does not create: the getter answers null until CreateUserNotification has run.
    EXPECT_EQ(mManager->GetUserNotification(), nullptr);
    KPqxUserNotification *lNotification = mManager->CreateUserNotification(lLogFile.c_str(), "Import notes");
    ASSERT_NE(lNotification, nullptr);
    EXPECT_EQ(mManager->CreateUserNotification("other.log", "other"), lNotification) << "one notification";
    EXPECT_EQ(mManager->GetUserNotification(), lNotification);
    EXPECT_EQ(lNotification->GetMessageSink(), lSink);

    // Null gives up the current sink. The next GetMessageSink must answer one with the same
    // listeners in the same order, and lSink is not used from here on.
    EXPECT_TRUE(mManager->SetMessageSink(nullptr));
    KPqxMessageSink *lFresh = mManager->GetMessageSink();
    ASSERT_NE(lFresh, nullptr);
    ASSERT_EQ(lFresh->GetListenerCount(), 2);
    EXPECT_EQ(lFresh->GetListener(0), &lFirst);
    EXPECT_EQ(lFresh->GetListener(1), &lSecond);
    EXPECT_EQ(lNotification->GetMessageSink(), lFresh) << "the notification is handed the new sink";

    lNotification->AddMessage("first line");
    lNotification->AddMessage("second line");
    // The file is read only after the notification is destroyed. The description comes first, then
    // the messages in the order they were added.
    mManager->DestroyUserNotification();
    EXPECT_EQ(mManager->GetUserNotification(), nullptr);
    QFile lLog(QString::fromStdString(lLogFile));
    ASSERT_TRUE(lLog.open(QIODevice::ReadOnly));
    EXPECT_EQ(lLog.readAll().toStdString(), "Import notes\nfirst line\nsecond line\n");
    // With no notification left, a second call must do nothing.
    mManager->DestroyUserNotification();
}

} // namespace pqx_sdk_manager_test
