// A geometry's shapes by blend shape and channel, the "DeformPercent" of their channels with its
// animation curves, and the legacy shape and curve names of the older files.
#include "geometry/KPqxGeometries.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxBlendShape.h"
#include "scene/KPqxNode.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// An array rather than a pointer, because AddLegacyCurveSuffix takes its length with sizeof: nine
// bytes less the terminator gives 8.
const char s_sLegacyCurveSuffix[] = " (Shape)";

// Indices count from zero and the names from one, so index 0 with "Shape %02d" gives "Shape 01"
// and index 11 gives "Shape 12". The format must take exactly one int, and snprintf cuts a result
// longer than 31 characters.
KString NumberedShapeName(int pIndex, const char *pFormat)
{
    char lText[32];
    std::snprintf(lText, sizeof lText, pFormat, pIndex + 1);
    return KString(lText);
}

/// The first animation layer of a stack; null for a null stack.
KPqxAnimLayer *FirstLayerOfStack(const KPqxAnimStack *pStack)
{
    return pStack ? pStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
}

/// The curve-library curve an animation curve evaluates.
KFCurve *KFCurveOfAnimCurve(KPqxAnimCurve *pCurve)
{
    return pCurve ? pCurve->GetKFCurve() : nullptr;
}

/// Every curve of each channel of the legacy curve node joins the same channel of the shape's
/// curve node, after its own curves; false (and nothing moved) when the channels differ.
bool MoveLegacyChannelCurves(KPqxAnimCurveNode &pFrom, KPqxAnimCurveNode &pTo)
{
    const int lChannels = pFrom.GetChannelsCount();
    // Checked before the first curve is touched, so a refusal leaves both nodes as they were and
    // the caller can keep the legacy one.
    if (lChannels != pTo.GetChannelsCount())
        return false;
    for (int c = 0; c < lChannels; ++c) {
        KPqxProperty lFrom = pFrom.GetChannel(c);
        // The first curve is asked for again on each pass, since disconnecting it lets the next
        // one take its place. The loop ends when the channel is empty, so both nodes must be
        // different ones: a curve put back into the same channel would be found again without end.
        while (KPqxAnimCurve *lCurve = lFrom.GetSrcObject<KPqxAnimCurve>(0)) {
            lFrom.DisconnectSrcObject(lCurve);
            pTo.ConnectToChannel(lCurve, c);
        }
    }
    return true;
}

// An index already in the list has its string overwritten, so preparing twice does not allocate it
// again. Any other index appends a new string at the end. The list owns its strings, which
// ClearLegacyShapeNames deletes; a string the list could not take is deleted at once.
void SetLegacyName(KPqxArray<KString *> &pList, int pIndex, const KString &pName)
{
    if (pIndex < pList.GetCount()) {
        *pList[pIndex] = pName;
        return;
    }
    if (KString *lCopy = KPqxNew<KString>(pName))
        if (pList.Add(lCopy) < 0)
            KPqxDelete(lCopy);
}

} // namespace

// ----- by blend shape and channel -----

KPqxBlendShapeChannel *KPqxGeometry::FindChannel(int pBlendShapeIndex, int pChannelIndex, bool pSetError) const
{
    // The cast relies on the type filter given to FindDeformer: pBlendShapeIndex counts blend
    // shapes alone, not skins or other deformers.
    auto *lBlendShape = static_cast<KPqxBlendShape *>(FindDeformer(pBlendShapeIndex, KPqxDeformer::eBlendShape));
    KPqxBlendShapeChannel *lChannel = lBlendShape ? lBlendShape->GetBlendShapeChannel(pChannelIndex) : nullptr;
    // The percent accessors pass false and stay silent on a bad index, while the shape and curve
    // accessors pass true and leave eParameterOutOfRange behind.
    if (!lChannel && pSetError)
        SetLastErrorID(eParameterOutOfRange);
    return lChannel;
}

// The indices are checked before the shape, so a null shape given with a bad index reports
// eParameterOutOfRange, not eParameterIsNull.
bool KPqxGeometry::AddShape(int pBlendShapeIndex, int pChannelIndex, KPqxShape *pShape, double pFullWeight)
{
    KPqxBlendShapeChannel *lChannel = FindChannel(pBlendShapeIndex, pChannelIndex, true);
    if (!lChannel)
        return false;
    if (!pShape) {
        SetLastErrorID(eParameterIsNull);
        return false;
    }
    return lChannel->AddTargetShape(pShape, pFullWeight);
}

int KPqxGeometry::GetShapeCount(int pBlendShapeIndex, int pChannelIndex) const
{
    const KPqxBlendShapeChannel *lChannel = FindChannel(pBlendShapeIndex, pChannelIndex, true);
    // -1 tells a missing channel from one that exists but has no targets, which gives 0.
    return lChannel ? lChannel->GetTargetShapeCount() : -1;
}

KPqxShape *KPqxGeometry::GetShape(int pBlendShapeIndex, int pChannelIndex, int pShapeIndex)
{
    KPqxBlendShapeChannel *lChannel = FindChannel(pBlendShapeIndex, pChannelIndex, true);
    KPqxShape *lShape = lChannel ? lChannel->GetTargetShape(pShapeIndex) : nullptr;
    // Without a channel FindChannel has already set the error; this covers a valid channel with a
    // bad shape index.
    if (lChannel && !lShape)
        SetLastErrorID(eParameterOutOfRange);
    return lShape;
}

const KPqxShape *KPqxGeometry::GetShape(int pBlendShapeIndex, int pChannelIndex, int pShapeIndex) const
{
    // Casting const away is harmless to the geometry, as the other overload just looks the shape
    // up and records an error.
    return const_cast<KPqxGeometry *>(this)->GetShape(pBlendShapeIndex, pChannelIndex, pShapeIndex);
}

KPqxAnimCurve *KPqxGeometry::GetShapeChannel(int pBlendShapeIndex, int pChannelIndex, KPqxAnimLayer *pLayer,
                                             bool pCreate)
{
    KPqxBlendShapeChannel *lChannel = FindChannel(pBlendShapeIndex, pChannelIndex, true);
    if (!lChannel)
        return nullptr;
    // A missing layer has its own error, eNoShapeCurveFound, so a caller can tell it from bad
    // indices. When GetCurve itself gives null, no error is set here.
    if (!pLayer) {
        SetLastErrorID(eNoShapeCurveFound);
        return nullptr;
    }
    return lChannel->DeformPercent.GetCurve<KPqxAnimCurve>(pLayer, pCreate);
}

void KPqxGeometry::SetDeformPercent(int pBlendShapeIndex, int pChannelIndex, double pPercent)
{
    SetChannelDeformPercent(FindChannel(pBlendShapeIndex, pChannelIndex, false), pPercent);
}

double KPqxGeometry::GetDeformPercent(int pBlendShapeIndex, int pChannelIndex) const
{
    return GetChannelDeformPercent(FindChannel(pBlendShapeIndex, pChannelIndex, false));
}

// Shared by the setters by channel, by index and by name, so that a channel that was not found is
// ignored in one place.
void KPqxGeometry::SetChannelDeformPercent(KPqxBlendShapeChannel *pChannel, double pPercent)
{
    if (pChannel)
        pChannel->DeformPercent.Set(pPercent);
}

double KPqxGeometry::GetChannelDeformPercent(const KPqxBlendShapeChannel *pChannel)
{
    return pChannel ? pChannel->DeformPercent.Get() : 0.0;
}

// ----- by shape -----

void KPqxGeometry::SetShapeDeformPercent(int pIndex, double pPercent)
{
    KPqxBlendShapeChannel *lChannel = nullptr;
    // The percentage belongs to the channel, not to the shape. If a channel holds targets 0, 1 and
    // 2, setting shape 1 changes what is read for all three.
    if (FindShape(pIndex, &lChannel))
        SetChannelDeformPercent(lChannel, pPercent);
}

double KPqxGeometry::GetShapeDeformPercent(int pIndex) const
{
    KPqxBlendShapeChannel *lChannel = nullptr;
    return FindShape(pIndex, &lChannel) ? GetChannelDeformPercent(lChannel) : 0.0;
}

// With a repeated name the first shape in FindShape's order gets the value, while the getter by
// name answers for the last one. An unknown name changes nothing.
void KPqxGeometry::SetShapeDeformPercent(const char *pShapeName, double pPercent)
{
    if (!pShapeName)
        return;
    KPqxBlendShapeChannel *lChannel = nullptr;
    // FindShape gives null past the last shape, which ends the loop without a count and without
    // setting an error.
    for (int i = 0; const KPqxShape *lShape = FindShape(i, &lChannel); ++i)
        if (std::strcmp(lShape->GetName(), pShapeName) == 0) {
            SetChannelDeformPercent(lChannel, pPercent);
            return;
        }
}

double KPqxGeometry::GetShapeDeformPercent(const char *pShapeName) const
{
    if (!pShapeName)
        return 0.0;
    // The last shape of the name answers, as the older files expect.
    double lPercent = 0.0;
    KPqxBlendShapeChannel *lChannel = nullptr;
    for (int i = 0; const KPqxShape *lShape = FindShape(i, &lChannel); ++i)
        if (std::strcmp(lShape->GetName(), pShapeName) == 0)
            lPercent = GetChannelDeformPercent(lChannel);
    return lPercent;
}

KPqxAnimCurve *KPqxGeometry::GetShapeChannel(int pIndex, KPqxAnimLayer *pLayer, bool pCreate)
{
    KPqxBlendShapeChannel *lChannel = nullptr;
    // The index is checked before the layer, so when both are bad the error is
    // eParameterOutOfRange.
    if (!FindShape(pIndex, &lChannel)) {
        SetLastErrorID(eParameterOutOfRange);
        return nullptr;
    }
    if (!pLayer) {
        SetLastErrorID(eNoShapeCurveFound);
        return nullptr;
    }
    return lChannel->DeformPercent.GetCurve<KPqxAnimCurve>(pLayer, pCreate);
}

KPqxAnimCurve *KPqxGeometry::GetShapeChannel(const char *pShapeName, KPqxAnimLayer *pLayer, bool pCreate)
{
    KPqxBlendShapeChannel *lChannel = nullptr;
    // Declared outside the loop so that it tells the outcome: a null name, a null layer and a name
    // no shape has all leave it null and end in the same eNoShapeCurveFound. On a match lChannel
    // is the channel of that very shape, because the loop stops there.
    const KPqxShape *lShape = nullptr;
    if (pShapeName && pLayer)
        for (int i = 0; (lShape = FindShape(i, &lChannel)) != nullptr; ++i)
            if (std::strcmp(lShape->GetName(), pShapeName) == 0)
                break;
    if (!lShape) {
        SetLastErrorID(eNoShapeCurveFound);
        return nullptr;
    }
    return lChannel->DeformPercent.GetCurve<KPqxAnimCurve>(pLayer, pCreate);
}

// Only a bad index sets an error. A missing scene, stack, layer or curve gives a plain null, so
// the last error does not explain every failure.
KFCurve *KPqxGeometry::GetShapeKFCurve(int pIndex, bool pCreate, const char *pStackName)
{
    KPqxBlendShapeChannel *lChannel = nullptr;
    if (!FindShape(pIndex, &lChannel)) {
        SetLastErrorID(eParameterOutOfRange);
        return nullptr;
    }
    const KPqxScene *lScene = GetScene();
    if (!lScene)
        return nullptr;
    const KPqxAnimStack *lStack = pStackName ? lScene->RootProperty.FindSrcObject<KPqxAnimStack>(pStackName) : nullptr;
    // A null stack name and a name the scene does not have both fall back to the scene's first
    // stack. A caller who misspells the name therefore gets a curve of another stack, not null.
    if (!lStack)
        lStack = lScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
    KPqxAnimLayer *lLayer = FirstLayerOfStack(lStack);
    if (!lLayer)
        return nullptr;
    return KFCurveOfAnimCurve(lChannel->DeformPercent.GetCurve<KPqxAnimCurve>(lLayer, pCreate));
}

// ----- legacy names -----

KString KPqxGeometry::GetLegacyCurveName(int pIndex) const
{
    // Index 0 gives "Shape 01 (Shape)"; a negative index gives an empty string.
    return pIndex < 0 ? KString() : NumberedShapeName(pIndex, "Shape %02d (Shape)");
}

// Trailing white space goes first, then the suffix is added unless it is there already: "Smile  "
// becomes "Smile (Shape)" and "Smile (Shape)" stays as it is. Applying it twice therefore changes
// nothing more. A null name gives the suffix alone.
KString KPqxGeometry::AddLegacyCurveSuffix(const char *pName)
{
    const char *lName = pName ? pName : "";
    size_t lLength = std::strlen(lName);
    // The cast to unsigned char is needed because isspace is undefined for negative values, which
    // bytes above 127 may have as plain char.
    while (lLength > 0 && std::isspace(static_cast<unsigned char>(lName[lLength - 1])))
        --lLength;
    KString lResult(std::string(lName, lLength).c_str());
    const size_t lSuffix = sizeof s_sLegacyCurveSuffix - 1;
    // The length test comes first so the comparison cannot start before the text. For "Smile
    // (Shape)", 13 characters long, it starts at 13 - 8 = 5.
    if (lLength < lSuffix || std::strcmp(lResult.BufferConst() + lLength - lSuffix, s_sLegacyCurveSuffix) != 0)
        lResult += s_sLegacyCurveSuffix;
    return lResult;
}

// Merges the curves of properties with legacy names into the property named after each shape, for
// one layer. Meshes are left alone, as is a geometry without a node.
void KPqxGeometry::ConvertLegacyShapeAnimation(KPqxAnimLayer *pLayer)
{
    if (!GetNode(0) || !pLayer || GetAttributeType() == eMesh)
        return;
    for (int i = 0; i < GetShapeCount(); ++i) {
        const KPqxShape *lShape = FindShape(i);
        const char *lName = lShape ? lShape->GetName() : "";
        const KPqxProperty lProperty = FindProperty(lName, true);
        KPqxAnimCurveNode *lTarget = lProperty.IsValid() ? lProperty.GetCurveNode(pLayer) : nullptr;
        // Legacy curves are merged into an existing curve node; none is created for a shape that
        // has no node on this layer.
        if (!lTarget)
            continue;
        KPqxProperty lLegacy = FindProperty(AddLegacyCurveSuffix(lName).BufferConst(), true);
        // The name built from the shape's own name is tried first, then the numbered one: for the
        // third shape, "Shape 03 (Shape)".
        if (!lLegacy.IsValid())
            lLegacy = FindProperty(GetLegacyCurveName(i).BufferConst(), true);
        // A shape whose name already ends in the suffix finds its own property as the legacy one.
        // Going on would move curves from a node into itself, and MoveLegacyChannelCurves would
        // never finish.
        if (!lLegacy.IsValid() || lLegacy == lProperty)
            continue;
        KPqxAnimCurveNode *lSource = lLegacy.GetCurveNode(pLayer);
        // A legacy curve node whose channels do not match keeps its curves: destroying it
        // would lose the animation.
        if (lSource && MoveLegacyChannelCurves(*lSource, *lTarget))
            lSource->Destroy();
    }
}

// A property of the geometry with this name wins; otherwise the channel's DeformPercent stands in,
// so shapes without a named property are still handled. The result is invalid when neither exists,
// and callers must test it.
KPqxProperty KPqxGeometry::LegacyShapeProperty(const KPqxShape *pShape, const KString &pName) const
{
    const KPqxProperty lProperty = FindProperty(pName.BufferConst(), true);
    if (lProperty.IsValid())
        return lProperty;
    const KPqxBlendShapeChannel *lChannel = pShape ? pShape->GetBlendShapeChannel() : nullptr;
    return lChannel ? static_cast<const KPqxProperty &>(lChannel->DeformPercent) : KPqxProperty();
}

// The scene comes through the geometry's first node, and an unknown stack name gives null: there
// is no fallback to the first stack as in GetShapeKFCurve.
KPqxAnimLayer *KPqxGeometry::LegacyStackLayer(const char *pStackName) const
{
    const KPqxNode *lNode = GetNode(0);
    const KPqxScene *lScene = lNode ? lNode->GetScene() : nullptr;
    return lScene ? FirstLayerOfStack(lScene->RootProperty.FindSrcObject<KPqxAnimStack>(pStackName)) : nullptr;
}

// Gives the shapes their legacy names and keeps the old ones in the three lists, for
// RestoreLegacyShapeNames to put back. It does nothing without a node or a stack name.
void KPqxGeometry::PrepareLegacyShapeNames(const char *pStackName)
{
    if (!GetNode(0) || !pStackName || !*pStackName)
        return;
    const bool lMesh = GetAttributeType() == eMesh;
    // May be null when the stack is unknown. The shapes are renamed all the same; the curve nodes
    // are what is skipped.
    KPqxAnimLayer *lLayer = LegacyStackLayer(pStackName);
    for (int i = 0; i < GetShapeCount(); ++i) {
        KPqxShape *lShape = FindShape(i);
        // Copied into a string before SetName below, since the old name is still needed after the
        // shape has its legacy one.
        const KString lName(lShape ? lShape->GetName() : "");
        const KPqxProperty lProperty = LegacyShapeProperty(lShape, lName);
        if (!lProperty.IsValid())
            continue;
        // A third shape "Smile" keeps its name on a mesh and gets the curve name "Smile (Shape)".
        // On other geometries it becomes "Shape 03", with "Shape 03 (Shape)" for the curve.
        const KString lLegacyShape = lMesh ? lName : NumberedShapeName(i, "Shape %02d");
        const KString lLegacyCurve = lMesh ? AddLegacyCurveSuffix(lName.BufferConst()) : GetLegacyCurveName(i);
        SetLegacyName(mSavedShapeNames, i, lName);
        SetLegacyName(mLegacyShapeNames, i, lLegacyShape);
        SetLegacyName(mLegacyCurveNames, i, lLegacyCurve);
        if (lShape)
            lShape->SetName(lLegacyShape.BufferConst());
        if (KPqxAnimCurveNode *lCurveNode = lLayer ? lProperty.GetCurveNode(lLayer) : nullptr)
            lCurveNode->SetName(lName.BufferConst());
    }
}

void KPqxGeometry::RestoreLegacyShapeNames(const char *pStackName)
{
    if (!GetNode(0) || !pStackName || !*pStackName)
        return;
    KPqxAnimLayer *lLayer = LegacyStackLayer(pStackName);
    const int lSaved = mSavedShapeNames.GetCount();
    // Bounded by all three lists as well as by the shapes, because an append that failed can leave
    // one list shorter. The lists stay filled afterwards, until ClearLegacyShapeNames empties
    // them.
    for (int i = 0; i < GetShapeCount() && i < lSaved && i < mLegacyShapeNames.GetCount() &&
                    i < mLegacyCurveNames.GetCount();
         ++i) {
        KPqxShape *lShape = FindShape(i);
        // The property the preparation found, by the name the shape had then.
        const KPqxProperty lProperty = LegacyShapeProperty(lShape, *mSavedShapeNames[i]);
        // The shape gets its name back even without animation: the name must not stay the
        // legacy one after writing.
        if (lShape)
            lShape->SetName(mSavedShapeNames[i]->BufferConst());
        if (KPqxAnimCurveNode *lCurveNode = lLayer && lProperty.IsValid() ? lProperty.GetCurveNode(lLayer) : nullptr)
            lCurveNode->SetName(mLegacyCurveNames[i]->BufferConst());
    }
}

} // namespace pqxsdk_2012_0
