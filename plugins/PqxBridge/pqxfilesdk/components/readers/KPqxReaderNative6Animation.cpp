// The version-6 reader's takes: the stack and its layers, the body from the main file or a
// take file, the layer names, time warps and thumbnail, the animated objects and their
// channels, the import offset and the merge of layers and time warps.
#include "readers/KPqxReaderNative6.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxTakeAnimation.h"
#include "readers/KPqxTakeInfo.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxNode.h"

#include <cstring>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The object type names of a take's animated objects, read in this order, before the file type
/// names of the registered classes.
constexpr const char *cTakeObjectTypes[] = {"Model",      "Shader", "Renderer",   "Texture",
                                            "Material",   "Constraint", "Video",  "Device",
                                            "Instrument", "Set",    "Story Take", "GenericObject"};

/// Full names with these prefixes name their object whatever its class; others only nodes.
constexpr const char *cAnyClassPrefixes[] = {"Constraint::", "GenericNode::", "Texture::", "Material::"};

/// The layer of the stack at the index, made and added as "Layer" + index when the stack has
/// fewer layers.
KPqxAnimLayer *StackLayer(KPqxAnimStack &pStack, KPqxScene *pScene, int pIndex)
{
    // The count is taken again on each pass, so asking for index 3 on a stack with one layer adds
    // "Layer1", "Layer2" and "Layer3" in turn. A layer that can't be made or added ends the loop
    // with null; otherwise the count would not grow and the loop would not end.
    while (pStack.RootProperty.GetSrcObjectCount<KPqxAnimLayer>() <= pIndex) {
        std::string lName = "Layer";
        lName.append(std::to_string(pStack.RootProperty.GetSrcObjectCount<KPqxAnimLayer>()));
        KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(pScene, lName.c_str());
        if (!lLayer || !pStack.AddMember(lLayer))
            return nullptr;
    }
    return pStack.RootProperty.GetSrcObject<KPqxAnimLayer>(pIndex);
}

} // namespace

// The fixed names come first, then those of the registered classes. Duplicates are kept, so a
// class whose file type name is already in the fixed list appears twice, and ReadTakeObjects then
// asks the file for that type a second time.
std::vector<KString> KPqxReaderNative6::GetTakeObjectTypeNames() const
{
    std::vector<KString> lNames(std::begin(cTakeObjectTypes), std::end(cTakeObjectTypes));
    // The walk starts from a default class id, asks the manager for the one after the current id,
    // and stops at the first invalid id.
    for (KPqxClassId lClass = mManager->GetNextClass(KPqxClassId()); lClass.IsValid();
         lClass = mManager->GetNextClass(lClass)) {
        const KString lName = lClass.GetPqxFileTypeName();
        if (!lName.IsEmpty())
            lNames.push_back(lName);
    }
    return lNames;
}

// Reads one take into the stack of the same name, which is reused when the scene already has it,
// so a repeated name doesn't add a second stack. False means there was no scene, main file, stack
// or body file, or that a later step failed.
bool KPqxReaderNative6::ReadTake(KPqxScene *pScene, KPqxTakeInfo &pTakeInfo)
{
    if (!pScene || !mFile)
        return false;
    KPqxAnimStack *lStack = pScene->RootProperty.FindSrcObject<KPqxAnimStack>(pTakeInfo.name.BufferConst());
    if (!lStack)
        lStack = KPqxAnimStack::Create(pScene, pTakeInfo.name.BufferConst());
    if (!lStack)
        return false;
    lStack->ApplyTakeInfo(&pTakeInfo);
    // The first layer has to exist before the objects are read, because ReadChannel drops a
    // channel when the stack has no layer 0. The member also stays set as the layer that
    // MergeLayerAndTimeWarp merges into.
    mAnimLayer = lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
    if (!mAnimLayer) {
        mAnimLayer = KPqxAnimLayer::Create(pScene, "Layer0");
        if (mAnimLayer)
            lStack->AddMember(mAnimLayer);
    }

    const KPqxTakeBodyFile lBody(*mFile);
    // Without a body file the cause is copied into the reader's own error before giving up. The
    // stack and layer made above stay in the scene.
    if (!lBody.GetFile()) {
        lBody.SetReaderError(GetError());
        return false;
    }
    if (!ReadTakeObjects(lBody.GetFile(), pScene, pTakeInfo, lStack))
        return false;
    // The offset comes last because, unless the offset type is 1, its interval is measured on the
    // animation that was just read.
    return ApplyTakeImportOffset(pScene, lStack, pTakeInfo);
}

// Reads the body of a take in a fixed order: layer names, time warps, thumbnail, then the animated
// objects type by type. A missing file, scene or stack counts as nothing to read and gives true.
bool KPqxReaderNative6::ReadTakeObjects(KPqxFile *pFile, KPqxScene *pScene, KPqxTakeInfo &pTakeInfo,
                                        KPqxAnimStack *pStack)
{
    if (!pFile || !pScene || !pStack)
        return true;
    ReadLayerNames(pFile, pTakeInfo);

    // The time warps are read ahead of the objects, since TransferChannelCurves looks them up
    // while the objects' channels are read.
    mTakeTimeWarps = pScene->AddTimeWarpSet(pTakeInfo.name.BufferConst());
    // Time warp ids belong to one take, so nodes left from an earlier take must go first or an id
    // could lead to the wrong curve.
    mTimeWarpNodes.Clear();
    ReadTimeWarps(pFile, mTakeTimeWarps, pScene);
    {
        // The guard is given the address of the node set, so its block closes before the set is
        // cleared below.
        const KPqxCurrentTimeWarpGuard lGuard(&mTimeWarpNodes.GetSet());

        KPqxThumbnail *lThumbnail = KPqxReadThumbnailFrom(*this, pFile);
        pTakeInfo.SetTakeThumbnail(lThumbnail);
        pStack->SetThumbnail(pTakeInfo.GetTakeThumbnail());

        const bool lMerge = mIOSettings && mIOSettings->GetBoolProp(cMergeLayerAndTimeWarpKey, false);
        for (const KString &lType : GetTakeObjectTypeNames()) {
            // The records of one type are used up before the next type is asked for. FieldReadEnd
            // also runs for a record whose object wasn't found, which lets the loop move on to the
            // next record.
            while (pFile->FieldReadBegin(lType.BufferConst())) {
                const KString lFullName(pFile->FieldReadString());
                KPqxObject *lObject = mObjectNameMap.Find(lFullName.BufferConst());
                bool lAnyClass = false;
                for (const char *lPrefix : cAnyClassPrefixes)
                    lAnyClass = lAnyClass || std::strstr(lFullName.BufferConst(), lPrefix) != nullptr;
                // "Texture::Wood" keeps whatever object the name map holds, while "Model::Cube"
                // keeps it only if it is a node; anything else becomes null and its record is
                // passed over.
                if (!lAnyClass && !KPqxCast<KPqxNode>(lObject))
                    lObject = nullptr;
                if (lObject && KPqxModelFields::EnterFieldBlock(*pFile)) {
                    ReadObjectChannels(pFile, lObject, pStack, false);
                    // The merge waits until the object's channels are read on all their layers,
                    // and it needs mTakeTimeWarps, which is reset at the end of this method.
                    if (lMerge)
                        MergeLayerAndTimeWarp(lObject);
                    pFile->FieldReadBlockEnd();
                }
                pFile->FieldReadEnd();
            }
        }
    }
    mTimeWarpNodes.Clear();
    // The record stays with the scene; the reader keeps it only while the take is read.
    mTakeTimeWarps = nullptr;
    return true;
}

void KPqxReaderNative6::ReadTimeWarps(KPqxFile *pFile, KPqxTimeWarpSet *pTakeTimeWarps, KPqxScene *pScene)
{
    if (!pFile || !pFile->FieldReadBegin("TimeWarps"))
        return;
    if (KPqxModelFields::EnterFieldBlock(*pFile)) {
        // The version is read and its value dropped; the records below are handled alike whatever
        // it says.
        pFile->FieldReadIntField("Version", 0);
        while (pFile->FieldReadBegin("TW")) {
            // The id is the value of the record itself, so it is read before the block is entered;
            // the time warp's curve node is inside the block.
            const int lId = pFile->FieldReadInt();
            if (KPqxModelFields::EnterFieldBlock(*pFile)) {
                if (KFCurveNode *lNode = KFCurveNode::ReadNewChannel(pFile))
                    AddTimeWarp(lId, lNode, mTimeWarpNodes, pTakeTimeWarps, pScene);
                pFile->FieldReadBlockEnd();
            }
            pFile->FieldReadEnd();
        }
        pFile->FieldReadBlockEnd();
    }
    pFile->FieldReadEnd();
}

// Files a time warp under its id twice: the node in pTimeWarpNodes and the scene curve in the
// take's set. TransferChannelCurves goes from node to id to curve through these two. If the curve
// can't be made, the node stays registered but the set has no curve for the id, so no connection
// is made later.
KPqxAnimCurve *KPqxReaderNative6::AddTimeWarp(int pId, KFCurveNode *pNode, KPqxTakeTimeWarpNodes &pTimeWarpNodes,
                                              KPqxTimeWarpSet *pTakeTimeWarps, KPqxScene *pScene)
{
    if (!pNode)
        return nullptr;
    pTimeWarpNodes.Add(pId, pNode);
    KPqxAnimCurveKFCurve *lCurve = KPqxAnimCurveKFCurve::Cast(KPqxScene::CreateAnimCurve(pScene, pNode->GetName()));
    if (!lCurve)
        return nullptr;
    // The id itself, widened to pointer size, serves as the key and is not an address to follow.
    // TransferChannelCurves builds its key with the same cast, so the two must change together.
    if (pTakeTimeWarps)
        pTakeTimeWarps->mMap.Add(reinterpret_cast<const void *>(intptr_t(pId)), lCurve);
    // The keys are moved, not copied: once the scene curve holds them the node gives up its
    // pointer, so they don't end up with two owners. A node without keys still yields a curve,
    // without keys from the file.
    if (KFCurve *lKeys = pNode->GetCurve()) {
        lCurve->SetKFCurve(lKeys);
        pNode->SetCurve(nullptr, false);
    }
    return lCurve;
}

// Appends the take's layer ids and names to its layer list and sets its current layer. Without a
// "LayerNames" field the take info stays as it was.
void KPqxReaderNative6::ReadLayerNames(KPqxFile *pFile, KPqxTakeInfo &pTakeInfo)
{
    if (!pFile || !pFile->FieldReadBegin("LayerNames"))
        return;
    if (KPqxModelFields::EnterFieldBlock(*pFile)) {
        pFile->FieldReadIntField("Version", 0);
        while (pFile->FieldReadBegin("LN")) {
            KPqxLayerInfo *lInfo = KPqxNew<KPqxLayerInfo>();
            if (lInfo) {
                // The id and the name are successive values of one record, so the order of these
                // two reads must match the file.
                lInfo->id = pFile->FieldReadInt();
                lInfo->name = pFile->FieldReadString();
                // A negative result means the list did not take the entry, so it is deleted here;
                // otherwise the list keeps the pointer.
                if (pTakeInfo.layerInfoList.Add(lInfo) < 0)
                    KPqxDelete(lInfo);
            }
            pFile->FieldReadEnd();
        }
        // This field lies inside the block and is read before the block is closed. The current
        // layer is -1 when the field is absent.
        pTakeInfo.currentLayer = pFile->FieldReadIntField("CurrentLayer", -1);
        pFile->FieldReadBlockEnd();
    }
    pFile->FieldReadEnd();
}

// Reads the "Channel" records at the current level and hands those with a matching property to
// ReadChannel. A "Transform" channel is a group without curves of its own: the method calls itself
// on its block with pInsideTransform set.
void KPqxReaderNative6::ReadObjectChannels(KPqxFile *pFile, KPqxObject *pObject, KPqxAnimStack *pStack,
                                           bool pInsideTransform)
{
    if (!pFile || !pObject)
        return;
    while (pFile->FieldReadBegin("Channel")) {
        const KString lName(pFile->FieldReadString());
        if (lName == "Transform") {
            if (KPqxModelFields::EnterFieldBlock(*pFile)) {
                ReadObjectChannels(pFile, pObject, pStack, true);
                pFile->FieldReadBlockEnd();
            }
        } else {
            // The short names are translated only inside a "Transform" group: "T" there means "Lcl
            // Translation", while "T" outside it is looked up as a property called "T". The
            // pointer may refer to the buffer of lName, which must therefore outlive the lookup.
            const char *lPropertyName = lName.BufferConst();
            if (pInsideTransform && lName == "T")
                lPropertyName = "Lcl Translation";
            else if (pInsideTransform && lName == "R")
                lPropertyName = "Lcl Rotation";
            else if (pInsideTransform && lName == "S")
                lPropertyName = "Lcl Scaling";
            // The object's own property wins; for a node without one, its attribute is tried next.
            // A channel found on neither is skipped, and its record is still closed below.
            KPqxProperty lProperty = pObject->FindProperty(lPropertyName);
            if (!lProperty.IsValid())
                if (KPqxNode *lNode = KPqxCast<KPqxNode>(pObject))
                    if (KPqxNodeAttribute *lAttribute = lNode->GetNodeAttribute())
                        lProperty = lAttribute->FindProperty(lPropertyName);
            if (lProperty.IsValid())
                ReadChannel(pFile, lProperty, pStack);
        }
        pFile->FieldReadEnd();
    }
}

// Reads a property's curves for all layers through the KFCurveNode mirror of its layer 0 curve
// node. The file fills the mirror and a chain of layer nodes behind it, TransferChannelCurves
// moves the keys of each to the scene's curves, and the mirror and chain are then released.
void KPqxReaderNative6::ReadChannel(KPqxFile *pFile, KPqxProperty &pProperty, KPqxAnimStack *pStack)
{
    if (!pFile || !pStack)
        return;
    KPqxAnimLayer *lLayer0 = pStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
    KPqxAnimCurveNode *lCurveNode = lLayer0 ? pProperty.GetCurveNode(lLayer0, true) : nullptr;
    if (!lCurveNode || lCurveNode->GetChannelsCount() == 0)
        return;
    const int lChannels = lCurveNode->GetChannelsCount();
    std::vector<KFCurve *> lCurves(size_t(lChannels), nullptr);
    KFCurveNode *lMirror = lCurveNode->GetKFCurveNode();
    if (!lMirror)
        return;
    // The file fills the mirror's channels and makes none: a mirror holds exactly the channels'
    // curves, and a channel of its own making would outlive the curves it takes back.
    lMirror->ReadFromFile(pFile, false, false);
    // Layer 0 goes first. lCurves is working space that each transfer fills afresh, so nothing
    // carries over between layers.
    TransferChannelCurves(lCurves, lMirror, lChannels, lCurveNode, mTakeTimeWarps, mTimeWarpNodes);

    KPqxScene *lScene = pProperty.GetPqxObject() ? pProperty.GetPqxObject()->GetScene() : nullptr;
    // The node itself is layer 0 whatever id the file gives it, and each layer is looked for
    // after the one before: a layer node is never transferred twice (its curves would get two
    // owners).
    lMirror->SetLayerId(0);
    KFCurveNode *lFrom = lMirror;
    for (int i = 1;; ++i) {
        // The search for layer i starts behind the node found last. The first index without a node
        // ends the loop, so layer nodes after it are not transferred.
        KFCurveNode *lLayerNode = lFrom->GetNextLayer() ? lFrom->GetNextLayer()->FindLayer(i) : nullptr;
        if (!lLayerNode)
            break;
        lFrom = lLayerNode;
        KPqxAnimLayer *lLayer = StackLayer(*pStack, lScene, i);
        KPqxAnimCurveNode *lLayerCurveNode = lLayer ? pProperty.GetCurveNode(lLayer, true) : nullptr;
        // Curves are paired with channels by index, so a layer whose curve node has another number
        // of channels is passed over; the loop then goes on with the next layer.
        if (lLayerCurveNode && lLayerCurveNode->GetChannelsCount() == lChannels)
            TransferChannelCurves(lCurves, lLayerNode, lChannels, lLayerCurveNode, mTakeTimeWarps, mTimeWarpNodes);
    }
    // The layer nodes read from the file are the mirror's to end, not the curve node's.
    KFCurveNode *lLayers = lMirror->GetNextLayer();
    lMirror->SetNextLayer(nullptr, false);
    lCurveNode->ReleaseKFCurveNode();
    KFCurveNodeDestroy(lLayers);
}

// Moves the keys of one layer's node into the scene curves of pCurveNode. The first pass notes
// each channel's curve and the node that owns it; the second hands the curves over and clears them
// from those owners. pCurves is refilled, with null for a channel that has no curve.
void KPqxReaderNative6::TransferChannelCurves(std::vector<KFCurve *> &pCurves, KFCurveNode *pNode, int pChannelCount,
                                              KPqxAnimCurveNode *pCurveNode, KPqxTimeWarpSet *pTakeTimeWarps,
                                              KPqxTakeTimeWarpNodes &pTimeWarpNodes)
{
    if (!pNode || !pCurveNode || pChannelCount <= 0)
        return;
    std::vector<KFCurveNode *> lOwners(size_t(pChannelCount), nullptr);
    pCurves.assign(size_t(pChannelCount), nullptr);
    for (int i = 0; i < pChannelCount; ++i) {
        // With a single channel the node itself carries the curve; with more, child i does. A
        // translation with three channels thus takes its curves from children 0, 1 and 2.
        KFCurveNode *lOwner = pChannelCount == 1 ? pNode : pNode->GetChild(i);
        lOwners[size_t(i)] = lOwner;
        pCurves[size_t(i)] = lOwner ? lOwner->GetCurve() : nullptr;
    }

    // The node's time warp is turned into its id and the id into the scene curve that AddTimeWarp
    // stored. If either step finds nothing, the curve node gets no time warp connection.
    int lWarpId = 0;
    if (pTakeTimeWarps && pTimeWarpNodes.FindId(pNode->GetTimeWarp(), lWarpId))
        if (KPqxObject *lWarp =
                static_cast<KPqxObject *>(pTakeTimeWarps->mMap.Find(reinterpret_cast<const void *>(intptr_t(lWarpId)))))
            pCurveNode->RootProperty.ConnectSrcObject(lWarp);

    for (int i = 0; i < pChannelCount; ++i) {
        KFCurve *lKeys = pCurves[size_t(i)];
        if (!lKeys)
            continue;
        const double lDefault = lKeys->GetDefaultValue();
        // The default is set even when there are no keys, so a channel that isn't animated still
        // gets its value from the file.
        pCurveNode->GetChannel(i).Set(&lDefault, ePqxDouble);
        KPqxAnimCurve *lCurve = pCurveNode->GetCurve(i);
        // A missing curve is created only for keys. With 0 keys and no existing curve the cast
        // below gives null, and the file's curve stays with its node.
        const bool lCreated = !lCurve && lKeys->GetKeyCount() > 0;
        if (lCreated)
            lCurve = pCurveNode->CreateCurve(pCurveNode->GetName(), i);
        KPqxAnimCurveKFCurve *lKFCurve = KPqxAnimCurveKFCurve::Cast(lCurve);
        if (!lKFCurve)
            continue;
        // The scene curve takes the keys and the file's node lets go of them straight after;
        // leaving out the second step would give the keys two owners. The owner can't be null
        // here, since lKeys came from it.
        lKFCurve->SetKFCurve(lKeys);
        lOwners[size_t(i)]->SetCurve(nullptr, false);
        pCurveNode->ResetChannelLink(i);
        // A curve that was there before may also drive channels of other curve nodes, whose links
        // then need resetting too. A curve made just now has no such users.
        if (!lCreated)
            ResetCurveLinks(*lKFCurve, pCurveNode);
        lKFCurve->SetPreExtrapolation(lKeys->GetPreExtrapolation());
        lKFCurve->SetPreExtrapolationCount(lKeys->GetPreExtrapolationCount());
        lKFCurve->SetPostExtrapolation(lKeys->GetPostExtrapolation());
        lKFCurve->SetPostExtrapolationCount(lKeys->GetPostExtrapolationCount());
    }
}

// Resets the channel links of the other curve nodes that pCurve feeds, found through its
// destination properties. An owner has all its channels reset, not just the linked one. pExcept is
// left out because the caller resets that node's channels itself as it fills them.
void KPqxReaderNative6::ResetCurveLinks(KPqxAnimCurve &pCurve, KPqxAnimCurveNode *pExcept)
{
    for (int d = 0, n = pCurve.RootProperty.GetDstPropertyCount(); d < n; ++d) {
        const KPqxProperty lChannel = pCurve.RootProperty.GetDstProperty(d);
        KPqxAnimCurveNode *lOwner = KPqxCast<KPqxAnimCurveNode>(lChannel.GetPqxObject());
        if (!lOwner || lOwner == pExcept)
            continue;
        for (int c = 0, m = lOwner->GetChannelsCount(); c < m; ++c)
            lOwner->ResetChannelLink(c);
    }
}

bool KPqxReaderNative6::ApplyTakeImportOffset(KPqxScene *pScene, KPqxAnimStack *pStack, KPqxTakeInfo &pTakeInfo)
{
    if (!pScene || !pStack)
        return true;
    // Type 1 passes an empty interval and skips the measuring; other types pass the interval of
    // the nodes' animation in this stack.
    const KTimeSpan lInterval = pTakeInfo.importOffsetType == 1 ? KTimeSpan{}
                                                                 : KPqxNodeAnimationInterval(*pScene, pStack);
    const KTime lShift = KPqxShiftTake(*pScene, pStack, pTakeInfo, lInterval);
    // The stack's local span is moved by the same amount as the take, so the two stay aligned. A
    // shift of 0 leaves the span untouched.
    if (lShift.Get() != 0)
        pStack->SetLocalTimeSpan(KPqxShiftedSpan(pStack->GetLocalTimeSpan(), lShift));
    return true;
}

// Depends on the state of the take being read: the layer set by ReadTake and the time warp set,
// which is null outside ReadTakeObjects. Without a layer nothing is merged.
void KPqxReaderNative6::MergeLayerAndTimeWarp(KPqxObject *pObject)
{
    if (pObject && mAnimLayer)
        KPqxMergeObjectLayers(*pObject, *mAnimLayer, mTakeTimeWarps);
}

// False when there is no node; the time warp is handed on as it is, null included.
bool KPqxReaderNative6::MergeCurveNodeLayers(KFCurveNode *pNode, KFCurveNode *pTimeWarp)
{
    return pNode && KPqxMergeCurveNodeLayers(*pNode, pTimeWarp);
}

} // namespace pqxsdk_2012_0
