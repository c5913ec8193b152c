// The read options of the three native readers: the scan of the main section, the summary
// record versions 5 and 6 keep in an extended section, and the section and scene information
// the options leave behind.
#include "ReaderFixture.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxFileSummary.h"
#include "readers/KPqxStatistics.h"

namespace pqxsdk_2012_0::test::read_options {

namespace {

namespace Summary = KPqxFileSummary;

// Gives the tests the reader's own file object, to look at its section and cursor state. The
// reader keeps it.
KPqxFile *FileOf(KPqxReaderNative7 &pReader)
{
    return pReader.GetData()->mFile;
}

/// The counts and flags the options report, in one record for comparing.
struct Keys
{
    // The order of the members matters: Read and the expected rows fill them by position.
    bool mPassword;
    bool mTemplate;
    int mModels, mDevices, mCharacters, mActors, mConstraints, mMedia;

    // Compares all eight members, so a count added to the struct is covered without further
    // change.
    bool operator==(const Keys &) const = default;
};

// Lets a failed comparison print readable values. A template file with three models and two
// devices appears as "01 3,2,0,0,0,0": the two flags first, then the counts.
std::ostream &operator<<(std::ostream &pStream, const Keys &pKeys)
{
    return pStream << pKeys.mPassword << pKeys.mTemplate << " " << pKeys.mModels << "," << pKeys.mDevices << ","
                   << pKeys.mCharacters << "," << pKeys.mActors << "," << pKeys.mConstraints << "," << pKeys.mMedia;
}

} // namespace

// Reads the results back from the shared settings, where the readers leave them, and builds the
// two contents used for the counts.
class PqxReadOptions : public ReaderFixture
{
protected:
    Keys Read() const
    {
        // Counts default to -1, so one that was never written differs from a scanned 0. The flags
        // default to false, where unset and false look the same.
        return {mSettings->GetBoolProp(Summary::cPasswordEnableKey, false),
                mSettings->GetBoolProp(Summary::cTemplateKey, false),
                mSettings->GetIntProp(Summary::cModelCountKey, -1),
                mSettings->GetIntProp(Summary::cDeviceCountKey, -1),
                mSettings->GetIntProp(Summary::cCharacterCountKey, -1),
                mSettings->GetIntProp(Summary::cActorCountKey, -1),
                mSettings->GetIntProp(Summary::cConstraintCountKey, -1),
                mSettings->GetIntProp(Summary::cMediaCountKey, -1)};
    }

    /// Three models (the second the template marker) and two devices.
    static PqxFixtureFile ModelsAndDevices(int pVersion)
    {
        PqxFixtureFile lFixture(pVersion);
        lFixture.Field("Model").String("Model::Cube");
        // The marker is a model like the others to the scan: it sets the template flag and is also
        // counted, which makes the total 3.
        lFixture.Field("Model").String("Model::~pqxexport~");
        lFixture.Field("Model").String("Model::Sphere");
        lFixture.Field("Device").String("Device::A");
        lFixture.Field("Device").String("Device::B");
        return lFixture;
    }

    /// Characters, actors, constraints in two groups and three videos of which two are clips.
    static PqxFixtureFile Version5Content()
    {
        PqxFixtureFile lFixture(5800);
        lFixture.Field("CHARACTER").String("one");
        lFixture.Field("CHARACTER").String("two");
        lFixture.Field("ACTOR").String("actor");
        // The expected constraint count is the sum over the groups, 2 + 3 = 5, and not the number
        // of groups.
        PqxFixtureField &lConstraints = lFixture.Field("Constraints");
        PqxFixtureField &lFirst = lConstraints.Field("Group").String("g1");
        lFirst.Field("Constraint").String("a");
        lFirst.Field("Constraint").String("b");
        PqxFixtureField &lSecond = lConstraints.Field("Group").String("g2");
        for (const char *lName : {"c", "d", "e"})
            lSecond.Field("Constraint").String(lName);
        // The outer Video field only contains the others. Of its three entries the "Still" is not
        // counted, so the media count is 2.
        PqxFixtureField &lVideos = lFixture.Field("Media").Field("Video");
        for (const char *lType : {"Clip", "Still", "Clip"})
            lVideos.Field("Video").String("v").Field("Type").String(lType);
        return lFixture;
    }
};

// Follows one reader through three calls: parsing forbidden, parsing allowed with no section open,
// and parsing allowed with the main section already open.
TEST_F(PqxReadOptions, Version7AnswersOnlyWhenItMayParseAndLeavesSectionsAsItFoundThem)
{
    Owned<KPqxReaderNative7> lNone = Make<KPqxReaderNative7>();
    EXPECT_FALSE(lNone->GetReadOptions(true));
    EXPECT_EQ(lNone->GetLastErrorID(), KPqxReader::eFileNotOpened);

    const std::string lPath = Write(ModelsAndDevices(7200), true);
    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
    // A header scene information is copied into the options' own even when nothing is parsed.
    KPqxReaderNative7Data &lData = *lReader->GetData();
    // Put in place by hand. The options must hand out an object of their own, so the check below
    // compares the pointers.
    lData.mHeaderSceneInfo = KPqxCast<KPqxDocumentInfo>(KPqxDocumentInfo::Create(mManager, "header"));
    // 42 cannot come from a file with three models, so finding it unchanged proves the scan did
    // not run.
    mSettings->SetIntProp(Summary::cModelCountKey, 42);
    // The call reports failure and yet fills in the scene information.
    EXPECT_FALSE(lReader->GetReadOptions(false));
    ASSERT_NE(lReader->GetSceneInfo(), nullptr);
    EXPECT_NE(lReader->GetSceneInfo(), lData.mHeaderSceneInfo);
    EXPECT_EQ(mSettings->GetIntProp(Summary::cModelCountKey, -1), 42) << "nothing was scanned";

    EXPECT_TRUE(lReader->GetReadOptions(true));
    EXPECT_EQ(mSettings->GetIntProp(Summary::cModelCountKey, -1), 3);
    // -1 means that no section is open.
    EXPECT_EQ(FileOf(*lReader)->GetCurrentSectionIndex(), -1) << "the section it opened is closed";

    // A section the caller left open stays open, rewound to its first field.
    ASSERT_TRUE(FileOf(*lReader)->ProjectOpenMainSection());
    // Moves the reading position past the first device. Getting "Device::A" again at the end is
    // therefore evidence of the rewind.
    ASSERT_TRUE(FileOf(*lReader)->FieldReadBegin("Device"));
    FileOf(*lReader)->FieldReadEnd();
    EXPECT_TRUE(lReader->GetReadOptions(true));
    // Index 0 is the main section, still open as the caller left it.
    EXPECT_EQ(FileOf(*lReader)->GetCurrentSectionIndex(), 0);
    ASSERT_TRUE(FileOf(*lReader)->FieldReadBegin("Device"));
    EXPECT_STREQ(FileOf(*lReader)->FieldReadString(), "Device::A");
}

// All rows write to the same settings, so each starts with what the row before left there. The
// order is part of the test and rows cannot be moved freely.
TEST_F(PqxReadOptions, ScansCountWhatTheFileHolds)
{
    struct Row
    {
        const char *mCase;
        PqxFixtureFile mFixture;
        int mReader; ///< 5, 6 or 7
        Keys mExpected;
    };
    PqxFixtureFile lProtected(7200);
    // The scan needs no password: it reports the protection and still counts the one model.
    lProtected.Password("secret").Field("Model").String("Model::Cube");
    // The password flag must go back to false in the second row. The template flag is raised by
    // the version-6 row, survives the next version-5 row, whose file has no marker, and is cleared
    // by the last one.
    const Row cRows[] = {
        {"protected", lProtected, 7, {true, false, 1, 0, 0, 0, 0, 0}},
        {"version 5 content", Version5Content(), 5, {false, false, 0, 0, 2, 1, 5, 2}},
        {"version 6", ModelsAndDevices(6100), 6, {false, true, 3, 2, 0, 0, 0, 0}},
        // The version-5 scan sets every count but only ever sets the template flag.
        {"version 5 again", Version5Content(), 5, {false, true, 0, 0, 2, 1, 5, 2}},
        // After a version-5 scan filled every count, a version-7 one leaves none of them.
        {"models and devices", ModelsAndDevices(7200), 7, {false, true, 3, 2, 0, 0, 0, 0}},
        {"no stale flag", PqxFixtureFile(7200), 7, {false, false, 0, 0, 0, 0, 0, 0}},
    };
    int lFile = 0;
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // The running number gives every row a file of its own.
        const std::string lPath = Write(lRow.mFixture, true, FileName("scan", ++lFile));
        bool lOk = false;
        // The three readers are separate types, so each branch makes its own. Any number other
        // than 7 or 6 means version 5.
        if (lRow.mReader == 7) {
            Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
            lOk = lReader->GetReadOptions(true);
        } else if (lRow.mReader == 6) {
            Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
            lOk = lReader->GetReadOptions(true);
        } else {
            Owned<KPqxReaderNative5> lReader = Make<KPqxReaderNative5>();
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
            lOk = lReader->GetReadOptions(true);
        }
        EXPECT_TRUE(lOk);
        EXPECT_EQ(Read(), lRow.mExpected);
    }
}

// Adds opening for update, without which no record is written.
class PqxFileSummary : public PqxReadOptions
{
protected:
    /// The file opened for update through a file object of the test's own.
    static bool OpenForUpdate(KPqxFile &pFile, const std::string &pPath)
    {
        // The last argument asks for update. The file object belongs to the caller, who passes it
        // to the overload of GetReadOptions that takes a file.
        return pFile.ProjectOpenFile(pPath.c_str(), nullptr, false, false, nullptr, true);
    }
};

// Scans first and then opens the file again to read the record field by field, for both versions
// that keep one.
TEST_F(PqxFileSummary, ABinaryFileOpenedForUpdateGainsARecordLaterReadersTrust)
{
    for (const int lVersion : {6100, 5800}) {
        SCOPED_TRACE(lVersion);
        const std::string lPath = Write(ModelsAndDevices(lVersion), true, FileName("record", lVersion));
        {
            // Declared before the readers and therefore destroyed after them, so they never
            // outlive the file they were given.
            KPqxFile lFile;
            ASSERT_TRUE(OpenForUpdate(lFile, lPath));
            ASSERT_EQ(lFile.GetExtendedSectionCount(), 0);
            Owned<KPqxReaderNative6> lReader6 = Make<KPqxReaderNative6>();
            Owned<KPqxReaderNative5> lReader5 = Make<KPqxReaderNative5>();
            // Only the reader that matches the version is asked.
            EXPECT_TRUE(lVersion == 6100 ? lReader6->GetReadOptions(&lFile, true)
                                         : lReader5->GetReadOptions(&lFile, true));
            EXPECT_EQ(lFile.GetExtendedSectionCount(), 1);
            // Writing the record leaves no section open, neither the scanned one nor the new one.
            EXPECT_EQ(lFile.GetCurrentSectionIndex(), -1);
            // Closed before the file is opened again below, so the second file object sees the
            // finished contents.
            lFile.ProjectClose();
        }
        // The record holds what the scan found, in the order and under the names it is read by.
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectOpenFile(lPath.c_str(), nullptr, false, false));
        ASSERT_TRUE(lFile.ProjectOpenExtendedSection(0));
        ASSERT_TRUE(lFile.FieldReadBegin("Summary"));
        ASSERT_TRUE(lFile.FieldReadBlockBegin());
        EXPECT_EQ(lFile.FieldReadIntField("Version"), 101);
        EXPECT_TRUE(lFile.FieldReadBoolField("Template"));
        // The default is true, so a missing field would fail here instead of passing for false.
        EXPECT_FALSE(lFile.FieldReadBoolField("PasswordProtection", true));
        ASSERT_TRUE(lFile.FieldReadBegin("ContentCount"));
        ASSERT_TRUE(lFile.FieldReadBlockBegin());
        // This version is stored as text, unlike the integer version of the enclosing record.
        EXPECT_EQ(lFile.FieldReadStringField("Version"), "100");
        // Zero counts are written too. The instance count of 1 proves the field exists, and the
        // default of -1 keeps a missing value from looking like 0.
        const std::pair<const char *, int> cCounts[] = {{"Model", 3}, {"Device", 2}, {"Character", 0},
                                                        {"Actor", 0}, {"Constraint", 0}, {"Media", 0}};
        for (const auto &[lName, lCount] : cCounts) {
            EXPECT_EQ(lFile.FieldGetInstanceCount(lName), 1) << lName;
            EXPECT_EQ(lFile.FieldReadIntField(lName, -1), lCount) << lName;
        }
        // Leaves the ContentCount block first, since Takes lies beside it in the record and not
        // inside it.
        lFile.FieldReadBlockEnd();
        lFile.FieldReadEnd();
        ASSERT_TRUE(lFile.FieldReadBegin("Takes"));
        ASSERT_TRUE(lFile.FieldReadBlockBegin());
        EXPECT_EQ(lFile.FieldReadIntField("Version"), 101);
        // The field is there even though this file defines no takes.
        EXPECT_EQ(lFile.FieldGetInstanceCount("Current"), 1);
        lFile.ProjectClose();
    }
}

TEST_F(PqxFileSummary, ARecordIsReadInsteadOfScanning)
{
    // A record that says nine models, in a file of three.
    const std::string lPath = Write(ModelsAndDevices(6100), true, "nine.pqx");
    {
        KPqxFile lFile;
        ASSERT_TRUE(OpenForUpdate(lFile, lPath));
        // Both numbers disagree with the file, which has three models and no media. Seeing 9 and 4
        // later can only come from the record.
        mSettings->SetIntProp(Summary::cModelCountKey, 9);
        mSettings->SetIntProp(Summary::cMediaCountKey, 4);
        ASSERT_TRUE(Summary::WriteRecord(lFile, *mSettings, nullptr, KPqxArray<KPqxTakeInfo *>()));
        lFile.ProjectClose();
    }
    // Wipes the values just used for writing. Otherwise the checks would pass without the record
    // being read.
    mSettings->SetIntProp(Summary::cModelCountKey, 0);
    mSettings->SetIntProp(Summary::cMediaCountKey, 0);
    for (const bool lParse : {false, true}) {
        SCOPED_TRACE(lParse);
        Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        EXPECT_TRUE(lReader->GetReadOptions(lParse)) << "a record answers whatever parse says";
        EXPECT_EQ(mSettings->GetIntProp(Summary::cModelCountKey, -1), 9);
        EXPECT_EQ(mSettings->GetIntProp(Summary::cMediaCountKey, -1), 4);
    }
    // Opening reads the record too: its media count fills in the statistics.
    Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    KPqxStatistics lStatistics;
    // No read options are requested from this reader, so the media count can only have arrived
    // with the opening.
    lReader->GetStatistics(&lStatistics);
    KString lName;
    int lCount = 0;
    bool lMedia = false;
    // Searches by name, because the position of the item is not part of what is tested. If there
    // is no "Media" item the flag stays false and the test fails.
    for (int lIndex = 0; lIndex < lStatistics.GetNbItems(); ++lIndex)
        if (lStatistics.GetItemPair(lIndex, lName, lCount) && lName == "Media")
            lMedia = lCount == 4;
    EXPECT_TRUE(lMedia);
}

// A record needs a binary file, not enciphered and opened for update. Each row breaks one of these
// conditions and must still get its count from a scan.
TEST_F(PqxFileSummary, FilesThatCannotTakeARecordAreScannedAndNeverChanged)
{
    struct Row
    {
        const char *mCase;
        bool mBinary;
        bool mEncrypted;
        bool mOwnOpen; ///< the reader opens the file itself (read-only)
    };
    const Row cRows[] = {
        {"opened by the reader", true, false, true},
        {"text", false, false, false},
        {"enciphered", true, true, false},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        PqxFixtureFile lFixture = ModelsAndDevices(6100);
        lFixture.Encrypted(lRow.mEncrypted);
        const std::string lPath = Write(lFixture, lRow.mBinary, FileName(lRow.mCase, 0));
        const std::vector<unsigned char> lBefore = ReadFileBytes(lPath);
        // Two passes, because a record written by the first would be picked up by the second. The
        // count is reset each time so that 3 must come from that pass.
        for (int lTime = 0; lTime < 2; ++lTime) {
            mSettings->SetIntProp(Summary::cModelCountKey, 0);
            Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
            if (lRow.mOwnOpen) {
                ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
                EXPECT_TRUE(lReader->GetReadOptions(true));
            } else {
                KPqxFile lFile;
                // Opening for update succeeds for text and enciphered files as well, so it is the
                // kind of file that prevents the record and not a failed open.
                ASSERT_TRUE(OpenForUpdate(lFile, lPath)) << lFile.GetLastErrorString();
                EXPECT_TRUE(lReader->GetReadOptions(&lFile, true));
                lFile.ProjectClose();
            }
            EXPECT_EQ(mSettings->GetIntProp(Summary::cModelCountKey, -1), 3) << "scanned each time";
        }
        // Compares the whole file byte for byte, after both passes and with the file closed.
        EXPECT_EQ(ReadFileBytes(lPath), lBefore);
    }
}

} // namespace pqxsdk_2012_0::test::read_options
