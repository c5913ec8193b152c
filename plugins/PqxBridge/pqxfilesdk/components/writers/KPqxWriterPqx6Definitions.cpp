// The object types of a version-6 file: counting them, the definitions section with its
// property templates, and which types the generic object writer writes.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxSelectionSet.h"
#include "geometry/KPqxTexture.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "scene/KPqxVertexCacheDeformer.h"
#include "scene/KPqxVideo.h"
#include "writers/KPqxWriterPqx6DefinitionList.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <set>

namespace pqxsdk_2012_0 {

namespace {

/// The classes, with their subclasses, whose objects a dedicated writer writes.
const KPqxClassId *const cPqx6DedicatedClasses[] = {
    &KPqxSurfaceMaterial::ClassId,   &KPqxVideo::ClassId,          &KPqxTexture::ClassId,
    &KPqxImplementation::ClassId,    &KPqxBindingTable::ClassId,   &KPqxLayeredTexture::ClassId,
    &KPqxCollection::ClassId,        &KPqxThumbnail::ClassId,      &KPqxCache::ClassId,
    &KPqxDocument::ClassId,          &KPqxGeometry::ClassId,       &KPqxMesh::ClassId,
    &KPqxNurb::ClassId,              &KPqxPatch::ClassId,          &KPqxNurbsCurve::ClassId,
    &KPqxBoundary::ClassId,          &KPqxNurbsSurface::ClassId,   &KPqxGeometryWeightedMap::ClassId,
    &KPqxSkin::ClassId,              &KPqxCluster::ClassId,        &KPqxVertexCacheDeformer::ClassId,
    &KPqxConstraint::ClassId,        &KPqxNode::ClassId,           &KPqxCharacter::ClassId,
    &KPqxCharacterPose::ClassId,     &KPqxControlSetPlug::ClassId, &KPqxPose::ClassId,
    &KPqxNodeAttribute::ClassId,     &KPqxLayerContainer::ClassId, &KPqxGenericNode::ClassId,
    &KPqxGlobalSettings::ClassId,    &KPqxContainer::ClassId,      &KPqxSelectionNode::ClassId};

/// The constraint type of a character definition.
constexpr int cPqx6CharacterConstraint = 7;

/// The types written first, each at its position, and those written last, in this order.
const char *const cPqx6FirstTypes[] = {"Model", "Material", "Texture", "Video"};
const char *const cPqx6LastTypes[] = {"Constraint", "TimelineX", "TimelineXTrack", "Clip", "Folder"};

} // namespace

// Builds the type list by counting the document's objects, leaving out a scene's root node,
// objects with flag 1 set and inline attributes. Types appear in the order they are first met,
// then the two passes at the end move the fixed ones to their places.
void KPqxWriterPqx6::CollectDefinitions(KPqxDocument *pDocument, Version6DefinitionList &ioList)
{
    // The document info is added on its own, ahead of the loop, so its type starts as the first
    // entry.
    if (KPqxDocumentInfo *lInfo = pDocument->GetDocumentInfo())
        ioList.AddObject(*lInfo);
    const KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    const KPqxNode *lRoot = lScene ? lScene->GetRootNode() : nullptr;
    const bool lCharacters =
        !mIOSettings || mIOSettings->GetBoolProp(KPqxPqx7Option("Character").BufferConst(), true);
    const int lCount = pDocument->RootProperty.GetSrcObjectCountOfClass(KPqxObject::ClassId);
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lObject = pDocument->RootProperty.GetSrcObjectOfClass(KPqxObject::ClassId, i);
        if (!lObject || lObject == lRoot || lObject->GetObjectFlags(1))
            continue;
        // Inline attributes belong to their node's block and so get no entry;
        // WritePropertyTemplate adds their templates after the node's instead.
        if (IsInlineAttribute(KPqxCast<KPqxNodeAttribute>(lObject)))
            continue;
        const auto *lConstraint = KPqxCast<KPqxConstraint>(lObject);
        // With the "Character" option on, character constraints are counted under a type name of
        // their own. With it off they are counted under the file type name of their class, like
        // other objects.
        if (lCharacters && lConstraint && lConstraint->GetConstraintType() == cPqx6CharacterConstraint)
            ioList.AddEntry("Character", lObject->GetRuntimeClassId(), lObject->IsRuntimeClass());
        else
            ioList.AddObject(*lObject);
    }
    // The positions must rise, so that each insertion lands behind those already placed: {Video,
    // Material, Model} becomes {Model, Video, Material}, then {Model, Material, Video}. An absent
    // type is passed over without changing the positions of the others.
    for (int i = 0; i < int(std::size(cPqx6FirstTypes)); ++i)
        ioList.MoveEntry(cPqx6FirstTypes[i], i);
    // Sending each type to the end in turn leaves them in the order of the array: {Folder,
    // Constraint, Pose} becomes {Folder, Pose, Constraint}, then {Pose, Constraint, Folder}.
    for (const char *lName : cPqx6LastTypes)
        ioList.MoveEntry(lName, -1);
}

// Writes the total, then one ObjectType block per entry in list order, so the list must be
// complete and sorted by now. The manager's plug-ins follow as a last block that has no entry in
// the list.
void KPqxWriterPqx6::WriteDefinitionsSection(KPqxDocument *pDocument, Version6DefinitionList &pList)
{
    KPqxFile &lFile = *mFile;
    WriteSectionBanner(" Object definitions");
    const int lPlugins = mManager->GetPluginCount();
    lFile.FieldWriteBegin("Definitions");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 100);
    // All plug-ins together add one to the total, while their own block gives their number: with
    // 12 objects and 3 plug-ins this count is 13 and the one under PluginParameters is 3.
    lFile.FieldWriteIntField("Count", pList.mTotal + (lPlugins > 0 ? 1 : 0));
    // Shared by all the entries, so that the templates of inline attributes are written once per
    // section and not again for another node class.
    bool lAttributeTemplatesDone = false;
    for (const Version6DefinitionList::Entry &lEntry : pList.mEntries) {
        lFile.FieldWriteBegin("ObjectType");
        lFile.FieldWriteString(lEntry.mTypeName);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("Count", lEntry.mCount);
        // The template comes from the class of the first object counted under the name, even if
        // later ones have another class.
        if (mPropertyTemplateMode)
            WritePropertyTemplate(lEntry.mClassId, pDocument, lAttributeTemplatesDone);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    if (lPlugins > 0) {
        lFile.FieldWriteBegin("ObjectType");
        lFile.FieldWriteString("PluginParameters");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("Count", lPlugins);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// Writes the default properties of a class, taken from the class's root property and not from any
// object. For a node class it then calls itself for the classes of the inline attributes in the
// document.
void KPqxWriterPqx6::WritePropertyTemplate(const KPqxClassId &pClassId, KPqxDocument *pDocument,
                                           bool &ioAttributeTemplatesDone)
{
    const KPqxPropertyHandle *lHandle = pClassId.GetClassRootProperty();
    if (!lHandle)
        return;
    const KPqxProperty lRoot(*lHandle);
    // A class without properties gets no template block at all. The checks come before anything is
    // written, so no empty block is left behind.
    if (!lRoot.IsValid() || !lRoot.GetFirstDescendent().IsValid())
        return;
    KPqxFile &lFile = *mFile;
    const bool lFromAttribute = pClassId.Is(KPqxNodeAttribute::ClassId);
    lFile.FieldWriteBegin("PropertyTemplate");
    lFile.FieldWriteString(pClassId.GetName());
    lFile.FieldWriteBlockBegin();
    // The block's name follows the mode of the writer.
    lFile.FieldWriteBegin(mProperties70Mode ? "Properties70" : "Properties60");
    lFile.FieldWriteBlockBegin();
    for (KPqxProperty lProperty = lRoot.GetFirstDescendent(); lProperty.IsValid();
         lProperty = lRoot.GetNextDescendent(lProperty))
        WriteProperty(lProperty, lFromAttribute);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    // Only the first node class with a template goes on to the attributes. Calls made for
    // attribute classes stop here, so the recursion goes one level deep.
    if (!pClassId.Is(KPqxNode::ClassId) || ioAttributeTemplatesDone || !pDocument)
        return;
    // Inline attributes have no entries of their own: their templates follow the node's.
    ioAttributeTemplatesDone = true;
    std::set<KString> lDone;
    const int lCount = pDocument->RootProperty.GetSrcObjectCountOfClass(KPqxNodeAttribute::ClassId);
    for (int i = 0; i < lCount; ++i) {
        const auto *lAttribute = static_cast<const KPqxNodeAttribute *>(
            pDocument->RootProperty.GetSrcObjectOfClass(KPqxNodeAttribute::ClassId, i));
        if (!IsInlineAttribute(lAttribute))
            continue;
        const KPqxClassId lClass = lAttribute->GetRuntimeClassId();
        // The set holds class names, so three inline attributes of one class give a single
        // template.
        if (lDone.insert(lClass.GetName()).second)
            WritePropertyTemplate(lClass, pDocument, ioAttributeTemplatesDone);
    }
}

// Entries start out generic, and the mark is cleared for a class that is, or derives from, one in
// the dedicated table. This has to run before WriteObjectsSection: a type left marked there is
// also written by the generic pass.
void KPqxWriterPqx6::MarkGenericTypes(Version6DefinitionList &ioList)
{
    for (Version6DefinitionList::Entry &lEntry : ioList.mEntries) {
        // Decided ahead of the table, so that no base class listed there can clear the mark for
        // exclusive collections.
        if (lEntry.mClassId.Is(KPqxCollectionExclusive::ClassId)) {
            lEntry.mGeneric = true;
            continue;
        }
        for (const KPqxClassId *lDedicated : cPqx6DedicatedClasses)
            if (lEntry.mClassId.Is(*lDedicated)) {
                lEntry.mGeneric = false;
                break;
            }
    }
}

} // namespace pqxsdk_2012_0
