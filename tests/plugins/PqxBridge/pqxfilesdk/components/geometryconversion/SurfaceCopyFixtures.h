#pragma once
// Small NURBS, surfaces and patches for the copy and kind-change tests: every point and knot is
// distinct, so an exchanged or shifted entry shows, and a skin and a blend shape can be hung on
// any of them.
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace pqx_surface_copy_test {

using namespace pqxsdk_2012_0;

/// Point (u, v): (u, v, 10 u + v) with weight 1 + (u + v) / 8.
inline KPqxVector4 SurfaceCopyPoint(int u, int v)
{
    return KPqxVector4(u, v, 10.0 * u + v, 1.0 + (u + v) / 8.0);
}

/// A NURBS object or surface of U × V points with the orders and forms; U knots are k / 4,
/// V knots 100 + k / 4; steps 3 and 5.
template <typename Surface>
Surface *SurfaceCopyGrid(KPqxSdkManager *pManager, const char *pName, int pU, int pV, int pUOrder, int pVOrder,
                         int pUForm = 2, int pVForm = 2)
{
    Surface *lSurface = Surface::Create(pManager, pName);
    lSurface->SetOrder(pUOrder, pVOrder);
    lSurface->InitControlPoints(pU, typename Surface::EForm(pUForm), pV, typename Surface::EForm(pVForm));
    lSurface->SetStep(3, 5);
    for (int v = 0; v < pV; ++v)
        for (int u = 0; u < pU; ++u)
            lSurface->SetControlPointAt(SurfaceCopyPoint(u, v), v * pU + u);
    for (int k = 0; k < lSurface->GetUKnotCount(); ++k)
        lSurface->GetUKnotVector()[k] = k / 4.0;
    for (int k = 0; k < lSurface->GetVKnotCount(); ++k)
        lSurface->GetVKnotVector()[k] = 100.0 + k / 4.0;
    return lSurface;
}

/// A skin of one cluster holding the indices (weights 0.5) on the geometry.
inline KPqxSkin *SurfaceCopySkin(KPqxGeometry &pGeometry, const std::vector<int> &pIndices)
{
    KPqxSdkManager *lManager = pGeometry.GetPqxSdkManager();
    KPqxSkin *lSkin = KPqxSkin::Create(lManager, "skin");
    KPqxCluster *lCluster = KPqxCluster::Create(lManager, "cluster");
    for (int lIndex : pIndices)
        lCluster->AddControlPointIndex(lIndex, 0.5);
    lSkin->AddCluster(lCluster);
    pGeometry.AddDeformer(lSkin);
    return lSkin;
}

/// A blend shape "faces" with channels "smile" (one target, full weight 100) and "frown" (two
/// targets, full weights 40 and 100) of the point count; target t's point i is
/// (i, t, -i, 1 + t). The "frown" channel is at 25 percent.
inline KPqxBlendShape *SurfaceCopyBlendShape(KPqxGeometry &pGeometry, int pPoints)
{
    KPqxSdkManager *lManager = pGeometry.GetPqxSdkManager();
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(lManager, "faces");
    pGeometry.AddDeformer(lBlendShape);
    int lTarget = 0;
    for (const char *lName : {"smile", "frown"}) {
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(lManager, lName);
        lBlendShape->AddBlendShapeChannel(lChannel);
        const std::vector<double> lWeights = lTarget == 0 ? std::vector<double>{100.0} : std::vector<double>{40.0, 100.0};
        for (double lWeight : lWeights) {
            KPqxShape *lShape = KPqxShape::Create(lManager, "target");
            lShape->InitControlPoints(pPoints);
            for (int i = 0; i < pPoints; ++i)
                lShape->SetControlPointAt(KPqxVector4(i, lTarget, -i, 1.0 + lTarget), i);
            lChannel->AddTargetShape(lShape, lWeight);
            ++lTarget;
        }
    }
    lBlendShape->GetBlendShapeChannel(1)->DeformPercent.Set(25.0);
    return lBlendShape;
}

/// The points of every target shape, in blend shape, channel and target order.
inline std::vector<std::vector<KPqxVector4>> SurfaceCopyTargets(const KPqxGeometry &pGeometry)
{
    std::vector<std::vector<KPqxVector4>> lTargets;
    for (int b = 0; b < pGeometry.GetDeformerCount(KPqxDeformer::eBlendShape); ++b) {
        const auto *lBlendShape = static_cast<const KPqxBlendShape *>(pGeometry.GetDeformer(b, KPqxDeformer::eBlendShape));
        for (int c = 0; c < lBlendShape->GetBlendShapeChannelCount(); ++c)
            for (int t = 0; t < lBlendShape->GetBlendShapeChannel(c)->GetTargetShapeCount(); ++t) {
                const KPqxShape *lShape = lBlendShape->GetBlendShapeChannel(c)->GetTargetShape(t);
                lTargets.emplace_back(lShape->GetControlPoints(),
                                      lShape->GetControlPoints() + lShape->GetControlPointsCount());
            }
    }
    return lTargets;
}

/// The cluster indices of the first skin, cluster after cluster.
inline std::vector<int> SurfaceCopyClusterIndices(const KPqxGeometry &pGeometry)
{
    std::vector<int> lIndices;
    if (pGeometry.GetDeformerCount(KPqxDeformer::eSkin) == 0)
        return lIndices;
    const auto *lSkin = static_cast<const KPqxSkin *>(pGeometry.GetDeformer(0, KPqxDeformer::eSkin));
    for (int c = 0; c < lSkin->GetClusterCount(); ++c) {
        const KPqxCluster *lCluster = lSkin->GetCluster(c);
        lIndices.insert(lIndices.end(), lCluster->GetControlPointIndices(),
                        lCluster->GetControlPointIndices() + lCluster->GetControlPointIndicesCount());
    }
    return lIndices;
}

inline std::vector<double> SurfaceCopyKnots(const double *pKnots, int pCount)
{
    return pKnots ? std::vector<double>(pKnots, pKnots + pCount) : std::vector<double>();
}

/// The layer "Base" of a new stack "Take1" of the scene, for shape keys.
inline KPqxAnimLayer *SurfaceCopyTakeLayer(KPqxScene &pScene)
{
    KPqxAnimStack *lStack = KPqxAnimStack::Create(&pScene, "Take1");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(&pScene, "Base");
    lStack->AddMember(lLayer);
    return lLayer;
}

/// Exact equality of all four components.
inline void ExpectSamePoint(const KPqxVector4 &a, const KPqxVector4 &b)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(a[c], b[c]) << "component " << c;
}

} // namespace pqx_surface_copy_test
