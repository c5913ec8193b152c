// The 2011 layout: blend-shape channels become shape properties of their geometry for the
// write, the kinds that layout cannot hold are skipped, and afterwards the scene is as it was.
#include "WriterFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurbsCurve.h"
#include "support/pqx/PqxSceneSnapshot.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_downgrade {

namespace {

/// Runs a check while the body writes, as the scene is then.
class ObservingDowngradeWriter : public KPqxWriterPqx7
{
public:
    using KPqxWriterPqx7::KPqxWriterPqx7;
    bool WriteBody(KPqxDocument *pDocument, KPqxFile *pFile) override
    {
        if (mDuringBody)
            mDuringBody();
        return KPqxWriterPqx7::WriteBody(pDocument, pFile);
    }
    std::function<void()> mDuringBody;
};

KTime DowngradeSeconds(double pSeconds)
{
    KTime lTime;
    lTime.SetSeconds(pSeconds);
    return lTime;
}

} // namespace

class PqxWriter7Downgrade : public WriterFixture
{
protected:
    /// A mesh whose blend shape has 'Smile' (40, keys (0 s, 0) and (1 s, 100)) and 'Frown'
    /// (no curve), a line and a procedural texture; with a stack and its layer when asked.
    void BuildScene(bool pWithStack)
    {
        mScene = NewScene();
        mMesh = KPqxMesh::Create(mScene, "face");
        mMesh->InitControlPoints(3);
        PqxSceneNode(mMesh);
        if (pWithStack) {
            KPqxAnimStack *lStack = KPqxAnimStack::Create(mScene, "Take");
            mLayer = KPqxAnimLayer::Create(mScene, "Base");
            lStack->AddMember(mLayer);
        }
        KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mScene, "blend");
        ASSERT_GE(mMesh->AddDeformer(lBlendShape), 0);
        for (const char *lName : {"Smile", "Frown"}) {
            KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, lName);
            lBlendShape->AddBlendShapeChannel(lChannel);
            KPqxShape *lShape = KPqxShape::Create(mScene, lName);
            lShape->InitControlPoints(3);
            ASSERT_TRUE(lChannel->AddTargetShape(lShape));
            mChannels.push_back(lChannel);
        }
        mChannels[0]->DeformPercent.Set(40.0);
        mChannels[1]->DeformPercent.Set(10.0);
        if (mLayer) {
            KPqxAnimCurve *lCurve = mChannels[0]->DeformPercent.GetCurve<KPqxAnimCurve>(mLayer, true);
            ASSERT_NE(lCurve, nullptr);
            lCurve->AddKey(DowngradeSeconds(0), KPqxAnimCurveKey(DowngradeSeconds(0), 0.0f));
            lCurve->AddKey(DowngradeSeconds(1), KPqxAnimCurveKey(DowngradeSeconds(1), 100.0f));
        }
        KPqxLine::Create(mScene, "line");
        KPqxProceduralTexture::Create(mScene, "noise");
    }
    void PqxSceneNode(KPqxNodeAttribute *pAttribute)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, "faceNode");
        mScene->GetRootNode()->AddChild(lNode);
        lNode->SetNodeAttribute(pAttribute);
    }

    /// The names of the scene's sources of the five skipped kinds, with whether each is marked.
    std::vector<std::pair<std::string, bool>> SkipMarks() const
    {
        std::vector<std::pair<std::string, bool>> lMarks;
        for (const KPqxClassId *lClass : {&KPqxBlendShape::ClassId, &KPqxBlendShapeChannel::ClassId,
                                          &KPqxShape::ClassId, &KPqxLine::ClassId, &KPqxProceduralTexture::ClassId})
            for (int i = 0; i < mScene->RootProperty.GetSrcObjectCountOfClass(*lClass); ++i) {
                const KPqxObject *lObject = mScene->RootProperty.GetSrcObjectOfClass(*lClass, i);
                lMarks.emplace_back(lObject->GetName(), lObject->GetObjectFlags(1));
            }
        return lMarks;
    }

    KPqxScene *mScene = nullptr;
    KPqxMesh *mMesh = nullptr;
    KPqxAnimLayer *mLayer = nullptr;
    std::vector<KPqxBlendShapeChannel *> mChannels;
};

TEST_F(PqxWriter7Downgrade, The2011LayoutWritesShapePropertiesAndSkipsWhatItCannotHold)
{
    BuildScene(true);
    SyncNodeProperties(*mScene);
    const PqxSceneSnapshot lBefore(*mScene);
    const std::vector<std::pair<std::string, bool>> lUnmarked = SkipMarks();
    ASSERT_EQ(lUnmarked.size(), 7u) << "blend shape, two channels, two shapes, line, texture";

    ObservingDowngradeWriter lWriter(*mManager, mExporter, 1, 0);
    lWriter.SetFileExportVersion("PQX201100");
    bool lObserved = false;
    lWriter.mDuringBody = [&] {
        lObserved = true;
        for (const auto &lMark : SkipMarks())
            EXPECT_TRUE(lMark.second) << lMark.first;
        const KPqxProperty lSmile = mMesh->FindProperty("Smile", true);
        ASSERT_TRUE(lSmile.IsValid());
        EXPECT_EQ(lSmile.Get<double>(ePqxDouble), 40.0);
        KPqxAnimCurve *lCurve = lSmile.GetCurve<KPqxAnimCurve>(mLayer, false);
        ASSERT_NE(lCurve, nullptr);
        ASSERT_EQ(lCurve->GetKeyCount(), 2);
        EXPECT_EQ(lCurve->GetKeyTime(0), DowngradeSeconds(0));
        EXPECT_EQ(lCurve->GetKeyValue(0), 0.0f);
        EXPECT_EQ(lCurve->GetKeyTime(1), DowngradeSeconds(1));
        EXPECT_EQ(lCurve->GetKeyValue(1), 100.0f);
        const KPqxProperty lFrown = mMesh->FindProperty("Frown", true);
        ASSERT_TRUE(lFrown.IsValid());
        EXPECT_EQ(lFrown.Get<double>(ePqxDouble), 10.0);
        EXPECT_EQ(lFrown.GetCurve<KPqxAnimCurve>(mLayer, false), nullptr);
    };
    ASSERT_TRUE(WriteDocument(lWriter, mScene, Path("2011.pqx")));
    EXPECT_TRUE(lObserved);
    EXPECT_EQ(SkipMarks(), lUnmarked);
    const PqxSceneSnapshot lAfter(*mScene);
    EXPECT_EQ(lAfter, lBefore) << lBefore.Describe(lAfter);
    EXPECT_NE(mChannels[0]->DeformPercent.GetCurve<KPqxAnimCurve>(mLayer, false), nullptr)
        << "the channel keeps its animation";
    mScene->Destroy();
}

TEST_F(PqxWriter7Downgrade, WithoutAStackNothingIsConvertedAndNewerVersionsChangeNothing)
{
    struct Row
    {
        const char *mVersion;
        bool mWithStack;
        bool mMarked;
    };
    for (const Row &lRow : {Row{"PQX201100", false, true}, Row{"PQX201200", true, false}}) {
        SCOPED_TRACE(lRow.mVersion);
        mChannels.clear();
        mLayer = nullptr;
        BuildScene(lRow.mWithStack);
        SyncNodeProperties(*mScene);
        const PqxSceneSnapshot lBefore(*mScene);
        ObservingDowngradeWriter lWriter(*mManager, mExporter, 1, 0);
        lWriter.SetFileExportVersion(lRow.mVersion);
        lWriter.mDuringBody = [&] {
            for (const auto &lMark : SkipMarks())
                EXPECT_EQ(lMark.second, lRow.mMarked) << lMark.first;
            EXPECT_FALSE(mMesh->FindProperty("Smile", true).IsValid());
            EXPECT_FALSE(mMesh->FindProperty("Frown", true).IsValid());
        };
        ASSERT_TRUE(WriteDocument(lWriter, mScene, Path("kept.pqx")));
        const PqxSceneSnapshot lAfter(*mScene);
        EXPECT_EQ(lAfter, lBefore) << lBefore.Describe(lAfter);
        mScene->Destroy();
    }
}

} // namespace pqxsdk_2012_0::test::writer7_downgrade
