// Blend-shape animation follows a geometry onto the geometry that replaces it: the blend shapes
// and channels are matched by position (made on the new geometry where missing) and every
// channel's "DeformPercent" curve, or its value, is copied in every layer of every stack.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"

namespace pqxsdk_2012_0 {

namespace {

/// The new geometry's blend shape i, made with the old one's name when it has none.
KPqxBlendShape *KPqxMatchingBlendShape(KPqxSdkManager *pManager, KPqxGeometry &pNew, int pIndex,
                                       const KPqxBlendShape &pOld)
{
    if (auto *lFound = static_cast<KPqxBlendShape *>(pNew.GetDeformer(pIndex, KPqxDeformer::eBlendShape)))
        return lFound;
    KPqxBlendShape *lMade = KPqxBlendShape::Create(pManager, pOld.GetName());
    if (lMade && pNew.AddDeformer(lMade) < 0) {
        lMade->Destroy();
        return nullptr;
    }
    return lMade;
}

/// Channel j of the blend shape, made with the old channel's name when it has none.
KPqxBlendShapeChannel *KPqxMatchingChannel(KPqxSdkManager *pManager, KPqxBlendShape &pNew, int pIndex,
                                           const KPqxBlendShapeChannel &pOld)
{
    if (KPqxBlendShapeChannel *lFound = pNew.GetBlendShapeChannel(pIndex))
        return lFound;
    KPqxBlendShapeChannel *lMade = KPqxBlendShapeChannel::Create(pManager, pOld.GetName());
    if (lMade && !pNew.AddBlendShapeChannel(lMade)) {
        lMade->Destroy();
        return nullptr;
    }
    return lMade;
}

} // namespace

void KPqxGeometryConverter::MoveShapeAnimation(KPqxScene *pScene, KPqxGeometry *pOld, KPqxGeometry *pNew)
{
    if (!pScene || !pOld || !pNew)
        return;
    KPqxSdkManager *lManager = pScene->GetPqxSdkManager();
    const int lStacks = pScene->RootProperty.GetSrcObjectCount<KPqxAnimStack>();
    for (int s = 0; s < lStacks; ++s) {
        KPqxAnimStack *lStack = pScene->RootProperty.GetSrcObject<KPqxAnimStack>(s);
        const int lLayers = lStack ? lStack->RootProperty.GetSrcObjectCount<KPqxAnimLayer>() : 0;
        for (int l = 0; l < lLayers; ++l) {
            KPqxAnimLayer *lLayer = lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(l);
            const int lBlendShapes = pOld->GetDeformerCount(KPqxDeformer::eBlendShape);
            for (int i = 0; i < lBlendShapes; ++i) {
                const auto *lOldShape = static_cast<KPqxBlendShape *>(pOld->GetDeformer(i, KPqxDeformer::eBlendShape));
                const int lChannels = lOldShape ? lOldShape->GetBlendShapeChannelCount() : 0;
                for (int j = 0; j < lChannels; ++j) {
                    const KPqxBlendShapeChannel *lOldChannel = lOldShape->GetBlendShapeChannel(j);
                    if (!lOldChannel)
                        continue;
                    KPqxBlendShape *lNewShape = KPqxMatchingBlendShape(lManager, *pNew, i, *lOldShape);
                    KPqxBlendShapeChannel *lNewChannel =
                        lNewShape ? KPqxMatchingChannel(lManager, *lNewShape, j, *lOldChannel) : nullptr;
                    if (!lNewChannel)
                        continue;
                    // Both curves are asked for first, so that the new channel has a curve in
                    // every layer also where the old one has none.
                    KPqxAnimCurve *lOldCurve = pOld->GetShapeChannel(i, j, lLayer, false);
                    KPqxAnimCurve *lNewCurve = pNew->GetShapeChannel(i, j, lLayer, true);
                    if (!lOldCurve) {
                        lNewChannel->DeformPercent.Set(lOldChannel->DeformPercent.Get());
                    } else if (lNewCurve) {
                        KFCurve *lFrom = lOldCurve->GetKFCurve();
                        KFCurve *lTo = lNewCurve->GetKFCurve();
                        if (lFrom && lTo)
                            lTo->CopyFrom(*lFrom, true);
                    }
                }
            }
        }
    }
}

} // namespace pqxsdk_2012_0
