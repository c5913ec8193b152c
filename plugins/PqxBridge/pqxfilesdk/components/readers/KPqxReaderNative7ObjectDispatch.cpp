// The per-type dispatch of version-7 object records: each record's type name and sub-type
// choose the object it stands for, the code that reads its block, and how the object is
// registered afterwards. Kinds without readers of their own read the record's property block
// and object flags.
#include "readers/KPqxReaderNative7.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxObjectCreation.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSelectionSet.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxEnvironments.h"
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

#include <map>
#include <string_view>

namespace pqxsdk_2012_0 {

namespace {

enum class Row
{
    Other,
    PluginParameters,
    SceneInfo,
    Model,
    NodeAttribute,
    Geometry,
    Material,
    Texture,
    Thumbnail,
    Video,
    Container,
    Deformer,
    Pose,
    GenericNode,
    Constraint,
    ControlSetPlug,
    Cache,
    GlobalSettings,
    ExposureControl,
    Implementation,
    BindingTable,
    BindingOperator,
    SelectionNode,
    Collection,
    Document,
    LayeredTexture,
    ProceduralTexture,
    ObjectMetaData,
    AnimationStack,
    AnimationLayer,
    AnimationCurveNode,
    AnimationCurve,
    SceneReference,
};

Row RowOf(const KString &pType)
{
    static const std::map<std::string_view, Row> cRows = {
        {"PluginParameters", Row::PluginParameters},
        {"SceneInfo", Row::SceneInfo},
        {"Model", Row::Model},
        {"NodeAttribute", Row::NodeAttribute},
        {"Geometry", Row::Geometry},
        {"Material", Row::Material},
        {"Texture", Row::Texture},
        {"Thumbnail", Row::Thumbnail},
        {"Video", Row::Video},
        {"Container", Row::Container},
        {"Deformer", Row::Deformer},
        {"Pose", Row::Pose},
        {"GenericNode", Row::GenericNode},
        {"Constraint", Row::Constraint},
        {"ControlSetPlug", Row::ControlSetPlug},
        {"Cache", Row::Cache},
        {"GlobalSettings", Row::GlobalSettings},
        {"ExposureControl", Row::ExposureControl},
        {"Implementation", Row::Implementation},
        {"BindingTable", Row::BindingTable},
        {"BindingOperator", Row::BindingOperator},
        {"SelectionNode", Row::SelectionNode},
        {"Collection", Row::Collection},
        {"Document", Row::Document},
        {"LayeredTexture", Row::LayeredTexture},
        {"ProceduralTexture", Row::ProceduralTexture},
        {"ObjectMetaData", Row::ObjectMetaData},
        {"AnimationStack", Row::AnimationStack},
        {"AnimationLayer", Row::AnimationLayer},
        {"AnimationCurveNode", Row::AnimationCurveNode},
        {"AnimationCurve", Row::AnimationCurve},
        {"SceneReference", Row::SceneReference},
    };
    const auto lFound = cRows.find(std::string_view(pType.BufferConst(), pType.GetLen()));
    return lFound == cRows.end() ? Row::Other : lFound->second;
}

} // namespace

// The object of a class for a record: reused from the referenced object or new, with the
// class template applied.
#define KPQX_REUSE(Name) CreateOrReuse##Name(mManager, pName, pReference, mData->mClassTemplates)
#define KPQX_REUSE_NAMED(Name, ClassName) \
    CreateOrReuse##Name(mManager, pName, pReference, mData->mClassTemplates, ClassName)

bool KPqxReaderNative7::ReadAndRegister(KPqxObject *pObject, int64_t pId, KPqxDocument *pDocument)
{
    if (!pObject)
        return true;
    ReadObjectProperties(pObject);
    RegisterAndConnectObject(pId, pObject, pDocument);
    return true;
}

void KPqxReaderNative7::DestroyReadObject(KPqxObject *pObject)
{
    UnregisterObject(pObject);
    pObject->Destroy();
}

KPqxObject *KPqxReaderNative7::CreateOfRecordClass(const KString &pType, const KString &pSubType,
                                                   const KString &pName, KPqxObject *pReference)
{
    const KPqxClassId lClass = FindOrRegisterObjectClass(pType.BufferConst(), pSubType.BufferConst(), *mManager);
    return lClass.IsValid() ? KPqxObjectCreation::CreateOrReuseObject(mManager, pName, pReference, lClass,
                                                                      mData->mClassTemplates, mData->mTemplatePlans.get())
                            : nullptr;
}

bool KPqxReaderNative7::ReadObject(KPqxDocument *pDocument, const KString &pType, const KString &pSubType,
                                   const KString &pName, int64_t pId, KPqxObject *pReference,
                                   KPqxDocumentReferenceMap *pReferences)
{
    (void)pReferences;
    if (!mData)
        return true;
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    const auto lShapes = [this] {
        return !mData->mIOSettings || mData->mIOSettings->GetBoolProp("Import|AdvOptGrp|FileFormat|Pqx|Shape", true);
    };
    // The object of a row that is registered and connected once read.
    KPqxObject *lObject = nullptr;
    // The object read by its kind's reader (whose result the dispatch does not use), then
    // registered and connected; nothing for no object.
    const auto ReadWith = [&](auto *pObject, auto pReader) {
        if (pObject) {
            (this->*pReader)(pObject);
            RegisterAndConnectObject(pId, pObject, pDocument);
        }
        return true;
    };

    switch (RowOf(pType)) {
    case Row::PluginParameters:
        ReadPluginParameters(pName.BufferConst(), pSubType.BufferConst());
        break;
    case Row::SceneInfo:
        return true;
    case Row::Model:
        if (KPqxNode *lNode = KPQX_REUSE(Node)) {
            ReadModel(lNode);
            mData->mObjectTable.Add(pName.BufferConst(), lNode);
            lObject = lNode;
        }
        RegisterAndConnectObject(pId, lObject, pDocument);
        return true;
    case Row::NodeAttribute:
        // The attribute reads its own property block; a connection attaches it to its node.
        RegisterAndConnectObject(pId, ReadNodeAttribute(pSubType, pName, pId, pReference), pDocument);
        return true;
    case Row::Geometry:
        if (pSubType == "Mesh") {
            KPqxMesh *lMesh = KPQX_REUSE(Mesh);
            ReadMesh(lMesh);
            RegisterAndConnectObject(pId, lMesh, pDocument);
            return true;
        }
        if (pSubType == "Shape" && lShapes()) {
            KPqxShape *lShape = KPQX_REUSE(Shape);
            ReadShapeObject(lShape);
            RegisterAndConnectObject(pId, lShape, pDocument);
            return true;
        }
        if (pSubType == "Nurb")
            return ReadWith(KPQX_REUSE(Nurb), &KPqxReaderNative7::ReadNurb);
        if (pSubType == "NurbsSurface")
            return ReadWith(KPQX_REUSE(NurbsSurface), &KPqxReaderNative7::ReadNurbsSurface);
        if (pSubType == "Patch")
            return ReadWith(KPQX_REUSE(Patch), &KPqxReaderNative7::ReadPatch);
        if (pSubType == "NurbsCurve")
            return ReadWith(KPQX_REUSE(NurbsCurve), &KPqxReaderNative7::ReadNurbsCurve);
        if (pSubType == "TrimNurbsSurface")
            return ReadWith(KPQX_REUSE(TrimNurbsSurface), &KPqxReaderNative7::ReadTrimNurbsSurface);
        if (pSubType == "Boundary")
            return ReadWith(KPQX_REUSE(Boundary), &KPqxReaderNative7::ReadBoundary);
        if (pSubType == "Line")
            return ReadWith(KPQX_REUSE(Line), &KPqxReaderNative7::ReadLine);
        break;
    case Row::Material:
        if (mData->mObjectsById.count(pId))
            return true;
        if (KPqxSurfaceMaterial *lMaterial = ReadMaterial(pName, pSubType, KPqxCast<KPqxSurfaceMaterial>(pReference)))
            RegisterAndConnectObject(pId, lMaterial, pDocument);
        return true;
    case Row::Texture:
        return ReadWith(KPQX_REUSE_NAMED(FileTexture, "ORVTTextureDefinition"), &KPqxReaderNative7::ReadTexture);
    case Row::Thumbnail:
        return ReadWith(KPQX_REUSE(Thumbnail), &KPqxReaderNative7::ReadThumbnail);
    case Row::Video:
        return ReadWith(KPQX_REUSE(Video), &KPqxReaderNative7::ReadVideo);
    case Row::Container:
        if (!lScene)
            break;
        if (KPqxContainer *lContainer = KPQX_REUSE(Container)) {
            ReadContainer(lContainer);
            RegisterAndConnectObject(pId, lContainer, pDocument);
        }
        return true;
    case Row::Deformer:
        if (!lScene)
            return true;
        if (pSubType == "Skin") {
            KPqxSkin *lSkin = KPQX_REUSE(Skin);
            ReadDeformerSkin(lSkin);
            lObject = lSkin;
        } else if (pSubType == "Cluster") {
            KPqxCluster *lCluster = KPQX_REUSE(Cluster);
            ReadCluster(lCluster);
            lObject = lCluster;
        } else if (pSubType == "VertexCacheDeformer") {
            KPqxVertexCacheDeformer *lDeformer = KPQX_REUSE(VertexCacheDeformer);
            ReadVertexCacheDeformer(lDeformer);
            lObject = lDeformer;
        } else if ((pSubType == "BlendShape" || pSubType == "BlendShapeChannel") && !lShapes()) {
            return true;
        } else if (pSubType == "BlendShape") {
            KPqxBlendShape *lBlendShape = KPQX_REUSE(BlendShape);
            ReadBlendShape(lBlendShape);
            lObject = lBlendShape;
        } else if (pSubType == "BlendShapeChannel") {
            KPqxBlendShapeChannel *lChannel = KPQX_REUSE(BlendShapeChannel);
            ReadBlendShapeChannel(lChannel);
            lObject = lChannel;
        } else {
            break;
        }
        RegisterAndConnectObject(pId, lObject, pDocument);
        return true;
    case Row::Pose:
        if (!lScene)
            return true;
        if (pSubType == "CharacterPose") {
            KPqxCharacterPose *lPose = KPqxCharacterPose::Create(pDocument, pName.BufferConst());
            if (!lPose)
                return true;
            if (ReadCharacterPose(lPose))
                RegisterObjectId(pId, lPose);
            else
                DestroyReadObject(lPose);
            return true;
        }
        if (pSubType == "BindPose" || pSubType == "RestPose") {
            KPqxPose *lPose = KPqxPose::Create(mManager, pName.BufferConst());
            if (!lPose)
                return true;
            lPose->SetIsBindPose(pSubType == "BindPose");
            if (ReadPose(pDocument, lPose, pSubType == "BindPose"))
                RegisterAndConnectObject(pId, lPose, pDocument);
            else
                DestroyReadObject(lPose);
        }
        return true;
    case Row::GenericNode:
        if (KPqxGenericNode *lNode = KPqxGenericNode::Create(mManager, pName.BufferConst())) {
            ReadGenericNode(lNode);
            RegisterAndConnectObject(pId, lNode, pDocument);
        }
        return true;
    case Row::Constraint:
        if (pSubType == "Character") {
            if (KPqxCharacter *lCharacter = KPqxCharacter::Create(pDocument, pName.BufferConst())) {
                ReadCharacter(lCharacter);
                RegisterObjectId(pId, lCharacter);
            }
            return true;
        }
        if (const KPqxClassId lClass = mManager->FindClassByPqxFileType(pType.BufferConst(), pSubType.BufferConst());
            lClass.IsValid()) {
            KPqxObject *lCreated = mManager->CreateObject(lClass, pName.BufferConst());
            if (KPqxConstraint *lConstraint = KPqxCast<KPqxConstraint>(lCreated)) {
                if (ReadConstraint(lConstraint))
                    RegisterAndConnectObject(pId, lConstraint, pDocument);
                else
                    DestroyReadObject(lConstraint);
                return true;
            }
            if (lCreated)
                lCreated->Destroy();
        }
        break;
    case Row::ControlSetPlug:
        if (!lScene)
            break;
        if (pSubType == "ControlSetPlug")
            if (KPqxControlSetPlug *lPlug = KPqxControlSetPlug::Create(pDocument, pName.BufferConst())) {
                mData->mFile->FieldReadIntField("Version", 100);
                ReadObjectProperties(lPlug);
                RegisterObjectId(pId, lPlug);
            }
        return true;
    case Row::Cache:
        if (!lScene)
            break;
        if (KPqxCache *lCache = KPQX_REUSE(Cache)) {
            ReadCache(lCache);
            RegisterAndConnectObject(pId, lCache, pDocument);
        }
        return true;
    case Row::GlobalSettings:
        if (!lScene)
            break;
        ReadGlobalSettings(lScene->GetGlobalSettings());
        return true;
    case Row::ExposureControl:
        return ReadWith(KPQX_REUSE(ExposureControl), &KPqxReaderNative7::ReadExposureControl);
    case Row::Implementation:
        return ReadWith(KPQX_REUSE(Implementation), &KPqxReaderNative7::ReadImplementation);
    case Row::BindingTable:
        return ReadWith(KPQX_REUSE(BindingTable), &KPqxReaderNative7::ReadBindingTable);
    case Row::BindingOperator:
        return ReadWith(KPQX_REUSE(BindingOperator), &KPqxReaderNative7::ReadBindingOperator);
    case Row::SelectionNode:
        return ReadWith(KPQX_REUSE(SelectionNode), &KPqxReaderNative7::ReadSelectionNode);
    case Row::Collection:
        if (pSubType == "SelectionSet")
            return ReadWith(KPQX_REUSE(SelectionSet), &KPqxReaderNative7::ReadSelectionSet);
        return ReadWith(KPQX_REUSE(Collection), &KPqxReaderNative7::ReadCollection);
    case Row::Document:
        return ReadWith(KPQX_REUSE(Document), &KPqxReaderNative7::ReadDocument);
    case Row::LayeredTexture:
        return ReadWith(KPQX_REUSE(LayeredTexture), &KPqxReaderNative7::ReadLayeredTexture);
    case Row::ProceduralTexture:
        return ReadAndRegister(KPQX_REUSE(ProceduralTexture), pId, pDocument);
    case Row::ObjectMetaData:
        return ReadAndRegister(KPQX_REUSE(ObjectMetaData), pId, pDocument);
    case Row::AnimationStack:
        return ReadAndRegister(KPQX_REUSE(AnimStack), pId, pDocument);
    case Row::AnimationLayer:
        return ReadAndRegister(KPQX_REUSE(AnimLayer), pId, pDocument);
    case Row::AnimationCurveNode:
        return ReadAndRegister(KPQX_REUSE(AnimCurveNode), pId, pDocument);
    case Row::AnimationCurve:
        if (KPqxAnimCurveKFCurve *lCurve = KPQX_REUSE(AnimCurveKFCurve)) {
            if (ReadObjectProperties(lCurve))
                lCurve->Retrieve(mData->mFile);
            RegisterAndConnectObject(pId, lCurve, pDocument);
        }
        return true;
    case Row::SceneReference:
        if (KPqxReference *lReference = KPQX_REUSE(Reference)) {
            ReadObjectProperties(lReference);
            mManager->AddReference(lReference);
        }
        return true;
    case Row::Other:
        break;
    }
    return ReadAndRegister(CreateOfRecordClass(pType, pSubType, pName, pReference), pId, pDocument);
}

#undef KPQX_REUSE
#undef KPQX_REUSE_NAMED

} // namespace pqxsdk_2012_0
