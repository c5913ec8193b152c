// The version-6 writer's take blocks: the take's time warps, the channels of one object, the
// animated models of a layer and the test whether an object is animated in a layer. Curve
// nodes are stored through their curve-library form, which the time-warp set lets refer to
// the take's warps by number.
#include "writers/KPqxWriterPqx6.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveNodeType.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The key format of the stored curves.
constexpr int cPqx6KeyVersion = 4005;

/// The local transform properties, in the order they are stored under "Transform".
constexpr const char *cPqx6TransformProperties[] = {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"};

// WriteObjectChannels uses this to leave out of its second pass the properties it has already
// stored under "Transform".
bool Pqx6IsTransformProperty(const KPqxProperty &pProperty)
{
    for (const char *lName : cPqx6TransformProperties)
        if (pProperty.GetName() == lName)
            return true;
    return false;
}

/// Stores the curve node as a "Channel" with its keys and short transform names.
void Pqx6StoreChannel(KFCurveNode &pNode, KPqxFile &pFile, bool pNoUserName)
{
    // Callers differ only in pNoUserName: false for time warps, true for the channels of objects.
    pNode.WriteToFile(&pFile, false, true, pNoUserName, "Channel", true, cPqx6KeyVersion);
}

} // namespace

// Detaches this writer's warp set and empties it. It runs before each take's warps and when the
// takes section is left; on an empty set it changes nothing.
void KPqxWriterPqx6::ReleaseTimeWarps()
{
    KFCurveTimeWarpSet &lSet = mTimeWarps.GetSet();
    // Only this writer's own set is withdrawn; if another one is current, it stays.
    if (GetCurrentTimeWarpSet() == &lSet)
        SetCurrentTimeWarpSet(nullptr);
    // The keys belong to the scene's curves: the nodes give them back before they end.
    for (int i = 0; i < lSet.GetCount(); ++i)
        if (KFCurveNode *lNode = lSet.GetNode(i))
            lNode->SetCurve(nullptr, false);
    // Comes after the loop, since the nodes must have let go of their curves before the set is
    // cleared.
    mTimeWarps.Clear();
}

// Stores the warps of the stack's take and makes them the current set for the channels written
// after it. A take without warps gets no field, answers true and leaves this writer's set not
// current.
bool KPqxWriterPqx6::WriteTimeWarps(KPqxScene *pScene, KPqxAnimStack *pStack)
{
    // Done before the argument test, so even a failing call leaves no warps of the previous take
    // behind.
    ReleaseTimeWarps();
    if (!pScene || !pStack || !mFile)
        return false;
    KPqxTimeWarpSet *lWarps = pScene->GetTimeWarpSet(pStack->GetName());
    if (!lWarps || lWarps->mMap.GetCount() == 0)
        return true;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("TimeWarps");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 100);
    for (int i = 0; i < lWarps->mMap.GetCount(); ++i) {
        // The map's key is the warp's number kept in a pointer-sized value, hence the cast through
        // intptr_t. The same number goes into the file and into mTimeWarps.
        const int lNumber = int(reinterpret_cast<intptr_t>(lWarps->mMap.GetKeyFromIndex(i)));
        KPqxAnimCurveKFCurve *lCurve =
            KPqxAnimCurveKFCurve::Cast(static_cast<KPqxObject *>(lWarps->mMap.GetFromIndex(i)));
        if (!lCurve)
            continue;
        std::string lName = lCurve->GetName();
        // An unnamed curve is named after its place in the map, not its number: the entry at index
        // 2 becomes "TimeWarp2".
        if (lName.empty())
            lName = "TimeWarp" + std::to_string(i);
        KFCurveNode *lNode = KFCurveNodeCreate(lName.c_str(), KFCurveNodeTypeTimeWarp);
        if (!lNode)
            continue;
        // The node only borrows the curve's keys; ReleaseTimeWarps takes them away from it again.
        lNode->SetCurve(lCurve->GetKFCurve(), false);
        // Registered under the stored number, by which LinkTimeWarp finds the node later.
        mTimeWarps.Add(lNumber, lNode);
        lFile.FieldWriteBegin("TW");
        lFile.FieldWriteInt(lNumber);
        lFile.FieldWriteBlockBegin();
        Pqx6StoreChannel(*lNode, lFile, false);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    // Made current last, so the warps' own channels above are stored while this writer's set is
    // not yet current.
    SetCurrentTimeWarpSet(&mTimeWarps.GetSet());
    return true;
}

// Finds the warp that drives a curve node and attaches its stored node to pStored. It has to run
// after WriteTimeWarps for the take and before the channel is stored. Where no warp is found,
// pStored is left as it is.
void KPqxWriterPqx6::LinkTimeWarp(KPqxAnimCurveNode *pCurveNode, KFCurveNode *pStored)
{
    if (!pCurveNode || !pStored)
        return;
    KPqxAnimCurve *lWarp = pCurveNode->RootProperty.GetSrcObject<KPqxAnimCurve>(0);
    // The curve must be the node's very first source of any kind; a curve that comes after another
    // source is not taken for a warp.
    if (!lWarp || pCurveNode->RootProperty.GetSrcObject(0) != lWarp)
        return;
    KPqxScene *lScene = pCurveNode->GetScene();
    // The warp set is reached by the stack's name, so the walk goes from the curve node up to its
    // first layer and from there to that layer's first stack.
    KPqxAnimLayer *lLayer = pCurveNode->RootProperty.GetDstObject<KPqxAnimLayer>(0);
    KPqxAnimStack *lStack = lLayer ? lLayer->RootProperty.GetDstObject<KPqxAnimStack>(0) : nullptr;
    KPqxTimeWarpSet *lWarps = lScene && lStack ? lScene->GetTimeWarpSet(lStack->GetName()) : nullptr;
    if (!lWarps)
        return;
    // The curve is matched by identity to get its number. Find gives null when WriteTimeWarps
    // skipped that entry, and the channel then stays without a warp.
    for (int i = 0; i < lWarps->mMap.GetCount(); ++i) {
        if (lWarps->mMap.GetFromIndex(i) != lWarp)
            continue;
        const int lNumber = int(reinterpret_cast<intptr_t>(lWarps->mMap.GetKeyFromIndex(i)));
        if (KFCurveNode *lNode = mTimeWarps.GetSet().Find(lNumber))
            pStored->SetTimeWarp(lNode);
        return;
    }
}

// Stores the object's animation in the layer in two passes: first the three local transforms
// inside one "Transform" channel, then every other property with a stored curve node as a channel
// of its own. A null object answers true with nothing written.
bool KPqxWriterPqx6::WriteObjectChannels(KPqxObject *pObject, KPqxAnimLayer *pLayer)
{
    if (!pObject || !mFile)
        return true;
    KPqxFile &lFile = *mFile;
    KPqxAnimCurveNode *lCurveNodes[3] = {};
    KFCurveNode *lStored[3] = {};
    bool lAny = false;
    // All three are gathered before anything is written, so that "Transform" opens only if one of
    // them exists. With only the rotation animated, lStored is null, node, null, and the block
    // holds one channel.
    for (int i = 0; i < 3; ++i) {
        const KPqxProperty lProperty = pObject->FindProperty(cPqx6TransformProperties[i]);
        if (!lProperty.IsValid())
            continue;
        lCurveNodes[i] = lProperty.GetCurveNode(pLayer);
        lStored[i] = lCurveNodes[i] ? lCurveNodes[i]->GetKFCurveNode() : nullptr;
        lAny = lAny || lStored[i];
    }
    if (lAny) {
        lFile.FieldWriteBegin("Channel");
        lFile.FieldWriteString("Transform");
        lFile.FieldWriteBlockBegin();
        for (int i = 0; i < 3; ++i)
            LinkTimeWarp(lCurveNodes[i], lStored[i]);
        for (KFCurveNode *lNode : lStored)
            if (lNode)
                Pqx6StoreChannel(*lNode, lFile, true);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    // The stored forms are released only after the block that reads them is complete.
    for (KPqxAnimCurveNode *lCurveNode : lCurveNodes)
        if (lCurveNode)
            lCurveNode->ReleaseKFCurveNode();
    for (KPqxProperty lProperty = pObject->GetFirstProperty(); lProperty.IsValid();
         lProperty = pObject->GetNextProperty(lProperty)) {
        if (Pqx6IsTransformProperty(lProperty))
            continue;
        KPqxAnimCurveNode *lCurveNode = lProperty.GetCurveNode(pLayer);
        KFCurveNode *lNode = lCurveNode ? lCurveNode->GetKFCurveNode() : nullptr;
        if (!lNode)
            continue;
        // The link has to be in place before the channel is stored, and the stored form is
        // released after that.
        LinkTimeWarp(lCurveNode, lNode);
        Pqx6StoreChannel(*lNode, lFile, true);
        lCurveNode->ReleaseKFCurveNode();
    }
    return true;
}

// Writes one "Model" block for each scene node that has keys in the layer, itself or through its
// attribute. The attribute has no block of its own; its channels follow the node's in the same
// one.
bool KPqxWriterPqx6::WriteModelAnimation(KPqxScene *pScene, KPqxAnimLayer *pLayer)
{
    if (!pScene || !mFile)
        return true;
    KPqxFile &lFile = *mFile;
    bool lOk = true;
    const int lCount = pScene->RootProperty.GetSrcObjectCount<KPqxNode>();
    for (int i = 0; i < lCount; ++i) {
        KPqxNode *lNode = pScene->RootProperty.GetSrcObject<KPqxNode>(i);
        if (!lNode)
            continue;
        KPqxNodeAttribute *lAttribute = lNode->GetNodeAttribute();
        // A null attribute counts as not animated, so nodes without one need no separate test.
        if (!HasAnimationInLayer(lNode, pLayer) && !HasAnimationInLayer(lAttribute, pLayer))
            continue;
        lFile.FieldWriteBegin("Model");
        lFile.FieldWriteString(lNode->GetNameWithPrefix());
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteDoubleField("Version", 1.1);
        // The call stands before lOk so that it still runs after an earlier failure; the other way
        // round, && would skip it.
        lOk = WriteObjectChannels(lNode, pLayer) && lOk;
        if (lAttribute)
            lOk = WriteObjectChannels(lAttribute, pLayer) && lOk;
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    return lOk;
}

// True once one curve of one property holds a key. Curve nodes whose curves are all empty do not
// count: three channels with 0, 0 and 1 keys give true, with 0, 0 and 0 false. WriteTakes uses the
// same test for its groups.
bool KPqxWriterPqx6::HasAnimationInLayer(KPqxObject *pObject, KPqxAnimLayer *pLayer)
{
    if (!pObject)
        return false;
    for (KPqxProperty lProperty = pObject->GetFirstProperty(); lProperty.IsValid();
         lProperty = pObject->GetNextProperty(lProperty)) {
        KPqxAnimCurveNode *lCurveNode = lProperty.GetCurveNode(pLayer);
        if (!lCurveNode)
            continue;
        for (int c = 0; c < lCurveNode->GetChannelsCount(); ++c) {
            const KPqxAnimCurve *lCurve = lCurveNode->GetCurve(c);
            if (lCurve && lCurve->GetKeyCount() > 0)
                return true;
        }
    }
    return false;
}

} // namespace pqxsdk_2012_0
