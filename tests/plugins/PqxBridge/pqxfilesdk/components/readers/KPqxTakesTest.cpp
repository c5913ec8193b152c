// Take information records and the "Takes" blocks of the native readers: the record's defaults
// and copies, the header's list of takes with the current take option and separate take files
// (regular files only), and the main section's list that chooses what a read reads or stores.
#include "ReaderFixture.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxFileSummary.h"
#include "readers/KPqxTakeInfo.h"
#include "readers/KPqxTakesSection.h"

#include <sys/stat.h>

namespace pqxsdk_2012_0::test::takes {
namespace {

using KPqxFileSummary::cCurrentTakeKey;

// Both arguments are raw KTime counts and the second is an end point, not a length: Span(10, 20)
// stops at 20.
KTimeSpan Span(int64_t pStart, int64_t pStop)
{
    return KTimeSpan{KTime(pStart), KTime(pStop)};
}

// The header test counts on these same defaults: a take whose block is absent must come back with
// an empty description, a stop of 0 and no thumbnail.
TEST(PqxTakeInfo, ANewRecordHasTheDefaults)
{
    const KPqxTakeInfo lInfo;
    EXPECT_TRUE(lInfo.name.IsEmpty());
    EXPECT_TRUE(lInfo.importName.IsEmpty());
    EXPECT_TRUE(lInfo.description.IsEmpty());
    EXPECT_TRUE(lInfo.select);
    EXPECT_EQ(lInfo.localTimeSpan.mStart.Get(), 0);
    EXPECT_EQ(lInfo.referenceTimeSpan.mStop.Get(), 0);
    EXPECT_EQ(lInfo.importOffset.Get(), 0);
    EXPECT_EQ(lInfo.importOffsetType, 1);
    EXPECT_EQ(lInfo.layerInfoList.GetCount(), 0);
    EXPECT_EQ(lInfo.currentLayer, -1);
    EXPECT_EQ(lInfo.GetTakeThumbnail(), nullptr);
}

// Copies must be deep for the layer entries and shallow for the thumbnail; Filled supplies the
// source and ExpectSame checks both kinds by comparing pointers.
class PqxTakeInfoCopies : public ReaderFixture
{
protected:
    /// A record with every member set and two layers.
    KPqxTakeInfo Filled()
    {
        // The values set below differ from those of a new record, so a member that a copy forgets
        // shows up as a mismatch, for example select false against the default true.
        KPqxTakeInfo lInfo;
        lInfo.name = "Walk";
        lInfo.importName = "Walk imported";
        lInfo.description = "a walk";
        lInfo.select = false;
        lInfo.localTimeSpan = Span(1, 2);
        lInfo.referenceTimeSpan = Span(3, 4);
        lInfo.importOffset = KTime(5);
        lInfo.importOffsetType = 0;
        lInfo.layerInfoList.AddNewCopy(KPqxLayerInfo{"Base", 0});
        lInfo.layerInfoList.AddNewCopy(KPqxLayerInfo{"Upper", 3});
        // This is the id given to "Upper", not a position: the list has two entries, so 3 would be
        // out of range as an index.
        lInfo.currentLayer = 3;
        lInfo.SetTakeThumbnail(mThumbnail);
        return lInfo;
    }

    // The two records must be separate objects, because the layer entries are required to have
    // different addresses. One end of each time span is compared: the stop of the local span and
    // the start of the reference span.
    static void ExpectSame(const KPqxTakeInfo &pCopy, const KPqxTakeInfo &pSource)
    {
        EXPECT_EQ(pCopy.name, pSource.name);
        EXPECT_EQ(pCopy.importName, pSource.importName);
        EXPECT_EQ(pCopy.description, pSource.description);
        EXPECT_EQ(pCopy.select, pSource.select);
        EXPECT_EQ(pCopy.localTimeSpan.mStop.Get(), pSource.localTimeSpan.mStop.Get());
        EXPECT_EQ(pCopy.referenceTimeSpan.mStart.Get(), pSource.referenceTimeSpan.mStart.Get());
        EXPECT_EQ(pCopy.importOffset.Get(), pSource.importOffset.Get());
        EXPECT_EQ(pCopy.importOffsetType, pSource.importOffsetType);
        EXPECT_EQ(pCopy.currentLayer, pSource.currentLayer);
        EXPECT_EQ(pCopy.GetTakeThumbnail(), pSource.GetTakeThumbnail());
        // This has to be fatal, since the loop indexes both lists up to the copy's count. It
        // leaves this helper alone; the calling test carries on.
        ASSERT_EQ(pCopy.layerInfoList.GetCount(), pSource.layerInfoList.GetCount());
        for (int i = 0; i < pCopy.layerInfoList.GetCount(); ++i) {
            EXPECT_NE(pCopy.layerInfoList[i], pSource.layerInfoList[i]) << "each record owns its entries";
            EXPECT_EQ(pCopy.layerInfoList[i]->name, pSource.layerInfoList[i]->name);
            EXPECT_EQ(pCopy.layerInfoList[i]->id, pSource.layerInfoList[i]->id);
        }
    }

    // The initializer needs mManager, which is available because the base fixture is constructed
    // before this member.
    KPqxThumbnail *mThumbnail = KPqxThumbnail::Create(mManager, "thumbnail");
};

TEST_F(PqxTakeInfoCopies, CopiesAndAssignmentsCopyEveryMemberAndShareTheThumbnail)
{
    // The size is set before the records are made so that the byte count checked after the copies
    // are destroyed has a known value.
    mThumbnail->SetSize(64);
    const KPqxTakeInfo lSource = Filled();
    {
        // The inner scope destroys both copies before the thumbnail is examined again. A record
        // that deleted its thumbnail on destruction would break the checks that follow.
        const KPqxTakeInfo lCopy(lSource);
        ExpectSame(lCopy, lSource);
        KPqxTakeInfo lAssigned;
        // The target starts with a layer of its own, so assignment must replace the list.
        // Appending would give three entries instead of two and fail the count check.
        lAssigned.layerInfoList.AddNewCopy(KPqxLayerInfo{"Old", 9});
        lAssigned = lSource;
        ExpectSame(lAssigned, lSource);
    }
    // The copies are gone; the thumbnail they shared is still the manager's.
    ASSERT_EQ(lSource.GetTakeThumbnail(), mThumbnail);
    // 12288 is 64 * 64 * 3, which follows from the size of 64 set at the start.
    EXPECT_EQ(mThumbnail->GetSizeInBytes(), 12288);
    EXPECT_NE(mThumbnail->GetThumbnailImage(), nullptr);

    // Source and target are now the same object. A copy that clears its target list before reading
    // the source would lose both layers, so the result is compared with a freshly filled record.
    KPqxTakeInfo lSelf = Filled();
    KPqxTakeInfo &lAlias = lSelf;
    lSelf = lAlias;
    lSelf.CopyLayerInfo(lAlias);
    ExpectSame(lSelf, Filled());
}

/// Take records of a "Takes" block written as fixture fields.
struct TakeSpec
{
    const char *mName;
    // Null leaves out more than the comment: Takes writes "LocalTime" and "ReferenceTime" under
    // the same condition, so such a take has no spans either.
    const char *mComments = nullptr;
    const char *mFileName = nullptr;
    bool mThumbnail = false;
};

// Tests write a "Takes" block with Takes, open the file with OpenFile and run the section reader
// through ReadList, which leaves its results in mTakeInfo and in the current take setting.
class PqxTakesSections : public ReaderFixture
{
protected:
    // A null pCurrent omits the "Current" field. With pBlock false the "Takes" field is written
    // bare, and pCurrent and pTakes are ignored.
    static void Takes(PqxFixtureField &pParent, const char *pCurrent, std::initializer_list<TakeSpec> pTakes,
                      bool pBlock = true)
    {
        PqxFixtureField &lTakes = pParent.Field("Takes");
        if (!pBlock)
            return;
        if (pCurrent)
            lTakes.Field("Current").String(pCurrent);
        // A spec with just a name adds no child fields to its "Take", which is how the case of a
        // take without a block is produced.
        for (const TakeSpec &lSpec : pTakes) {
            PqxFixtureField &lTake = lTakes.Field("Take").String(lSpec.mName);
            if (lSpec.mFileName)
                lTake.Field("FileName").String(lSpec.mFileName);
            // The local span ends at 20 and the reference span at 40, so a reader that mixed up
            // the two fields would yield a different stop.
            if (lSpec.mComments) {
                lTake.Field("Comments").String(lSpec.mComments);
                lTake.Field("LocalTime").Long(10).Long(20);
                lTake.Field("ReferenceTime").Long(30).Long(40);
            }
            if (lSpec.mThumbnail)
                lTake.Field("Thumbnail").Field("Version").Int(100);
        }
    }

    /// The fixture opened as a container with its main section open.
    std::unique_ptr<KPqxFile> OpenFile(const PqxFixtureFile &pFixture, const std::string &pName, bool pBinary = true)
    {
        // A failed open is reported without ending the test, because a fatal GoogleTest assertion
        // cannot be used in a function that returns a value. The file object is returned either
        // way.
        const std::string lPath = Write(pFixture, pBinary, pName);
        auto lFile = std::make_unique<KPqxFile>();
        lFile->SetVersion7Mode(true);
        EXPECT_TRUE(lFile->ProjectOpenFile(lPath.c_str(), nullptr, false, true)) << lPath;
        return lFile;
    }

    // The caller must already have opened the block that contains "Takes"; the tests enter
    // "Header" first. Without pThumbnail an empty callback is passed.
    void ReadList(KPqxFile &pFile, const KPqxTakesSection::ThumbnailReader &pThumbnail = {})
    {
        // Seeding the setting shows that the reader writes it even when there is nothing to
        // choose: the rows without takes expect an empty string, not "stale".
        mSettings->SetStringProp(cCurrentTakeKey, "stale");
        KPqxTakesSection::ReadTakeInfoList(pFile, mSettings, mTakeInfo, pThumbnail);
    }
    // The fallback "absent" keeps a missing property distinguishable from one that was set to an
    // empty string.
    KString Current() const { return mSettings->GetStringProp(cCurrentTakeKey, KString("absent")); }

    // The array holds pointers to heap records, so they must be deleted explicitly. Tests that
    // swap the array into a reader have to swap it back before this runs.
    ~PqxTakesSections() override { mTakeInfo.DeleteAndClear(); }

    KPqxArray<KPqxTakeInfo *> mTakeInfo;
};

// The current name is kept if it matches a listed take exactly. Otherwise the first take is
// chosen, and with no takes the setting becomes empty.
TEST_F(PqxTakesSections, TheHeaderListChoosesTheCurrentTake)
{
    struct Row
    {
        const char *mCase;
        std::function<void(PqxFixtureFile &)> mFill;
        std::vector<const char *> mNames;
        const char *mCurrent;
    };
    // For example, "t2" does not match "T2", so "T1" is chosen as the first in the list. Duplicate
    // names are both kept as separate records.
    const Row cRows[] = {
        {"current listed", [](PqxFixtureFile &f) { Takes(f.Field("Header"), "T2", {{"T1"}, {"T2"}}); }, {"T1", "T2"},
         "T2"},
        {"current missing", [](PqxFixtureFile &f) { Takes(f.Field("Header"), "Missing", {{"T1"}, {"T2"}}); },
         {"T1", "T2"}, "T1"},
        {"current of another case", [](PqxFixtureFile &f) { Takes(f.Field("Header"), "t2", {{"T1"}, {"T2"}}); },
         {"T1", "T2"}, "T1"},
        {"no take", [](PqxFixtureFile &f) { Takes(f.Field("Header"), "T1", {}); }, {}, ""},
        {"no block", [](PqxFixtureFile &f) { Takes(f.Field("Header"), "T1", {}, false); }, {}, ""},
        {"no takes", [](PqxFixtureFile &f) { f.Field("Header").Field("Other"); }, {}, ""},
        {"duplicate names", [](PqxFixtureFile &f) { Takes(f.Field("Header"), "T", {{"T"}, {"T"}}); }, {"T", "T"},
         "T"},
    };
    // The counter gives each row a file name of its own.
    int lFiles = 0;
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        PqxFixtureFile lFixture(7100);
        lRow.mFill(lFixture);
        auto lFile = OpenFile(lFixture, FileName("header", ++lFiles));
        ASSERT_TRUE(lFile->FieldReadBegin("Header"));
        ASSERT_TRUE(lFile->FieldReadBlockBegin());
        // This leftover record must be removed by the read; if the reader appended instead, the
        // count would be one too high.
        mTakeInfo.AddNewCopy(KPqxTakeInfo());
        ReadList(*lFile);
        // Fatal because the loop below uses the record index to look up mNames.
        ASSERT_EQ(mTakeInfo.GetCount(), int(lRow.mNames.size())) << "the earlier records are gone";
        for (int i = 0; i < mTakeInfo.GetCount(); ++i) {
            EXPECT_STREQ(mTakeInfo[i]->name.BufferConst(), lRow.mNames[size_t(i)]);
            EXPECT_EQ(mTakeInfo[i]->importName, mTakeInfo[i]->name);
        }
        EXPECT_STREQ(Current().BufferConst(), lRow.mCurrent);
    }
}

// A usable take file replaces the take's own block. If it cannot be used, files of version 2000 or
// later fall back to the own block, while older ones leave the record at its defaults.
TEST_F(PqxTakesSections, TakeFieldsComeFromTheBlockOrARegularTakeFile)
{
    // The fields sit at the top level of this file, and their values differ from those Takes
    // writes: a local stop of 200 means the take file was read, 20 means the own block was.
    PqxFixtureFile lTakeFile(7100);
    lTakeFile.Field("Comments").String("from the take file");
    lTakeFile.Field("LocalTime").Long(100).Long(200);
    lTakeFile.Field("ReferenceTime").Long(300).Long(400);
    Write(lTakeFile, true, "take1.pqx");
    // The path exists but is not a regular file, so an existence test alone would accept it.
    // Opening a pipe for reading normally blocks until a writer appears, so a reader that tried
    // would hang here.
    ASSERT_EQ(mkfifo(mFolder.File("pipe.pqx").c_str(), 0600), 0);

    struct Row
    {
        const char *mCase;
        int mVersion;
        TakeSpec mTake;
        const char *mComments; ///< null: the defaults
        int64_t mLocalStop;
        bool mThumbnail;
    };
    // All rows except the last carry the comment "own" and a thumbnail in their block. In the
    // "take file" row the expected thumbnail is still none, because the take file has no such
    // field.
    const Row cRows[] = {
        {"own block", 7100, {"T", "own", nullptr, true}, "own", 20, true},
        {"take file", 7100, {"T", "own", "take1.pqx", true}, "from the take file", 200, false},
        {"missing take file, 2000 or later", 7100, {"T", "own", "missing.pqx", true}, "own", 20, true},
        {"a pipe is no take file", 7100, {"T", "own", "pipe.pqx", true}, "own", 20, true},
        {"missing take file, below 2000", 1000, {"T", "own", "missing.pqx", true}, nullptr, 0, false},
        {"take without block", 7100, {"T"}, nullptr, 0, false},
    };
    int lFiles = 0;
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        PqxFixtureFile lFixture(lRow.mVersion);
        // The old version needs a different version line and no header extension, and it is
        // written as text rather than binary; the check after opening confirms that the file is
        // recognised as older than 2000.
        if (lRow.mVersion < 2000)
            lFixture.VersionLine("; a file of no version").WithoutHeaderExtension();
        Takes(lFixture.Field("Header"), nullptr, {lRow.mTake});
        auto lFile = OpenFile(lFixture, FileName("fields", ++lFiles), lRow.mVersion >= 2000);
        EXPECT_EQ(lFile->IsVersion2000OrLater(), lRow.mVersion >= 2000);
        ASSERT_TRUE(lFile->FieldReadBegin("Header"));
        ASSERT_TRUE(lFile->FieldReadBlockBegin());
        int lThumbnails = 0;
        KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(mManager, "thumbnail");
        // The callback stands in for a reader's thumbnail reading. It returns an object only if a
        // "Thumbnail" field is visible at that moment, which proves that it is called while the
        // take's own block is open.
        ReadList(*lFile, [&]() -> KPqxThumbnail * {
            ++lThumbnails;
            return lFile->FieldGetInstanceCount("Thumbnail") > 0 ? lThumbnail : nullptr;
        });
        ASSERT_EQ(mTakeInfo.GetCount(), 1);
        const KPqxTakeInfo &lInfo = *mTakeInfo[0];
        EXPECT_STREQ(lInfo.description.BufferConst(), lRow.mComments ? lRow.mComments : "");
        EXPECT_EQ(lInfo.localTimeSpan.mStop.Get(), lRow.mLocalStop);
        EXPECT_EQ(lInfo.GetTakeThumbnail(), lRow.mThumbnail ? lThumbnail : nullptr);
        // The callback must not run at all for takes without a thumbnail; returning null from it
        // would not be enough to pass.
        EXPECT_EQ(lThumbnails, lRow.mThumbnail ? 1 : 0);
    }
}

// Here the list is reached through the public calls of the three readers, so each one's own
// thumbnail reading is used instead of a test callback.
TEST_F(PqxTakesSections, TheReadOptionsOfEveryReaderReadTheList)
{
    for (const int lVersion : {5800, 6100, 7100}) {
        SCOPED_TRACE(lVersion);
        PqxFixtureFile lFile(lVersion);
        PqxFixtureField &lTakes = lFile.Field("Takes");
        lTakes.Field("Current").String("B");
        PqxFixtureField &lFirst = lTakes.Field("Take").String("A");
        lFirst.Field("Comments").String("first");
        PqxFixtureField &lThumbnail = lFirst.Field("Thumbnail");
        lThumbnail.Field("Version").Int(100);
        // The size of 64 is what leads to the 12288 bytes expected below.
        lThumbnail.Field("Size").Int(64);
        lTakes.Field("Take").String("B");
        const std::string lPath = Write(lFile, true, FileName("options", lVersion));
        // The lambda is generic because the readers are different types. The order matters: the
        // file is opened, the read options are read, and then the take list is available. A fatal
        // failure leaves the lambda, not the loop.
        const auto lCheck = [&](auto pReader) {
            ASSERT_TRUE(pReader->FileOpen(lPath.c_str())) << pReader->GetLastErrorString();
            ASSERT_TRUE(pReader->GetReadOptions());
            KPqxArray<KPqxTakeInfo *> *lTakeInfo = pReader->GetTakeInfo();
            ASSERT_NE(lTakeInfo, nullptr);
            ASSERT_EQ(lTakeInfo->GetCount(), 2);
            EXPECT_STREQ((*lTakeInfo)[0]->description.BufferConst(), "first");
            const KPqxThumbnail *lThumbnail = (*lTakeInfo)[0]->GetTakeThumbnail();
            ASSERT_NE(lThumbnail, nullptr) << "the reader's own thumbnail reading";
            EXPECT_EQ(lThumbnail->GetSizeInBytes(), 12288);
            EXPECT_EQ((*lTakeInfo)[1]->GetTakeThumbnail(), nullptr);
            EXPECT_STREQ(Current().BufferConst(), "B");
        };
        if (lVersion == 7100)
            lCheck(Make<KPqxReaderNative7>());
        else if (lVersion == 6100)
            lCheck(Make<KPqxReaderNative6>());
        else
            lCheck(Make<KPqxReaderNative5>());
    }
}

// Adds what is needed to test ReadTakes directly: hand-made records play the part of the header
// list, and the file supplies just the main section.
class PqxMainTakes : public PqxTakesSections
{
protected:
    // The list stores a copy and owns it, so the returned pointer is valid until mTakeInfo is
    // cleared. Call order is list order, which matters when names repeat.
    KPqxTakeInfo *Record(const char *pName, const char *pDescription, bool pSelect = true)
    {
        KPqxTakeInfo lInfo;
        lInfo.name = pName;
        lInfo.importName = pName;
        lInfo.description = pDescription;
        lInfo.select = pSelect;
        lInfo.localTimeSpan = Span(10, 20);
        mTakeInfo.AddNewCopy(lInfo);
        return mTakeInfo.GetLast();
    }

    /// The main section's "Takes" block with a block per take.
    static void MainTakes(PqxFixtureFile &pFixture, std::initializer_list<const char *> pNames)
    {
        PqxFixtureField &lTakes = pFixture.Field("Takes");
        // The "Version" child gives each take a block to enter. No "Current" field is written, so
        // the current take comes from the setting alone.
        for (const char *lName : pNames)
            lTakes.Field("Take").String(lName).Field("Version").Int(100);
    }

    static KPqxAnimStack *Stack(KPqxScene *pScene, const char *pName)
    {
        // The search is limited to the stack class, which is what makes the cast valid. A name
        // without a stack gives null, and the tests use that to show that a take was not read.
        return static_cast<KPqxAnimStack *>(pScene->RootProperty.FindSrcObjectOfClass(KPqxAnimStack::ClassId, pName, 0));
    }
};

// A take is read if a selected record has exactly its name. With two records called "T", the first
// supplies the information.
TEST_F(PqxMainTakes, OlderVersionsReadSelectedTakesOfTheExactNameIntoTheFirstRecord)
{
    for (const int lVersion : {5800, 6100}) {
        SCOPED_TRACE(lVersion);
        // The loop runs once per version on the same fixture, so the records of the previous pass
        // are removed first.
        mTakeInfo.DeleteAndClear();
        Record("T", "first");
        Record("T", "second");
        Record("Skipped", "not selected", false);
        Record("Case", "exact case only");
        PqxFixtureFile lFixture(lVersion);
        // Just "T" qualifies: "Skipped" is not selected, "case" differs from the record "Case",
        // and "Unlisted" and the empty name have no record.
        MainTakes(lFixture, {"T", "Skipped", "case", "Unlisted", ""});
        mSettings->SetStringProp(cCurrentTakeKey, "T");
        auto lFile = OpenFile(lFixture, FileName("main", lVersion));
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        // The reader reads the fixture's records for the call.
        const auto lReadTakes = [&](auto pReader) {
            // The reader borrows the open file and the records. Both are withdrawn before
            // returning, so the records go back to the fixture that deletes them and the reader
            // keeps no pointer to a file owned by lFile.
            pReader->mFile = lFile.get();
            std::swap(pReader->mTakeInfo, mTakeInfo);
            const bool lOk = pReader->ReadTakes(lScene);
            std::swap(pReader->mTakeInfo, mTakeInfo);
            pReader->mFile = nullptr;
            return lOk;
        };
        EXPECT_TRUE(lVersion == 6100 ? lReadTakes(Make<KPqxReaderNative6>()) : lReadTakes(Make<KPqxReaderNative5>()));
        KPqxAnimStack *lStack = Stack(lScene, "T");
        ASSERT_NE(lStack, nullptr);
        // "first" rather than "second" shows which of the two equal names was used.
        EXPECT_STREQ(lStack->Description.Get().BufferConst(), "first");
        EXPECT_EQ(lStack->GetLocalTimeSpan().mStop.Get(), 20);
        ASSERT_GE(lStack->GetMemberCount(), 1);
        // The fixture's take describes no layers, yet the new stack must still have one, named
        // "Layer0".
        EXPECT_STREQ(lStack->GetMember(0)->GetName(), "Layer0");
        ASSERT_NE(lScene->GetTakeInfo("T"), nullptr);
        EXPECT_STREQ(lScene->GetTakeInfo("T")->description.BufferConst(), "first");
        EXPECT_EQ(Stack(lScene, "Skipped"), nullptr);
        EXPECT_EQ(Stack(lScene, "Case"), nullptr);
        EXPECT_EQ(Stack(lScene, "case"), nullptr);
        EXPECT_STREQ(lScene->ActiveAnimStackName.Get().BufferConst(), "T");
    }
}

TEST_F(PqxMainTakes, Version6FindsTheStackAndReadsNothingIntoANonScene)
{
    Record("T", "described");
    PqxFixtureFile lFixture(6100);
    MainTakes(lFixture, {"T"});
    // No take in the file has this name, so the read must leave the scene's active stack name
    // empty.
    mSettings->SetStringProp(cCurrentTakeKey, "Other");
    auto lFile = OpenFile(lFixture, "main6.pqx");
    auto lReader = Make<KPqxReaderNative6>();
    lReader->mFile = lFile.get();
    std::swap(lReader->mTakeInfo, mTakeInfo);

    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "document");
    // A document that is not a scene is accepted with success but receives nothing. The same open
    // file is read again for the scene below, so this call must leave the section readable.
    EXPECT_TRUE(lReader->ReadTakes(lDocument));
    EXPECT_EQ(lDocument->GetTakeInfo("T"), nullptr);

    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    ASSERT_TRUE(lScene->CreateAnimStack("T"));
    KPqxAnimStack *lStack = Stack(lScene, "T");
    // The addresses of the stack and its layer are kept from before the read, so the checks can
    // tell reuse from replacement by objects of the same name.
    KPqxObject *lLayer = lStack->GetMember(0);
    EXPECT_TRUE(lReader->ReadTakes(lScene));
    EXPECT_EQ(Stack(lScene, "T"), lStack) << "the stack of the name is reused";
    EXPECT_EQ(lStack->GetMemberCount(), 1);
    EXPECT_EQ(static_cast<KPqxObject *>(lReader->mAnimLayer), lLayer);
    EXPECT_STREQ(lStack->Description.Get().BufferConst(), "described");
    EXPECT_TRUE(lScene->ActiveAnimStackName.Get().IsEmpty()) << "the current take was not read";
    // The records return to the fixture and the file pointer is cleared before lReader and lFile
    // go out of scope.
    std::swap(lReader->mTakeInfo, mTakeInfo);
    lReader->mFile = nullptr;
}

// Unlike the older readers, this one creates no stack for a take. It fills in stacks that already
// exist, and just for selected records.
TEST_F(PqxMainTakes, Version7StoresTheInformationOfSelectedTakesWithStacks)
{
    Record("T1", "one");
    Record("T2", "no stack");
    Record("T3", "not selected", false);
    PqxFixtureFile lFixture(7100);
    MainTakes(lFixture, {"T1", "T2", "T3"});
    mSettings->SetStringProp(cCurrentTakeKey, "T1");
    auto lFile = OpenFile(lFixture, "main7.pqx");
    auto lReader = Make<KPqxReaderNative7>();
    // This reader's data already has a file pointer, so it is saved and put back at the end
    // instead of being set to null.
    KPqxFile *lOwn = lReader->GetData()->mFile;
    lReader->GetData()->mFile = lFile.get();
    std::swap(lReader->GetData()->mTakeInfo, mTakeInfo);
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    ASSERT_TRUE(lScene->CreateAnimStack("T1"));
    // "T3" has a stack but is not selected, while "T2" is selected but has no stack, so each
    // condition is tested separately.
    ASSERT_TRUE(lScene->CreateAnimStack("T3"));

    EXPECT_TRUE(lReader->ReadTakes(lScene));
    ASSERT_NE(lScene->GetTakeInfo("T1"), nullptr);
    EXPECT_STREQ(Stack(lScene, "T1")->Description.Get().BufferConst(), "one");
    EXPECT_EQ(lScene->GetTakeInfo("T2"), nullptr);
    EXPECT_EQ(lScene->GetTakeInfo("T3"), nullptr);
    // The name stays empty although "T1" is the current take and has a stack: ReadTakes of this
    // reader does not set it.
    EXPECT_TRUE(lScene->ActiveAnimStackName.Get().IsEmpty());
    EXPECT_TRUE(lReader->ReadTakes(KPqxDocument::Create(mManager, "document")));
    std::swap(lReader->GetData()->mTakeInfo, mTakeInfo);
    lReader->GetData()->mFile = lOwn;
}

// The public sequence of open, read options and read is run end to end, so the list made from the
// file itself drives the main section.
TEST_F(PqxMainTakes, AWholeReadOfAnOlderFileReadsItsListedTakesAndNamesTheCurrentOne)
{
    for (const int lVersion : {5800, 6100}) {
        SCOPED_TRACE(lVersion);
        PqxFixtureFile lFixture(lVersion);
        PqxFixtureField &lTakes = lFixture.Field("Takes");
        // "Run" is the second take, so a reader that simply fell back to the first would name
        // "Walk" and fail.
        lTakes.Field("Current").String("Run");
        for (const char *lName : {"Walk", "Run"}) {
            PqxFixtureField &lTake = lTakes.Field("Take").String(lName);
            lTake.Field("Comments").String(std::string(lName) + " comment");
            // The stop value does not fit in 32 bits, so the check below would also notice a
            // truncated time.
            lTake.Field("LocalTime").Long(0).Long(46186158000);
        }
        const std::string lPath = Write(lFixture, true, FileName("whole", lVersion));
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        const auto lRead = [&](auto pReader) {
            ASSERT_TRUE(pReader->FileOpen(lPath.c_str())) << pReader->GetLastErrorString();
            // The options come before the read because they build the take list that decides which
            // takes are stored.
            ASSERT_TRUE(pReader->GetReadOptions());
            ASSERT_EQ(pReader->GetTakeInfo()->GetCount(), 2);
            EXPECT_TRUE(pReader->Read(lScene)) << pReader->GetLastErrorString();
        };
        if (lVersion == 6100)
            lRead(Make<KPqxReaderNative6>());
        else
            lRead(Make<KPqxReaderNative5>());
        for (const char *lName : {"Walk", "Run"}) {
            KPqxAnimStack *lStack = Stack(lScene, lName);
            ASSERT_NE(lStack, nullptr) << lName;
            EXPECT_EQ(lStack->Description.Get(), KString((std::string(lName) + " comment").c_str()));
            EXPECT_EQ(lStack->GetLocalTimeSpan().mStop.Get(), 46186158000);
            ASSERT_NE(lScene->GetTakeInfo(lName), nullptr);
        }
        EXPECT_STREQ(lScene->ActiveAnimStackName.Get().BufferConst(), "Run");
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test::takes
