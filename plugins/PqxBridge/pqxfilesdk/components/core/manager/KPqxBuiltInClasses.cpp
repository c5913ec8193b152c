// The built-in registration: every class of the SDK in its fixed order, with the steps taken
// between its rows, and the teardown of the static ids it wrote.
#include "core/manager/KPqxSdkManager.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "animation/KPqxCurveFilters.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxLibrary.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/documents/KPqxUIDefinitions.h"
#include "core/objects/KPqxCurveKeyObject.h"
#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxIO.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxTexture.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxSubdiv.h"
#include "scene/KPqxProceduralGeometry.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxSceneObjects.h"
#include "scene/KPqxVideo.h"
#include "system/KPqxImages.h"
#include "system/KPqxPreviewGenerator.h"
#include "system/KPqxProcessors.h"
#include "system/KPqxUIObject.h"
#include "system/KPqxAnimKeyHooks.h"
#include "system/KPqxLogMessageKinds.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

struct Row
{
    /// The class's static id, or null for a class whose id lives only in the set.
    KPqxClassId *mId;
    const char *mName;
    const KPqxClassId *mParent;
    KPqxObjectAllocator mAllocator;
    const char *mFileTypeName;
    const char *mFileSubTypeName;
    const char *mPrefix;
};

// clang-format off
const Row s_aRows[] = {
    {&KPqxObject::ClassId, "KPqxObject", nullptr, &KPqxObject::Allocate, "Object", "", nullptr},
    {&KPqxThumbnail::ClassId, "KPqxThumbnail", &KPqxObject::ClassId, &KPqxThumbnail::Allocate, "Thumbnail", nullptr, "Thumbnail::"},
    {&KPqxDocumentInfo::ClassId, "KPqxDocumentInfo", &KPqxObject::ClassId, &KPqxDocumentInfo::Allocate, "SceneInfo", nullptr, nullptr},
    {&KPqxGeometryWeightedMap::ClassId, "KPqxGeometryWeightedMap", &KPqxObject::ClassId, &KPqxGeometryWeightedMap::Allocate, "GeometryWeightedMap", nullptr, "GeometryWeightedMap::"},
    {&KPqxPose::ClassId, "KPqxPose", &KPqxObject::ClassId, &KPqxPose::Allocate, "Pose", nullptr, "Pose::"},
    {&KPqxControlSetPlug::ClassId, "KPqxControlSetPlug", &KPqxObject::ClassId, &KPqxControlSetPlug::Allocate, "ControlSetPlug", "ControlSetPlug", "ControlSetPlug::"},
    {&KPqxCharacterPose::ClassId, "KPqxCharacterPose", &KPqxObject::ClassId, &KPqxCharacterPose::Allocate, "Pose", "CharacterPose", "Pose::"},
    {&KPqxExposureControl::ClassId, "KPqxExposureControl", &KPqxObject::ClassId, &KPqxExposureControl::Allocate, "ExposureControl", nullptr, "ExposureControl::"},
    {&KPqxIOSettings::ClassId, "KPqxIOSettings", &KPqxObject::ClassId, &KPqxIOSettings::Allocate, nullptr, nullptr, nullptr},
    {&KPqxCache::ClassId, "KPqxCache", &KPqxObject::ClassId, &KPqxCache::Allocate, "Cache", nullptr, "Cache::"},
    {&KPqxGlobalSettings::ClassId, "KPqxGlobalSettings", &KPqxObject::ClassId, &KPqxGlobalSettings::Allocate, "GlobalSettings", nullptr, nullptr},
    {&KPqxIO::ClassId, "KPqxIO", &KPqxObject::ClassId, &KPqxIO::Allocate, nullptr, nullptr, nullptr},
    {&KPqxEnvironment::ClassId, "KPqxEnvironment", &KPqxObject::ClassId, &KPqxEnvironment::Allocate, "KPqxEnvironment", nullptr, "KPqxEnvironment::"},
    {&KPqxSwatchScene::ClassId, "KPqxSwatchScene", &KPqxObject::ClassId, &KPqxSwatchScene::Allocate, "KPqxSwatchScene", nullptr, nullptr},
    {&KPqxObjectMetaData::ClassId, "KPqxObjectMetaData", &KPqxObject::ClassId, &KPqxObjectMetaData::Allocate, "ObjectMetaData", "ObjectMetaData", "ObjectMetaData::"},
    {&KPqxKFCurveFilter::ClassId, "KPqxKFCurveFilter", &KPqxObject::ClassId, &KPqxKFCurveFilter::Allocate, nullptr, nullptr, nullptr},
    {&KPqxKFCurveFilterKeyReducer::ClassId, "KPqxKFCurveFilterKeyReducer", &KPqxKFCurveFilter::ClassId, &KPqxKFCurveFilterKeyReducer::Allocate, nullptr, nullptr, nullptr},
    {&KPqxKFCurveFilterConstantKeyReducer::ClassId, "KPqxKFCurveFilterConstantKeyReducer", &KPqxKFCurveFilter::ClassId, &KPqxKFCurveFilterConstantKeyReducer::Allocate, nullptr, nullptr, nullptr},
    {&KPqxKFCurveFilterMatrixConverter::ClassId, "KPqxKFCurveFilterMatrixConverter", &KPqxKFCurveFilter::ClassId, &KPqxKFCurveFilterMatrixConverter::Allocate, nullptr, nullptr, nullptr},
    {&KPqxKFCurveFilterResample::ClassId, "KPqxKFCurveFilterResample", &KPqxKFCurveFilter::ClassId, &KPqxKFCurveFilterResample::Allocate, nullptr, nullptr, nullptr},
    {&KPqxKFCurveFilterUnroll::ClassId, "KPqxKFCurveFilterUnroll", &KPqxKFCurveFilter::ClassId, &KPqxKFCurveFilterUnroll::Allocate, nullptr, nullptr, nullptr},
    {&KPqxKFCurveFilterGimbleKiller::ClassId, "KPqxKFCurveFilterGimbleKiller", &KPqxKFCurveFilter::ClassId, &KPqxKFCurveFilterGimbleKiller::Allocate, nullptr, nullptr, nullptr},
    {&KPqxKFCurveFilterTSS::ClassId, "KPqxKFCurveFilterTSS", &KPqxKFCurveFilter::ClassId, &KPqxKFCurveFilterTSS::Allocate, nullptr, nullptr, nullptr},
    {&KPqxKFCurveFilterKeySync::ClassId, "KPqxKFCurveFilterKeySync", &KPqxKFCurveFilter::ClassId, &KPqxKFCurveFilterKeySync::Allocate, nullptr, nullptr, nullptr},
    {&KPqxKFCurveFilterScale::ClassId, "KPqxKFCurveFilterScale", &KPqxKFCurveFilter::ClassId, &KPqxKFCurveFilterScale::Allocate, nullptr, nullptr, nullptr},
    {&KPqxCollection::ClassId, "KPqxCollection", &KPqxObject::ClassId, &KPqxCollection::Allocate, "Collection", nullptr, "Collection::"},
    {&KPqxCollectionExclusive::ClassId, "KPqxCollectionExclusive", &KPqxCollection::ClassId, &KPqxCollectionExclusive::Allocate, "CollectionExclusive", nullptr, "CollectionExclusive::"},
    {&KPqxDocument::ClassId, "KPqxDocument", &KPqxCollection::ClassId, &KPqxDocument::Allocate, "Document", nullptr, "Document::"},
    {&KPqxScene::ClassId, "KPqxScene", &KPqxDocument::ClassId, &KPqxScene::Allocate, "Scene", nullptr, "Scene::"},
    {&KPqxLibrary::ClassId, "KPqxLibrary", &KPqxDocument::ClassId, &KPqxLibrary::Allocate, nullptr, nullptr, nullptr},
    {&KPqxContainer::ClassId, "KPqxContainer", &KPqxObject::ClassId, &KPqxContainer::Allocate, "Container", "Container", "Container::"},
    {&KPqxContainerTemplate::ClassId, "KPqxContainerTemplate", &KPqxObject::ClassId, &KPqxContainerTemplate::Allocate, "Container", "ContainerTemplate", nullptr},
    {&KPqxReference::ClassId, "KPqxReference", &KPqxObject::ClassId, &KPqxReference::Allocate, "SceneReference", "SceneReference", "SceneReference::"},
    {&KPqxSelectionSet::ClassId, "KPqxSelectionSet", &KPqxCollection::ClassId, &KPqxSelectionSet::Allocate, "Collection", "SelectionSet", "SelectionSet::"},
    {&KPqxSelectionNode::ClassId, "KPqxSelectionNode", &KPqxObject::ClassId, &KPqxSelectionNode::Allocate, "SelectionNode", nullptr, "SelectionNode::"},
    {&KPqxDisplayLayer::ClassId, "KPqxDisplayLayer", &KPqxCollectionExclusive::ClassId, &KPqxDisplayLayer::Allocate, "CollectionExclusive", "DisplayLayer", "DisplayLayer::"},
    {&KPqxAnimStack::ClassId, "KPqxAnimStack", &KPqxCollection::ClassId, &KPqxAnimStack::Allocate, "AnimationStack", nullptr, "AnimStack::"},
    {&KPqxAnimLayer::ClassId, "KPqxAnimLayer", &KPqxCollection::ClassId, &KPqxAnimLayer::Allocate, "AnimationLayer", nullptr, "AnimLayer::"},
    {&KPqxAnimCurveNode::ClassId, "KPqxAnimCurveNode", &KPqxObject::ClassId, &KPqxAnimCurveNode::Allocate, "AnimationCurveNode", nullptr, "AnimCurveNode::"},
    {&KPqxAnimCurveBase::ClassId, "KPqxAnimCurveBase", &KPqxObject::ClassId, nullptr, nullptr, nullptr, nullptr},
    {&KPqxAnimCurve::ClassId, "KPqxAnimCurve", &KPqxAnimCurveBase::ClassId, nullptr, "AnimationCurve", nullptr, "AnimCurve::"},
    {&KPqxAnimCurveKFCurve::ClassId, "KPqxAnimCurveKFCurve", &KPqxAnimCurve::ClassId, &KPqxAnimCurveKFCurve::Allocate, "AnimationCurve", nullptr, nullptr},
    {&KPqxAnimEvaluator::ClassId, "KPqxAnimEvaluator", &KPqxObject::ClassId, nullptr, nullptr, nullptr, "AnimEvaluator::"},
    {&KPqxAnimEvalClassic::ClassId, "KPqxAnimEvalClassic", &KPqxAnimEvaluator::ClassId, &KPqxAnimEvalClassic::Allocate, "AnimationEvaluator", nullptr, nullptr},
    {&KPqxImporter::ClassId, "KPqxImporter", &KPqxIO::ClassId, &KPqxImporter::Allocate, nullptr, nullptr, nullptr},
    {&KPqxExporter::ClassId, "KPqxExporter", &KPqxIO::ClassId, &KPqxExporter::Allocate, nullptr, nullptr, nullptr},
    {&KPqxNode::ClassId, "KPqxNode", &KPqxObject::ClassId, &KPqxNode::Allocate, "Model", nullptr, "Model::"},
    {&KPqxGenericNode::ClassId, "KPqxGenericNode", &KPqxObject::ClassId, &KPqxGenericNode::Allocate, "GenericNode", "GenericNode", ""},
    {&KPqxDeformer::ClassId, "KPqxDeformer", &KPqxObject::ClassId, &KPqxDeformer::Allocate, "Deformer", "", "Deformer::"},
    {&KPqxSubDeformer::ClassId, "KPqxSubDeformer", &KPqxObject::ClassId, &KPqxSubDeformer::Allocate, "SubDeformer", "", "SubDeformer::"},
    {&KPqxConstraint::ClassId, "KPqxConstraint", &KPqxObject::ClassId, &KPqxConstraint::Allocate, "Constraint", "Constraint", "Constraint::"},
    {&KPqxVideo::ClassId, "KPqxVideo", &KPqxObject::ClassId, &KPqxVideo::Allocate, "Video", "Clip", "Video::"},
    {&KPqxSurfaceMaterial::ClassId, "KPqxSurfaceMaterial", &KPqxObject::ClassId, &KPqxSurfaceMaterial::Allocate, "Material", "", "Material::"},
    {&KPqxNodeAttribute::ClassId, "KPqxNodeAttribute", &KPqxObject::ClassId, &KPqxNodeAttribute::Allocate, "NodeAttribute", "NodeAttribute", "NodeAttribute::"},
    {&KPqxSkin::ClassId, "KPqxSkin", &KPqxDeformer::ClassId, &KPqxSkin::Allocate, "Deformer", "Skin", nullptr},
    {&KPqxBlendShape::ClassId, "KPqxBlendShape", &KPqxDeformer::ClassId, &KPqxBlendShape::Allocate, "Deformer", "BlendShape", nullptr},
    {&KPqxVertexCacheDeformer::ClassId, "KPqxVertexCacheDeformer", &KPqxDeformer::ClassId, &KPqxVertexCacheDeformer::Allocate, "Deformer", "VertexCacheDeformer", nullptr},
    {&KPqxCluster::ClassId, "KPqxCluster", &KPqxSubDeformer::ClassId, &KPqxCluster::Allocate, "Deformer", "Cluster", nullptr},
    {&KPqxBlendShapeChannel::ClassId, "KPqxBlendShapeChannel", &KPqxSubDeformer::ClassId, &KPqxBlendShapeChannel::Allocate, "Deformer", "BlendShapeChannel", nullptr},
    {&KPqxConstraintAim::ClassId, "KPqxConstraintAim", &KPqxConstraint::ClassId, &KPqxConstraintAim::Allocate, "Constraint", "Aim", nullptr},
    {&KPqxConstraintParent::ClassId, "KPqxConstraintParent", &KPqxConstraint::ClassId, &KPqxConstraintParent::Allocate, "Constraint", "Parent-Child", nullptr},
    {&KPqxConstraintPosition::ClassId, "KPqxConstraintPosition", &KPqxConstraint::ClassId, &KPqxConstraintPosition::Allocate, "Constraint", "Position From Positions", nullptr},
    {&KPqxConstraintRotation::ClassId, "KPqxConstraintRotation", &KPqxConstraint::ClassId, &KPqxConstraintRotation::Allocate, "Constraint", "Rotation From Rotations", nullptr},
    {&KPqxConstraintScale::ClassId, "KPqxConstraintScale", &KPqxConstraint::ClassId, &KPqxConstraintScale::Allocate, "Constraint", "Scale From Scales", nullptr},
    {&KPqxCharacter::ClassId, "KPqxCharacter", &KPqxConstraint::ClassId, &KPqxCharacter::Allocate, "Constraint", "Character", nullptr},
    {&KPqxConstraintSingleChainIK::ClassId, "KPqxConstraintSingleChainIK", &KPqxConstraint::ClassId, &KPqxConstraintSingleChainIK::Allocate, "Constraint", "Single Chain IK", nullptr},
    {&KpqxConstraintCustom::ClassId, "KpqxConstraintCustom", &KPqxConstraint::ClassId, &KpqxConstraintCustom::Allocate, "Constraint", "Custom", nullptr},
    {&KPqxCachedEffect::ClassId, "KPqxCachedEffect", &KPqxNodeAttribute::ClassId, &KPqxCachedEffect::Allocate, nullptr, nullptr, nullptr},
    {&KPqxLodGroup::ClassId, "KPqxLodGroup", &KPqxNodeAttribute::ClassId, &KPqxLodGroup::Allocate, "NodeAttribute", "LodGroup", nullptr},
    {&KPqxNull::ClassId, "KPqxNull", &KPqxNodeAttribute::ClassId, &KPqxNull::Allocate, "NodeAttribute", "Null", nullptr},
    {&KPqxMarker::ClassId, "KPqxMarker", &KPqxNodeAttribute::ClassId, &KPqxMarker::Allocate, nullptr, nullptr, nullptr},
    {&KPqxCamera::ClassId, "KPqxCamera", &KPqxNodeAttribute::ClassId, &KPqxCamera::Allocate, "NodeAttribute", "Camera", nullptr},
    {&KPqxCameraStereo::ClassId, "KPqxCameraStereo", &KPqxCamera::ClassId, &KPqxCameraStereo::Allocate, "NodeAttribute", "CameraStereo", nullptr},
    {&KPqxCameraSwitcher::ClassId, "KPqxCameraSwitcher", &KPqxNodeAttribute::ClassId, &KPqxCameraSwitcher::Allocate, "NodeAttribute", "CameraSwitcher", nullptr},
    {&KPqxLight::ClassId, "KPqxLight", &KPqxNodeAttribute::ClassId, &KPqxLight::Allocate, "NodeAttribute", "Light", nullptr},
    {&KPqxSkeleton::ClassId, "KPqxSkeleton", &KPqxNodeAttribute::ClassId, &KPqxSkeleton::Allocate, nullptr, nullptr, nullptr},
    {&KPqxOpticalReference::ClassId, "KPqxOpticalReference", &KPqxNodeAttribute::ClassId, &KPqxOpticalReference::Allocate, "NodeAttribute", "Optical", nullptr},
    {&KPqxLayerContainer::ClassId, "KPqxLayerContainer", &KPqxNodeAttribute::ClassId, &KPqxLayerContainer::Allocate, nullptr, nullptr, nullptr},
    {&KPqxGeometryBase::ClassId, "KPqxGeometryBase", &KPqxLayerContainer::ClassId, &KPqxGeometryBase::Allocate, "Geometry", nullptr, "Geometry::"},
    {&KPqxShape::ClassId, "KPqxShape", &KPqxGeometryBase::ClassId, &KPqxShape::Allocate, "Geometry", "Shape", nullptr},
    {&KPqxGeometry::ClassId, "KPqxGeometry", &KPqxGeometryBase::ClassId, &KPqxGeometry::Allocate, nullptr, nullptr, nullptr},
    {&KPqxMesh::ClassId, "KPqxMesh", &KPqxGeometry::ClassId, &KPqxMesh::Allocate, "Geometry", "Mesh", nullptr},
    {&KPqxPatch::ClassId, "KPqxPatch", &KPqxGeometry::ClassId, &KPqxPatch::Allocate, "Geometry", "Patch", nullptr},
    {&KPqxNurb::ClassId, "KPqxNurb", &KPqxGeometry::ClassId, &KPqxNurb::Allocate, "Geometry", "Nurb", nullptr},
    {&KPqxNurbsSurface::ClassId, "KPqxNurbsSurface", &KPqxGeometry::ClassId, &KPqxNurbsSurface::Allocate, "Geometry", "NurbsSurface", nullptr},
    {&KPqxNurbsCurve::ClassId, "KPqxNurbsCurve", &KPqxGeometry::ClassId, &KPqxNurbsCurve::Allocate, "Geometry", "NurbsCurve", nullptr},
    {&KPqxLine::ClassId, "KPqxLine", &KPqxGeometry::ClassId, &KPqxLine::Allocate, "Geometry", "Line", nullptr},
    {&KPqxTrimNurbsSurface::ClassId, "KPqxTrimNurbsSurface", &KPqxGeometry::ClassId, &KPqxTrimNurbsSurface::Allocate, "Geometry", "TrimNurbsSurface", nullptr},
    {&KPqxBoundary::ClassId, "KPqxBoundary", &KPqxGeometry::ClassId, &KPqxBoundary::Allocate, "Geometry", "Boundary", nullptr},
    {&KPqxProceduralGeometry::ClassId, "KPqxProceduralGeometry", &KPqxGeometry::ClassId, &KPqxProceduralGeometry::Allocate, "Geometry", nullptr, nullptr},
    {&KPqxSubdiv::ClassId, "KPqxSubdiv", &KPqxGeometry::ClassId, &KPqxSubdiv::Allocate, "Geometry", "Subdiv", nullptr},
    {&KPqxPreviewGenerator::ClassId, "KPqxPreviewGenerator", &KPqxObject::ClassId, nullptr, "KPqxPreviewGenerator", nullptr, "KPqxPreviewGenerator::"},
    {&KPqxThumbnailGenerator::ClassId, "KPqxThumbnailGenerator", &KPqxPreviewGenerator::ClassId, nullptr, nullptr, nullptr, nullptr},
    {&KPqxObjectThumbnailGenerator::ClassId, "KPqxObjectThumbnailGenerator", &KPqxThumbnailGenerator::ClassId, &KPqxObjectThumbnailGenerator::Allocate, nullptr, nullptr, nullptr},
    {&KPqxUIObject::ClassId, "KPqxUIObject", &KPqxObject::ClassId, nullptr, "KPqxUIObject", nullptr, "KPqxUIObject::"},
    {&KPqxUIDefinition::ClassId, "KPqxUIDefinition", &KPqxUIObject::ClassId, &KPqxUIDefinition::Allocate, "KPqxUIDefinition", nullptr, "KPqxUIDefinition::"},
    {&KPqxUIWidgetDefinition::ClassId, "KPqxUIWidgetDefinition", &KPqxUIObject::ClassId, &KPqxUIWidgetDefinition::Allocate, "KPqxUIWidgetDefinition", nullptr, "KPqxUIWidgetDefinition::"},
    {&KPqxUIImporter::ClassId, "KPqxUIImporter", &KPqxImporter::ClassId, &KPqxUIImporter::Allocate, nullptr, nullptr, nullptr},
    {&KPqxImageWidgetPreviewGenerator::ClassId, "KPqxImageWidgetPreviewGenerator", &KPqxThumbnailGenerator::ClassId, nullptr, nullptr, nullptr, "KPqxImageWidgetPreviewGenerator::"},
    {nullptr, "KPqxUIWidgetAngle", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetAngle", nullptr},
    {nullptr, "KPqxUIWidgetBoolean", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetBoolean", nullptr},
    {nullptr, "KPqxUIWidgetChooseList", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetChooseList", nullptr},
    {nullptr, "KPqxUIWidgetColor", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetColor", nullptr},
    {nullptr, "KPqxUIWidgetMappableColor", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetMappableColor", nullptr},
    {nullptr, "KPqxUIWidgetDate", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetDate", nullptr},
    {nullptr, "KPqxUIWidgetFileReference", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetFileReference", nullptr},
    {nullptr, "KPqxUIWidgetFloat", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetFloat", nullptr},
    {nullptr, "KPqxUIWidgetFloatMenu", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetFloatMenu", nullptr},
    {nullptr, "KPqxUIWidgetFloatMenuChoice", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetFloatMenuChoice", nullptr},
    {nullptr, "KPqxUIWidgetMappableFloat", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetMappableFloat", nullptr},
    {nullptr, "KPqxUIWidgetStackPanel", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetStackPanel", nullptr},
    {nullptr, "KPqxUIWidgetImageFileReference", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetImageFileReference", nullptr},
    {nullptr, "KPqxUIWidgetInteger", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetInteger", nullptr},
    {nullptr, "KPqxUIWidgetIllustratedInteger", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetIllustratedInteger", nullptr},
    {nullptr, "KPqxUIWidgetName", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetName", nullptr},
    {nullptr, "KPqxUIWidgetPercent", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetPercent", nullptr},
    {nullptr, "KPqxUIWidgetSampleSize", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetSampleSize", nullptr},
    {nullptr, "KPqxUIWidgetSize", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetSize", nullptr},
    {nullptr, "KPqxUIWidgetString", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetString", nullptr},
    {nullptr, "KPqxUIWidgetTime", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetTime", nullptr},
    {nullptr, "KPqxUIWidgetChoice", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetChoice", nullptr},
    {nullptr, "KPqxUIWidgetChoiceDetail", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetChoiceDetail", nullptr},
    {nullptr, "KPqxUIWidgetDependency", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetDependency", nullptr},
    {nullptr, "KPqxUIWidgetVector2", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetVector2", nullptr},
    {nullptr, "KPqxUIWidgetVector3", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetVector3", nullptr},
    {nullptr, "KPqxUIWidgetVector4", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetVector4", nullptr},
    {nullptr, "KPqxUIWidgetReference", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetReference", nullptr},
    {nullptr, "KPqxUIWidgetButton", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetButton", nullptr},
    {nullptr, "KPqxUIWidgetLabel", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetLabel", nullptr},
    {nullptr, "KPqxUIWidgetPresets", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetPresets", nullptr},
    {nullptr, "KPqxUIWidgetStatistics", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetStatistics", nullptr},
    {nullptr, "KPqxUIWidgetUnits", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetUnits", nullptr},
    {nullptr, "KPqxUIWidgetWarning", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetWarning", nullptr},
    {nullptr, "KPqxUIWidgetFrameRate", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetFrameRate", nullptr},
    {nullptr, "KPqxUIWidgetWeb", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetWeb", nullptr},
    {nullptr, "KPqxUIWidgetTextLine", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetTextLine", nullptr},
    {nullptr, "KPqxUIWidgetAlias", &KPqxUIWidgetDefinition::ClassId, &KPqxUIWidgetDefinition::Allocate, nullptr, "KPqxUIWidgetAlias", nullptr},
    {&KPqxImplementation::ClassId, "KPqxImplementation", &KPqxObject::ClassId, &KPqxImplementation::Allocate, "Implementation", nullptr, "Implementation::"},
    {&KPqxBindingTableBase::ClassId, "KPqxBindingTableBase", &KPqxObject::ClassId, nullptr, nullptr, nullptr, nullptr},
    {&KPqxBindingTable::ClassId, "KPqxBindingTable", &KPqxBindingTableBase::ClassId, &KPqxBindingTable::Allocate, "BindingTable", nullptr, "BindingTable::"},
    {&KPqxBindingOperator::ClassId, "KPqxBindingOperator", &KPqxBindingTableBase::ClassId, &KPqxBindingOperator::Allocate, "BindingOperator", nullptr, "BindingOperator::"},
    {&KPqxTexture::ClassId, "KPqxTexture", &KPqxObject::ClassId, &KPqxTexture::Allocate, nullptr, nullptr, nullptr},
    {&KPqxFileTexture::ClassId, "KPqxFileTexture", &KPqxTexture::ClassId, &KPqxFileTexture::Allocate, "Texture", nullptr, "Texture::"},
    {&KPqxLayeredTexture::ClassId, "KPqxLayeredTexture", &KPqxTexture::ClassId, &KPqxLayeredTexture::Allocate, "LayeredTexture", nullptr, "LayeredTexture::"},
    {&KPqxProceduralTexture::ClassId, "KPqxProceduralTexture", &KPqxTexture::ClassId, &KPqxProceduralTexture::Allocate, "ProceduralTexture", nullptr, "ProceduralTexture::"},
    {&KPqxSurfaceLambert::ClassId, "KPqxSurfaceLambert", &KPqxSurfaceMaterial::ClassId, &KPqxSurfaceLambert::Allocate, "Material", "", nullptr},
    {&KPqxSurfacePhong::ClassId, "KPqxSurfacePhong", &KPqxSurfaceLambert::ClassId, &KPqxSurfacePhong::Allocate, "Material", "", nullptr},
    {&KPqxCameraManipulator::ClassId, "KPqxCameraManipulator", &KPqxObject::ClassId, &KPqxCameraManipulator::Allocate, nullptr, nullptr, nullptr},
};

const Row s_aSecondBlock[] = {
    {&KPqxProcessor::ClassId, "KPqxProcessor", &KPqxObject::ClassId, &KPqxProcessor::Allocate, nullptr, nullptr, nullptr},
    {&KPqxProcessorXRefCopy::ClassId, "KPqxProcessorXRefCopy", &KPqxProcessor::ClassId, &KPqxProcessorXRefCopy::Allocate, nullptr, nullptr, nullptr},
    {&KPqxProcessorXRefCopyUserLibrary::ClassId, "KPqxProcessorXRefCopyUserLibrary", &KPqxProcessorXRefCopy::ClassId, &KPqxProcessorXRefCopyUserLibrary::Allocate, nullptr, nullptr, nullptr},
    {&KPqxProcessorShaderDependency::ClassId, "KPqxProcessorShaderDependency", &KPqxProcessor::ClassId, &KPqxProcessorShaderDependency::Allocate, nullptr, nullptr, nullptr},
    {&KPqxImage::ClassId, "KPqxImage", &KPqxObject::ClassId, &KPqxImage::Allocate, "KPqxImage", nullptr, nullptr},
    {&KPqxRawImage::ClassId, "KPqxRawImage", &KPqxImage::ClassId, &KPqxRawImage::Allocate, "KPqxRaweImage", nullptr, nullptr},
    {&KPqxTiledImage::ClassId, "KPqxTiledImage", &KPqxImage::ClassId, &KPqxTiledImage::Allocate, "KPqxTiledImage", nullptr, nullptr},
    {&KPqxImageProcess::ClassId, "KPqxImageProcess", &KPqxObject::ClassId, nullptr, "KPqxImageProcess", nullptr, nullptr},
};
// clang-format on

template <typename After>
void RegisterRows(KPqxSdkManager &pManager, const Row *pFirst, const Row *pEnd, After pAfter)
{
    for (const Row *r = pFirst; r != pEnd; ++r) {
        const KPqxClassId lClass = pManager.RegisterClass(r->mName, r->mParent ? *r->mParent : KPqxClassId(),
                                                          r->mAllocator, r->mFileTypeName, r->mFileSubTypeName);
        if (r->mId)
            *r->mId = lClass;
        if (r->mPrefix && lClass.IsValid())
            KPqxClassId(lClass).SetObjectNamePrefix(r->mPrefix);
        pAfter(*r);
    }
}

} // namespace

void KPqxSdkManager::RegisterClasses()
{
    RegisterRows(*this, std::begin(s_aRows), std::end(s_aRows), [this](const Row &r) {
        if (r.mId == &KPqxAnimCurveKFCurve::ClassId) {
            // Creating an animation curve makes the curve of keys; both ids name one record.
            KPqxAnimCurve::ClassId.SetAllocator(&KPqxAnimCurveKFCurve::Allocate);
            KPqxAnimCurveKFCurve::ClassId = KPqxAnimCurve::ClassId;
            KPqxAnimCurve::ClassId.SetObjectNamePrefix("AnimCurve::");
            KPqxSetAnimKeyCreateHook(&KPqxAnimKeyCreate);
            KPqxSetAnimKeyCloneHook(&KPqxAnimKeyClone);
            KPqxSetAnimKeyDestroyHook(&KPqxAnimKeyDestroy);
        } else if (r.mId == &KPqxAnimEvalClassic::ClassId) {
            KPqxRegisterBuiltInLogMessageKinds();
        } else if (r.mId == &KPqxBindingOperator::ClassId) {
            KPqxBindingOperator::RegisterFunctions();
        } else if (r.mId == &KPqxCameraManipulator::ClassId) {
            RegisterProcessorClasses();
            RegisterImageClasses();
        }
    });
}

bool KPqxSdkManager::RegisterProcessorClasses()
{
    RegisterRows(*this, std::begin(s_aSecondBlock), std::begin(s_aSecondBlock) + 4, [](const Row &) {});
    return true;
}

bool KPqxSdkManager::RegisterImageClasses()
{
    RegisterRows(*this, std::begin(s_aSecondBlock) + 4, std::end(s_aSecondBlock), [](const Row &) {});
    return true;
}

/// Empties every static id the registration writes, so that no id names a record that is gone.
void KPqxSdkManager::ResetBuiltInClassIds()
{
    for (const Row &r : s_aRows)
        if (r.mId)
            *r.mId = KPqxClassId();
    for (const Row &r : s_aSecondBlock)
        *r.mId = KPqxClassId();
}

} // namespace pqxsdk_2012_0
