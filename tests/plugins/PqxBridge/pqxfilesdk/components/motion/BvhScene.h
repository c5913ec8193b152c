#pragma once
// The scene the BVH writer tests write: the selected chain Hips → Spine → Head (whose child
// Head_End, not animated, becomes an end site) and the branch Legs with the two leaves LeftLeg
// and RightLeg, keyed at two frames of 1/30 s in the take "Take".
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

#include <array>
#include <vector>

namespace pqxsdk_2012_0::test {

struct BvhSceneJoint
{
    const char *mName;
    int mParent; ///< index in the table, -1 for a child of the scene's root
    std::array<double, 3> mOffset;
    /// Translation (6 channels only) and rotation (XYZ degrees) at frames 0 and 1.
    std::array<std::array<double, 3>, 2> mTranslation;
    std::array<std::array<double, 3>, 2> mRotation;
    bool mAnimated;
};

inline const std::vector<BvhSceneJoint> &BvhSceneJoints()
{
    static const std::vector<BvhSceneJoint> sJoints = {
        {"Hips", -1, {1, 2, 3}, {{{1, 2, 3}, {4, 5, 6}}}, {{{0, 0, 0}, {10, 0, 0}}}, true},
        {"Spine", 0, {0, 10, 0}, {}, {{{0, 0, 0}, {0, 0, 30}}}, true},
        {"Head", 1, {0, 5, 0}, {}, {{{0, 0, 0}, {0, 45, 0}}}, true},
        {"Head_End", 2, {0, 2, 0}, {}, {}, false},
        {"Legs", 0, {0, -1, 0}, {}, {{{0, 0, 0}, {20, 0, 0}}}, true},
        {"LeftLeg", 4, {3, -8, 0}, {}, {{{0, 0, 0}, {15, 25, 35}}}, true},
        {"RightLeg", 4, {-3, -8, 0}, {}, {{{0, 0, 0}, {0, 0, 0}}}, true},
    };
    return sJoints;
}

inline void KeyBvhSceneProperty(KPqxNode::VectorProperty &pProperty, const std::array<std::array<double, 3>, 2> &pValues)
{
    KPqxAnimCurveNode *lCurveNode = pProperty.GetCurveNode(true, "Take");
    KTime lPeriod;
    lPeriod.SetSeconds(1.0 / 30.0);
    for (int c = 0; c < 3; ++c) {
        KPqxAnimCurve *lCurve = lCurveNode->GetCurve(c);
        if (!lCurve)
            lCurve = lCurveNode->CreateCurve(c);
        KFCurve *lKeys = lCurve->GetKFCurve();
        for (int k = 0; k < 2; ++k) {
            const int lIndex = lKeys->AppendKeyFast(lPeriod * k, float(pValues[k][c]));
            lKeys->SetKeyFull(lIndex, lPeriod * k, float(pValues[k][c]), 4, 0, 0, 0, 0, 1.0f / 3, 1.0f / 3, 0, 0);
        }
    }
}

/// The nodes in table order; Hips selected.
inline std::vector<KPqxNode *> BuildBvhScene(KPqxScene &pScene)
{
    pScene.CreateAnimStack("Take");
    std::vector<KPqxNode *> lNodes;
    for (const BvhSceneJoint &lJoint : BvhSceneJoints()) {
        KPqxNode *lNode = KPqxNode::Create(&pScene, lJoint.mName);
        KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(&pScene, "");
        lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
        lNode->SetNodeAttribute(lSkeleton);
        (lJoint.mParent < 0 ? pScene.GetRootNode() : lNodes[size_t(lJoint.mParent)])->AddChild(lNode);
        pqxDouble3 lOffset;
        for (int i = 0; i < 3; ++i)
            lOffset[i] = lJoint.mOffset[i];
        lNode->LclTranslation.Set(lOffset);
        if (lJoint.mAnimated) {
            if (lJoint.mParent < 0)
                KeyBvhSceneProperty(lNode->LclTranslation, lJoint.mTranslation);
            KeyBvhSceneProperty(lNode->LclRotation, lJoint.mRotation);
        }
        lNodes.push_back(lNode);
    }
    lNodes[0]->SetSelected(true);
    return lNodes;
}

} // namespace pqxsdk_2012_0::test
