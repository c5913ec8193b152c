#pragma once
/// \file KPqxSurfaceCopySteps.h
/// Steps that the copies and kind changes between NURBS, NURBS surfaces and patches share:
/// knot vectors copied between blocks of their own sizes, skin links and target shapes put in
/// the order of an exchanged grid, and the geometry's deformers, layers and pivot carried over.

#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"

namespace pqxsdk_2012_0 {

/// The first min(to, from) knots; a longer target repeats the last one copied (0 when none
/// was). Nothing for a null block.
void KPqxCopyKnotVector(double *pTo, int pToCount, const double *pFrom, int pFromCount);

/// In the geometry's first skin, every cluster index c of a U × V grid becomes
/// (c div U) + V × (c mod U): the point's place once U and V are exchanged. Indices outside
/// the grid stay as they are.
void KPqxRemapSkinLinks(KPqxGeometry &pGeometry, int pUCount, int pVCount);

/// Every target shape of U × V points takes, at i × U + j, its point j × V + i (i below V, j
/// below U); shapes of another point count keep their points.
void KPqxTransposeTargetShapes(KPqxGeometry &pGeometry, int pUCount, int pVCount);

/// Clones of the source's deformers, its blend shapes rebuilt as copies, its layers and its
/// pivot, in that order.
void KPqxCopyGeometryData(KPqxGeometry &pTarget, const KPqxGeometry &pSource);

/// Calls the function with every target shape of every channel of every blend shape.
template <typename Function>
void KPqxForEachTargetShape(const KPqxGeometry &pGeometry, Function pFunction)
{
    for (int b = 0, n = pGeometry.GetDeformerCount(KPqxDeformer::eBlendShape); b < n; ++b) {
        const auto *lBlendShape = static_cast<const KPqxBlendShape *>(pGeometry.GetDeformer(b, KPqxDeformer::eBlendShape));
        for (int c = 0; c < lBlendShape->GetBlendShapeChannelCount(); ++c) {
            const KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
            for (int t = 0; t < lChannel->GetTargetShapeCount(); ++t)
                if (KPqxShape *lShape = lChannel->GetTargetShape(t))
                    pFunction(*lShape);
        }
    }
}

} // namespace pqxsdk_2012_0
