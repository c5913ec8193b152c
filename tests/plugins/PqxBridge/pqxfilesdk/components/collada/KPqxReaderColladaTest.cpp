// The COLLADA reader's driver: opening and closing files, refusing what is no COLLADA document
// (entities included), the version warnings, the scene lookup errors, the indexes, the numeric
// locale of the reading thread, and a corpus written by an independent implementation.
#include "collada/KPqxReaderCollada.h"

#include "../../DecimalCommaLocale.h"
#include "collada/DaeAttributes.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pqx_collada_reader_driver_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

/// A reader whose document reading runs a test's check after the driver's own steps.
class ObservedColladaReader : public KPqxReaderCollada
{
public:
    using KPqxReaderCollada::KPqxReaderCollada;
    // May be left empty. A test sets it to look at the reader's state while the document is still
    // loaded.
    std::function<void(ObservedColladaReader &)> mDuring;

protected:
    // The base class runs first, so the check sees the indexes filled and the reading locale in
    // force. It has to run inside this call, because Read frees the document and clears the
    // indexes before it returns.
    bool ReadDocument(KPqxScene *pScene, xmlNode *pRoot) override
    {
        const bool lRead = KPqxReaderCollada::ReadDocument(pScene, pRoot);
        // Calling an empty std::function would throw, and several tests set no check.
        if (mDuring)
            mDuring(*this);
        return lRead;
    }
};

// The trailing newline belongs to the text. The notification shows the same text with "ERROR: " in
// front, so both comparisons are built from this constant.
const char *const cColladaUnparsable = "Unable to parse xml/dae file\n";

// Gives each test a scratch folder of its own, helpers that write documents into it, and counters
// for messages and open descriptors. Tests compare the full list of messages, so an extra warning
// fails them as surely as a missing one.
class PqxColladaReaderDriver : public PqxFormatFixture
{
protected:
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders. The folder is removed before it is made, in case an earlier process with the same
    // id left one behind.
    PqxColladaReaderDriver()
        : mFolder(fs::path(PQX_FORMATS_SCRATCH) /
                  ("reader_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    ~PqxColladaReaderDriver() override
    {
        // With an error code remove_all reports failure instead of throwing. An exception leaving
        // a destructor would end the whole test program.
        std::error_code lError;
        fs::remove_all(mFolder, lError);
    }

    std::string Write(const std::string &pName, const std::string &pText) const
    {
        const fs::path lPath = mFolder / pName;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete when the path is returned. Writing the same name again
        // replaces the earlier content.
        std::ofstream(lPath, std::ios::binary) << pText;
        return lPath.string();
    }
    static std::string Fixture(const std::string &pName)
    {
        // A file that cannot be opened gives an empty string and no error, so a wrong fixture name
        // shows up only in the checks that follow.
        std::ifstream lFile(fs::path(PQX_COLLADA_DATA) / pName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(lFile), {});
    }
    /// A COLLADA document of the version attribute text (none for null) around the body.
    static std::string Document(const std::string &pBody, const char *pVersion = "1.4.1")
    {
        // Null and the empty string differ: null leaves the attribute out, while an empty string
        // writes version="". The version test uses both.
        std::string lVersion = pVersion ? std::string(" version=\"") + pVersion + "\"" : "";
        return "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\"" + lVersion + ">" + pBody +
               "</COLLADA>";
    }
    Owned<ObservedColladaReader> MakeReader() const
    {
        return Owned<ObservedColladaReader>(KPqxNew<ObservedColladaReader>(*mManager, 4));
    }
    /// The reading-or-writing details since the last call.
    std::vector<std::string> TakeMessages()
    {
        // Reads first and clears afterwards, so each call returns only what was reported since the
        // one before. A test that skips a call finds the older messages in its next one.
        std::vector<std::string> lMessages = DetailsOf(KPqxUserNotification::eReadingOrWritingFile);
        mNotification->InitAccumulator();
        return lMessages;
    }
    // Counts the entries of the Linux process's descriptor folder. The iterator's own descriptor
    // is counted as well, so only the comparison of two calls means anything, not the number
    // itself.
    static int OpenDescriptors()
    {
        int lCount = 0;
        for ([[maybe_unused]] const auto &lEntry : fs::directory_iterator("/proc/self/fd"))
            ++lCount;
        return lCount;
    }

    fs::path mFolder;
};

TEST_F(PqxColladaReaderDriver, OpeningRefusesMissingAndUnparsableFiles)
{
    Owned<ObservedColladaReader> lReader = MakeReader();
    EXPECT_FALSE(lReader->FileOpen((mFolder / "missing.dae").c_str()));
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eFileNotOpened);
    EXPECT_STREQ(lReader->GetLastErrorString(), "File not opened");
    EXPECT_FALSE(lReader->IsFileOpen());
    // Closing with no file open fails and sets the same error code as a failed open.
    EXPECT_FALSE(lReader->FileClose());
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eFileNotOpened);

    const std::string lText = Write("plain.dae", "just some text, no markup");
    // The file is opened twice on purpose: both calls fail, but the check below expects a single
    // message for the two.
    EXPECT_FALSE(lReader->FileOpen(lText.c_str()));
    EXPECT_FALSE(lReader->FileOpen(lText.c_str()));
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eFileCorrupted);
    EXPECT_STREQ(lReader->GetLastErrorString(), cColladaUnparsable);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{std::string("ERROR: ") + cColladaUnparsable}) << "once";
    EXPECT_TRUE(lReader->IsFileOpen()) << "the file stays open after a failed parse";
    EXPECT_TRUE(lReader->FileClose());
    // Closing also clears the file name, so a closed reader does not still name its last document.
    EXPECT_EQ(lReader->GetFileName(), "");
    EXPECT_FALSE(lReader->IsFileOpen());

    const std::string lFirst = Write("first.dae", Fixture("minimal.dae"));
    const std::string lSecond = Write("second.dae", Fixture("minimal.dae"));
    ASSERT_TRUE(lReader->FileOpen(lFirst.c_str()));
    // Taken while the first file is open. Opening the second should close one descriptor and open
    // one, which leaves the count unchanged.
    const int lDescriptors = OpenDescriptors();
    ASSERT_TRUE(lReader->FileOpen(lSecond.c_str()));
    EXPECT_EQ(OpenDescriptors(), lDescriptors) << "the first file was closed";
    EXPECT_EQ(lReader->GetFileName(), lSecond.c_str());
    EXPECT_TRUE(lReader->GetReadOptions());
    // Null is accepted for both results. The return value alone tells whether the open document
    // has an asset element.
    EXPECT_FALSE(lReader->GetAxisInfo(nullptr, nullptr)) << "no asset";
    // A document without animation still has a take list, and that list is empty, not null.
    ASSERT_NE(lReader->GetTakeInfo(), nullptr);
    EXPECT_EQ(lReader->GetTakeInfo()->GetCount(), 0);

    // The axis information is the open document's: an earlier one's asset does not stay.
    const std::string lWithAsset = Write("asset.dae", Document("<asset/><scene/>"));
    ASSERT_TRUE(lReader->FileOpen(lWithAsset.c_str()));
    KPqxSystemUnit lUnit(7, 7);
    EXPECT_TRUE(lReader->GetAxisInfo(nullptr, &lUnit));
    ASSERT_TRUE(lReader->FileOpen(lFirst.c_str()));
    EXPECT_FALSE(lReader->GetAxisInfo(nullptr, nullptr));
}

TEST_F(PqxColladaReaderDriver, DocumentsWithEntitiesAreRefused)
{
    // The external entity needs a file that really exists. If it were missing, the document could
    // be refused for that reason and the test would prove nothing about entities.
    Write("secret.txt", "the secret text");
    const std::string lExternal = Write("external.dae", [] {
        std::string lText = Fixture("external_entity.dae");
        return lText;
    }());
    std::string lWithFolder = Fixture("external_entity.dae");
    // Puts the test's folder where the fixture has a seven-letter placeholder. If the placeholder
    // were gone from the fixture, find would return npos and replace would throw, so a changed
    // fixture cannot pass unnoticed.
    lWithFolder.replace(lWithFolder.find("SCRATCH"), 7, mFolder.string());
    Write("external.dae", lWithFolder);
    const std::string lNetwork = Write("network.dae", Fixture("network_entity.dae"));
    const std::string lNested = Write("nested.dae", Fixture("nested_entities.dae"));
    // A parser going on after an error would still declare and expand these.
    const std::string lAfterErrors = Write("after_errors.dae", Fixture("nested_entities_after_errors.dae"));
    for (const std::string &lPath : {lExternal, lNetwork, lNested, lAfterErrors}) {
        SCOPED_TRACE(lPath);
        // A new reader for each document, so that neither the error code nor the state of one
        // refusal carries over into the next.
        Owned<ObservedColladaReader> lReader = MakeReader();
        EXPECT_FALSE(lReader->FileOpen(lPath.c_str()));
        EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eFileCorrupted);
        EXPECT_STREQ(lReader->GetLastErrorString(), cColladaUnparsable);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{std::string("ERROR: ") + cColladaUnparsable});
        // After a refused open there is no document, so reading fails too and nothing from the
        // file can reach the scene.
        EXPECT_FALSE(lReader->Read(mScene));
    }
}

TEST_F(PqxColladaReaderDriver, ReadRefusesWhatIsNoColladaScene)
{
    Owned<ObservedColladaReader> lReader = MakeReader();
    // The document handle is checked before the file: nothing has been opened yet, but the error
    // names the handle.
    EXPECT_FALSE(lReader->Read(nullptr));
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eInvalidDocumentHandle);
    EXPECT_STREQ(lReader->GetLastErrorString(), "Invalid document handle");
    // A plain document is valid but is not a scene, which has an error code of its own, apart from
    // the one for null.
    KPqxDocument *lPlain = KPqxDocument::Create(mManager, "plain");
    EXPECT_FALSE(lReader->Read(lPlain));
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eDocumentNotSupported);
    EXPECT_STREQ(lReader->GetLastErrorString(), "Document other than scene are not supported");

    // With a proper scene but no open file the error is the parse error, not "File not opened",
    // and it is also sent as a message.
    EXPECT_FALSE(lReader->Read(mScene)) << "nothing opened";
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eFileCorrupted);
    EXPECT_STREQ(lReader->GetLastErrorString(), cColladaUnparsable);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{std::string("ERROR: ") + cColladaUnparsable});

    // Both documents are well-formed, so opening succeeds and only Read turns them down. The two
    // names show that the root's name is compared with case and in full: lower case does not
    // match, nor does a longer name that starts with COLLADA.
    for (const char *lRoot : {"collada", "COLLADAx"}) {
        const std::string lPath = Write("root.dae", std::string("<") + lRoot + " version=\"1.4.1\"/>");
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lRoot;
        EXPECT_FALSE(lReader->Read(mScene)) << lRoot;
        EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eFileCorrupted) << lRoot;
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{std::string("ERROR: ") + cColladaUnparsable});
    }

    const std::string lMinimal = Write("minimal.dae", Fixture("minimal.dae"));
    ASSERT_TRUE(lReader->FileOpen(lMinimal.c_str()));
    EXPECT_TRUE(lReader->Read(mScene));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    // A document can be read once for each open. To read it again, a caller has to call FileOpen
    // first.
    EXPECT_FALSE(lReader->Read(mScene)) << "the first read freed the document";
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eFileCorrupted);
}

TEST_F(PqxColladaReaderDriver, VersionsOutsideOnePointFourAreWarnedOfAndRead)
{
    // The texts are compared whole, including the two spaces after the bracket in the second one.
    // The %s is filled in below with the version of each case.
    const std::string lOld = "Old Collada format (%s). This format is weakly supported and could cause read "
                             "errors. There is strong support for Collada format 1.4.*.";
    const std::string lNewer = "Collada format (%s)  newer than supported format 1.4.*. Might be weakly supported.";
    struct VersionCase
    {
        // Null stands for a document without the version attribute.
        const char *mVersion;
        const std::string *mWarning;
    };
    // Anything that starts with 1.4 passes without a warning. A missing or empty version and a
    // bare "1" count as old, while "1.5.0" and "10" count as newer.
    const VersionCase lCases[] = {{"1.4.1", nullptr}, {"1.4", nullptr}, {"1.4.0", nullptr}, {"1.3.1", &lOld},
                                  {nullptr, &lOld},   {"", &lOld},      {"1", &lOld},       {"1.5.0", &lNewer},
                                  {"10", &lNewer}};
    for (const VersionCase &lCase : lCases) {
        const char *lVersion = lCase.mVersion ? lCase.mVersion : "";
        SCOPED_TRACE(lCase.mVersion ? lCase.mVersion : "(none)");
        Owned<ObservedColladaReader> lReader = MakeReader();
        bool lReached = false;
        // Shows that the version check only warns: the document is still handed to the reading
        // step.
        lReader->mDuring = [&](ObservedColladaReader &) { lReached = true; };
        const std::string lPath = Write("version.dae", Document("<scene/>", lCase.mVersion));
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        EXPECT_TRUE(lReader->Read(mScene));
        EXPECT_TRUE(lReached) << "read whatever its version";
        std::vector<std::string> lExpected;
        if (lCase.mWarning) {
            std::string lWarning = *lCase.mWarning;
            // Replaces the two characters of the placeholder. With no version the text becomes
            // "Old Collada format ()".
            lWarning.replace(lWarning.find("%s"), 2, lVersion);
            lExpected.push_back("Warning: " + lWarning);
        }
        // The body is an empty scene element, so this error is reported in each case. It comes
        // after the warning, because the version is looked at before the scene.
        lExpected.push_back("ERROR: There is no <instance_visual_scene> element in the <scene> element.");
        EXPECT_EQ(TakeMessages(), lExpected);
    }
}

TEST_F(PqxColladaReaderDriver, AMissingSceneIsReportedAndReadAsAnEmptyScene)
{
    struct SceneCase
    {
        const char *mBody;
        const char *mError;
    };
    // The cases follow the order of the lookup: scene, instance, library, then the visual scene by
    // id. Each stops at the first thing missing and gives one error. A url without "#" yields an
    // empty id, which is why the message quotes "" although a visual scene "s" exists. The last
    // case resolves fully and reports nothing.
    const SceneCase lCases[] = {
        {"<library_visual_scenes><visual_scene id=\"s\"/></library_visual_scenes>",
         "There is no <scene> element in this COLLADA file."},
        {"<scene/>", "There is no <instance_visual_scene> element in the <scene> element."},
        {"<scene><instance_visual_scene url=\"#s\"/></scene>",
         "There is no <library_visual_scene> element in this COLLADA file."},
        {"<library_visual_scenes><visual_scene id=\"t\"/></library_visual_scenes>"
         "<scene><instance_visual_scene url=\"#s\"/></scene>",
         "There is no <visual_scene> element with ID \"s\"."},
        {"<library_visual_scenes><visual_scene id=\"s\"/></library_visual_scenes>"
         "<scene><instance_visual_scene url=\"s\"/></scene>",
         "There is no <visual_scene> element with ID \"\"."},
        {"<library_visual_scenes><visual_scene id=\"s\"/></library_visual_scenes>"
         "<scene><instance_visual_scene url=\"#s\"/></scene>",
         nullptr},
    };
    for (const SceneCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mBody);
        KPqxScene *lScene = KPqxScene::Create(mManager, "");
        // A value that differs from the expected one in every channel, so that the check below
        // shows that reading resets the ambient colour to opaque black, even when no visual scene
        // is found.
        lScene->GetGlobalSettings()->SetAmbientColor(KPqxColor(0.5, 0.5, 0.5, 0.5));
        Owned<ObservedColladaReader> lReader = MakeReader();
        const std::string lPath = Write("scene.dae", Document(lCase.mBody));
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        EXPECT_TRUE(lReader->Read(lScene));
        // These errors are messages only: Read returns true and the error code stays unset, so
        // callers who want to know of them must look at the notification.
        EXPECT_EQ(lReader->GetLastErrorID(), -1) << "no error code";
        EXPECT_EQ(TakeMessages(), lCase.mError ? std::vector<std::string>{std::string("ERROR: ") + lCase.mError}
                                               : std::vector<std::string>{});
        const KPqxColor lAmbient = lScene->GetGlobalSettings()->GetAmbientColor();
        EXPECT_EQ(lAmbient.mRed, 0.0);
        EXPECT_EQ(lAmbient.mGreen, 0.0);
        EXPECT_EQ(lAmbient.mBlue, 0.0);
        EXPECT_EQ(lAmbient.mAlpha, 1.0);
        EXPECT_EQ(lScene->GetRootNode()->GetChildCount(), 0);
    }
}

TEST_F(PqxColladaReaderDriver, LibrariesSourcesAndChannelsAreIndexed)
{
    Owned<ObservedColladaReader> lReader = MakeReader();
    std::vector<std::string> lIds;
    std::vector<std::string> lSources;
    std::vector<std::string> lTargets;
    // A marker address that is not dereferenced. If the check did not run, or the lookup gave no
    // result, the comparison with null below would fail.
    KPqxObject *lMissing = reinterpret_cast<KPqxObject *>(1);
    // The indexes hold pointers into the loaded document and are gone once Read returns, so their
    // content is copied into strings here.
    lReader->mDuring = [&](ObservedColladaReader &pReader) {
        for (const auto &[lId, lEntry] : pReader.GetIdIndex())
            lIds.push_back(std::string(lId.BufferConst()) + "=" +
                           reinterpret_cast<const char *>(lEntry.mElement->name) +
                           (lEntry.mObject ? "+object" : ""));
        for (const auto &[lId, lSource] : pReader.GetSourceIndex())
            lSources.push_back(std::string(lId.BufferConst()) + "=" + DaeGetAttribute(lSource, "id").BufferConst());
        // One animation can stand under several targets: "both" is listed for "a/b" and for "c/d".
        // Under one target the list keeps its order, "both" before "nested".
        for (const auto &[lTarget, lAnimations] : pReader.GetAnimationIndex()) {
            std::string lList = std::string(lTarget.BufferConst()) + ":";
            for (xmlNode *lAnimation : lAnimations) {
                lList += ' ';
                lList += DaeGetAttribute(lAnimation, "id").BufferConst();
            }
            lTargets.push_back(lList);
        }
        // Asks the camera library for an id that it does not have, which gives null and one error
        // message.
        lMissing = pReader.GetLibraryObject(KPqxReaderCollada::cLibraries[KPqxReaderCollada::eCameras], "c");
    };
    const std::string lPath = Write("indexes.dae", Fixture("indexes.dae"));
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    ASSERT_TRUE(lReader->Read(mScene));
    // The entries come in key order, which puts the camera with the empty id first. None carries
    // "+object", so at this point no element has an SDK object yet.
    EXPECT_EQ(lIds, (std::vector<std::string>{"=camera", "both=animation", "cam1=camera", "group=animation",
                                              "inner=node", "nested=animation", "outer=node", "shared=light",
                                              "skin=controller"}))
        << "the first library of each kind; a later kind replaces an earlier one of the same id";
    EXPECT_EQ(lSources, (std::vector<std::string>{"positions=positions", "times=times", "weights=weights"}));
    EXPECT_EQ(lTargets, (std::vector<std::string>{"a/b: both nested", "c/d: both"}));
    EXPECT_EQ(lMissing, nullptr);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"ERROR: No <camera> element with ID \"c\" exists."});
    EXPECT_TRUE(lReader->GetIdIndex().empty()) << "the indexes end with the document";
}

TEST_F(PqxColladaReaderDriver, TheProcessLocaleStaysWhileTheReadingThreadReadsPoints)
{
    DecimalCommaLocale lLocale;
    if (!lLocale.IsActive())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    // The comma locale is loaded: its search path is needed no more, and this C library's
    // newlocale leaks a copy of the path at every call while one is set.
    unsetenv("LOCPATH");
    // Called with null, setlocale only asks. The result is copied because the C library may reuse
    // the buffer it points to.
    const std::string lBefore = std::setlocale(LC_NUMERIC, nullptr);
    std::string lOtherThread;
    std::string lReadingPoint;
    Owned<ObservedColladaReader> lReader = MakeReader();
    // setlocale reports the locale of the whole process, localeconv the one in force for the
    // calling thread. Asked from a second thread during the read, the process must still have the
    // comma locale, while the reading thread itself sees a point.
    lReader->mDuring = [&](ObservedColladaReader &) {
        std::thread([&] { lOtherThread = std::setlocale(LC_NUMERIC, nullptr); }).join();
        lReadingPoint = std::localeconv()->decimal_point;
    };
    const std::string lPath = Write("minimal.dae", Fixture("minimal.dae"));
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    ASSERT_TRUE(lReader->Read(mScene));
    EXPECT_EQ(lOtherThread, lBefore);
    EXPECT_EQ(lReadingPoint, ".");
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), lBefore);
    // The thread's own locale must be put back after the read, or later number formatting on this
    // thread would go on using a point.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

TEST_F(PqxColladaReaderDriver, AReaderEndedWhileOpenClosesAndFreesEverything)
{
    const std::string lPath = Write("minimal.dae", Fixture("minimal.dae"));
    const int lDescriptors = OpenDescriptors();
    // Taken after the path string was made, so only the reader's own memory can change the count
    // between here and the last check.
    const long lBlocks = BlocksSinceSetUp();
    {
        // The reader is destroyed at the end of this block with neither Read nor FileClose called,
        // which leaves its destructor to close the file and free the parsed document.
        Owned<ObservedColladaReader> lReader = MakeReader();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        EXPECT_TRUE(lReader->IsFileOpen());
        // Shows that opening really holds memory. Without it the equal counts at the end would
        // prove little.
        EXPECT_GT(BlocksSinceSetUp(), lBlocks);
    }
    EXPECT_EQ(OpenDescriptors(), lDescriptors);
    EXPECT_EQ(BlocksSinceSetUp(), lBlocks);
}

TEST_F(PqxColladaReaderDriver, DocumentsOfAnIndependentWriterOpenAndRead)
{
    const fs::path lCorpus = mFolder / "corpus";
    // The script writes the documents into the corpus folder and prints their names, which the
    // shell sends to a list file. The list lies outside the corpus folder.
    const std::string lCommand = std::string("'") + PQX_PYTHON3 + "' '" + PQX_COLLADA_SCRIPTS +
                                 "/collada_corpus.py' '" + lCorpus.string() + "' > '" +
                                 (mFolder / "corpus.txt").string() + "'";
    ASSERT_EQ(std::system(lCommand.c_str()), 0) << lCommand;
    std::vector<std::string> lNames;
    std::ifstream lList(mFolder / "corpus.txt");
    for (std::string lName; std::getline(lList, lName);)
        lNames.push_back(lName);
    // Guards against a script that succeeds but lists nothing: the loop below would then check no
    // document and the test would pass.
    ASSERT_GE(lNames.size(), 10u);
    // The same content under an upper-case extension and under .xml must open as well, so the
    // reader does not go by the file name.
    fs::copy_file(lCorpus / "triangles.dae", lCorpus / "upper.DAE");
    fs::copy_file(lCorpus / "camera_light.dae", lCorpus / "named.xml");
    lNames.push_back("upper.DAE");
    lNames.push_back("named.xml");
    for (const std::string &lName : lNames) {
        SCOPED_TRACE(lName);
        // Each document gets a new scene, so nodes of one cannot affect the reading of the next.
        KPqxScene *lScene = KPqxScene::Create(mManager, "");
        Owned<ObservedColladaReader> lReader = MakeReader();
        ASSERT_TRUE(lReader->FileOpen((lCorpus / lName).c_str())) << lReader->GetLastErrorString();
        EXPECT_TRUE(lReader->Read(lScene));
        EXPECT_EQ(lReader->GetLastErrorID(), -1) << lReader->GetLastErrorString();
        // The writer gives nodes a matrix, which is baked, and its Lambert effects channels a
        // Lambert material has not: nothing else is reported.
        for (const std::string &lMessage : TakeMessages())
            EXPECT_TRUE((lMessage.starts_with("Warning: The transform of node \"") &&
                         lMessage.ends_with("\" is not compatible with PQX, so it is baked into TRS.")) ||
                        lMessage.starts_with("Warning: Material parameter not supported: "))
                << lMessage;
    }

    // The change of folder applies only to the shell that system starts, and makes zip store the
    // bare file name.
    const std::string lZip = "cd '" + lCorpus.string() + "' && zip -q archive.zae triangles.dae";
    ASSERT_EQ(std::system(lZip.c_str()), 0);
    Owned<ObservedColladaReader> lReader = MakeReader();
    // The archive holds a document that is read without error above, but its own bytes are zip
    // data and not XML, so it is refused like any unparsable file.
    EXPECT_FALSE(lReader->FileOpen((lCorpus / "archive.zae").c_str()));
    EXPECT_EQ(lReader->GetLastErrorID(), KPqxReader::eFileCorrupted);
}

} // namespace pqx_collada_reader_driver_test
