// The version-7 writer's `Write`: what it refuses, the order of the events, the scene's
// preparation, the plug-ins' hooks and the body, and the numeric locale it writes under.
#include "WriterFixture.h"

#include "../../DecimalCommaLocale.h"
#include "../readers/RecordingModules.h"

#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "support/pqx/PqxFileTree.h"
#include "system/KPqxExportEvents.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_driver {

namespace {

std::vector<std::string> s_DriverCalls;

/// The calls of the first plug-in, among the writer's own.
void RecordDriverCall(const char *pPlugin, const char *pCall, void *)
{
    if (std::string(pPlugin) == "Fx")
        s_DriverCalls.push_back(pCall);
}

/// Logs its scene preparation and its body; the body answers as told.
class RecordingDriverWriter : public KPqxWriterPqx7
{
public:
    using KPqxWriterPqx7::KPqxWriterPqx7;
    bool PreprocessScene(KPqxScene &pScene) override
    {
        s_DriverCalls.push_back("Preprocess");
        return KPqxWriterPqx7::PreprocessScene(pScene);
    }
    bool PostprocessScene(KPqxScene &pScene) override
    {
        s_DriverCalls.push_back("Postprocess");
        return KPqxWriterPqx7::PostprocessScene(pScene);
    }
    bool WriteBody(KPqxDocument *pDocument, KPqxFile *pFile) override
    {
        s_DriverCalls.push_back(pFile ? "Body(file)" : "Body");
        return mBodyAnswer && KPqxWriterPqx7::WriteBody(pDocument, pFile);
    }
    bool mBodyAnswer = true;
};

const std::string cDriverPre = "Event:KPqxEventPreExport";
const std::string cDriverPost = "Event:KPqxEventPostExport";

} // namespace

class PqxWriter7Driver : public WriterFixture
{
protected:
    PqxWriter7Driver() { s_DriverCalls.clear(); }
    ~PqxWriter7Driver() override { s_DriverCalls.clear(); }
};

TEST_F(PqxWriter7Driver, EventsHooksAndTheBodyComeInTheirOrder)
{
    RecordingModules lModules(*mManager, &RecordDriverCall);
    struct Row
    {
        const char *mCase;
        std::function<KPqxDocument *()> mDocument;
        std::function<void(RecordingDriverWriter &)> mPrepare;
        bool mResult;
        int mCode;
        std::vector<std::string> mCalls;
    };
    const auto lNoPreparation = [](RecordingDriverWriter &) {};
    const Row cRows[] = {
        {"null document", [] { return nullptr; }, lNoPreparation, false, KPqxWriter::eInvalidDocumentHandle, {}},
        {"an error is pending", [this] { return NewScene(); },
         [](RecordingDriverWriter &pWriter) { pWriter.GetError().SetLastErrorID(KPqxWriter::eFileNotCreated); },
         false, KPqxWriter::eFileNotCreated, {}},
        {"a scene", [this] { return NewScene(); }, lNoPreparation, true, -1,
         {cDriverPre, "Preprocess", "WriteBegin", "Body", "WriteParameters", "WriteEnd", "Postprocess", cDriverPost}},
        {"a plain document", [this] { return KPqxDocument::Create(mManager, "document"); }, lNoPreparation, true, -1,
         {cDriverPre, "Body", cDriverPost}},
        {"a body that fails", [this] { return NewScene(); },
         [](RecordingDriverWriter &pWriter) { pWriter.mBodyAnswer = false; }, false, -1,
         {cDriverPre, "Preprocess", "WriteBegin", "Body", "WriteEnd", "Postprocess", cDriverPost}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        RecordingDriverWriter lWriter(*mManager, mExporter, 1, 0);
        ASSERT_TRUE(lWriter.FileCreate(Path("driver.pqx").c_str()));
        lRow.mPrepare(lWriter);
        KPqxDocument *lDocument = lRow.mDocument();
        s_DriverCalls.clear();
        EXPECT_EQ(lWriter.Write(lDocument), lRow.mResult);
        EXPECT_EQ(lWriter.GetLastErrorID(), lRow.mCode);
        EXPECT_EQ(s_DriverCalls, lRow.mCalls);
        EXPECT_EQ(lWriter.GetState().mDocument, nullptr);
        EXPECT_EQ(lWriter.GetState().mScene, nullptr);
        if (lDocument)
            lDocument->Destroy();
    }
}

TEST_F(PqxWriter7Driver, TheEventTypesAreRegisteredOnceByName)
{
    std::vector<int> lIds(8, 0);
    std::vector<std::thread> lThreads;
    for (int i = 0; i < 8; ++i)
        lThreads.emplace_back([&lIds, i] { lIds[size_t(i)] = KPqxEventPreExport::GetStaticTypeId(); });
    for (std::thread &lThread : lThreads)
        lThread.join();
    EXPECT_EQ(std::set<int>(lIds.begin(), lIds.end()).size(), 1u);
    EXPECT_EQ(lIds[0], KPqxEventTypeRegistry::GetTypeId("KPqxEventPreExport"));
    EXPECT_NE(KPqxEventPostExport::GetStaticTypeId(), lIds[0]);
    KPqxScene *lScene = NewScene();
    const KPqxEventPreExport lEvent(lScene);
    EXPECT_EQ(lEvent.GetTypeId(), lIds[0]);
    EXPECT_STREQ(lEvent.GetEventName(), "KPqxEventPreExport");
    EXPECT_EQ(lEvent.mDocument, lScene);
    lScene->Destroy();
}

TEST_F(PqxWriter7Driver, NumbersUseAPointAndTheCallersLocaleComesBack)
{
    const DecimalCommaLocale lComma;
    if (!lComma.IsActive())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    for (const bool lBodyAnswer : {true, false}) {
        SCOPED_TRACE(lBodyAnswer ? "body succeeds" : "body fails");
        const std::string lPath = Path("comma.pqx");
        RecordingDriverWriter lWriter(*mManager, mExporter, 0, 0);
        lWriter.mBodyAnswer = lBodyAnswer;
        KPqxScene *lScene = NewScene();
        KPqxProperty lHalf = KPqxProperty::CreateOnObject(lScene, DTNumber, "Half");
        const double lValue = 0.5;
        lHalf.Set(&lValue, ePqxDouble);
        ASSERT_TRUE(lWriter.FileCreate(lPath.c_str()));
        lWriter.Write(lScene);
        EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the comma locale is current again";
        ASSERT_TRUE(lWriter.FileClose());
        lScene->Destroy();
        if (!lBodyAnswer)
            continue;
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        const PqxFileNode *lBlock = lTree.Find("Documents/Document/Properties70");
        ASSERT_NE(lBlock, nullptr);
        const PqxFileNode *lLine = nullptr;
        for (const PqxFileNode *lP : lBlock->Children("P"))
            if (!lP->mValues.empty() && lP->mValues[0].mText == "Half")
                lLine = lP;
        ASSERT_NE(lLine, nullptr) << lTree.Print();
        ASSERT_EQ(lLine->mValues.size(), 5u);
        EXPECT_EQ(lLine->mValues[4].mText, "0.5");
    }
}

} // namespace pqxsdk_2012_0::test::writer7_driver
