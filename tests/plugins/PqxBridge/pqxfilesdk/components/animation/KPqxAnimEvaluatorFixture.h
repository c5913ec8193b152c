#pragma once
// A scene for the evaluator tests, and the transforms they expect built with Eigen in the
// SDK's row-vector form (a point p maps to p·M; in a product a·b the transform a applies first).

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"
#include "../core/math/KPqxMathOracle.h"
#include "../geometry/SceneConversionFixture.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

namespace pqx_anim_evaluator_test {

using namespace pqxsdk_2012_0;

inline Eigen::Matrix4d RowTranslation(const KPqxVector4 &v)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.block<1, 3>(3, 0) << v[0], v[1], v[2];
    return m;
}

inline Eigen::Matrix4d RowScaling(const KPqxVector4 &s)
{
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.diagonal().head<3>() << s[0], s[1], s[2];
    return m;
}

/// The turn by the angle (degrees) about the axis (0 X, 1 Y, 2 Z).
using test::RowRotation;

/// The rotation of the angles (X, Y, Z slots) in the order 0 "XYZ" … 5 "ZYX", the axis named
/// first turning first.
inline Eigen::Matrix3d OrderedTurn(const KPqxVector4 &a, int pOrder)
{
    static const int cAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    Eigen::Matrix3d m = Eigen::Matrix3d::Identity();
    for (int lAxis : cAxes[pOrder])
        m = m * RowRotation(lAxis, a[lAxis]);
    return m;
}

inline Eigen::Matrix4d Widened(const Eigen::Matrix3d &m)
{
    Eigen::Matrix4d r = Eigen::Matrix4d::Identity();
    r.topLeftCorner<3, 3>() = m;
    return r;
}

using test::ToEigen;

inline double Distance(const Eigen::Matrix4d &a, const Eigen::Matrix4d &b)
{
    return (a - b).cwiseAbs().maxCoeff();
}

/// A scene with its evaluator; `AddStack` gives it a stack of two layers.
class EvaluatorScene : public test::ManagedObjects
{
protected:
    EvaluatorScene()
    {
        mScene = KPqxScene::Create(mManager, "scene");
        mEvaluator = mScene->GetEvaluator();
    }

    KPqxNode *AddNode(const char *pName, KPqxNode *pParent = nullptr)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        if (pParent)
            pParent->AddChild(lNode);
        return lNode;
    }

    void AddStack()
    {
        ASSERT_TRUE(mScene->CreateAnimStack("take"));
        mStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
        mFirst = mStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
        mSecond = KPqxAnimLayer::Create(mScene, "Layer1");
        ASSERT_TRUE(mFirst && mSecond && mStack->AddMember(mSecond));
    }

    /// A curve node of the property in the layer whose channels hold the values (no keys).
    static KPqxAnimCurveNode *Animate(KPqxAnimLayer *pLayer, KPqxProperty &pProperty, const KPqxVector4 &v)
    {
        KPqxAnimCurveNode *lNode = pLayer->CreateCurveNode(pProperty);
        EXPECT_NE(lNode, nullptr);
        for (int i = 0; lNode && i < lNode->GetChannelsCount(); ++i)
            lNode->SetChannelValue(i, v[i]);
        return lNode;
    }

    KPqxScene *mScene = nullptr;
    KPqxAnimEvaluator *mEvaluator = nullptr;
    KPqxAnimStack *mStack = nullptr;
    KPqxAnimLayer *mFirst = nullptr;
    KPqxAnimLayer *mSecond = nullptr;
};

} // namespace pqx_anim_evaluator_test
