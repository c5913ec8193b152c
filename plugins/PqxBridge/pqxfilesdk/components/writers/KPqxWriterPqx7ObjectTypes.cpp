// Which object types of a version-7 file the generic object writer writes and which get a
// property template.
#include "writers/KPqxWriterPqx7.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxThumbnails.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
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
#include "writers/KPqxWriterPqx7State.h"

#include <initializer_list>

namespace pqxsdk_2012_0 {

namespace {

// Goes once through the state's table of object types and sets two flags on an entry from its
// class: whether the generic writer takes the type, and whether it gets a property template. The
// two are decided by separate tests, so one class can be changed by both. An entry that no rule
// matches keeps the flags it came with. The class lists are tested by a helper that asks for a
// match with at least one member.
bool Pqx7IsOneOf(const KPqxClassId &pClass, std::initializer_list<const KPqxClassId *> pClasses)
{
    // The list holds pointers because an initializer_list cannot hold references, and this way the
    // class ids are not copied. The order within a list does not change the result, only how soon
    // the search ends.
    for (const KPqxClassId *lClass : pClasses)
        if (pClass.Is(*lClass))
            return true;
    // Also the answer for an empty list.
    return false;
}

} // namespace

// Does not add or remove entries. Running it again gives the same flags, since each rule sets a
// fixed value that depends only on the class.
void KPqxWriterPqx7::MarkObjectTypes()
{
    // The table must be filled before this runs; an entry added afterwards keeps the flags it was
    // created with.
    KPqxObjectTypeTable &lTable = mState->mObjectTypeTable;
    for (int i = 0; i < lTable.GetCount(); ++i) {
        // Taken by reference, because the flags have to change in the table itself and not in a
        // copy.
        KPqxObjectTypeInfo &lEntry = lTable.GetEntry(i);
        // The exclusive collection is tested ahead of the long list, which contains
        // KPqxCollection: a class that matches both must stay with the generic writer. A new class
        // with its own writer belongs in that long list, or its entry keeps the generic flag it
        // had. The template test at the end stands outside this chain, so document info, global
        // settings and the document lose both flags.
        const KPqxClassId &lClass = lEntry.mClassId;
        // The classes with writers of their own; the first rule that matches decides.
        if (lClass.Is(KPqxCollectionExclusive::ClassId))
            lEntry.mGeneric = true;
        else if (Pqx7IsOneOf(lClass, {&KPqxSurfaceMaterial::ClassId, &KPqxVideo::ClassId,
                                      &KPqxTexture::ClassId,         &KPqxImplementation::ClassId,
                                      &KPqxBindingTable::ClassId,    &KPqxBindingOperator::ClassId,
                                      &KPqxFileTexture::ClassId,     &KPqxLayeredTexture::ClassId,
                                      &KPqxProceduralTexture::ClassId, &KPqxCollection::ClassId,
                                      &KPqxSelectionNode::ClassId,   &KPqxSelectionSet::ClassId,
                                      &KPqxThumbnail::ClassId,       &KPqxCache::ClassId,
                                      &KPqxDocument::ClassId,        &KPqxGeometry::ClassId,
                                      &KPqxMesh::ClassId,            &KPqxNurb::ClassId,
                                      &KPqxPatch::ClassId,           &KPqxNurbsCurve::ClassId,
                                      &KPqxBoundary::ClassId,        &KPqxNurbsSurface::ClassId,
                                      &KPqxGeometryWeightedMap::ClassId, &KPqxSkin::ClassId,
                                      &KPqxBlendShape::ClassId,      &KPqxBlendShapeChannel::ClassId,
                                      &KPqxCluster::ClassId,         &KPqxVertexCacheDeformer::ClassId,
                                      &KPqxConstraint::ClassId,      &KPqxNode::ClassId,
                                      &KPqxCharacter::ClassId,       &KPqxCharacterPose::ClassId,
                                      &KPqxControlSetPlug::ClassId,  &KPqxPose::ClassId,
                                      &KPqxNodeAttribute::ClassId,   &KPqxLayerContainer::ClassId,
                                      &KPqxGenericNode::ClassId,     &KPqxGlobalSettings::ClassId,
                                      &KPqxDocumentInfo::ClassId,    &KPqxAnimCurve::ClassId,
                                      &KPqxAnimCurveNode::ClassId,   &KPqxAnimLayer::ClassId,
                                      &KPqxAnimStack::ClassId,       &KPqxContainer::ClassId,
                                      &KPqxReference::ClassId}))
            lEntry.mGeneric = false;
        // These write every property that differs from the object they are instanced from.
        if (Pqx7IsOneOf(lClass, {&KPqxDocumentInfo::ClassId, &KPqxGlobalSettings::ClassId, &KPqxDocument::ClassId}))
            lEntry.mTemplate = false;
    }
}

} // namespace pqxsdk_2012_0
