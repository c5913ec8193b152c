// Files the version-7 writer wrote, read back by the native version-7 reader: the same objects,
// the read options' counts and takes, and the password that protects a binary file.
#include "WriterFixture.h"

#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "fileio/KPqxImporter.h"
#include "readers/KPqxFileSummary.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "writers/KPqxWriterPqx6.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::read_write_round_trip {

namespace {

/// The names of the scene's nodes below the root, depth first.
void RoundTripNodeNames(const KPqxNode *pNode, std::vector<std::string> &outNames)
{
    for (int i = 0; i < pNode->GetChildCount(); ++i) {
        outNames.push_back(pNode->GetChild(i)->GetName());
        RoundTripNodeNames(pNode->GetChild(i), outNames);
    }
}

} // namespace

class PqxReadWriteRoundTrip : public WriterFixture
{
protected:
    PqxReadWriteRoundTrip()
        : mImporter(KPqxImporter::Create(mManager, "importer"))
        , mImportSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        mImporter->SetIOSettings(mImportSettings);
    }
    ~PqxReadWriteRoundTrip() override
    {
        mImporter->Destroy();
        mImportSettings->Destroy();
    }

    Owned<KPqxReaderNative7> NewReader()
    {
        return Owned<KPqxReaderNative7>(KPqxNew<KPqxReaderNative7>(*mManager, *mImporter, 0));
    }

    KPqxImporter *mImporter;
    KPqxIOSettings *mImportSettings;
};

TEST_F(PqxReadWriteRoundTrip, EachVariantAndVersionReadsBackWithItsOptionsAndTakes)
{
    for (const char *lVersion : {"PQX201100", "PQX201200"}) {
        for (int lVariant = 0; lVariant < 3; ++lVariant) {
            SCOPED_TRACE(std::string(lVersion) + " variant " + std::to_string(lVariant));
            const std::string lPath = Path("round" + std::to_string(lVariant) + lVersion + ".pqx");
            KPqxScene *lWritten = NewScene();
            std::vector<std::string> lWrittenNodes;
            RoundTripNodeNames(lWritten->GetRootNode(), lWrittenNodes);
            const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant, lVersion);
            ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
            lWritten->Destroy();

            const Owned<KPqxReaderNative7> lReader = NewReader();
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
            int lMajor = 0, lMinor = 0, lRevision = 0;
            EXPECT_TRUE(lReader->GetVersion(lMajor, lMinor, lRevision));
            EXPECT_EQ(lMajor * 1000 + lMinor * 100 + lRevision, std::string(lVersion) == "PQX201100" ? 7100 : 7200);
            EXPECT_TRUE(lReader->GetReadOptions(true)) << lReader->GetLastErrorString();
            EXPECT_FALSE(mImportSettings->GetBoolProp(KPqxFileSummary::cPasswordEnableKey, true));
            for (const char *lKey : {KPqxFileSummary::cModelCountKey, KPqxFileSummary::cDeviceCountKey,
                                     KPqxFileSummary::cCharacterCountKey, KPqxFileSummary::cActorCountKey,
                                     KPqxFileSummary::cConstraintCountKey, KPqxFileSummary::cMediaCountKey})
                EXPECT_EQ(mImportSettings->GetIntProp(lKey, -1), 0) << lKey;
            const KPqxArray<KPqxTakeInfo *> *lTakes = lReader->GetTakeInfo();
            EXPECT_TRUE(!lTakes || lTakes->GetCount() == 0);

            KPqxScene *lRead = NewScene("read");
            EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
            EXPECT_EQ(lReader->GetLastErrorID(), -1);
            std::vector<std::string> lReadNodes;
            RoundTripNodeNames(lRead->GetRootNode(), lReadNodes);
            EXPECT_EQ(lReadNodes, lWrittenNodes);
            lRead->Destroy();
        }
    }
}

TEST_F(PqxReadWriteRoundTrip, Version6FilesOfEachModeOpenInTheVersion6Reader)
{
    for (int lMode = 0; lMode < 3; ++lMode) {
        SCOPED_TRACE(lMode);
        const std::string lPath = Path("six" + std::to_string(lMode) + ".pqx");
        KPqxScene *lWritten = NewScene();
        const Owned<KPqxWriterPqx6> lWriter(KPqxNew<KPqxWriterPqx6>(*mManager, *mExporter, 0));
        lWriter->SetFileMode(lMode);
        lWriter->SetFileExportVersion("PQX201000");
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str())) << lWriter->GetLastErrorString();
        EXPECT_TRUE(lWriter->Write(lWritten));
        ASSERT_TRUE(lWriter->FileClose()) << lWriter->GetLastErrorString();
        lWritten->Destroy();

        const Owned<KPqxReaderNative6> lReader(KPqxNew<KPqxReaderNative6>(*mManager, *mImporter, 0));
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        int lMajor = 0, lMinor = 0, lRevision = 0;
        EXPECT_TRUE(lReader->GetVersion(lMajor, lMinor, lRevision));
        EXPECT_EQ(lMajor * 1000 + lMinor * 100 + lRevision, 6100);
        KPqxScene *lRead = NewScene("read");
        EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
        EXPECT_EQ(lRead->GetRootNode()->GetChildCount(), 0);
        lRead->Destroy();
    }
}

TEST_F(PqxReadWriteRoundTrip, TheDocumentsOwnPropertiesReadBack)
{
    struct Row
    {
        const char *mName;
        KPqxDataType mType;
        double mValue;
    };
    const Row cRows[] = {{"Half", DTNumber, 0.5}, {"Count", DTInteger, 12}, {"Flag", DTBool, 1}};
    for (int lVariant = 0; lVariant < 3; ++lVariant) {
        SCOPED_TRACE(lVariant);
        const std::string lPath = Path("properties" + std::to_string(lVariant) + ".pqx");
        KPqxScene *lWritten = NewScene();
        for (const Row &lRow : cRows) {
            KPqxProperty lProperty = KPqxProperty::CreateOnObject(lWritten, lRow.mType, lRow.mName);
            lProperty.ModifyFlag(2, true);
            lProperty.Set(&lRow.mValue, ePqxDouble);
        }
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant);
        ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
        lWritten->Destroy();

        const Owned<KPqxReaderNative7> lReader = NewReader();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lRead = NewScene("read");
        ASSERT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
        for (const Row &lRow : cRows) {
            const KPqxProperty lProperty = lRead->FindProperty(lRow.mName, true);
            ASSERT_TRUE(lProperty.IsValid()) << lRow.mName;
            EXPECT_EQ(lProperty.GetPropertyDataType().GetType(), lRow.mType.GetType()) << lRow.mName;
            EXPECT_EQ(lProperty.Get<double>(ePqxDouble), lRow.mValue) << lRow.mName;
            EXPECT_TRUE(lProperty.GetFlag(2)) << lRow.mName;
        }
        lRead->Destroy();
    }
}

TEST_F(PqxReadWriteRoundTrip, EveryObjectIsWrittenOnceAndAsCountedAndReadsBack)
{
    KPqxScene *lWritten = NewScene();
    PqxSceneAddTriangle(*lWritten, "Cube");
    PqxSceneAddNode(*lWritten, nullptr, "Empty");
    for (int lVariant = 0; lVariant < 3; ++lVariant) {
        SCOPED_TRACE(lVariant);
        const std::string lPath = Path("objects" + std::to_string(lVariant) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant);
        ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        const PqxFileNode *lObjects = lTree.Find("Objects");
        ASSERT_NE(lObjects, nullptr);
        std::set<int64_t> lIdentities;
        std::map<std::string, int64_t> lWrittenCounts;
        for (const PqxFileNode &lObject : lObjects->mChildren) {
            EXPECT_TRUE(lIdentities.insert(lObject.mValues.at(0).AsInteger()).second) << lObject.mName;
            ++lWrittenCounts[lObject.mName == "Geometry" ? "Geometry" : lObject.mName];
        }
        std::map<std::string, int64_t> lDefined;
        for (const PqxFileNode *lEntry : lTree.Find("Definitions")->Children("ObjectType"))
            lDefined[lEntry->mValues.at(0).AsText()] = lEntry->Find("Count")->mValues.at(0).AsInteger();
        // The global settings are counted with the objects but written after the header.
        lDefined.erase("GlobalSettings");
        EXPECT_EQ(lWrittenCounts, lDefined);
        EXPECT_EQ(lWrittenCounts["Model"], 2);

        const Owned<KPqxReaderNative7> lReader = NewReader();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lRead = NewScene("read");
        EXPECT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
        std::vector<std::string> lNames;
        for (int i = 0; i < lRead->RootProperty.GetSrcObjectCountOfClass(KPqxNode::ClassId); ++i)
            lNames.push_back(lRead->RootProperty.GetSrcObjectOfClass(KPqxNode::ClassId, i)->GetName());
        EXPECT_NE(std::find(lNames.begin(), lNames.end(), "Cube"), lNames.end());
        EXPECT_NE(std::find(lNames.begin(), lNames.end(), "Empty"), lNames.end());
        lRead->Destroy();
    }
    lWritten->Destroy();
}

TEST_F(PqxReadWriteRoundTrip, AWrongPasswordFailsTheRead)
{
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Password_Enable", true);
    mSettings->SetStringProp("Export|AdvOptGrp|Pqx|Password", "secret");
    for (int lVariant : {1, 2}) {
        SCOPED_TRACE(lVariant);
        const std::string lPath = Path("protected" + std::to_string(lVariant) + ".pqx");
        KPqxScene *lWritten = NewScene();
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant);
        ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));
        lWritten->Destroy();

        for (const char *lPassword : {"wrong", "secret"}) {
            mImportSettings->SetStringProp(KPqxFileSummary::cPasswordKey, lPassword);
            const Owned<KPqxReaderNative7> lReader = NewReader();
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
            EXPECT_TRUE(lReader->GetReadOptions(true));
            EXPECT_TRUE(mImportSettings->GetBoolProp(KPqxFileSummary::cPasswordEnableKey, false));
            KPqxScene *lRead = NewScene("read");
            const bool lRight = std::string(lPassword) == "secret";
            EXPECT_EQ(lReader->Read(lRead), lRight) << lPassword;
            EXPECT_EQ(lReader->GetLastErrorID(), lRight ? -1 : int(KPqxReader::eWrongPassword)) << lPassword;
            lRead->Destroy();
        }
    }
}

} // namespace pqxsdk_2012_0::test::read_write_round_trip
