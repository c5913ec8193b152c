// Sections of native files: listing them from their footers, opening and closing them,
// appending and replacing sections, and completing old single-section files. The independent
// listing (tests/tools/pqx_listing.py) checks every multi-section file written here.
#include "PqxFileFixtures.h"

#include "fileio/KPqxSystemFile.h"

#include <algorithm>
#include <filesystem>

namespace pqxsdk_2012_0::test {
namespace {

namespace fs = std::filesystem;

/// A disk file that counts its reads.
class PqxReadCountingFile : public KPqxSystemFile
{
public:
    size_t Read(void *pData, size_t pSize) override
    {
        ++mReads;
        return KPqxSystemFile::Read(pData, pSize);
    }
    int mReads = 0;
};

/// Writes one integer field per name into the section being written.
void WriteIntFields(KPqxFile &pFile, std::initializer_list<const char *> pNames, int pValue)
{
    for (const char *lName : pNames)
        pFile.FieldWriteIntField(lName, pValue);
}

/// A binary file of the sections, each a list of field names holding the section's index.
void CreateSections(const std::string &pPath, const std::vector<std::vector<const char *>> &pSections,
                    bool pBigEndian = false)
{
    const PqxFixedClockScope lClock;
    KPqxFile lFile;
    ASSERT_TRUE(lFile.ProjectCreateDirect(pPath.c_str(), nullptr, 7100, true, false));
    lFile.SetBigEndian(pBigEndian);
    ASSERT_TRUE(lFile.ProjectWriteHeader());
    for (size_t i = 0; i < pSections.size(); ++i) {
        if (i > 0) {
            ASSERT_TRUE(lFile.ProjectCreateExtendedSection(false));
        }
        for (const char *lName : pSections[i])
            lFile.FieldWriteIntField(lName, int(i));
        ASSERT_TRUE(lFile.ProjectCloseSection());
    }
    ASSERT_EQ(lFile.GetLastErrorID(), -1) << lFile.GetLastErrorString();
    ASSERT_TRUE(lFile.ProjectClose());
    // The independent listing finds every section, each footer's distance leading to its start.
    EXPECT_EQ(PqxLinesStarting(PqxListing(pPath), "section ").size(), pSections.size());
}

/// Opens a file of version 7 for reading, or for update.
bool OpenSectionsFile(KPqxFile &pFile, const std::string &pPath, bool pOpenMain, bool pForUpdate = false)
{
    pFile.SetVersion7(true);
    return pFile.ProjectOpen(pPath.c_str(), nullptr, false, pOpenMain, nullptr, pForUpdate);
}

/// The start offsets the listing gives for the sections.
std::vector<int64_t> ListedStarts(const std::string &pPath)
{
    std::vector<int64_t> lStarts;
    for (const std::string &lLine : PqxLinesStarting(PqxListing(pPath), "section "))
        lStarts.push_back(std::stoll(lLine.substr(lLine.find("start=") + 6)));
    return lStarts;
}

/// A record of one 'I' value, as an old writer made them.
void AppendOldIntRecord(std::vector<unsigned char> &pBytes, const char *pName, int32_t pValue)
{
    const size_t lNameLength = std::strlen(pName);
    PqxAppend32(pBytes, uint32_t(pBytes.size() + 13 + lNameLength + 5));
    PqxAppend32(pBytes, 1);
    PqxAppend32(pBytes, 5);
    pBytes.push_back(uint8_t(lNameLength));
    pBytes.insert(pBytes.end(), pName, pName + lNameLength);
    pBytes.push_back('I');
    PqxAppend32(pBytes, uint32_t(pValue));
}

/// A single-section file of version 6100 from before header extensions, identity fields and
/// footers: the file start, two records and the top-level null record.
std::vector<unsigned char> OldSingleSectionFile()
{
    std::vector<unsigned char> lBytes = PqxFileStart(6100);
    AppendOldIntRecord(lBytes, "Objects", 3);
    AppendOldIntRecord(lBytes, "Takes", 1);
    lBytes.resize(lBytes.size() + KPqxFileConstants::kNullRecordSize, 0);
    return lBytes;
}

TEST(PqxSections, OpeningRefusesMissingSectionsAndASecondOpenSection)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("one.pqx");
    CreateSections(lPath, {{"A"}});
    KPqxFile lFile;
    ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false)) << lFile.GetLastErrorString();
    EXPECT_EQ(lFile.GetExtendedSectionCount(), 0);
    EXPECT_FALSE(lFile.ProjectOpenSection(1));
    EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eSectionDoesNotExist);
    EXPECT_STREQ(lFile.GetLastErrorString(), "Section does not exist");
    EXPECT_EQ(lFile.GetCurrentSection(), -1);

    KPqxFile lOther;
    ASSERT_TRUE(OpenSectionsFile(lOther, lPath, true));
    EXPECT_EQ(lOther.GetCurrentSection(), 0);
    EXPECT_FALSE(lOther.ProjectOpenMainSection()) << "one is open";
    EXPECT_EQ(lOther.GetLastErrorID(), -1) << "and nothing is recorded";
    EXPECT_TRUE(lOther.ProjectCloseSection());
    EXPECT_TRUE(lOther.ProjectOpenMainSection());
    EXPECT_EQ(lOther.GetCurrentSectionVersion(), 7100);
}

TEST(PqxSections, TheMainSectionIsParsedOnceAndReused)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("cached.pqx");
    CreateSections(lPath, {{"A", "B"}, {"C"}});
    PqxReadCountingFile lDisk;
    ASSERT_TRUE(lDisk.Open(lPath.c_str(), 0, false));
    KPqxFile lFile;
    lFile.SetVersion7(true);
    ASSERT_TRUE(lFile.ProjectOpenFromFileObject(&lDisk, nullptr, false, true)) << lFile.GetLastErrorString();
    ASSERT_TRUE(lFile.ProjectCloseSection());
    const int lReads = lDisk.mReads;
    ASSERT_TRUE(lFile.ProjectOpenMainSection());
    EXPECT_EQ(lDisk.mReads, lReads) << "section 0 again reads nothing";
    ASSERT_TRUE(lFile.ProjectCloseSection());
    ASSERT_TRUE(lFile.ProjectOpenExtendedSection(0));
    EXPECT_GT(lDisk.mReads, lReads) << "an extended section is parsed when opened";
    ASSERT_TRUE(lFile.ProjectCloseSection());
    lFile.ProjectClose();
}

TEST(PqxSections, SectionsAreListedInFileOrderWithTheirFooterVersions)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("three.pqx");
    CreateSections(lPath, {{"A"}, {"B", "B2"}, {"C"}});
    const std::vector<int64_t> lListed = ListedStarts(lPath);
    ASSERT_EQ(lListed.size(), 3u);
    {
        KPqxFile lFile;
        ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false));
        ASSERT_EQ(lFile.GetExtendedSectionCount(), 2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lFile.GetSectionStart(i), lListed[size_t(i)]) << i;
            EXPECT_EQ(lFile.GetSectionVersion(i), 7100) << i;
        }
        EXPECT_EQ(lFile.GetSectionVersion(3), 0);
        EXPECT_EQ(lFile.GetStreamPosition(), lListed[0]) << "back at section 0";
    }
    // The footer of section 1 holding no version gives it 4000; section 0's footer version
    // replaces the file's when it holds one. The version words sit 4 bytes after each distance.
    std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
    const std::vector<std::string> lFooters = PqxLinesStarting(PqxListing(lPath), "footer ");
    ASSERT_EQ(lFooters.size(), 3u);
    const auto lVersionAt = [&](int pSection) {
        // The footer of a section ends where the next section starts (or the file ends).
        const size_t lEnd = pSection + 1 < 3 ? size_t(lListed[size_t(pSection) + 1]) : lBytes.size();
        return lEnd - 144 + 4;
    };
    std::fill_n(lBytes.begin() + long(lVersionAt(1)), 4, 0);
    lBytes[lVersionAt(0)] = 0xD4; // 7124 = 0x1BD4
    WriteFileBytes(lPath, lBytes);
    KPqxFile lFile;
    ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false));
    EXPECT_EQ(lFile.GetSectionVersion(0), 7124);
    EXPECT_EQ(lFile.GetSectionVersion(1), 4000);
    EXPECT_EQ(lFile.GetSectionVersion(2), 7100);
}

TEST(PqxSections, AFooterPointingIntoTheHeaderEndsTheList)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("forged.pqx");
    CreateSections(lPath, {{"A"}, {"B"}});
    std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
    // Section 1's distance made to reach back to offset 27, inside the header extension.
    const size_t lDistanceAt = lBytes.size() - 144;
    const uint32_t lDistance = uint32_t(lDistanceAt - 27);
    for (int i = 0; i < 4; ++i)
        lBytes[lDistanceAt + size_t(i)] = uint8_t(lDistance >> (8 * i));
    WriteFileBytes(lPath, lBytes);
    KPqxFile lFile;
    ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false));
    EXPECT_EQ(lFile.GetExtendedSectionCount(), 0);
    EXPECT_EQ(lFile.GetSectionStart(0), int64_t(kPqxBinaryHeaderEnd));
}

TEST(PqxSections, ATextFileHasOneSectionAndTakesNoOther)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("text.pqx");
    {
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, false, false));
        lFile.FieldWriteIntField("A", 1);
        ASSERT_TRUE(lFile.ProjectCloseSection());
        EXPECT_FALSE(lFile.ProjectCreateExtendedSection(false));
        ASSERT_TRUE(lFile.ProjectClose());
    }
    KPqxFile lFile;
    ASSERT_TRUE(OpenSectionsFile(lFile, lPath, true, true));
    EXPECT_EQ(lFile.GetExtendedSectionCount(), 0);
    EXPECT_EQ(lFile.GetCurrentSection(), 0);
    ASSERT_TRUE(lFile.ProjectCloseSection());
    EXPECT_FALSE(lFile.ProjectCreateExtendedSection(false));
}

TEST(PqxSections, AFileOpenedForUpdateTakesAnotherSectionAndLeavesTheFirst)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("append.pqx");
    CreateSections(lPath, {{"A"}});
    const std::vector<unsigned char> lBefore = ReadFileBytes(lPath);
    {
        KPqxFile lReadOnly;
        ASSERT_TRUE(OpenSectionsFile(lReadOnly, lPath, false));
        EXPECT_EQ(lReadOnly.GetOpenMode(), eKPqxFileReadOnly);
        EXPECT_FALSE(lReadOnly.ProjectCreateExtendedSection(false));
    }
    EXPECT_EQ(ReadFileBytes(lPath), lBefore);
    {
        const PqxFixedClockScope lClock;
        KPqxFile lFile;
        ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false, true));
        ASSERT_EQ(lFile.GetOpenMode(), eKPqxFileReadWrite);
        ASSERT_TRUE(lFile.ProjectCreateExtendedSection(false));
        EXPECT_EQ(lFile.GetCurrentSection(), 1);
        EXPECT_TRUE(lFile.IsSectionBeingWritten());
        WriteIntFields(lFile, {"Added", "More"}, 5);
        ASSERT_TRUE(lFile.ProjectClose());
        EXPECT_EQ(lFile.GetLastErrorID(), -1) << lFile.GetLastErrorString();
    }
    const std::vector<unsigned char> lAfter = ReadFileBytes(lPath);
    ASSERT_GT(lAfter.size(), lBefore.size());
    EXPECT_TRUE(std::equal(lBefore.begin(), lBefore.end(), lAfter.begin())) << "section 0 is unchanged";
    const std::vector<std::string> lListing = PqxListing(lPath);
    EXPECT_EQ(ListedStarts(lPath), (std::vector<int64_t>{int64_t(kPqxBinaryHeaderEnd), int64_t(lBefore.size())}));
    EXPECT_EQ(PqxLinesStarting(lListing, "value /Added ").size(), 1u);
    EXPECT_EQ(PqxLinesStarting(lListing, "value /More 0 I 5").size(), 1u);
    EXPECT_EQ(PqxLinesStarting(lListing, "value /FileId ").size(), 2u) << "each section has its identity";
    KPqxFile lFile;
    ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false));
    EXPECT_EQ(lFile.GetExtendedSectionCount(), 1);
    ASSERT_TRUE(lFile.ProjectOpenExtendedSection(0)) << lFile.GetLastErrorString();
    EXPECT_EQ(lFile.FieldReadIntField("Added", -1), 5);
    EXPECT_EQ(lFile.FieldReadIntField("More", -1), 5);
    EXPECT_EQ(lFile.FieldReadIntField("A", -1), -1) << "section 0's field is not in section 1";
    ASSERT_TRUE(lFile.ProjectCloseSection());
    ASSERT_TRUE(lFile.ProjectOpenMainSection());
    EXPECT_EQ(lFile.FieldReadIntField("A", -1), 0);
    EXPECT_EQ(lFile.FieldReadIntField("Added", -1), -1);
}

TEST(PqxSections, ReplacingTheLastSectionTruncatesItFirst)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("replace.pqx");
    CreateSections(lPath, {{"A"}, {"B"}, {"ThirdWithALongName", "AndAnother"}});
    const std::vector<int64_t> lStarts = ListedStarts(lPath);
    ASSERT_EQ(lStarts.size(), 3u);
    {
        const PqxFixedClockScope lClock;
        KPqxFile lFile;
        ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false, true));
        ASSERT_TRUE(lFile.ProjectCreateExtendedSection(true));
        EXPECT_EQ(lFile.GetCurrentSection(), 2);
        EXPECT_EQ(lFile.GetExtendedSectionCount(), 2);
        WriteIntFields(lFile, {"New"}, 9);
        ASSERT_TRUE(lFile.ProjectClose());
    }
    const std::vector<std::string> lListing = PqxListing(lPath);
    EXPECT_EQ(ListedStarts(lPath), lStarts);
    EXPECT_TRUE(PqxLinesStarting(lListing, "record /ThirdWithALongName").empty());
    EXPECT_EQ(PqxLinesStarting(lListing, "value /New 0 I 9").size(), 1u);
    EXPECT_EQ(PqxLinesStarting(lListing, "value /B 0 I 1").size(), 1u);    KPqxFile lFile;
    ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false));
    ASSERT_TRUE(lFile.ProjectOpenExtendedSection(1)) << lFile.GetLastErrorString();
    EXPECT_EQ(lFile.FieldReadIntField("New", -1), 9);
    EXPECT_EQ(lFile.FieldReadIntField("ThirdWithALongName", -1), -1);
}

TEST(PqxSections, AnOldFileWithoutFooterGetsOneForSectionZeroBeforeAnAppendedSection)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("old.pqx");
    const std::vector<unsigned char> lOld = OldSingleSectionFile();
    WriteFileBytes(lPath, lOld);
    {
        const PqxFixedClockScope lClock;
        KPqxFile lFile;
        ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false, true));
        ASSERT_TRUE(lFile.ProjectCreateExtendedSection(false));
        WriteIntFields(lFile, {"Later"}, 2);
        ASSERT_TRUE(lFile.ProjectClose());
    }
    const std::vector<std::string> lListing = PqxListing(lPath);
    const std::vector<std::string> lFooters = PqxLinesStarting(lListing, "footer ");
    ASSERT_EQ(lFooters.size(), 2u);
    EXPECT_NE(lFooters[0].find(" distance=0 version=6100 "), std::string::npos) << lFooters[0];
    EXPECT_NE(lFooters[1].find(" version=6100 "), std::string::npos) << lFooters[1];
    EXPECT_EQ(PqxLinesStarting(lListing, "value /Later 0 I 2").size(), 1u);
    EXPECT_EQ(PqxLinesStarting(lListing, "section ").size(), 2u);
}

TEST(PqxSections, ASectionAppendedToABigEndianFileKeepsItsByteOrder)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("big.pqx");
    CreateSections(lPath, {{"A"}}, true);
    {
        KPqxFile lFile;
        ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false, true));
        ASSERT_TRUE(lFile.IsBigEndian());
        ASSERT_TRUE(lFile.ProjectCreateExtendedSection(false));
        lFile.FieldWriteIntField("Big", 0x01020304);
        const int32_t lItems[] = {1, -2, 3};
        lFile.FieldWriteBegin("Items");
        lFile.FieldWriteIntArray(3, lItems);
        lFile.FieldWriteEnd();
        ASSERT_TRUE(lFile.ProjectClose());
    }
    const std::vector<std::string> lListing = PqxListing(lPath);
    EXPECT_EQ(PqxLinesStarting(lListing, "value /Big 0 I 16909060").size(), 1u);
    // The encoding word stays as written; the items read in the file's order.
    EXPECT_EQ(PqxLinesStarting(lListing, "value /Items 0 i 00000000 12 [1,-2,3]").size(), 1u);
    EXPECT_EQ(PqxLinesStarting(lListing, "section ").size(), 2u);
}

TEST(PqxSections, ClosingAnOldFileOpenedForUpdateCompletesItsIdentity)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("old.pqx");
    const std::vector<unsigned char> lOld = OldSingleSectionFile();
    // Opened only for reading, the file is never written.
    WriteFileBytes(lPath, lOld);
    {
        KPqxFile lFile;
        ASSERT_TRUE(OpenSectionsFile(lFile, lPath, true)) << lFile.GetLastErrorString();
        ASSERT_TRUE(lFile.ProjectClose());
    }
    EXPECT_EQ(ReadFileBytes(lPath), lOld);
    {
        const PqxFixedClockScope lClock;
        KPqxFile lFile;
        ASSERT_TRUE(OpenSectionsFile(lFile, lPath, true, true));
        ASSERT_TRUE(lFile.ProjectClose());
        EXPECT_EQ(lFile.GetLastErrorID(), -1) << lFile.GetLastErrorString();
    }
    const std::vector<unsigned char> lCompleted = ReadFileBytes(lPath);
    ASSERT_GT(lCompleted.size(), lOld.size());
    const size_t lKept = lOld.size() - KPqxFileConstants::kNullRecordSize;
    EXPECT_TRUE(std::equal(lOld.begin(), lOld.begin() + long(lKept), lCompleted.begin()));
    const std::vector<std::string> lListing = PqxListing(lPath);
    EXPECT_EQ(PqxLinesStarting(lListing, "value /CreationTime 0 S 2026-12-31 15:04:05:678").size(), 1u);
    EXPECT_EQ(PqxLinesStarting(lListing, "record /FileId at=" + std::to_string(lKept)).size(), 1u);
    EXPECT_EQ(PqxLinesStarting(lListing, "value /Creator 0 S PQX SDK/PQX Plugins version 2012.0 build=20110110").size(), 1u);
    const std::vector<std::string> lFooters = PqxLinesStarting(lListing, "footer ");
    ASSERT_EQ(lFooters.size(), 1u);
    EXPECT_NE(lFooters[0].find(" distance=0 version=6100 "), std::string::npos) << lFooters[0];

    // A file that has its identity is left as it is.
    {
        KPqxFile lFile;
        ASSERT_TRUE(OpenSectionsFile(lFile, lPath, true, true)) << lFile.GetLastErrorString();
        ASSERT_TRUE(lFile.ProjectClose());
    }
    EXPECT_EQ(ReadFileBytes(lPath), lCompleted);
}

TEST(PqxSections, OpeningChecksEachSectionsIdentityAgainstItsFooter)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("identity.pqx");
    CreateSections(lPath, {{"A"}, {"B"}});
    // Section 1's footer identifier made with another time.
    std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
    const std::vector<std::string> lNulls = PqxLinesStarting(PqxListing(lPath), "null 0 at=");
    ASSERT_EQ(lNulls.size(), 3u) << "header, section 0, section 1";
    const size_t lIdAt = size_t(std::stoll(lNulls[2].substr(10))) + KPqxFileConstants::kNullRecordSize;
    KPqxFile lOther;
    ASSERT_TRUE(lOther.SetTimeStampFromText("2020-01-02 03:04:05:600"));
    unsigned char lForeign[16];
    lOther.BuildFooterId(lForeign);
    std::copy(std::begin(lForeign), std::end(lForeign), lBytes.begin() + long(lIdAt));
    WriteFileBytes(lPath, lBytes);
    KPqxFile lFile;
    ASSERT_TRUE(OpenSectionsFile(lFile, lPath, true)) << "section 0 is sound";
    ASSERT_TRUE(lFile.ProjectCloseSection());
    EXPECT_FALSE(lFile.ProjectOpenExtendedSection(0));
    EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eFileCorrupted);
    EXPECT_EQ(lFile.GetCurrentSection(), -1);
}

TEST(PqxSections, AnOldSectionWithoutIdentityOpensWhenNothingFollowsItOrAnotherSectionDoes)
{
    StreamFolder lFolder;
    struct Case
    {
        const char *mName;
        std::vector<unsigned char> mTail;
        bool mOpens;
    };
    // An old file's block, followed by nothing, or by bytes that are no footer identifier.
    for (const Case &lCase : {Case{"bare", {}, true}, Case{"trailing", {1, 2, 3}, false}}) {
        std::vector<unsigned char> lBytes = OldSingleSectionFile();
        lBytes.insert(lBytes.end(), lCase.mTail.begin(), lCase.mTail.end());
        const std::string lPath = lFolder.File(std::string(lCase.mName) + ".pqx");
        WriteFileBytes(lPath, lBytes);
        KPqxFile lFile;
        EXPECT_EQ(lFile.ProjectOpen(lPath.c_str(), nullptr, false, true), lCase.mOpens) << lCase.mName;
        if (!lCase.mOpens)
            EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eFileCorrupted) << lCase.mName;
        else
            EXPECT_EQ(lFile.FieldReadIntField("Objects", 0), 3);
    }
    // Followed by an appended section, it is not the last one.
    const std::string lPath = lFolder.File("appended.pqx");
    WriteFileBytes(lPath, OldSingleSectionFile());
    {
        KPqxFile lFile;
        ASSERT_TRUE(OpenSectionsFile(lFile, lPath, false, true));
        ASSERT_TRUE(lFile.ProjectCreateExtendedSection(false));
        ASSERT_TRUE(lFile.ProjectClose());
    }
    KPqxFile lFile;
    ASSERT_TRUE(OpenSectionsFile(lFile, lPath, true)) << lFile.GetLastErrorString();
    EXPECT_EQ(lFile.FieldReadIntField("Takes", 0), 1);
    ASSERT_TRUE(lFile.ProjectCloseSection());
    EXPECT_TRUE(lFile.ProjectOpenExtendedSection(0)) << lFile.GetLastErrorString();
}

} // namespace
} // namespace pqxsdk_2012_0::test
