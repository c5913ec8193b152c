// The 2011 layout of version-7 files: blend-shape channels written as shape properties of
// their geometries, and the object kinds that layout cannot hold skipped, for the time of one
// write only.
#include "writers/KPqxWriterPqx7.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxNurbsCurve.h"
#include "writers/KPqxCurveNodeRemoval.h"
#include "writers/KPqxWriterPqx7State.h"

namespace pqxsdk_2012_0 {

namespace {

/// The object flag of objects the writers skip.
constexpr uint32_t cPqx7SkipFlag = 1;

// An exact comparison: any other version string leaves the scene untouched by the methods below.
bool Pqx7IsDowngrade(const KString &pVersion)
{
    return pVersion == "PQX201100";
}

} // namespace

// Changes the scene itself, so PostprocessScene must follow with the same export version, or the
// flags and shape properties stay behind. The result is false on each path and does not tell
// whether anything was changed.
bool KPqxWriterPqx7::PreprocessScene(KPqxScene &pScene)
{
    if (!Pqx7IsDowngrade(mExportVersion))
        return false;
    ConvertBlendShapes(pScene);
    const KPqxClassId *const cExcluded[] = {&KPqxBlendShape::ClassId, &KPqxBlendShapeChannel::ClassId,
                                            &KPqxShape::ClassId, &KPqxLine::ClassId, &KPqxProceduralTexture::ClassId};
    // Flagging does not take an object out of the scene, so the indices stay valid while the loop
    // runs.
    for (const KPqxClassId *lClass : cExcluded)
        for (int i = 0; i < pScene.RootProperty.GetSrcObjectCountOfClass(*lClass); ++i)
            SkipForVersion(pScene.RootProperty.GetSrcObjectOfClass(*lClass, i));
    return false;
}

bool KPqxWriterPqx7::PostprocessScene(KPqxScene &)
{
    if (!Pqx7IsDowngrade(mExportVersion))
        return false;
    RestoreBlendShapes();
    KPqxWriterPqx7State &s = *mState;
    // Only objects flagged by SkipForVersion are in this list, so one that already carried the
    // flag before the write keeps it.
    for (KPqxObject *lObject : s.mSkippedForVersion)
        lObject->SetObjectFlags(cPqx7SkipFlag, false);
    s.mSkippedForVersion.clear();
    return false;
}

// Notes an object only when the flag was not yet set. This keeps flags set by others out of the
// restore and lets an object that is met twice, such as a shared curve, be noted once.
void KPqxWriterPqx7::SkipForVersion(KPqxObject *pObject)
{
    if (!pObject || pObject->GetObjectFlags(cPqx7SkipFlag))
        return;
    pObject->SetObjectFlags(cPqx7SkipFlag, true);
    mState->mSkippedForVersion.push_back(pObject);
}

void KPqxWriterPqx7::ConvertBlendShapes(KPqxScene &pScene)
{
    KPqxWriterPqx7State &s = *mState;
    auto *lStack = pScene.RootProperty.GetSrcObject<KPqxAnimStack>(0);
    KPqxAnimLayer *lLayer = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
    // Values and curves are carried over on the first layer of the first stack only; without one,
    // no channel is converted.
    if (!lLayer)
        return;
    s.mShapeLayer = lLayer;
    for (int g = 0; g < pScene.RootProperty.GetSrcObjectCount<KPqxGeometry>(); ++g) {
        KPqxGeometry *lGeometry = pScene.RootProperty.GetSrcObject<KPqxGeometry>(g);
        for (int d = 0; d < lGeometry->GetDeformerCount(KPqxDeformer::eBlendShape); ++d) {
            auto *lBlendShape = static_cast<KPqxBlendShape *>(lGeometry->GetDeformer(d, KPqxDeformer::eBlendShape));
            for (int c = 0; lBlendShape && c < lBlendShape->GetBlendShapeChannelCount(); ++c) {
                KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
                // The first target gives the property its name; a channel without one is passed
                // over.
                const KPqxShape *lTarget = lChannel ? lChannel->GetTargetShape(0) : nullptr;
                if (!lTarget)
                    continue;
                KPqxShapeConversion lConversion;
                lConversion.mGeometry = lGeometry;
                lConversion.mPropertyName = lTarget->GetName();
                const char *lName = lConversion.mPropertyName.BufferConst();
                // Must be asked before the property is created, as afterwards the lookup would
                // find it in either case.
                lConversion.mCreatedProperty = !lGeometry->FindProperty(lName, true).IsValid();
                lGeometry->CreateShapeProperty(lName);
                KPqxProperty lShape = lGeometry->FindProperty(lName, true);
                if (!lShape.IsValid())
                    continue;
                // The old value and the presence of a curve node are taken before the lines below
                // set the percentage and may create a curve; RestoreBlendShapes depends on both.
                lConversion.mPreviousValue = lShape.Get<double>(ePqxDouble);
                lConversion.mHadCurveNode = lShape.GetCurveNode(lLayer, false) != nullptr;
                const double lPercent = lChannel->DeformPercent.Get();
                lShape.Set(&lPercent, ePqxDouble);
                // The last argument tells whether a missing curve is made: the channel is only
                // asked, and the shape gets a curve only when the channel has one to copy.
                if (KPqxAnimCurve *lOld = lChannel->DeformPercent.GetCurve<KPqxAnimCurve>(lLayer, false))
                    if (KPqxAnimCurve *lNew = lShape.GetCurve<KPqxAnimCurve>(lLayer, true))
                        lNew->CopyFrom(*lOld, true);
                s.mShapeConversions.push_back(lConversion);
                // The channel keeps its animation, which is skipped with the channel.
                if (KPqxAnimCurveNode *lNode = lChannel->DeformPercent.GetCurveNode(lLayer, false)) {
                    // The curves are flagged one by one besides their node, since each is an
                    // object of its own to the writer.
                    for (int lIndex = 0; lIndex < lNode->GetChannelsCount(); ++lIndex)
                        for (int k = 0; k < lNode->GetCurveCount(lIndex); ++k)
                            SkipForVersion(lNode->GetCurve(lIndex, k));
                    SkipForVersion(lNode);
                }
            }
        }
    }
}

void KPqxWriterPqx7::RestoreBlendShapes()
{
    KPqxWriterPqx7State &s = *mState;
    // Runs backwards because two channels may share a property name. If the property held 10 and
    // the channels set 30 and then 70, the records keep 10 and 30; undoing the second first gives
    // 30, then 10. Forwards it would end at 30.
    for (auto lIt = s.mShapeConversions.rbegin(); lIt != s.mShapeConversions.rend(); ++lIt) {
        KPqxProperty lShape = lIt->mGeometry->FindProperty(lIt->mPropertyName.BufferConst(), true);
        if (!lShape.IsValid())
            continue;
        // A curve node that was not there before the conversion came from it and goes with its
        // curves, before the property itself may be destroyed.
        if (!lIt->mHadCurveNode)
            if (KPqxAnimCurveNode *lNode = lShape.GetCurveNode(s.mShapeLayer, false))
                KPqxDestroyCurveNodeWithCurves(lNode);
        // A property made for the write is removed; one that was there before gets its old value
        // back.
        if (lIt->mCreatedProperty)
            lShape.Destroy();
        else
            lShape.Set(&lIt->mPreviousValue, ePqxDouble);
    }
    s.mShapeConversions.clear();
    // Cleared last, as the loop above needs the layer to find the curve nodes.
    s.mShapeLayer = nullptr;
}

} // namespace pqxsdk_2012_0
