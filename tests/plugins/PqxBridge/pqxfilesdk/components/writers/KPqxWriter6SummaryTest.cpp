// The version-6 writer's summary section after the main one: template mark, password
// protection, content counts and the takes, read back from the writer's own files.
#include "Writer6Fixture.h"

#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxThumbnails.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxConstraints.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_summary {

// Keeps one scene for each test, and the settings last as long as the test too. Tests that loop
// over rows therefore write the same scene repeatedly, and each row must set every option it
// relies on, because the last row's values are still in place.
class PqxWriter6Summary : public Writer6Fixture
{
protected:
    PqxWriter6Summary() : mScene(NewScene()) {}
    ~PqxWriter6Summary() override { mScene->Destroy(); }

    /// Writes the scene into a file of its own of the mode; its path.
    std::string WriteSummaryFile(int pMode = 1)
    {
        // The counter gives every file in a test its own name, summary0.pqx, then summary1.pqx, so
        // no row can read what an earlier one wrote.
        const std::string lPath = Path("summary" + std::to_string(mFiles++) + ".pqx");
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(pMode);
        // The file is closed before the path is returned, so the caller reads a finished file.
        // These are EXPECT checks because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(lWriter->FileCreate(lPath.c_str())) << lWriter->GetLastErrorString();
        EXPECT_TRUE(lWriter->Write(mScene)) << lWriter->GetLastErrorString();
        EXPECT_TRUE(lWriter->FileClose()) << lWriter->GetLastErrorString();
        return lPath;
    }
    static PqxFileTree ReadSummary6(const std::string &pPath)
    {
        PqxFileTree lTree;
        // The summary is read as extended section 0, apart from the main section, which ReadFile
        // gives.
        EXPECT_TRUE(lTree.ReadExtendedSection(pPath, 0)) << lTree.GetError();
        return lTree;
    }
    static double Summary6Number(const PqxFileNode *pField)
    {
        // A missing or empty field gives -1, which no row expects. Falling back to 0 would let an
        // absent "Template" or "PasswordProtection" pass as a valid 0.
        return pField && !pField->mValues.empty() ? pField->mValues[0].AsReal() : -1;
    }
    void SetPqx6Option(const char *pName, bool pValue)
    {
        mSettings->SetBoolProp((std::string("Export|AdvOptGrp|Pqx|") + pName).c_str(), pValue);
    }

    KPqxScene *mScene;
    int mFiles = 0;
};

TEST_F(PqxWriter6Summary, CountsAndTheTemplateMarkFollowTheScene)
{
    KPqxNode *lA = PqxSceneAddNode(*mScene, nullptr, "A");
    // B hangs below A, so the expected model count of 3 is reached only if children are counted
    // too.
    PqxSceneAddNode(*mScene, lA, "B");
    PqxSceneAddNode(*mScene, nullptr, "C");
    mScene->CreateCharacter("hero");
    // Together with the character above, this makes the two constraints expected below: 1 aim
    // constraint + 1 character = 2.
    KPqxConstraintAim::Create(mScene, "look");
    struct Row
    {
        const char *mCase;
        const char *mNameOfA;
        // Each row starts the option at the opposite of the expected result, so the writer has to
        // change it in both directions and cannot pass by leaving it alone.
        bool mOptionBefore;
        int mTemplate;
    };
    // Only the part of a node's name behind its last ':' decides. "lib:~pqxexport~" leaves
    // "~pqxexport~" and marks a template, while "~pqxexport~:A" leaves "A" and does not.
    const Row cRows[] = {{"no mark, option set before", "A", true, 0},
                         {"mark after the last ':'", "lib:~pqxexport~", false, 1},
                         {"mark before the last ':'", "~pqxexport~:A", true, 0}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        lA->SetName(lRow.mNameOfA);
        SetPqx6Option("Template", lRow.mOptionBefore);
        const PqxFileTree lTree = ReadSummary6(WriteSummaryFile());
        const PqxFileNode *lSummary = lTree.Find("Summary");
        ASSERT_NE(lSummary, nullptr) << lTree.Print();
        EXPECT_EQ(Summary6Number(lSummary->Find("Version")), 101);
        EXPECT_EQ(Summary6Number(lSummary->Find("Template")), lRow.mTemplate);
        // Writing also changes the caller's settings: the option afterwards agrees with what the
        // file says.
        EXPECT_EQ(mSettings->GetBoolProp("Export|AdvOptGrp|Pqx|Template", false), lRow.mTemplate == 1);
        const PqxFileNode *lCount = lSummary->Find("ContentCount");
        ASSERT_NE(lCount, nullptr);
        // The type is checked by itself because this version, unlike the summary's own 101, is
        // stored as text.
        EXPECT_EQ(lCount->Find("Version")->mValues.at(0).mType, 'S') << "the content version is a string";
        EXPECT_EQ(Pqx6FieldTexts(lCount->Find("Version")), std::vector<std::string>{"100"});
        const std::pair<const char *, int> cCounts[] = {{"Model", 3}, {"Device", 0}, {"Character", 1},
                                                        {"Actor", 0}, {"Constraint", 2}, {"Media", 0}};
        for (const auto &[lName, lValue] : cCounts)
            EXPECT_EQ(Summary6Number(lCount->Find(lName)), lValue)
                << lName << ": every constraint counts, the character too";
    }
}

TEST_F(PqxWriter6Summary, PasswordProtectionIsClaimedOnlyWhenTheMainSectionRecordedIt)
{
    struct Row
    {
        const char *mCase;
        bool mEnable;
        const char *mPassword;
        int mProtected;
    };
    // Protection needs both the switch and a password that is not empty. Either one alone gives 0.
    const Row cRows[] = {{"enabled with a password", true, "secret", 1},
                         {"enabled with an empty password", true, "", 0},
                         {"disabled", false, "secret", 0}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        SetPqx6Option("Password_Enable", lRow.mEnable);
        mSettings->SetStringProp("Export|AdvOptGrp|Pqx|Password", lRow.mPassword);
        // The tree is a temporary that lives until the end of this expression. The number is taken
        // out within it, as a field pointer kept for later would dangle.
        EXPECT_EQ(Summary6Number(ReadSummary6(WriteSummaryFile()).Find("Summary/PasswordProtection")),
                  lRow.mProtected);
    }
}

TEST_F(PqxWriter6Summary, TheTakesListedAreTheSelectedOnesWithTheSpansTheTakesSectionStored)
{
    // Four takes, each in a different state: "Run" gets full information, "Hidden" gets
    // information but is not selected, "Walk" becomes the current take and "Default" gets nothing.
    for (const char *lName : {"Default", "Walk", "Run", "Hidden"})
        ASSERT_TRUE(mScene->CreateAnimStack(lName));
    KPqxTakeInfo lRun;
    lRun.name = "Run";
    lRun.description = "fast";
    // Local and reference span differ at both ends, 2 to 4 s against 1 to 5 s, so one written in
    // place of the other is noticed.
    lRun.localTimeSpan = KTimeSpan{Seconds6(2), Seconds6(4)};
    lRun.referenceTimeSpan = KTimeSpan{Seconds6(1), Seconds6(5)};
    KPqxThumbnail *lThumbnail = KPqxThumbnail::Create(mScene, "still");
    lThumbnail->SetDataFormat(0);
    lThumbnail->SetSize(KPqxThumbnail::e64x64);
    const std::vector<unsigned char> lPixels(size_t(lThumbnail->GetSizeInBytes()), 7);
    lThumbnail->SetThumbnailImage(lPixels.data());
    // The thumbnail has to be on the take information before that is handed to the scene below.
    lRun.SetTakeThumbnail(lThumbnail);
    ASSERT_TRUE(mScene->SetTakeInfo(lRun));
    KPqxTakeInfo lHidden;
    lHidden.name = "Hidden";
    // This flag alone must keep the take out of the list, although it has information just as
    // "Run" does.
    lHidden.select = false;
    ASSERT_TRUE(mScene->SetTakeInfo(lHidden));
    mScene->ActiveAnimStackName.Set("Walk");
    KPqxDocumentInfo *lInfo = KPqxDocumentInfo::Create(mScene, "info");
    lInfo->mTitle = "Walks";
    mScene->SetDocumentInfo(lInfo);
    struct Row
    {
        const char *mCase;
        bool mAnimation;
        std::vector<std::string> mTakes;
    };
    // The rows share one scene, and the one without takes comes first, while "Walk" has no
    // information of its own. Once the takes are written, "Walk" is listed as well, ahead of
    // "Run".
    const Row cRows[] = {{"takes left out of the file", false, {"Run"}},
                         {"takes written", true, {"Walk", "Run"}}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        SetPqx6Option("Animation", lRow.mAnimation);
        const PqxFileTree lTree = ReadSummary6(WriteSummaryFile());
        const PqxFileNode *lTakes = lTree.Find("Summary/Takes");
        ASSERT_NE(lTakes, nullptr) << lTree.Print();
        EXPECT_EQ(Summary6Number(lTakes->Find("Version")), 101);
        // The current take is named even in the first row, where it is not in the list.
        EXPECT_EQ(Pqx6FieldTexts(lTakes->Find("Current")), std::vector<std::string>{"Walk"});
        std::vector<std::string> lNames;
        for (const PqxFileNode *lTake : lTakes->Children("Take"))
            lNames.push_back(lTake->mValues.at(0).AsText());
        EXPECT_EQ(lNames, lRow.mTakes) << "a take without information is not listed";
        const std::vector<const PqxFileNode *> lListed = lTakes->Children("Take");
        // "Run" is last in both rows, so the same checks hold whether or not "Walk" stands before
        // it.
        const PqxFileNode &lRunTake = *lListed.back();
        EXPECT_EQ(Pqx6FieldTexts(lRunTake.Find("Comments")), std::vector<std::string>{"fast"});
        EXPECT_EQ(Pqx6FieldValues(lRunTake.Find("LocalTime")),
                  (std::vector<double>{double(Seconds6(2).Get()), double(Seconds6(4).Get())}));
        EXPECT_EQ(Pqx6FieldValues(lRunTake.Find("ReferenceTime")),
                  (std::vector<double>{double(Seconds6(1).Get()), double(Seconds6(5).Get())}));
        EXPECT_EQ(Pqx6FieldValues(lRunTake.Find("Thumbnail/Size")), std::vector<double>{64}) << "the take's thumbnail";
        EXPECT_EQ(lRunTake.Find("Thumbnail/ImageData")->mValues.size(), 64u * 64u * 3u);
        EXPECT_EQ(Pqx6FieldTexts(lTree.Find("Summary/SceneInfo/MetaData/Title")), std::vector<std::string>{"Walks"});
        // Only in this row is the first listed take "Walk". It was given no description, so there
        // is no comment, and its span of 0 to 1 s was not set by the test.
        if (lRow.mAnimation) {
            EXPECT_EQ(lListed.front()->Find("Comments"), nullptr);
            EXPECT_EQ(Pqx6FieldValues(lListed.front()->Find("LocalTime")),
                      (std::vector<double>{0, double(Seconds6(1).Get())}))
                << "the span the takes section filled in";
        }
    }
}

TEST_F(PqxWriter6Summary, ATextFileHasNoSummaryAndItsMainSectionStaysWhole)
{
    const std::string lPath = WriteSummaryFile(0);
    PqxFileTree lSummary;
    // In text mode there is no extended section to read, so the read itself must fail and not
    // merely give an empty tree.
    EXPECT_FALSE(lSummary.ReadExtendedSection(lPath, 0));
    PqxFileTree lMain;
    ASSERT_TRUE(lMain.ReadFile(lPath)) << lMain.GetError();
    EXPECT_NE(lMain.Find("Objects"), nullptr) << lMain.Print();
    EXPECT_EQ(lMain.Find("Summary"), nullptr);

    const Owned<Pqx6TestWriter> lWriter = NewWriter6(0);
    // Calling the summary step directly on a text writer must be refused with false and must leave
    // no "Summary" block behind.
    const PqxFileTree lTree = WriteInto6(*lWriter, false, [&] { EXPECT_FALSE(lWriter->WriteSummary(*mScene, 0)); });
    EXPECT_EQ(lTree.Find("Summary"), nullptr) << lTree.Print();
}

} // namespace pqxsdk_2012_0::test::writer6_summary
