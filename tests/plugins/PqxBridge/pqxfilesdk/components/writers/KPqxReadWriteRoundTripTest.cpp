// Files the version-7 writer wrote, read back by the native version-7 reader: the same objects,
// the read options' counts and takes, and the password that protects a binary file.
#include "WriterFixture.h"

#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "fileio/KPqxImporter.h"
#include "readers/KPqxFileSummary.h"
#include "readers/KPqxReaderNative7.h"
#include "readers/KPqxTakeInfo.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"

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

TEST_F(PqxReadWriteRoundTrip, ParentsAttributesAndMaterialTexturesReadBack)
{
    KPqxScene *lWritten = NewScene();
    PqxSceneAddChain(*lWritten, {"arm", "hand"});
    PqxSceneAddNode(*lWritten, nullptr, "cam")->SetNodeAttribute(KPqxCamera::Create(lWritten, "lens"));
    PqxSceneAddNode(*lWritten, nullptr, "lamp")->SetNodeAttribute(KPqxLight::Create(lWritten, "bulb"));
    KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(lWritten, "paint");
    ASSERT_TRUE(lMaterial->DiffuseColor.ConnectSrcObject(KPqxFileTexture::Create(lWritten, "wood")));
    KPqxSelectionSet::Create(lWritten, "chosen");
    KPqxCharacter::Create(lWritten, "hero");
    for (int lVariant = 0; lVariant < 3; ++lVariant) {
        SCOPED_TRACE(lVariant);
        const std::string lPath = Path("linked" + std::to_string(lVariant) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lVariant);
        ASSERT_TRUE(WriteDocument(*lWriter, lWritten, lPath));

        const Owned<KPqxReaderNative7> lReader = NewReader();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxScene *lRead = NewScene("read");
        ASSERT_TRUE(lReader->Read(lRead)) << lReader->GetLastErrorString();
        const auto lFind = [&](const KPqxClassId &pClass, const char *pName) -> KPqxObject * {
            for (int i = 0; i < lRead->RootProperty.GetSrcObjectCountOfClass(pClass); ++i)
                if (std::string(lRead->RootProperty.GetSrcObjectOfClass(pClass, i)->GetName()) == pName)
                    return lRead->RootProperty.GetSrcObjectOfClass(pClass, i);
            return nullptr;
        };
        auto *lHand = static_cast<KPqxNode *>(lFind(KPqxNode::ClassId, "hand"));
        ASSERT_NE(lHand, nullptr);
        ASSERT_NE(lHand->GetParent(), nullptr);
        EXPECT_STREQ(lHand->GetParent()->GetName(), "arm");
        EXPECT_EQ(lHand->GetParent()->GetParent(), lRead->GetRootNode());
        auto *lCam = static_cast<KPqxNode *>(lFind(KPqxNode::ClassId, "cam"));
        ASSERT_NE(lCam, nullptr);
        EXPECT_NE(KPqxCast<KPqxCamera>(lCam->GetNodeAttribute()), nullptr);
        auto *lLamp = static_cast<KPqxNode *>(lFind(KPqxNode::ClassId, "lamp"));
        ASSERT_NE(lLamp, nullptr);
        EXPECT_NE(KPqxCast<KPqxLight>(lLamp->GetNodeAttribute()), nullptr);
        auto *lPaint = static_cast<KPqxSurfacePhong *>(lFind(KPqxSurfacePhong::ClassId, "paint"));
        ASSERT_NE(lPaint, nullptr);
        const KPqxObject *lTexture = lPaint->DiffuseColor.GetSrcObject(0);
        ASSERT_NE(lTexture, nullptr);
        EXPECT_STREQ(lTexture->GetName(), "wood");
        EXPECT_NE(lFind(KPqxSelectionSet::ClassId, "chosen"), nullptr);
        EXPECT_NE(lFind(KPqxCharacter::ClassId, "hero"), nullptr);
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
