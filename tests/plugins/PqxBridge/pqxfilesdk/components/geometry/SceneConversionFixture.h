#pragma once
// A scene of the manager with helpers for the unit and axis conversion tests: nodes, animated
// translations, cameras, lights, skinned meshes, poses, random hierarchies with pivots, and the
// global matrices of every node as Eigen matrices.
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"

#include "../../ManagedObjects.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

namespace pqxsdk_2012_0::test {

inline Eigen::Matrix4d ToEigen(const KPqxMatrix &m)
{
    Eigen::Matrix4d e;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            e(r, c) = m.Get(r, c);
    return e;
}

inline KPqxMatrix FromEigen(const Eigen::Matrix4d &e)
{
    KPqxMatrix m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.At(r, c) = e(r, c);
    return m;
}

inline ::testing::AssertionResult NearMatrix(const Eigen::Matrix4d &pActual, const Eigen::Matrix4d &pExpected,
                                             double pTolerance)
{
    if ((pActual - pExpected).cwiseAbs().maxCoeff() <= pTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected\n" << pExpected << "\nactual\n" << pActual;
}

inline Eigen::Vector3d Vec(const pqxDouble3 &v)
{
    return Eigen::Vector3d(v[0], v[1], v[2]);
}

class SceneConversion : public ManagedObjects
{
protected:
    SceneConversion()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
    }

    KPqxGlobalSettings &Settings() { return *mScene->GetGlobalSettings(); }

    KPqxNode *AddNode(const char *pName, KPqxNode *pParent = nullptr)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        (pParent ? pParent : mScene->GetRootNode())->AddChild(lNode);
        return lNode;
    }

    /// The first layer of the stack of that name, made when missing.
    KPqxAnimLayer *Layer(const char *pStack)
    {
        KPqxAnimStack *lStack = mScene->RootProperty.FindSrcObject<KPqxAnimStack>(pStack);
        if (!lStack) {
            EXPECT_TRUE(mScene->CreateAnimStack(pStack));
            lStack = mScene->RootProperty.FindSrcObject<KPqxAnimStack>(pStack);
        }
        return lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
    }

    /// A curve on each channel of the property's curve node in the stack's first layer, with
    /// keys of the given values at times 0 and 100 (channel i: values[i] and values[i] + 10).
    KPqxAnimCurveNode *Animate(KPqxProperty &pProperty, const char *pStack, const std::vector<float> &pValues)
    {
        KPqxAnimCurveNode *lCurveNode = Layer(pStack)->CreateCurveNode(pProperty);
        EXPECT_NE(lCurveNode, nullptr);
        for (int i = 0; lCurveNode && i < int(pValues.size()); ++i) {
            KPqxAnimCurve *lCurve = lCurveNode->CreateCurve(i);
            lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), pValues[i]));
            lCurve->AddKey(KTime(100), KPqxAnimCurveKey(KTime(100), pValues[i] + 10.0f));
        }
        return lCurveNode;
    }

    /// A curve node of the property in the stack's first layer with one channel a value (at most three), as a
    /// file may hold it, and a curve of one key on its first channel.
    KPqxAnimCurveNode *AddShortCurveNode(KPqxProperty &pProperty, const char *pStack, const std::vector<double> &pValues)
    {
        KPqxAnimCurveNode *lCurveNode = KPqxAnimCurveNode::Create(mScene, "short");
        const char *const lNames[] = {"X", "Y", "Z"};
        for (size_t i = 0; i < pValues.size() && i < 3; ++i)
            lCurveNode->AddChannel(lNames[i], pValues[i]);
        Layer(pStack)->AddMember(lCurveNode);
        pProperty.ConnectSrcObject(lCurveNode);
        lCurveNode->CreateCurve(0)->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 2.0f));
        return lCurveNode;
    }

    static std::vector<float> Keys(const KPqxAnimCurve *pCurve)
    {
        std::vector<float> lKeys;
        for (int i = 0; pCurve && i < pCurve->GetKeyCount(); ++i)
            lKeys.push_back(pCurve->GetKeyValue(i));
        return lKeys;
    }

    KPqxCamera *AddCamera(const char *pName, KPqxNode *pParent = nullptr)
    {
        KPqxCamera *lCamera = KPqxCamera::Create(mScene, pName);
        AddNode(pName, pParent)->SetNodeAttribute(lCamera);
        return lCamera;
    }

    KPqxLight *AddLight(const char *pName, int pDecay, KPqxNode *pParent = nullptr)
    {
        KPqxLight *lLight = KPqxLight::Create(mScene, pName);
        lLight->DecayType.Set(pDecay);
        AddNode(pName, pParent)->SetNodeAttribute(lLight);
        return lLight;
    }

    /// A mesh node with a skin of one cluster linked to the bone.
    KPqxCluster *AddSkinnedMesh(const char *pName, KPqxNode *pBone)
    {
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, pName);
        AddNode(pName)->SetNodeAttribute(lMesh);
        KPqxSkin *lSkin = KPqxSkin::Create(mScene, "skin");
        KPqxCluster *lCluster = KPqxCluster::Create(mScene, "cluster");
        lCluster->SetLink(pBone);
        lSkin->AddCluster(lCluster);
        lMesh->AddDeformer(lSkin);
        return lCluster;
    }

    /// Three top-level trees of depth three with random transforms, pivots, pre- and
    /// post-rotations and offsets; every source pivot set active and every rotation active.
    std::vector<KPqxNode *> AddRandomHierarchy(unsigned pSeed)
    {
        std::mt19937 lRandom(pSeed);
        std::uniform_real_distribution<double> lSpan(-5.0, 5.0), lAngle(-170.0, 170.0), lScale(0.5, 2.0);
        const auto v = [&](std::uniform_real_distribution<double> &d) {
            return KPqxVector4(d(lRandom), d(lRandom), d(lRandom), 0.0);
        };
        std::vector<KPqxNode *> lNodes;
        std::vector<KPqxNode *> lParents = {nullptr};
        for (int lDepth = 0; lDepth < 3; ++lDepth) {
            std::vector<KPqxNode *> lNext;
            for (KPqxNode *lParent : lParents)
                for (int c = 0; c < (lDepth == 0 ? 3 : 2); ++c) {
                    char lName[24];
                    std::snprintf(lName, sizeof lName, "n%zu", lNodes.size());
                    KPqxNode *lNode = AddNode(lName, lParent);
                    const KPqxVector4 t = v(lSpan), r = v(lAngle), s = v(lScale);
                    lNode->LclTranslation.Set(pqxDouble3{{t[0], t[1], t[2]}});
                    lNode->LclRotation.Set(pqxDouble3{{r[0], r[1], r[2]}});
                    lNode->LclScaling.Set(pqxDouble3{{s[0], s[1], s[2]}});
                    lNode->SetRotationPivot(ePqxSourcePivot, v(lSpan));
                    lNode->SetRotationOffset(ePqxSourcePivot, v(lSpan));
                    lNode->SetScalingPivot(ePqxSourcePivot, v(lSpan));
                    lNode->SetScalingOffset(ePqxSourcePivot, v(lSpan));
                    lNode->SetPreRotation(ePqxSourcePivot, v(lAngle));
                    lNode->SetPostRotation(ePqxSourcePivot, v(lAngle));
                    lNode->SetPivotState(ePqxSourcePivot, ePqxPivotActive);
                    lNode->SetRotationActive(true);
                    lNodes.push_back(lNode);
                    lNext.push_back(lNode);
                }
            lParents = lNext;
        }
        return lNodes;
    }

    static std::vector<Eigen::Matrix4d> GlobalMatrices(const std::vector<KPqxNode *> &pNodes)
    {
        std::vector<Eigen::Matrix4d> lMatrices;
        for (KPqxNode *lNode : pNodes)
            lMatrices.push_back(ToEigen(lNode->EvaluateGlobalTransform(KTime(0), KPqxNode::eSourcePivot, true, true)));
        return lMatrices;
    }

    KPqxScene *mScene;
};

} // namespace pqxsdk_2012_0::test
