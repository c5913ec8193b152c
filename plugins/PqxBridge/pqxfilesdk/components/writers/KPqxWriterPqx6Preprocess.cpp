// The version-6 writer's preparation of a scene for the layout and the restoring afterwards:
// what the layout writes elsewhere or not at all is hidden, unnamed objects are named, and
// names are made unique. Everything but the names and the texture layer elements is put back.
#include "writers/KPqxWriterPqx6.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxDeformerBases.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxTextures.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxCachedEffect.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurbsCurve.h"
#include "writers/KPqxCurveNodeRemoval.h"
#include "system/KPqxRenamingStrategy.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The object flag every version-6 object writer skips, and the property flag the property
/// writer skips.
constexpr uint32_t cPqx6HiddenObjectFlag = 1;
constexpr uint32_t cPqx6HiddenPropertyFlag = 32;

/// The kinds the layout writes inside other blocks or not at all.
const KPqxClassId *const cPqx6HiddenKinds[] = {&KPqxBlendShape::ClassId, &KPqxBlendShapeChannel::ClassId,
                                               &KPqxShape::ClassId,      &KPqxLine::ClassId,
                                               &KPqxProceduralTexture::ClassId, &KPqxCachedEffect::ClassId};

/// The animation objects, which the takes section writes instead.
const KPqxClassId *const cPqx6AnimationKinds[] = {&KPqxAnimStack::ClassId, &KPqxAnimLayer::ClassId,
                                                  &KPqxAnimCurveNode::ClassId, &KPqxAnimCurve::ClassId};

/// Calls the step for each of the scene's sources of the class, in source order.
template <typename Step>
void Pqx6ForEachOfClass(KPqxScene &pScene, const KPqxClassId &pClass, Step pStep)
{
    for (int i = 0; i < pScene.RootProperty.GetSrcObjectCountOfClass(pClass); ++i)
        if (KPqxObject *lObject = pScene.RootProperty.GetSrcObjectOfClass(pClass, i))
            pStep(*lObject, i);
}

bool Pqx6IsUnnamed(const KPqxObject &pObject)
{
    const char *lName = pObject.GetName();
    return !lName || !*lName;
}

/// The property's 32 flags as one word.
uint32_t Pqx6PropertyFlags(const KPqxProperty &pProperty)
{
    uint32_t lFlags = 0;
    for (int lBit = 0; lBit < 32; ++lBit)
        if (pProperty.GetFlag(1u << lBit))
            lFlags |= 1u << lBit;
    return lFlags;
}

/// Whether a property of the type cannot be held by files of the version number.
bool Pqx6IsUnsupported(const KPqxDataType &pType, int pVersionNumber)
{
    switch (pType.GetType()) {
    case ePqxChar:
    case ePqxUChar:
    case ePqxShort:
    case ePqxUShort:
    case ePqxUInt:
    case ePqxLongLong:
    case ePqxULongLong:
    case ePqxHalfFloat:
        return pVersionNumber < 201000;
    case ePqxDouble2:
    case ePqxBlob:
    case ePqxDistance:
    case ePqxDateTime:
        return pVersionNumber < 200900;
    default:
        return pType == DTVisibilityInheritance || (pType.GetName() == "Compound" && pVersionNumber < 200900);
    }
}


/// The scene's sources now, so that records of objects destroyed meanwhile are passed over.
std::unordered_set<const KPqxObject *> Pqx6LiveObjects(const KPqxScene &pScene)
{
    std::unordered_set<const KPqxObject *> lLive;
    for (int i = 0; i < pScene.GetSrcObjectCount(); ++i)
        lLive.insert(pScene.GetSrcObject(i));
    return lLive;
}

} // namespace

bool KPqxWriterPqx6::PreprocessScene(KPqxScene &pScene)
{
    mFlaggedObjects.clear();
    const auto lHide = [this](KPqxObject &pObject, int) {
        mFlaggedObjects.push_back({&pObject, pObject.GetAllObjectFlags()});
        pObject.SetObjectFlags(cPqx6HiddenObjectFlag, true);
    };
    PrepareBlendShapes(pScene);
    for (const KPqxClassId *lKind : cPqx6HiddenKinds)
        Pqx6ForEachOfClass(pScene, *lKind, lHide);
    // A cache that nothing but cached effects (and its document) uses is written with them.
    Pqx6ForEachOfClass(pScene, KPqxCache::ClassId, [&](KPqxObject &pCache, int i) {
        if (pCache.RootProperty.GetDstObjectCount() == pCache.RootProperty.GetDstObjectCount<KPqxCachedEffect>() + 1)
            lHide(pCache, i);
    });
    Pqx6ForEachOfClass(pScene, KPqxNodeAttribute::ClassId, [](KPqxObject &pAttribute, int i) {
        if (!Pqx6IsUnnamed(pAttribute))
            return;
        const KPqxNode *lNode = static_cast<KPqxNodeAttribute &>(pAttribute).GetNode(0);
        const std::string lName = lNode ? std::string(lNode->GetName()) : "NodeAttribute " + std::to_string(i);
        pAttribute.SetInitialName(lName.c_str());
    });
    Pqx6ForEachOfClass(pScene, KPqxDeformer::ClassId, [](KPqxObject &pObject, int) {
        auto &lDeformer = static_cast<KPqxDeformer &>(pObject);
        const auto *lAttribute = lDeformer.RootProperty.GetDstObject<KPqxNodeAttribute>(0);
        const KPqxNode *lNode = lAttribute ? lAttribute->RootProperty.GetDstObject<KPqxNode>(0) : nullptr;
        if (!lNode || !Pqx6IsUnnamed(lDeformer))
            return;
        const KPqxDeformer::EDeformerType lType = lDeformer.GetDeformerType();
        const char *lPrefix = lType == KPqxDeformer::eSkin          ? "Skin "
                              : lType == KPqxDeformer::eVertexCache ? "VertexCache "
                                                                    : " ";
        lDeformer.SetInitialName((std::string(lPrefix) + lNode->GetName()).c_str());
    });
    Pqx6ForEachOfClass(pScene, KPqxSubDeformer::ClassId, [](KPqxObject &pSubDeformer, int) {
        const KPqxNode *lLink = pSubDeformer.RootProperty.GetSrcObject<KPqxNode>(0);
        if (lLink && Pqx6IsUnnamed(pSubDeformer))
            pSubDeformer.SetInitialName((std::string("Cluster ") + lLink->GetName()).c_str());
    });
    // The seven old version ids have numbers; "PQX200900v7" and unknown ids have none.
    if (const int lVersion = GetVersionNumber(mExportVersion); lVersion != 0) {
        HideUnsupportedProperties(pScene, true, lVersion);
        ConvertTexturesToLayerElements(pScene);
    }
    for (const KPqxClassId *lKind : cPqx6AnimationKinds)
        Pqx6ForEachOfClass(pScene, *lKind, lHide);
    KPqxRenamingStrategyV5 lRenamer(':');
    lRenamer.EncodeScene(&pScene);
    return true;
}

bool KPqxWriterPqx6::PostprocessScene(KPqxScene &pScene)
{
    RestoreBlendShapes(pScene);
    const std::unordered_set<const KPqxObject *> lLive = Pqx6LiveObjects(pScene);
    // Last first, so that an object met twice ends with the word it had before the first.
    for (auto lIt = mFlaggedObjects.rbegin(); lIt != mFlaggedObjects.rend(); ++lIt)
        if (lLive.count(lIt->mObject))
            lIt->mObject->SetAllObjectFlags(lIt->mFlags);
    mFlaggedObjects.clear();
    const int lVersion = GetVersionNumber(mExportVersion);
    HideUnsupportedProperties(pScene, false, lVersion);
    return lVersion < 200900;
}

void KPqxWriterPqx6::ConvertTexturesToLayerElements(KPqxScene &pScene)
{
    KPqxTextureLayerConverter lConverter(pScene.GetPqxSdkManager());
    lConverter.ConvertToLayerElements(&pScene);
}

void KPqxWriterPqx6::HideUnsupportedProperties(KPqxScene &pScene, bool pHide, int pVersionNumber)
{
    if (!pHide) {
        const std::unordered_set<const KPqxObject *> lLive = Pqx6LiveObjects(pScene);
        for (auto lIt = mHiddenProperties.rbegin(); lIt != mHiddenProperties.rend(); ++lIt) {
            if (!lLive.count(lIt->mObject))
                continue;
            KPqxProperty lProperty = lIt->mObject->FindPropertyHierarchical(lIt->mName.BufferConst(), true);
            if (lProperty.IsValid())
                lProperty.ModifyFlag(cPqx6HiddenPropertyFlag, false);
        }
        mHiddenProperties.clear();
        return;
    }
    Pqx6ForEachOfClass(pScene, KPqxObject::ClassId, [&](KPqxObject &pObject, int) {
        for (KPqxProperty lProperty = pObject.GetFirstProperty(); lProperty.IsValid();
             lProperty = pObject.GetNextProperty(lProperty)) {
            if (lProperty.GetFlag(cPqx6HiddenPropertyFlag) ||
                !Pqx6IsUnsupported(lProperty.GetPropertyDataType(), pVersionNumber))
                continue;
            lProperty.ModifyFlag(cPqx6HiddenPropertyFlag, true);
            // By the hierarchical name: a child of a compound is found again under its parent.
            mHiddenProperties.push_back({&pObject, lProperty.GetHierarchicalName()});
        }
    });
}

void KPqxWriterPqx6::PrepareBlendShapes(KPqxScene &pScene)
{
    mShapeTransfers.clear();
    auto *lStack = pScene.RootProperty.GetSrcObject<KPqxAnimStack>(0);
    mShapeLayer = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
    for (int g = 0; g < pScene.RootProperty.GetSrcObjectCount<KPqxGeometry>(); ++g) {
        KPqxGeometry *lGeometry = pScene.RootProperty.GetSrcObject<KPqxGeometry>(g);
        for (int d = 0; d < lGeometry->GetDeformerCount(KPqxDeformer::eBlendShape); ++d) {
            auto *lBlendShape = static_cast<KPqxBlendShape *>(lGeometry->GetDeformer(d, KPqxDeformer::eBlendShape));
            for (int c = 0; lBlendShape && c < lBlendShape->GetBlendShapeChannelCount(); ++c) {
                KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
                KPqxProperty lPercent = lChannel ? lChannel->FindProperty("DeformPercent", true) : KPqxProperty();
                if (!lPercent.IsValid())
                    continue;
                ShapeTransfer lTransfer;
                lTransfer.mChannel = lChannel;
                lTransfer.mGeometry = lGeometry;
                lTransfer.mPercent = lPercent.Get<double>(ePqxDouble);
                lTransfer.mPercentFlags = Pqx6PropertyFlags(lPercent);
                KPqxAnimCurve *lCurve = lPercent.GetCurve<KPqxAnimCurve>(mShapeLayer, false);
                if (const KPqxShape *lTarget = lChannel->GetTargetShape(0)) {
                    lTransfer.mShapeName = lTarget->GetName();
                    const char *lName = lTransfer.mShapeName.BufferConst();
                    lTransfer.mCreatedShapeProperty = !lGeometry->FindProperty(lName, true).IsValid();
                    lGeometry->CreateShapeProperty(lName);
                    KPqxProperty lShape = lGeometry->FindProperty(lName, true);
                    if (lShape.IsValid()) {
                        lTransfer.mShapePreviousValue = lShape.Get<double>(ePqxDouble);
                        lTransfer.mShapeHadCurveNode = lShape.GetCurveNode(mShapeLayer, false) != nullptr;
                        lShape.CopyValue(lPercent);
                        if (KPqxAnimCurve *lNew = lCurve ? lShape.GetCurve<KPqxAnimCurve>(mShapeLayer, true) : nullptr)
                            lNew->CopyFrom(*lCurve, true);
                    } else {
                        lTransfer.mShapeName = KString();
                    }
                }
                // The percent's animation is only taken off it, so that it can be put back as
                // it was; hidden with the other animation objects, it is not written.
                for (int i = lPercent.GetSrcObjectCount() - 1; i >= 0; --i)
                    lTransfer.mPercentSources.insert(lTransfer.mPercentSources.begin(), lPercent.GetSrcObject(i));
                for (KPqxObject *lSource : lTransfer.mPercentSources)
                    lPercent.DisconnectSrcObject(lSource);
                lPercent.Destroy();
                mShapeTransfers.push_back(std::move(lTransfer));
            }
        }
    }
}

void KPqxWriterPqx6::RestoreBlendShapes(KPqxScene &pScene)
{
    const std::unordered_set<const KPqxObject *> lLive = Pqx6LiveObjects(pScene);
    for (auto lIt = mShapeTransfers.rbegin(); lIt != mShapeTransfers.rend(); ++lIt) {
        if (!lLive.count(lIt->mChannel) || !lLive.count(lIt->mGeometry))
            continue;
        KPqxProperty lShape = lIt->mShapeName.IsEmpty()
                                  ? KPqxProperty()
                                  : lIt->mGeometry->FindProperty(lIt->mShapeName.BufferConst(), true);
        if (lShape.IsValid()) {
            if (!lIt->mShapeHadCurveNode)
                if (KPqxAnimCurveNode *lNode = lShape.GetCurveNode(mShapeLayer, false))
                    KPqxDestroyCurveNodeWithCurves(lNode);
            if (lIt->mCreatedShapeProperty)
                lShape.Destroy();
            else
                lShape.Set(&lIt->mShapePreviousValue, ePqxDouble);
        }
        // The channel gets a percent of its own again: until now the one its class gives every
        // channel answered, without this channel's value or animation.
        KPqxBlendShapeChannel &lChannel = *lIt->mChannel;
        KPqxProperty lPercent = lChannel.FindProperty("DeformPercent", true);
        if (!lPercent.IsValid())
            lPercent = KPqxProperty::CreateOnObject(&lChannel, DTNumber, "DeformPercent", "", true);
        lChannel.DeformPercent = lPercent;
        for (int lBit = 0; lBit < 32; ++lBit)
            if ((lIt->mPercentFlags & (1u << lBit)) && !lPercent.GetFlag(1u << lBit))
                lPercent.ModifyFlag(1u << lBit, true);
        lPercent.Set(&lIt->mPercent, ePqxDouble);
        for (KPqxObject *lSource : lIt->mPercentSources)
            if (lLive.count(lSource))
                lPercent.ConnectSrcObject(lSource);
    }
    mShapeTransfers.clear();
    mShapeLayer = nullptr;
}

} // namespace pqxsdk_2012_0
