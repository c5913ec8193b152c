// The top-level reads of the three native readers: their failures and events, the hooks of the
// plug-ins around them, what each read empties first, the media folder, the document name
// prefixes, the version-5 layout, and the lock and numeric locale a read runs under.
#include "ReaderFixture.h"
#include "RecordingModules.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxFileSummary.h"
#include "readers/KPqxNativeReadSteps.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"

#include <clocale>
#include <locale.h>
#include <thread>

namespace pqxsdk_2012_0::test::read_flow {

namespace {

// One entry per plug-in and call. The position in the list is the order across all plug-ins, which
// the test of the hooks relies on.
struct Call
{
    std::string mPlugin;
    std::string mCall;
};

// File-wide because the sink is a plain function that ignores its context argument. The fixture
// clears it before and after a test, and tests clear it again just before the read they measure.
std::vector<Call> s_Calls;
/// Run by the sink on the reading thread when the plug-ins receive the pre-import event.
std::function<void()> s_OnPreImport;

void Record(const char *pPlugin, const char *pCall, void *)
{
    s_Calls.push_back({pPlugin, pCall});
    // Runs after the call is stored, once for each plug-in that receives the event. With the four
    // recording plug-ins a read therefore runs it four times, so whatever is installed must stand
    // being repeated.
    if (s_OnPreImport && std::string(pCall) == "Event:KPqxEventPreImport")
        s_OnPreImport();
}

/// The calls one plug-in received.
std::vector<std::string> CallsOf(const char *pPlugin)
{
    // Filters by plug-in and keeps the order of arrival, so the result can be compared with a
    // literal list.
    std::vector<std::string> lCalls;
    for (const Call &lCall : s_Calls)
        if (lCall.mPlugin == pPlugin)
            lCalls.push_back(lCall.mCall);
    return lCalls;
}

// Both carry the prefix that the sink sees for events, which keeps them apart from the hooks'
// plain "PreImport" and "PostImport". The pre-import text must stay equal to the literal tested in
// Record.
const std::string cPre = "Event:KPqxEventPreImport";
const std::string cPost = "Event:KPqxEventPostImport";

} // namespace

// Holds one scene and the recording plug-ins for every test here. The aliases below share this
// class but give the tests separate suite names, one per file version plus one for the lock and
// locale.
class PqxReadFlow : public ReaderFixture
{
protected:
    PqxReadFlow()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
        // The members are set up by now, so this also drops calls recorded while the plug-ins were
        // registered and the scene was created.
        s_Calls.clear();
        s_OnPreImport = nullptr;
    }
    ~PqxReadFlow() override
    {
        // The callback may capture locals of the test body by reference. They are gone when this
        // runs, so it must not survive into another test.
        s_Calls.clear();
        s_OnPreImport = nullptr;
    }

    /// A node the scene holds before a read, to see whether the read emptied it.
    void AddKeptNode()
    {
        // Each call adds one more node, so several may pile up after reads that keep the scene.
        // HasKeptNode needs just one of them.
        mScene->GetRootNode()->AddChild(KPqxNode::Create(mManager, "Kept"));
    }
    bool HasKeptNode() const
    {
        // Looks at the root's direct children only, which is where AddKeptNode puts its node.
        KPqxNode *lRoot = mScene->GetRootNode();
        for (int lIndex = 0; lIndex < lRoot->GetChildCount(); ++lIndex)
            if (std::string(lRoot->GetChild(lIndex)->GetName()) == "Kept")
                return true;
        return false;
    }

    // Declared before the scene and so constructed first: the plug-ins are in place when the scene
    // is created.
    RecordingModules mModules{*mManager, &Record};
    KPqxScene *mScene;
};

using PqxReadFlow7 = PqxReadFlow;
using PqxReadFlow6 = PqxReadFlow;
using PqxReadFlow5 = PqxReadFlow;
using PqxReadGuard = PqxReadFlow;

// Each row runs one way of calling Read on a fresh reader and compares the result, the error code,
// the calls of one plug-in and whether the scene was emptied. The post-import event appears only
// in the rows that succeed.
TEST_F(PqxReadFlow7, FailuresSetTheirCodeRaiseOnlyPreImportAndKeepTheScene)
{
    // Opening this file succeeds without the password. The missing password shows only when the
    // document is read.
    PqxFixtureFile lFixture(7200);
    lFixture.Password("secret").Field("Model").String("Model::Cube");
    const std::string lProtected = Write(lFixture, true, "protected.pqx");

    struct Row
    {
        const char *mCase;
        std::function<bool(KPqxReaderNative7 &, KPqxScene *)> mRead;
        bool mOk;
        // -1 is what a reader reports when no error was set.
        int mCode;
        std::vector<std::string> mCalls; ///< of one plug-in
        bool mKept;
    };
    const auto lOpen = [&](KPqxReaderNative7 &pReader) {
        EXPECT_TRUE(pReader.FileOpen(lProtected.c_str())) << pReader.GetLastErrorString();
    };
    const Row cRows[] = {
        {"null document", [](KPqxReaderNative7 &pReader, KPqxScene *) { return pReader.Read(nullptr); }, false,
         KPqxNativeReadSteps::cNullDocumentCode, {}, true},
        {"no file object", [](KPqxReaderNative7 &pReader, KPqxScene *pScene) { return pReader.Read(pScene); }, false,
         KPqxReader::eFileNotOpened, {"PreImport", cPre, "PostImport"}, true},
        {"main section cannot be opened",
         [&](KPqxReaderNative7 &pReader, KPqxScene *pScene) {
             // The reader has a good file of its own, but the one passed in was never opened, so
             // its main section cannot be either. This overload calls no hooks, which leaves the
             // pre-import event alone in the list.
             lOpen(pReader);
             KPqxFile lNeverOpened;
             return pReader.Read(pScene, &lNeverOpened);
         },
         false, KPqxReader::eFileCorrupted, {cPre}, true},
        {"empty password",
         [&](KPqxReaderNative7 &pReader, KPqxScene *pScene) {
             lOpen(pReader);
             return pReader.Read(pScene);
         },
         false, KPqxReader::eWrongPassword, {"PreImport", cPre, "PostImport"}, true},
        {"right password",
         [&](KPqxReaderNative7 &pReader, KPqxScene *pScene) {
             lOpen(pReader);
             // The settings object is shared by all rows, so the password is put back to empty
             // after the read and the next row starts without one.
             mSettings->SetStringProp(KPqxFileSummary::cPasswordKey, "secret");
             const bool lOk = pReader.Read(pScene);
             mSettings->SetStringProp(KPqxFileSummary::cPasswordKey, "");
             return lOk;
         },
         true, -1, {"PreImport", cPre, cPost, "PostImport"}, false},
        {"caller-given file",
         [&](KPqxReaderNative7 &pReader, KPqxScene *pScene) {
             lOpen(pReader);
             // Remembered before the read, because the reader works on the given file meanwhile.
             // That file is a local which dies when the lambda returns, so a reader still pointing
             // at it would dangle.
             KPqxFile *lOwn = pReader.GetData()->mFile;
             KPqxFile lGiven;
             lGiven.SetVersion7Mode(true);
             EXPECT_TRUE(lGiven.ProjectOpenFile(lProtected.c_str(), nullptr, false, false));
             const bool lOk = pReader.Read(pScene, &lGiven);
             EXPECT_EQ(pReader.GetData()->mFile, lOwn) << "the reader's own file is restored";
             return lOk;
         },
         true, -1, {cPre, cPost}, false},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        s_Calls.clear();
        // A successful row empties the scene, so a node is added for every row. Otherwise a later
        // failing row could not show that the scene was kept.
        AddKeptNode();
        Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
        // Cleared once more after the reader exists, so that only calls made by the read itself
        // are compared.
        s_Calls.clear();
        EXPECT_EQ(lRow.mRead(*lReader, mScene), lRow.mOk);
        EXPECT_EQ(lReader->GetLastErrorID(), lRow.mCode);
        if (lRow.mCode == KPqxReader::eWrongPassword) {
            EXPECT_STREQ(lReader->GetLastErrorString(), "Wrong password");
        }
        EXPECT_EQ(CallsOf("Fx"), lRow.mCalls) << "the guarded entry calls the hooks, the direct read none";
        EXPECT_EQ(HasKeptNode(), lRow.mKept);
    }
}

// Four plug-ins with two hooks and two events each make 16 calls. The check per plug-in proves the
// order within one, the check by index the order across all of them.
TEST_F(PqxReadFlow7, HooksOfEveryPluginRunAroundTheEvents)
{
    const std::string lPath = Write(PqxFixtureFile(7200), true);
    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    s_Calls.clear();
    ASSERT_TRUE(lReader->Read(mScene)) << lReader->GetLastErrorString();
    const std::vector<std::string> lExpected = {"PreImport", cPre, cPost, "PostImport"};
    for (const char *lPlugin : {"Fx", "Gx", "Hx", "Ix"})
        EXPECT_EQ(CallsOf(lPlugin), lExpected) << lPlugin;
    // Fatal on purpose: the loop below indexes up to 12 + 3 = 15 and would run past the end of a
    // shorter list.
    ASSERT_EQ(s_Calls.size(), 16u);
    // Entries 0 to 3 must be the first hooks and 12 to 15 the last ones, which leaves the eight
    // events in the middle.
    for (size_t lIndex = 0; lIndex < 4; ++lIndex) {
        EXPECT_EQ(s_Calls[lIndex].mCall, "PreImport") << "every plug-in's hook before any event";
        EXPECT_EQ(s_Calls[12 + lIndex].mCall, "PostImport") << "and after every event";
    }
}

// One reader, opened once, reads into two scenes in turn. The second pass must find the settings
// in the file again and carry nothing over from the first.
TEST_F(PqxReadFlow7, EachReadStartsAfreshAndFillsTheGlobalSettings)
{
    PqxFixtureFile lFixture(7200);
    // A property entry lists name, type, two descriptive strings and then the value. 2.5 is the
    // number both scenes must end up with.
    lFixture.Field("GlobalSettings")
        .Field("Properties70")
        .Field("P")
        .String("UnitScaleFactor")
        .String("double")
        .String("Number")
        .String("")
        .Double(2.5);
    const std::string lPath = Write(lFixture, true);
    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    KPqxScene *lSecond = KPqxScene::Create(mManager, "second");
    // Only the first scene gets a node, so the child count of 0 proves the emptying there. The
    // second scene starts out empty.
    AddKeptNode();
    for (KPqxScene *lScene : {mScene, lSecond}) {
        // Plants an entry under an id the file does not use. It can only vanish if the read
        // empties the map.
        lReader->GetData()->mObjectsById[99] = mScene;
        ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
        EXPECT_EQ(lReader->GetData()->mObjectsById.count(99), 0u) << "the maps of an earlier read are emptied";
        EXPECT_DOUBLE_EQ(lScene->GetGlobalSettings()->UnitScaleFactor.Get(), 2.5);
        EXPECT_EQ(lScene->GetRootNode()->GetChildCount(), 0);
        // The reader lets go of the scene when the read ends, so it holds no pointer to a document
        // the caller may destroy.
        EXPECT_EQ(lReader->GetData()->mScene, nullptr);
    }
}

// For scene.pqx the folder looked for is scene.pqm, first row beside the file, second row inside
// the folder named by the option. With neither present the URL stays empty and the read still
// succeeds.
TEST_F(PqxReadFlow7, TheMediaFolderThatExistsBecomesTheDocumentsEmbeddedUrl)
{
    namespace fs = std::filesystem;
    struct Row
    {
        const char *mCase;
        bool mBeside;
        bool mOption;
        std::string mExpected; ///< relative to the test folder
    };
    const Row cRows[] = {
        {"beside the file", true, false, "scene.pqm"},
        {"in the option's folder", false, true, "D/scene.pqm"},
        {"neither", false, false, ""},
    };
    const std::string lPath = Write(PqxFixtureFile(7200), true, "scene.pqx");
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // The rows share one test folder, so both candidates are removed before the row creates
        // its own.
        fs::remove_all(mFolder.File("scene.pqm"));
        fs::remove_all(mFolder.File("D"));
        if (lRow.mBeside)
            fs::create_directories(mFolder.File("scene.pqm"));
        if (lRow.mOption)
            fs::create_directories(mFolder.File("D/scene.pqm"));
        // Set in every row, also to empty, because the settings outlive the row and would
        // otherwise keep the folder of the one before.
        mSettings->SetStringProp(KPqxNativeReadSteps::cMediaFolderKey, lRow.mOption ? mFolder.File("D").c_str() : "");
        // Removes the information an earlier row left on the scene. Without this the last row
        // would still see the URL of the second.
        mScene->SetDocumentInfo(nullptr);
        Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        ASSERT_TRUE(lReader->Read(mScene));
        KPqxDocumentInfo *lInfo = mScene->GetDocumentInfo();
        if (lRow.mExpected.empty()) {
            // Having no document information and having one with an empty URL are both accepted as
            // "no folder found".
            EXPECT_TRUE(!lInfo || lInfo->DocumentEmbeddedUrl.Get().IsEmpty());
            EXPECT_FALSE(fs::exists(mFolder.File("scene.pqm"))) << "no folder is made";
            continue;
        }
        ASSERT_NE(lInfo, nullptr);
        EXPECT_STREQ(lInfo->GetName(), "");
        // Compared as paths rather than as text, so a doubled separator makes no difference.
        EXPECT_EQ(fs::path(lInfo->DocumentEmbeddedUrl.Get().BufferConst()),
                  fs::path(mFolder.File(lRow.mExpected)));
    }
}

// Calls the step directly, without a read. A prefix is removed only where it is the name of the
// object's own document and that document lies inside another: "Lib::Cube" becomes "Cube", while
// "Sphere" has nothing to remove.
TEST_F(PqxReadFlow7, DocumentNamePrefixesAreStrippedInSubDocuments)
{
    KPqxDocument *lLibrary = KPqxCast<KPqxDocument>(KPqxDocument::Create(mScene, "Lib"));
    ASSERT_NE(lLibrary, nullptr);
    // The precondition of the case: a library outside the scene would not count as a sub-document.
    ASSERT_EQ(lLibrary->GetDocument(), mScene);
    KPqxObject *lCube = KPqxNode::Create(lLibrary, "Lib::Cube");
    KPqxObject *lSphere = KPqxNode::Create(lLibrary, "Sphere");
    KPqxObject *lOwn = KPqxNode::Create(mScene, "scene::Own");
    KPqxNativeReadSteps::StripDocumentNamePrefixes(mScene);
    EXPECT_STREQ(lCube->GetName(), "Cube");
    // The initial name has to follow the current one, or the two would disagree after the step.
    EXPECT_STREQ(lCube->GetInitialName(), "Cube");
    EXPECT_STREQ(lSphere->GetName(), "Sphere");
    EXPECT_STREQ(lOwn->GetName(), "scene::Own") << "a document that belongs to none is unchanged";
}

// The unnamed file comes second on purpose. By then the scene is called "MyDoc", so the empty name
// shows that a read replaces the name even when the file gives none.
TEST_F(PqxReadFlow6, TheDocumentIsNamedAndTheSceneEntryPointsAtTheRoot)
{
    for (const bool lNamed : {true, false}) {
        SCOPED_TRACE(lNamed);
        PqxFixtureFile lFixture(6100);
        if (lNamed)
            lFixture.Field("Document").Field("Name").String("MyDoc");
        const std::string lPath = Write(lFixture, true, lNamed ? "named.pqx" : "unnamed.pqx");
        Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        // Maps the entry to the scene object itself before the read, so finding the root node
        // there afterwards proves the read replaced it.
        lReader->mObjectNameMap.Insert("Model::Scene", mScene);
        s_Calls.clear();
        ASSERT_TRUE(lReader->Read(mScene)) << lReader->GetLastErrorString();
        EXPECT_STREQ(mScene->GetName(), lNamed ? "MyDoc" : "");
        EXPECT_STREQ(mScene->GetInitialName(), lNamed ? "MyDoc" : "");
        EXPECT_EQ(lReader->mObjectNameMap.Find("Model::Scene"), mScene->GetRootNode());
        EXPECT_EQ(CallsOf("Fx"), (std::vector<std::string>{"PreImport", cPre, cPost, "PostImport"}));
    }
    // A main section that cannot be opened sets code 0, as in version 7.
    const std::string lPath = Write(PqxFixtureFile(6100), true);
    Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    KPqxFile lNeverOpened;
    EXPECT_FALSE(lReader->Read(mScene, &lNeverOpened));
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eFileCorrupted);
}

// A plain document and a null one are refused with different codes. The rows then check which
// layout is chosen, and that a version-5 read still empties the scene although it notifies no
// plug-in.
TEST_F(PqxReadFlow5, OnlyScenesAreReadWithoutEventsInTheLayoutTheFileHas)
{
    Owned<KPqxReaderNative5> lReader = Make<KPqxReaderNative5>();
    const std::string lPath = Write(PqxFixtureFile(5800), true);
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    KPqxDocument *lDocument = KPqxCast<KPqxDocument>(KPqxDocument::Create(mManager, "doc"));
    EXPECT_FALSE(lReader->Read(lDocument));
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxNativeReadSteps::cNotSceneCode);
    EXPECT_FALSE(lReader->Read(nullptr));
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxNativeReadSteps::cNullDocumentCode);

    struct Row
    {
        const char *mCase;
        PqxFixtureFile mFixture;
        bool mBinary;
        bool mBeforeVersion6;
    };
    // The number 5800 alone does not decide the layout. With a Definitions section the file counts
    // as version 6 or later, without one as older.
    PqxFixtureFile lWithDefinitions(5800);
    lWithDefinitions.Field("Definitions").Field("Version").Int(100);
    PqxFixtureFile lOld(5700);
    // The text rows need a version line that agrees with their number. 5.7.0 lies below the 5.8.0
    // boundary case and 5.8.1 above it.
    lOld.VersionLine("; PQX 5.7.0 project file");
    PqxFixtureFile lLater(5810);
    lLater.VersionLine("; PQX 5.8.1 project file");
    const Row cRows[] = {
        {"5.8.0 without Definitions", PqxFixtureFile(5800), true, true},
        {"5.8.0 with Definitions", lWithDefinitions, true, false},
        {"5.7.0", lOld, false, true},
        {"5.8.1", lLater, false, false},
    };
    int lFile = 0;
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        AddKeptNode();
        Owned<KPqxReaderNative5> lLayout = Make<KPqxReaderNative5>();
        const std::string lLayoutPath = Write(lRow.mFixture, lRow.mBinary, FileName("layout", ++lFile));
        ASSERT_TRUE(lLayout->FileOpen(lLayoutPath.c_str())) << lLayout->GetLastErrorString();
        s_Calls.clear();
        ASSERT_TRUE(lLayout->Read(mScene)) << lLayout->GetLastErrorString();
        // Asked after the read, since this is the mode the reader's file was left in by choosing
        // the layout.
        EXPECT_EQ(lLayout->mFile->IsBeforeVersion6(), lRow.mBeforeVersion6);
        EXPECT_TRUE(s_Calls.empty()) << "no events and no hooks";
        EXPECT_FALSE(HasKeptNode());
    }
}

TEST_F(PqxReadGuard, TheReadingThreadAloneReadsUnderTheCLocale)
{
    // Copied into a string, because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string lProcess = std::setlocale(LC_ALL, nullptr);
    // Gives the process a locale whose name differs from "C", so that the two can be told apart
    // below.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    const locale_t lBefore = uselocale(nullptr);
    std::string lReading;
    std::string lOther;
    bool lOtherHasNone = false;
    s_OnPreImport = [&] {
        // Takes the name from the thread's own locale object, a glibc detail. setlocale would
        // report the locale of the process instead.
        lReading = uselocale(nullptr)->__names[LC_NUMERIC];
        // Joined inside the callback, so the second thread looks while the read is still under way
        // and the captured results are complete before it goes on.
        std::thread([&] {
            lOtherHasNone = uselocale(nullptr) == LC_GLOBAL_LOCALE;
            lOther = std::setlocale(LC_NUMERIC, nullptr);
        }).join();
    };
    const std::string lPath6 = Write(PqxFixtureFile(6100), true);
    const std::string lPath7 = Write(PqxFixtureFile(7200), true);
    // 7 goes through the guarded entry, 6 calls the direct read, and 0 is a reader without a file.
    // The last still raises the pre-import event, so it shows that a failing read sets and
    // restores the locale as well.
    for (const int lCase : {7, 6, 0}) {
        SCOPED_TRACE(lCase);
        // Emptied so that a case whose callback never ran cannot pass on the names of the case
        // before.
        lReading.clear();
        lOther.clear();
        bool lOk = false;
        if (lCase == 6) {
            // Called directly, without the guarded entry.
            Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
            ASSERT_TRUE(lReader->FileOpen(lPath6.c_str()));
            lOk = lReader->Read(mScene, nullptr);
        } else {
            Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
            if (lCase == 7) {
                ASSERT_TRUE(lReader->FileOpen(lPath7.c_str()));
            }
            lOk = lReader->Read(mScene);
        }
        EXPECT_EQ(lOk, lCase != 0) << "case 0 has no file";
        EXPECT_EQ(lReading, "C");
        EXPECT_TRUE(lOtherHasNone);
        EXPECT_EQ(lOther, "C.UTF-8") << "the process keeps its locale";
        EXPECT_EQ(uselocale(nullptr), lBefore) << "the reading thread gets its locale back";
    }
    // Undoes the change for the whole process, which tests run afterwards would otherwise inherit.
    std::setlocale(LC_ALL, lProcess.c_str());
}

// The files differ in version, in encoding and in model count (1 and 2), so state mixed up between
// the threads would show in the numbers.
TEST_F(PqxReadGuard, TwoThreadsReadTwoFilesAtOnce)
{
    PqxFixtureFile lFirst(7200);
    lFirst.Field("Model").String("Model::A");
    PqxFixtureFile lSecond(6100);
    lSecond.Field("Model").String("Model::B");
    lSecond.Field("Model").String("Model::C");
    const std::string lPaths[] = {Write(lFirst, true, "first.pqx"), Write(lSecond, false, "second.pqx")};
    bool lOk[2] = {false, false};
    int lModels[2] = {0, 0};
    // Every SDK object is created inside the thread. The threads share only the paths, which they
    // just read, and the result arrays, where each writes its own element.
    const auto lImport = [&](int pIndex) {
        KPqxSdkManager *lManager = KPqxSdkManager::Create();
        KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
        KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
        lImporter->SetIOSettings(lSettings);
        KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
        // The format argument -1 leaves it to the importer to detect the format. Import runs only
        // if Initialize succeeded.
        lOk[pIndex] = lImporter->Initialize(lPaths[pIndex].c_str(), -1, lSettings) && lImporter->Import(lScene);
        lModels[pIndex] = lSettings->GetIntProp(KPqxFileSummary::cModelCountKey, -1);
        // The importer and the settings go before the manager they were created with.
        lImporter->Destroy();
        lSettings->Destroy();
        lManager->Destroy();
    };
    std::thread lThreads[] = {std::thread(lImport, 0), std::thread(lImport, 1)};
    for (std::thread &lThread : lThreads)
        lThread.join();
    // Read only after both joins, which make the threads' writes visible here.
    EXPECT_TRUE(lOk[0]);
    EXPECT_TRUE(lOk[1]);
    EXPECT_EQ(lModels[0], 1);
    EXPECT_EQ(lModels[1], 2);
}

} // namespace pqxsdk_2012_0::test::read_flow
