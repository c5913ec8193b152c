// Import statistics: the record, its copy, and the counts the newer readers
// gather at open.
#include "DefinitionsFixture.h"

#include "readers/KPqxFileStatistics.h"

namespace pqxsdk_2012_0::test {
namespace {

using PqxStatistics = DefinitionsFixture;
using ItemList = std::vector<std::pair<std::string, int>>;

// Opens pPath with pFlags and returns the items through a plain KPqxStatistics copy. A failed open
// is recorded by EXPECT without stopping the case, and outAnswered passes back what GetStatistics
// returned, so a caller can tell "no statistics" from "statistics with no items". It is a template
// because the version-6 and version-7 readers both go through it.
template <typename Reader>
ItemList OpenedItems(PqxStatistics &, Reader &pReader, const std::string &pPath, unsigned int pFlags, bool &outAnswered)
{
    EXPECT_TRUE(pReader.FileOpen(pPath.c_str(), pFlags)) << pReader.GetLastErrorString();
    KPqxStatistics lCopy;
    outAnswered = pReader.GetStatistics(&lCopy);
    ItemList lItems;
    KString lName;
    int lCount = 0;
    for (int i = 0; i < lCopy.GetNbItems(); ++i)
        if (lCopy.GetItemPair(i, lName, lCount))
            lItems.emplace_back(lName.BufferConst(), lCount);
    return lItems;
}

TEST_F(PqxStatistics, TheRecordListsItemsInOrderAndCopiesIntoAPlainRecord)
{
    KPqxFileStatistics lFile;
    EXPECT_TRUE(lFile.AddItem("Model", 3));
    EXPECT_TRUE(lFile.AddItem("Geometry", 2));
    EXPECT_TRUE(lFile.AddItem("Model", 1));
    EXPECT_EQ(Items(lFile), (ItemList{{"Model", 3}, {"Geometry", 2}, {"Model", 1}}));
    // The name and count hold values no item has, so the checks below can show that a failed
    // lookup leaves both outputs alone. With three items the valid indexes are 0 to 2, and -1 and
    // 3 are the nearest ones outside.
    KString lName = "kept";
    int lCount = 9;
    EXPECT_FALSE(lFile.GetItemPair(-1, lName, lCount));
    EXPECT_FALSE(lFile.GetItemPair(3, lName, lCount));
    EXPECT_EQ(std::string(lName.BufferConst()), "kept");
    EXPECT_EQ(lCount, 9);

    // A plain record refuses AddItem and stays empty; it gets its items by assignment from another
    // record. The assignment copies the items but not the ability to add more.
    KPqxStatistics lPlain;
    EXPECT_FALSE(lPlain.AddItem("Model", 1));
    EXPECT_EQ(lPlain.GetNbItems(), 0);
    lPlain = lFile;
    EXPECT_EQ(Items(lPlain), Items(lFile));
    EXPECT_FALSE(lPlain.AddItem("Video", 1)) << "a copy keeps its class";
    // Assigning a record to itself changes nothing; assigning again replaces, not
    // appends.
    KPqxStatistics &lSame = lPlain;
    lPlain = lSame;
    lPlain = lFile;
    EXPECT_EQ(Items(lPlain), Items(lFile));
    lPlain.Reset();
    EXPECT_EQ(lPlain.GetNbItems(), 0);
}

TEST_F(PqxStatistics, OpeningWithBitOneCountsTheDeclaredTypes)
{
    struct Row
    {
        const char *mCase;
        std::vector<TypeDecl> mTypes;
        ItemList mExpected;
    };
    // Items follow the declarations one to one: a type declared twice gives two entries, not a
    // sum, and a missing or negative Count is listed as 0 instead of being dropped.
    const Row cRows[] = {
        {"counts in order", {{"Model", 3, {}}, {"Geometry", 2, {}}}, {{"Model", 3}, {"Geometry", 2}}},
        {"Character kept as written", {{"Character", 1, {}}}, {{"Character", 1}}},
        {"a type twice", {{"Model", 1, {}}, {"Model", 2, {}}}, {{"Model", 1}, {"Model", 2}}},
        {"no Count", {{"Model", std::nullopt, {}}}, {{"Model", 0}}},
        {"a negative Count", {{"Model", -7, {}}}, {{"Model", 0}}},
    };
    for (const int lVersion : {7100, 6100})
        for (const bool lBinary : cBothEncodings)
            for (const Row &lRow : cRows) {
                SCOPED_TRACE(std::string(lRow.mCase) + " " + std::to_string(lVersion) +
                             (lBinary ? " binary" : " text"));
                // The counter gives each combination of row, version and encoding its own file
                // name, so no case opens a file written for another.
                const std::string lPath =
                    Write(DefinitionsFile(lVersion, lRow.mTypes), lBinary, std::to_string(++mFiles) + ".pqx");
                bool lAnswered = false;
                if (lVersion >= 7000) {
                    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
                    // The flags value 2 has just bit one set (1 << 1), which asks the reader to
                    // gather the counts while it opens the file.
                    EXPECT_EQ(OpenedItems(*this, *lReader, lPath, 2u, lAnswered), lRow.mExpected);
                } else {
                    Owned<KPqxReaderNative6> lReader = Make<KPqxReaderNative6>();
                    EXPECT_EQ(OpenedItems(*this, *lReader, lPath, 2u, lAnswered), lRow.mExpected);
                }
                EXPECT_TRUE(lAnswered);
            }
}

TEST_F(PqxStatistics, EachOpenCountsItsOwnFileAndFlagsZeroCountNothing)
{
    const std::string lFirst = Write(DefinitionsFile(7100, {{"Model", 3, {}}}), true, "first.pqx");
    const std::string lSecond = Write(DefinitionsFile(7100, {{"Geometry", 2, {}}}), true, "second.pqx");
    Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
    bool lAnswered = false;
    EXPECT_EQ(OpenedItems(*this, *lReader, lFirst, 2u, lAnswered), (ItemList{{"Model", 3}}));
    // The same reader opens a second file. The result must be Geometry 2 alone; counts kept from
    // the first open would show up as an extra Model 3.
    EXPECT_EQ(OpenedItems(*this, *lReader, lSecond, 2u, lAnswered), (ItemList{{"Geometry", 2}}));
    // The file stays usable after the gathering: its main section opens again.
    EXPECT_TRUE(lReader->GetData()->mFile->ProjectOpenMainSection());

    // A new reader has no earlier counts to report. With flags 0 GetStatistics must return false,
    // which overwrites the true left in lAnswered by the opens above.
    Owned<KPqxReaderNative7> lFresh = Make<KPqxReaderNative7>();
    EXPECT_TRUE(OpenedItems(*this, *lFresh, lFirst, 0u, lAnswered).empty());
    EXPECT_FALSE(lAnswered);
}

TEST_F(PqxStatistics, TheImporterTotalsTheCounts)
{
    const std::string lPath =
        Write(DefinitionsFile(7100, {{"Model", 3, {}}, {"Geometry", 2, {}}}), true, "importer.pqx");
    KPqxImporter *lImporter = KPqxImporter::Create(mManager, "statistics importer");
    // The request has to come before Initialize, because the counts are gathered during the open.
    // The total expected below is 3 + 2 = 5.
    lImporter->SetReadStatisticsOnOpen(true);
    ASSERT_TRUE(lImporter->Initialize(lPath.c_str(), -1, mSettings)) << lImporter->GetLastErrorString();
    KPqxStatistics lCopy;
    ASSERT_TRUE(lImporter->GetStatistics(&lCopy));
    int lTotal = 0;
    for (const auto &lItem : Items(lCopy))
        lTotal += lItem.second;
    EXPECT_EQ(lTotal, 5);
    lImporter->Destroy();
}

TEST_F(PqxStatistics, TheSummaryFillsInOnlyTypesTheSectionDidNotCount)
{
    struct Row
    {
        const char *mCase;
        ItemList mDeclared;
        ItemList mExpected;
    };
    // Model is filled in when the section did not list it. Media is filled in unless Video was
    // counted above zero: Video 4 keeps Media 7 out, while Video 0 or no Video lets it in. Added
    // types follow the declared ones, Model before Media.
    const Row cRows[] = {
        {"Video counted", {{"Video", 4}}, {{"Video", 4}, {"Model", 2}}},
        {"Video of none", {{"Video", 0}}, {{"Video", 0}, {"Model", 2}, {"Media", 7}}},
        {"Model counted", {{"Model", 5}}, {{"Model", 5}, {"Media", 7}}},
    };
    // One set of summary values serves all rows. Actor is 0 and appears in no expected list, so a
    // summary count of zero adds no item.
    mSettings->SetIntProp("Import|AdvOptGrp|FileFormat|Pqx|Model_Count", 2);
    mSettings->SetIntProp("Import|AdvOptGrp|FileFormat|Pqx|Media_Count", 7);
    mSettings->SetIntProp("Import|AdvOptGrp|FileFormat|Pqx|Actor_Count", 0);
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        KPqxFileStatistics lStatistics;
        for (const auto &lItem : lRow.mDeclared)
            lStatistics.AddItem(lItem.first.c_str(), lItem.second);
        KPqxReaderNative6::AddSummaryCounts(lStatistics, *mSettings);
        EXPECT_EQ(Items(lStatistics), lRow.mExpected);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
