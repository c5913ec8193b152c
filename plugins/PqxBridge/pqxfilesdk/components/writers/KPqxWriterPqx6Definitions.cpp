// Which object types of a version-6 file the generic object writer writes.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxThumbnails.h"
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

} // namespace

void KPqxWriterPqx6::MarkGenericTypes(Version6DefinitionList &ioList)
{
    for (Version6DefinitionList::Entry &lEntry : ioList.mEntries) {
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
