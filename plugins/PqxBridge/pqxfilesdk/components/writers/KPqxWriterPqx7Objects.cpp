// The version-7 writer's objects section: which kinds of objects are written, in which order,
// under which options, and the block writer of each kind. Kinds without a block writer of
// their own yet write the frame every block has: header, property block, close.
#include "writers/KPqxWriterPqx7.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/properties/KPqxPropertyPage.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileVersion.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxSelectionSet.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxVertexCacheDeformer.h"
#include "scene/KPqxVideo.h"
#include "system/KPqxLinkPoint.h"
#include "writers/KPqxObjectDepthList.h"
#include "writers/KPqxObjectWalk.h"
#include "writers/KPqxWriterPqx7Options.h"
#include "writers/KPqxWriterPqx7State.h"

namespace pqxsdk_2012_0 {

namespace {

/// About the least a counted object's block takes in a binary file: a node block without own
/// values other than its scaling limit is some 320 bytes.
constexpr int64_t kPqx7LeastObjectBytes = 256;
/// How many places ahead a walk over nodes asks for the top record of each page's own entry
/// map, then for the records below it, then for the entries those records name (the map's
/// line is asked for with the page).
constexpr int kPqx7EntryTopDistance = 3;
constexpr int kPqx7EntryChildDistance = 2;
constexpr int kPqx7EntryRecordDistance = 1;

/// Asks ahead for every cache line the bytes span, wherever they start.
void Pqx7PrefetchLines(const void *pStart, size_t pSize)
{
    const uintptr_t lFirst = reinterpret_cast<uintptr_t>(pStart) & ~uintptr_t(63);
    const uintptr_t lLast = reinterpret_cast<uintptr_t>(pStart) + pSize - 1;
    for (uintptr_t lLine = lFirst; lLine <= lLast; lLine += 64)
        __builtin_prefetch(reinterpret_cast<const void *>(lLine));
}

bool Pqx7ObjectOption(const KPqxWriterPqx7State &pState, const char *pName, bool pDefault)
{
    return pState.mIOSettings ? pState.mIOSettings->GetBoolProp(KPqxPqx7Option(pName).BufferConst(), pDefault)
                              : pDefault;
}

/// Hands each object of the list to the step until the write is cancelled or the step answers
/// false, asking ahead for the memory of the objects a few places on; for a list of nodes alone
/// (`pNodes`), for what a walk reads of each node too (and nearer on, for the first records its
/// property block and its pivot and limit sync read: the page's own entry map and the node's
/// transform record).
template <typename Step>
void Pqx7WalkList(const KPqxObjectDepthList &pList, const bool &pCancelled, const Step &pStep, bool pNodes = false)
{
    const KPqxObjectDepthList::Entry *lAhead = pList.GetFirst();
    const KPqxObjectDepthList::Entry *lPageAhead = pList.GetFirst();
    for (int i = 0; i < kPqxPrefetchDistance && lAhead; ++i)
        lAhead = lAhead->mNext;
    for (int i = 0; i < kPqxPrefetchPageDistance && lPageAhead; ++i)
        lPageAhead = lPageAhead->mNext;
    // Each step reads what the one before asked for, so each asks a node later.
    const KPqxObjectDepthList::Entry *lTopAhead = pNodes ? pList.GetFirst() : nullptr;
    const KPqxObjectDepthList::Entry *lChildAhead = lTopAhead;
    const KPqxObjectDepthList::Entry *lRecordAhead = lTopAhead;
    for (int i = 0; i < kPqx7EntryTopDistance && lTopAhead; ++i)
        lTopAhead = lTopAhead->mNext;
    for (int i = 0; i < kPqx7EntryChildDistance && lChildAhead; ++i)
        lChildAhead = lChildAhead->mNext;
    for (int i = 0; i < kPqx7EntryRecordDistance && lRecordAhead; ++i)
        lRecordAhead = lRecordAhead->mNext;
    for (const KPqxObjectDepthList::Entry *lEntry = pList.GetFirst(); lEntry && !pCancelled; lEntry = lEntry->mNext) {
        if (lAhead) {
            KPqxPrefetchObject(lAhead->mObject);
            if (pNodes) {
                static_cast<const KPqxNode *>(lAhead->mObject)->PrefetchForWalk();
                static_cast<const KPqxNode *>(lAhead->mObject)->PrefetchCullingMode();
                static_cast<const KPqxNode *>(lAhead->mObject)->PrefetchListedLinks();
            }
            lAhead = lAhead->mNext;
        }
        if (lPageAhead) {
            // A node's own record lies in the node, asked for with its lines: its page alone
            // is asked for here.
            if (!pNodes)
                KPqxPrefetchObjectPage(lPageAhead->mObject);
            if (pNodes) {
                const auto *lNode = static_cast<const KPqxNode *>(lPageAhead->mObject);
                // The block reads the root point's count of sources and its stamp: every line
                // the point spans.
                if (const KPqxLinkPoint *lPoint = lNode->GetNotedRootPoint())
                    Pqx7PrefetchLines(lPoint, sizeof *lPoint);
                lNode->PrefetchTailValues();
                lNode->PrefetchEvalNote();
                // The name the node's header writes, held apart from the node.
                __builtin_prefetch(lNode->GetName());
                lNode->PrefetchTransformData();
                if (const KPqxPropertyPage *lPage = lNode->RootProperty.GetHandle().GetPage()) {
                    __builtin_prefetch(lPage);
                    lPage->PrefetchOwnEntries();
                    lPage->PrefetchConnectionNote();
                    lPage->PrefetchOwner();
                }
            }
            lPageAhead = lPageAhead->mNext;
        }
        if (lTopAhead) {
            static_cast<const KPqxNode *>(lTopAhead->mObject)->PrefetchSourcePivot();
            if (const KPqxPropertyPage *lPage = lTopAhead->mObject->RootProperty.GetHandle().GetPage())
                lPage->PrefetchOwnEntryTopLines();
            lTopAhead = lTopAhead->mNext;
        }
        if (lChildAhead) {
            if (const KPqxPropertyPage *lPage = lChildAhead->mObject->RootProperty.GetHandle().GetPage())
                lPage->PrefetchOwnEntryChildLines();
            lChildAhead = lChildAhead->mNext;
        }
        if (lRecordAhead) {
            if (const KPqxPropertyPage *lPage = lRecordAhead->mObject->RootProperty.GetHandle().GetPage())
                lPage->PrefetchOwnEntryRecords();
            lRecordAhead = lRecordAhead->mNext;
        }
        if (!pStep(*lEntry->mObject))
            break;
    }
}

} // namespace

const KPqxWriterPqx7::ObjectKind *KPqxWriterPqx7::GetObjectKinds()
{
    // One row per kind, in the order of `EObjectKind`.
    static const ObjectKind sKinds[eObjectKindCount] = {
        {&KPqxNodeAttribute::ClassId, "NodeAttribute", &KPqxWriterPqx7::WriteNodeAttributeBlock},
        {&KPqxGeometryWeightedMap::ClassId, "GeometryWeightedMap", &KPqxWriterPqx7::WriteWeightedMapBlock},
        {&KPqxNode::ClassId, "Model", &KPqxWriterPqx7::WriteModelBlock},
        {&KPqxGenericNode::ClassId, "GenericNode", &KPqxWriterPqx7::WriteGenericNodeBlock},
        {&KPqxPose::ClassId, "Pose", &KPqxWriterPqx7::WritePoseBlock},
        {&KPqxSurfaceMaterial::ClassId, "Material", &KPqxWriterPqx7::WriteMaterialBlock},
        {&KPqxSkin::ClassId, "Deformer", &KPqxWriterPqx7::WriteSkinBlock},
        {&KPqxCluster::ClassId, "Deformer", &KPqxWriterPqx7::WriteClusterBlock},
        {&KPqxVertexCacheDeformer::ClassId, "Deformer", &KPqxWriterPqx7::WriteVersionedBlock},
        {&KPqxBlendShape::ClassId, "Deformer", &KPqxWriterPqx7::WriteVersionedBlock},
        {&KPqxBlendShapeChannel::ClassId, "Deformer", &KPqxWriterPqx7::WriteBlendShapeChannelBlock},
        {&KPqxVideo::ClassId, "Video", &KPqxWriterPqx7::WriteVideoBlock},
        {&KPqxFileTexture::ClassId, "Texture", &KPqxWriterPqx7::WriteFileTextureBlock},
        {&KPqxCache::ClassId, "Cache", &KPqxWriterPqx7::WriteVersionedBlock},
        {&KPqxImplementation::ClassId, "Implementation", &KPqxWriterPqx7::WriteVersionedBlock},
        {&KPqxBindingTable::ClassId, "BindingTable", &KPqxWriterPqx7::WriteBindingBlock},
        {&KPqxBindingOperator::ClassId, "BindingOperator", &KPqxWriterPqx7::WriteBindingBlock},
        {&KPqxLayeredTexture::ClassId, "LayeredTexture", &KPqxWriterPqx7::WriteLayeredTextureBlock},
        {&KPqxProceduralTexture::ClassId, "ProceduralTexture", &KPqxWriterPqx7::WriteProceduralTextureBlock},
        {&KPqxCharacterPose::ClassId, nullptr, &KPqxWriterPqx7::WriteCharacterPoseBlock},
        // Control set plugs, selection nodes, selection sets and collections are walked by their
        // own loops, in index order.
        {&KPqxControlSetPlug::ClassId, "ControlSetPlug", &KPqxWriterPqx7::WriteFrameBlock},
        {&KPqxContainer::ClassId, "Container", &KPqxWriterPqx7::WriteContainerBlock},
        {&KPqxSelectionNode::ClassId, "SelectionNode", &KPqxWriterPqx7::WriteFrameBlock},
        {&KPqxSelectionSet::ClassId, "Collection", &KPqxWriterPqx7::WriteFrameBlock},
        {&KPqxReference::ClassId, "SceneReference", &KPqxWriterPqx7::WriteSceneReferenceBlock},
        {&KPqxConstraint::ClassId, "Constraint", &KPqxWriterPqx7::WriteConstraintBlock},
        {&KPqxCollection::ClassId, "Collection", &KPqxWriterPqx7::WriteFrameBlock},
        {&KPqxThumbnail::ClassId, "Thumbnail", &KPqxWriterPqx7::WriteThumbnailObjectBlock},
        {&KPqxAnimStack::ClassId, "AnimationStack", &KPqxWriterPqx7::WriteAnimStackBlock},
        {&KPqxAnimLayer::ClassId, "AnimationLayer", &KPqxWriterPqx7::WriteFrameBlock},
        {&KPqxAnimCurveNode::ClassId, "AnimationCurveNode", &KPqxWriterPqx7::WriteFrameBlock},
        {&KPqxAnimCurve::ClassId, "AnimationCurve", &KPqxWriterPqx7::WriteCurveBlock},
    };
    return sKinds;
}

bool KPqxWriterPqx7::WriteKindBlock(EObjectKind pKind, KPqxObject *pObject)
{
    const ObjectKind &lKind = GetObjectKinds()[pKind];
    if (lKind.mBlockName)
        return (this->*lKind.mWriter)(pObject, lKind.mBlockName);
    // A kind without a block name of its own is named by its class's file type name.
    const KString lTypeName = pObject->GetRuntimeClassId().GetPqxFileTypeName(true);
    return (this->*lKind.mWriter)(pObject, lTypeName.BufferConst());
}

bool KPqxWriterPqx7::OpenObjectBlock(KPqxObject *pObject, const char *pBlockName)
{
    const char *lTypeName = pObject->GetTypeName();
    if (!WriteObjectHeader(pObject, pBlockName, lTypeName ? lTypeName : ""))
        return false;
    mState->mFile->FieldWriteBlockBegin();
    return true;
}

void KPqxWriterPqx7::CloseObjectBlock()
{
    mState->mFile->FieldWriteBlockEnd();
    mState->mFile->FieldWriteEnd();
}

bool KPqxWriterPqx7::WriteFrameBlock(KPqxObject *pObject, const char *pBlockName)
{
    if (!OpenObjectBlock(pObject, pBlockName))
        return false;
    WriteObjectProperties(pObject);
    CloseObjectBlock();
    return true;
}

bool KPqxWriterPqx7::WriteAll(KPqxDocument *pDocument, EObjectKind pKind)
{
    KPqxWriterPqx7State &s = *mState;
    if (s.mCancelled || !pDocument)
        return false;
    const KPqxClassId &lClass = *GetObjectKinds()[pKind].mClass;
    KPqxObjectDepthList lList;
    Collect(pDocument, lClass, lList);
    Pqx7WalkList(lList, s.mCancelled, [&](KPqxObject &pObject) {
        if (pObject.Is(lClass) && !pObject.GetObjectFlags(1))
            WriteKindBlock(pKind, &pObject);
        return true;
    });
    return true;
}

void KPqxWriterPqx7::WriteListed(KPqxObjectDepthList &pList, EObjectKind pKind, bool pStopOnFailure)
{
    const KPqxClassId &lClass = *GetObjectKinds()[pKind].mClass;
    // The headers of a node walk hold what they keep for the written objects until it ends.
    const bool lNodes = pKind == eNodes;
    const bool lHolding = lNodes && HoldWrittenObjects(pList.GetCount());
    // The node list holds the members of the node class's view alone.
    Pqx7WalkList(
        pList, mState->mCancelled,
        [&](KPqxObject &pObject) { return !(pObject.Is(lClass) && !WriteKindBlock(pKind, &pObject) && pStopOnFailure); },
        lNodes);
    if (lHolding)
        ReleaseWrittenObjects();
}

void KPqxWriterPqx7::WriteKinds(KPqxDocument *pDocument, std::initializer_list<EObjectKind> pKinds)
{
    for (const EObjectKind lKind : pKinds)
        if (!mState->mCancelled)
            WriteAll(pDocument, lKind);
}

void KPqxWriterPqx7::WriteVideos(KPqxDocument *pDocument)
{
    KPqxObjectDepthList lList;
    Collect(pDocument, KPqxVideo::ClassId, lList);
    WriteListed(lList, eVideos, false);
}

void KPqxWriterPqx7::WriteConstraints(KPqxDocument *pDocument)
{
    KPqxWriterPqx7State &s = *mState;
    const bool lCharacters = Pqx7ObjectOption(s, "Character", true);
    const bool lOthers = Pqx7ObjectOption(s, "Constraint", true);
    const int lConstraints = s.mDocumentClasses.CountOf(*pDocument, KPqxConstraint::ClassId);
    for (int i = 0; i < lConstraints && !s.mCancelled; ++i) {
        auto *lConstraint =
            static_cast<KPqxConstraint *>(pDocument->RootProperty.GetSrcObjectOfClass(KPqxConstraint::ClassId, i));
        const bool lCharacter = lConstraint->GetConstraintType() == KPqxConstraint::eCharacter;
        if (lCharacter ? lCharacters : lOthers)
            WriteKindBlock(eConstraints, lConstraint);
    }
}

void KPqxWriterPqx7::WriteAnimation(KPqxDocument *pDocument)
{
    if (!Pqx7ObjectOption(*mState, "Animation", true))
        return;
    for (const EObjectKind lKind : {eAnimationStacks, eAnimationLayers, eAnimationCurveNodes, eAnimationCurves})
        if (!WriteAll(pDocument, lKind))
            break;
}

void KPqxWriterPqx7::WriteGenericObjects(KPqxDocument *pDocument)
{
    KPqxObjectDepthList lList;
    CollectGeneric(pDocument, lList);
    Pqx7WalkList(lList, mState->mCancelled, [&](KPqxObject &pObject) {
        WriteFrameBlock(&pObject, pObject.GetRuntimeClassId().GetPqxFileTypeName(true).BufferConst());
        return true;
    });
}

void KPqxWriterPqx7::WriteObjects()
{
    KPqxWriterPqx7State &s = *mState;
    KPqxFile &lFile = *s.mFile;
    KPqxDocument *lDocument = s.mDocument;
    s.mNodeMirrors = KPqxNodeMirrorCache();
    s.mWrittenObjects.Clear();
    // Every counted object may get a header: their slots are made at once.
    s.mWrittenObjects.Reserve(size_t(s.mObjectTypeTable.GetTotal()));
    // Every counted object takes at least a header and a property block: a file written into
    // memory is given room for those at once rather than moved as it grows.
    lFile.ReserveBytes(int64_t(s.mObjectTypeTable.GetTotal()) * kPqx7LeastObjectBytes);
    WriteSectionBanner(lFile, " Object properties");
    lFile.FieldWriteBegin("Objects");
    lFile.FieldWriteBlockBegin();
    if (KPqxScene *lScene = s.mScene) {
        WritePluginsParameters(lFile, true);
        if (!s.mCancelled && Pqx7ObjectOption(s, "Model", true)) {
            WriteAll(lScene, eNodeAttributes);
            KPqxObjectDepthList lMaps;
            Collect(lScene, KPqxGeometryWeightedMap::ClassId, lMaps);
            WriteListed(lMaps, eGeometryWeightedMaps, false);
        }
        if (!s.mCancelled && lScene->GetRootNode()) {
            KPqxObjectDepthList lNodes;
            Collect(lScene, KPqxNode::ClassId, lNodes, lScene->GetRootNode());
            WriteListed(lNodes, eNodes, true);
        }
        WriteKinds(lScene, {eGenericNodes, ePoses, eMaterials, eSkins, eClusters, eVertexCacheDeformers,
                            eBlendShapes, eBlendShapeChannels});
        if (!s.mCancelled)
            WriteVideos(lScene);
        WriteKinds(lScene, {eFileTextures, eCaches, eImplementations, eBindingTables, eBindingOperators,
                            eLayeredTextures, eProceduralTextures});
        if (Pqx7ObjectOption(s, "Character", true)) {
            WriteKinds(lScene, {eCharacterPoses});
            if (!s.mCancelled)
                WriteControlSetPlugs(*lScene);
        }
        WriteKinds(lScene, {eContainers});
        if (!s.mCancelled)
            WriteSelectionNodes(*lScene);
        if (!s.mCancelled)
            WriteSelectionSets(*lScene);
        WriteKinds(lScene, {eSceneReferences});
        if (!s.mCancelled && (Pqx7ObjectOption(s, "Constraint", true) || Pqx7ObjectOption(s, "Character", true)))
            WriteConstraints(lScene);
        if (!s.mCancelled)
            WriteAnimation(lScene);
    } else {
        WriteKinds(lDocument, {eMaterials});
        if (!s.mCancelled)
            WriteVideos(lDocument);
        WriteKinds(lDocument, {eFileTextures, eImplementations, eBindingTables, eBindingOperators, eLayeredTextures,
                               eProceduralTextures});
        if (!s.mCancelled)
            WriteCollections(*lDocument);
        WriteKinds(lDocument, {eThumbnails, eNodeAttributes, eNodes});
        if (!s.mCancelled)
            WriteAnimation(lDocument);
    }
    // Files whose minor version is 0 keep their global settings here; 7100 and 7200 wrote them
    // after the header.
    int lMajor = 0, lMinor = 0, lRevision = 0;
    KPqxSplitFileVersion(lFile.GetSectionVersion(0), lMajor, lMinor, lRevision);
    if (lMinor == 0 && s.mCancelled) {
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        return;
    }
    if (lMinor == 0 && s.mScene && s.mScene->GetGlobalSettings())
        WriteGlobalSettings(*s.mScene->GetGlobalSettings());
    if (!s.mCancelled)
        WriteGenericObjects(lDocument);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
