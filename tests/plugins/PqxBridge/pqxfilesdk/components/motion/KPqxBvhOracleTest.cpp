// The BVH reader and writer against an independent reader: libassimp's import of Debian's
// assimp-testmodels BVH files gives the joint tree, offsets, frame rate and joint rotations the
// reader must give, and reads a file the writer wrote from that scene back to the same.
#include "core/math/KPqxAffineMatrix.h"
#include "scene/KPqxNode.h"

#include "MotionFixture.h"

#include <gtest/gtest.h>

#ifdef PQX_BVH_MODELS
#include <assimp/Importer.hpp>
#include <assimp/anim.h>
#include <assimp/scene.h>
#endif

#include <cmath>
#include <map>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_bvh_oracle_test {

#ifdef PQX_BVH_MODELS

/// What libassimp says of one joint: its parent's name, its offset and its channel.
struct OracleJoint
{
    std::string mParent;
    aiVector3D mOffset;
    const aiNodeAnim *mChannel = nullptr;
};

class OracleFile
{
public:
    explicit OracleFile(const std::string &pPath)
        : mScene(mImporter.ReadFile(pPath, 0))
    {
        if (!mScene || mScene->mNumAnimations == 0)
            return;
        const aiAnimation &lAnimation = *mScene->mAnimations[0];
        mTicksPerSecond = lAnimation.mTicksPerSecond;
        for (unsigned i = 0; i < lAnimation.mNumChannels; ++i)
            mJoints[lAnimation.mChannels[i]->mNodeName.C_Str()].mChannel = lAnimation.mChannels[i];
        Walk(mScene->mRootNode, "");
    }
    bool IsRead() const { return mScene && !mJoints.empty(); }

    /// Joints are the nodes with a channel; other nodes (end sites) are passed through.
    void Walk(const aiNode *pNode, const std::string &pParent)
    {
        std::string lParent = pParent;
        auto lJoint = mJoints.find(pNode->mName.C_Str());
        if (lJoint != mJoints.end()) {
            lJoint->second.mParent = pParent;
            aiVector3D lScaling, lPosition;
            aiQuaternion lRotation;
            pNode->mTransformation.Decompose(lScaling, lRotation, lPosition);
            lJoint->second.mOffset = lPosition;
            lParent = pNode->mName.C_Str();
        }
        for (unsigned i = 0; i < pNode->mNumChildren; ++i)
            Walk(pNode->mChildren[i], lParent);
    }

    Assimp::Importer mImporter;
    const aiScene *mScene;
    double mTicksPerSecond = 0.0;
    std::map<std::string, OracleJoint> mJoints;
};

/// The node's local rotation at the time, as the matrix acting on column vectors.
aiMatrix3x3 SdkRotation(KPqxNode &pNode, KTime pTime)
{
    const KPqxAffineMatrix lLocal = pNode.EvaluateLocalTransform(pTime);
    aiMatrix3x3 lMatrix;
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned c = 0; c < 3; ++c)
            lMatrix[r][c] = ai_real(lLocal.Get(int(c), int(r)));
    return lMatrix;
}

class PqxBvhOracle : public MotionFixture
{
protected:
    KPqxScene *ReadIntoScene(const std::string &pPath, const char *pSceneName)
    {
        KPqxScene *lScene = KPqxScene::Create(mManager, pSceneName);
        Owned<KPqxReader> lReader = NewBvhReader();
        EXPECT_TRUE(lReader->FileOpen(pPath.c_str()));
        EXPECT_TRUE(lReader->GetReadOptions(true));
        mSettings->SetIntProp(ImportKey("MotionFrameCount").c_str(), 200);
        EXPECT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
        return lScene;
    }

    /// The scene's joints (nodes below the reference node, end sites aside) against the file's.
    void ExpectSameAsOracle(KPqxScene &pScene, const OracleFile &pOracle, KTime pPeriod)
    {
        KPqxNode *lReference = pScene.GetRootNode()->FindChild("BVH:reference", false);
        ASSERT_NE(lReference, nullptr);
        int lJoints = 0;
        for (const auto &[lName, lJoint] : pOracle.mJoints) {
            SCOPED_TRACE(lName);
            KPqxNode *lNode = lReference->FindChild(lName.c_str(), true);
            ASSERT_NE(lNode, nullptr);
            ++lJoints;
            KPqxNode *lParent = lNode->GetParent();
            EXPECT_EQ(lParent == lReference ? std::string() : std::string(lParent->GetName()), lJoint.mParent);
            if (lParent != lReference) {
                const pqxDouble3 lOffset = lNode->LclTranslation.Get();
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(lOffset[i], lJoint.mOffset[unsigned(i)], 1e-4);
            }
            ASSERT_GE(lJoint.mChannel->mNumRotationKeys, 200u);
            for (int k : {0, 1, 100, 199}) {
                const aiMatrix3x3 lWanted = lJoint.mChannel->mRotationKeys[k].mValue.GetMatrix();
                const aiMatrix3x3 lGot = SdkRotation(*lNode, pPeriod * k);
                for (unsigned r = 0; r < 3; ++r)
                    for (unsigned c = 0; c < 3; ++c)
                        ASSERT_NEAR(lGot[r][c], lWanted[r][c], 1e-4) << "frame " << k << " element " << r << c;
            }
        }
        EXPECT_GT(lJoints, 10);
    }
};

TEST_F(PqxBvhOracle, ReadsAsLibassimpDoesAndWritesWhatItReadsBack)
{
    const std::string cFiles[] = {"01_01.bvh", "01_03.bvh", "Boxing_Toes.bvh"};
    const double cRates[] = {120.0, 120.0, 100.0};
    // The constant key reducer may flatten a curve within its tolerance (about 0.01 degree);
    // the unroll filter runs, as by default.
    const BvhFilterSettings lNoReduction(2, false);
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(cFiles[f]);
        const std::string lPath = std::string(PQX_BVH_MODELS) + "/" + cFiles[f];
        const OracleFile lOracle(lPath);
        ASSERT_TRUE(lOracle.IsRead());
        KPqxScene *lScene = ReadIntoScene(lPath, "read");
        EXPECT_EQ(mSettings->GetDoubleProp(ImportKey("MotionFrameRate").c_str(), 0.0), cRates[f]);
        EXPECT_NEAR(std::round(lOracle.mTicksPerSecond), cRates[f], 1e-9);
        const KTime lPeriod = mSettings->GetImportMotionInfo().GetFramePeriod();
        EXPECT_NEAR(lPeriod.ToSeconds(), 1.0 / cRates[f], 1e-9);
        ExpectSameAsOracle(*lScene, lOracle, lPeriod);

        // The scene written again and read by libassimp.
        KPqxNode *lHips = lScene->GetRootNode()->FindChild("Hips", true);
        ASSERT_NE(lHips, nullptr);
        lHips->SetSelected(true);
        const std::string lWritten = PathOf("again_" + cFiles[f]);
        {
            Owned<KPqxWriter> lWriter = NewBvhWriter();
            ASSERT_TRUE(lWriter->FileCreate(lWritten.c_str()));
            lWriter->GetWriteOptions();
            mSettings->SetIntProp(ExportKey("MotionFrameCount").c_str(), 200);
            mSettings->GetExportMotionInfo().SetTimeMode(0, cRates[f]);
            ASSERT_TRUE(lWriter->Write(lScene)) << lWriter->GetLastErrorString();
            ASSERT_TRUE(lWriter->FileClose());
        }
        const OracleFile lAgain(lWritten);
        ASSERT_TRUE(lAgain.IsRead());
        ASSERT_EQ(lAgain.mJoints.size(), lOracle.mJoints.size());
        for (const auto &[lName, lJoint] : lOracle.mJoints) {
            SCOPED_TRACE(lName);
            auto lFound = lAgain.mJoints.find(lName);
            ASSERT_NE(lFound, lAgain.mJoints.end());
            EXPECT_EQ(lFound->second.mParent, lJoint.mParent);
            for (int k : {0, 1, 100, 199}) {
                const aiMatrix3x3 lWanted = lJoint.mChannel->mRotationKeys[k].mValue.GetMatrix();
                const aiMatrix3x3 lGot = lFound->second.mChannel->mRotationKeys[k].mValue.GetMatrix();
                for (unsigned r = 0; r < 3; ++r)
                    for (unsigned c = 0; c < 3; ++c)
                        ASSERT_NEAR(lGot[r][c], lWanted[r][c], 1e-4) << "frame " << k;
            }
        }
        lScene->Destroy();
    }
}

#endif

} // namespace pqx_bvh_oracle_test
