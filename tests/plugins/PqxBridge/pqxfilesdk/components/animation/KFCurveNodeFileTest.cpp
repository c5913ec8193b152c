// Curve-node trees stored as nested "Channel" fields of the container, written to memory and
// disk in both encodings and read back, the binary form checked by the independent listing; the
// reading rules; and the readers' processing of a layered node read from a file.
#include "KFCurveNodeFixture.h"

#include "../fileio/PqxFieldFixtures.h"

#include "animation/KFCurveImportProcessing.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveLayerMerge.h"
#include "animation/KFCurveSettings.h"
#include "animation/KFCurveTimeWarpSet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using KA = KFCurveKeyAttribute;

KTime StorageSeconds(double pSeconds)
{
    KTime lTime;
    lTime.SetSeconds(pSeconds);
    return lTime;
}

/// A curve of linear keys at whole seconds.
KFCurve *StorageCurve(const std::vector<float> &pValues, float pDefault = 0.0f)
{
    KFCurve *lCurve = KFCurve::Create();
    for (size_t i = 0; i < pValues.size(); ++i)
        lCurve->AddKey(StorageSeconds(double(i)), LinearKey(StorageSeconds(double(i)), pValues[i]));
    lCurve->SetDefaultValue(pDefault);
    return lCurve;
}

/// The same names, type, layers, curves and time warp, down the children and the layer chain.
void ExpectSameNode(const KFCurveNode *pExpected, const KFCurveNode *pActual, bool pTypes, const std::string &pPath)
{
    SCOPED_TRACE(pPath);
    ASSERT_NE(pActual, nullptr);
    EXPECT_STREQ(pActual->GetName(), pExpected->GetName());
    EXPECT_STREQ(pActual->GetUserName(), pExpected->GetUserName());
    if (pTypes) {
        EXPECT_EQ(pActual->GetType(), pExpected->GetType());
    }
    EXPECT_EQ(pActual->GetLayerId(), pExpected->GetLayerId());
    EXPECT_EQ(pActual->GetLayerType(), pExpected->GetLayerType());
    EXPECT_EQ(pActual->GetTimeWarp(), pExpected->GetTimeWarp());
    ASSERT_EQ(pActual->GetCurve() != nullptr, pExpected->GetCurve() != nullptr);
    if (const KFCurve *lExpected = pExpected->GetCurve()) {
        const KFCurve *lActual = pActual->GetCurve();
        EXPECT_EQ(lActual->GetDefaultValue(), lExpected->GetDefaultValue());
        ASSERT_EQ(lActual->GetKeyCount(), lExpected->GetKeyCount());
        for (int i = 0; i < lExpected->GetKeyCount(); ++i) {
            EXPECT_EQ(lActual->GetKeyTime(i), lExpected->GetKeyTime(i));
            EXPECT_EQ(lActual->GetKeyValue(i), lExpected->GetKeyValue(i));
            EXPECT_EQ(lActual->GetKeyAttribute(i)->mFlags, lExpected->GetKeyAttribute(i)->mFlags);
        }
    }
    ASSERT_EQ(pActual->GetChildCount(), pExpected->GetChildCount());
    for (int i = 0; i < pExpected->GetChildCount(); ++i)
        ExpectSameNode(pExpected->GetChild(i), pActual->GetChild(i), pTypes,
                       pPath + "/" + pExpected->GetChild(i)->GetName());
    ASSERT_EQ(pActual->GetNextLayer() != nullptr, pExpected->GetNextLayer() != nullptr);
    if (pExpected->GetNextLayer())
        ExpectSameNode(pExpected->GetNextLayer(), pActual->GetNextLayer(), pTypes,
                       pPath + "@" + std::to_string(pExpected->GetNextLayer()->GetLayerId()));
}

/// Bytes of a file written in memory.
std::vector<unsigned char> WriteToMemory(const PqxFieldEncoding &pEncoding, const std::function<void(KPqxFile &)> &pWrite)
{
    PqxFixedClockScope lClock;
    KPqxFile lFile;
    lFile.SetVersion7(true);
    KPqxFileHeaderInfo lInfo;
    lInfo.mFileVersion = 7100;
    EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, pEncoding.mBinary, false, &lInfo));
    pWrite(lFile);
    EXPECT_EQ(lFile.GetLastErrorID(), -1) << lFile.GetLastErrorString();
    return PqxCloseToBytes(lFile);
}

class PqxCurveNodeStorage : public KFCurveNodes
{
protected:
    PqxCurveNodeStorage()
    {
        mWarp = KFCurveNodeCreate("TimeWarp", KFCurveNodeTypeTimeWarp);
        mWarp->SetCurve(StorageCurve({0, 2}));
        mWarp->IncHolderCount();
        mSet.Add(7, mWarp);
        SetCurrentTimeWarpSet(&mSet);
    }
    ~PqxCurveNodeStorage() override
    {
        SetCurrentTimeWarpSet(nullptr);
        for (KFCurveNode *lNode : mNodes)
            KFCurveNodeDestroy(lNode);
        mNodes.clear();
        if (mWarp->DecHolderCount() < 1)
            KFCurveNodeDestroy(mWarp);
    }

    /// "Transform" over local translation, rotation and scaling nodes with X, Y, Z channels;
    /// with keys: curves on every channel, a user name, the time warp on the rotation, and
    /// layers 1 and 3 on the translation and rotation.
    KFCurveNode *Tree(bool pKeyed)
    {
        KFCurveNode *lRoot = Own(KFCurveNodeCreate("Transform", static_cast<KFCurveNodeType *>(nullptr)));
        KFCurveNodeType *const lTypes[] = {KFCurveNodeTypeLclTranslation, KFCurveNodeTypeLclRotation,
                                           KFCurveNodeTypeLclScaling};
        const char *const lNames[] = {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"};
        for (int n = 0; n < 3; ++n) {
            KFCurveNode *lNode = KFCurveNodeCreateWithChannels(lTypes[n], lNames[n]);
            lRoot->AddChild(lNode);
            if (!pKeyed)
                continue;
            for (int c = 0; c < 3; ++c)
                lNode->GetChild(c)->SetCurve(StorageCurve({float(n), float(c) + 0.5f, float(n * c) - 2.0f}, 1.5f));
            if (n == 0)
                lNode->SetUserName("Move");
            if (n == 2)
                continue;
            lNode->SetLayered(true);
            lNode->InsertLayer(1);
            lNode->InsertLayer(3);
            for (KFCurveNode *lLayer = lNode->GetNextLayer(); lLayer; lLayer = lLayer->GetNextLayer())
                for (int c = 0; c < 3; ++c)
                    lLayer->GetChild(c)->GetCurve()->AddKey(
                        StorageSeconds(0.5), LinearKey(StorageSeconds(0.5), float(lLayer->GetLayerId() * 10 + c)));
        }
        if (pKeyed) {
            EXPECT_TRUE(lRoot->GetChild(1)->SetTimeWarp(mWarp));
        }
        return lRoot;
    }

    KFCurveNode *mWarp = nullptr;
    KFCurveTimeWarpSet mSet;
};

TEST_F(PqxCurveNodeStorage, TreesComeBackFromMemoryAndDiskInEveryEncoding)
{
    KFCurveNode *lTree = Tree(true);
    ASSERT_EQ(lTree->GetChild(0)->GetNextLayer()->GetNextLayer()->GetLayerId(), 3);
    const auto lWrite = [&](bool pShortNames) {
        return [=](KPqxFile &pFile) {
            EXPECT_TRUE(lTree->WriteToFile(&pFile, false, pShortNames, false, "Channel", false, 4008));
        };
    };
    for (const PqxFieldEncoding &lEncoding : kPqxFieldEncodings) {
        for (bool lDisk : {false, true}) {
            // The byte order is chosen before the header is written: on disk only.
            if (lEncoding.mBigEndian && !lDisk)
                continue;
            SCOPED_TRACE(std::string(lEncoding.mName) + (lDisk ? ", disk" : ", memory"));
            const auto lBytes = lDisk ? PqxWriteFields(lEncoding, lWrite(true)) : WriteToMemory(lEncoding, lWrite(true));
            // Short names read into an existing tree find their nodes by type.
            PqxOpenedFields lOpened(lBytes);
            ASSERT_TRUE(lOpened.IsOpen()) << lOpened->GetLastErrorString();
            KFCurveNode *lRead = Tree(false);
            ASSERT_TRUE(lRead->ReadNamedChannel(&lOpened.File()));
            ExpectSameNode(lTree, lRead, true, "Transform");
            EXPECT_EQ(lRead->GetChild(1)->GetTimeWarp(), mWarp);
            EXPECT_EQ(lRead->GetChild(0)->GetNextLayer()->GetObjectLayer(), lRead->GetChild(0));
            EXPECT_EQ(lRead->GetChild(0)->GetNextLayer()->GetChild(0)->GetObjectLayer(), lRead->GetChild(0)->GetChild(0));
            EXPECT_FALSE(lRead->ReadNamedChannel(&lOpened.File())) << "one channel only";

            // The full names build a new tree (of no types).
            PqxOpenedFields lAgain(lDisk ? PqxWriteFields(lEncoding, lWrite(false)) : WriteToMemory(lEncoding, lWrite(false)));
            KFCurveNode *lNew = Own(KFCurveNode::ReadNewChannel(&lAgain.File()));
            ExpectSameNode(lTree, lNew, false, "Transform");
            EXPECT_EQ(KFCurveNode::ReadNewChannel(&lAgain.File()), nullptr);
        }
    }
}

TEST_F(PqxCurveNodeStorage, TheListingShowsTheNestedFields)
{
    KFCurveNode *lTree = Tree(true);
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("tree.pqx");
    {
        PqxFixedClockScope lClock;
        KPqxFile lFile;
        lFile.SetVersion7(true);
        ASSERT_TRUE(lFile.ProjectCreateDirect(lPath.c_str(), nullptr, 7100, true, false));
        ASSERT_TRUE(lFile.ProjectWriteHeader());
        lTree->WriteToFile(&lFile, false, true, false, "Channel", false, 4008);
        ASSERT_TRUE(lFile.ProjectClose());
    }
    const std::vector<std::string> lListing = PqxListing(lPath);
    for (const char *lLine : {"value /Channel 0 S Transform", "value /Channel/Channel 0 S T",
                              "value /Channel/Channel/UserName 0 S Move", "value /Channel/Channel/TimeWarpID 0 I 7",
                              "value /Channel/Channel/LayerChannel/LayerID 0 I 1",
                              "value /Channel/Channel/LayerChannel/LayerChannel/LayerID 0 I 3",
                              "value /Channel/Channel/LayerType 0 I 1", "value /Channel/Channel/LayerType 0 I 2",
                              "value /Channel/Channel/Channel 0 S X"})
        EXPECT_NE(std::find(lListing.begin(), lListing.end(), lLine), lListing.end()) << lLine;
}

} // namespace
} // namespace pqxsdk_2012_0::test
