// The Objects section of version-6 files: records named by their full name, walked type by
// type in the order of the object types, dispatched by type and sub-type, and entered in the
// name map under the full name.
#include "readers/KPqxReaderNative6.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSelectionSet.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxObjectCreation.h"
#include "readers/KPqxObjectsSection.h"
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
#include "scene/KPqxSubdiv.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "scene/KPqxVertexCacheDeformer.h"
#include "scene/KPqxVideo.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadObjects(KPqxDocument *pDocument, KPqxObjectTypeEntries &pObjectTypes,
                                    KPqxDocumentReferenceMap *pReferences)
{
    if (!mFile)
        return true;
    KPqxFile &lFile = *mFile;
    const auto lRecord = [&](const KPqxObjectTypeEntry &pType) {
        const KString lFullName = lFile.FieldReadString();
        const KString lSubType = lFile.FieldReadString();
        KPqxObject *lReference = nullptr;
        if (KString(lFile.FieldReadString()) == "ReferenceTo" && pReferences) {
            if (const KPqxDocumentReference *lRef = pReferences->Find(lFile.FieldReadString()))
                lReference = lRef->isExternal ? lRef->object : mObjectNameMap.Find(lRef->objectName.BufferConst());
        }
        if (KPqxModelFields::EnterFieldBlock(lFile)) {
            ReadObject(pDocument, pType.mName, lSubType, KPqxObject::StripPrefix(lFullName), lFullName, lReference,
                       pReferences);
            lFile.FieldReadBlockEnd();
        }
    };
    KPqxObjectsSection::Walk(
        lFile, pObjectTypes, [](const KPqxObjectTypeEntry &pType) { return pType.mName.BufferConst(); }, lRecord,
        [] { return true; });
    return true;
}

void KPqxReaderNative6::RegisterObject(KPqxObject *pObject, const KString &pFullName, KPqxDocument *pDocument)
{
    if (!pObject)
        return;
    mObjectNameMap.Insert(pFullName.BufferConst(), pObject);
    if (pDocument)
        pDocument->GetRootProperty().ConnectSrcObject(pObject);
}

bool KPqxReaderNative6::ReadAndRegister(KPqxObject *pObject, const KString &pFullName, KPqxDocument *pDocument,
                                        bool pIncludeAttributeProperties)
{
    if (!pObject)
        return true;
    ReadObjectProperties(pObject, mFile, pIncludeAttributeProperties);
    RegisterObject(pObject, pFullName, pDocument);
    return true;
}

KPqxObject *KPqxReaderNative6::CreateOfRecordClass(const KString &pType, const KString &pSubType,
                                                   const KString &pName, KPqxObject *pReference)
{
    const KPqxClassId lClass = FindOrRegisterObjectClass(pType.BufferConst(), pSubType.BufferConst(), *mManager);
    return lClass.IsValid() ? CreateOrReuseObject(mManager, pName, pReference, lClass, mClassTemplates) : nullptr;
}

// The object of a class for a record: reused from the referenced object or new, with the
// class template applied.
#define KPQX_REUSE(Name) CreateOrReuse##Name(mManager, pName, pReference, mClassTemplates)

KString KPqxReaderNative6::GetModelKind(const KString &pName, const KString &pSubType)
{
    if (!pSubType.IsEmpty())
        return pSubType;
    return pName == "Camera Switcher" ? KString("CameraSwitcher") : KString("Mesh");
}

bool KPqxReaderNative6::ReadObject(KPqxDocument *pDocument, const KString &pType, const KString &pSubType,
                                   const KString &pName, const KString &pFullName, KPqxObject *pReference,
                                   KPqxDocumentReferenceMap *pReferences)
{
    if (!mFile)
        return true;
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    const char *lName = pName.BufferConst();
    // The object read by its kind's reader (whose result the dispatch does not use), then
    // registered; nothing for no object.
    const auto ReadWith = [&](auto *pObject, auto pReader) {
        if (pObject) {
            (this->*pReader)(pObject);
            RegisterObject(pObject, pFullName, pDocument);
        }
        return true;
    };

    if (pType == "PluginParameters") {
        ReadPluginParameters(lName, pSubType.BufferConst());
        return true;
    }
    if (pType == "SceneInfo") {
        // The record's sub-type is the kind of information.
        if (KPqxDocumentInfo *lInfo = ReadDocumentInfo(pSubType))
            KPqxObjectsSection::GiveDocumentInfo(pDocument, lInfo);
        return true;
    }
    if (pType == "Model") {
        // The model reader takes the kind `GetModelKind` gives.
        if (KPqxNode *lNode = KPQX_REUSE(Node)) {
            ReadModel(lNode, GetModelKind(pName, pSubType), pReferences);
            mObjectTable.Add(lName, lNode);
            RegisterObject(lNode, pFullName, pDocument);
        }
        return true;
    }
    if (pType == "Geometry") {
        if (pSubType == "Mesh") {
            KPqxMesh *lMesh = KPQX_REUSE(Mesh);
            ReadMesh(lMesh);
            RegisterObject(lMesh, pFullName, pDocument);
            return true;
        }
        if (pSubType == "Subdiv") {
            KPqxSubdiv *lSubdiv = KPQX_REUSE(Subdiv);
            ReadSubdiv(lSubdiv);
            RegisterObject(lSubdiv, pFullName, pDocument);
            return true;
        }
        if (pSubType == "Nurb")
            return ReadWith(KPQX_REUSE(Nurb), &KPqxReaderNative6::ReadNurb);
        if (pSubType == "NurbsSurface")
            return ReadWith(KPQX_REUSE(NurbsSurface), &KPqxReaderNative6::ReadNurbsSurface);
        if (pSubType == "Patch")
            return ReadWith(KPQX_REUSE(Patch), &KPqxReaderNative6::ReadPatch);
        if (pSubType == "NurbsCurve")
            return ReadWith(KPQX_REUSE(NurbsCurve), &KPqxReaderNative6::ReadNurbsCurve);
        if (pSubType == "TrimNurbsSurface")
            return ReadWith(KPQX_REUSE(TrimNurbsSurface), &KPqxReaderNative6::ReadTrimNurbsSurface);
        if (pSubType == "Boundary")
            return ReadWith(KPQX_REUSE(Boundary), &KPqxReaderNative6::ReadBoundary);
    } else if (pType == "Material") {
        if (mObjectNameMap.Find(pFullName.BufferConst()))
            return true;
        RegisterObject(ReadMaterial(pName, pSubType, KPqxCast<KPqxSurfaceMaterial>(pReference)), pFullName, pDocument);
        return true;
    } else if (pType == "NodeAttribute") {
        // Attributes read with their node's record; one of its own carries its properties.
        return ReadAndRegister(CreateOfRecordClass(pType, pSubType, pName, pReference), pFullName, pDocument, true);
    } else if (pType == "Texture") {
        return ReadWith(CreateOrReuseFileTexture(mManager, pName, pReference, mClassTemplates, "ORVTTextureDefinition"),
                        &KPqxReaderNative6::ReadTexture);
    } else if (pType == "Thumbnail") {
        return ReadWith(KPQX_REUSE(Thumbnail), &KPqxReaderNative6::ReadThumbnail);
    } else if (pType == "Video") {
        return ReadWith(KPQX_REUSE(Video), &KPqxReaderNative6::ReadVideo);
    } else if (pType == "Deformer" || pType == "Pose") {
        if (!lScene)
            return true;
        if (pType == "Pose") {
            if (pSubType == "CharacterPose") {
                const int lIndex = lScene->CreateCharacterPose(lName);
                if (lIndex < 0)
                    return true;
                if (!ReadCharacterPose(lScene->GetCharacterPose(lIndex)))
                    lScene->DestroyCharacterPose(lIndex);
            } else if (pSubType == "BindPose" || pSubType == "RestPose") {
                if (KPqxPose *lPose = KPqxPose::Create(mManager, lName)) {
                    lPose->SetIsBindPose(pSubType == "BindPose");
                    if (ReadPose(pDocument, lPose, pSubType == "BindPose"))
                        lScene->GetRootProperty().ConnectSrcObject(lPose);
                    else
                        lPose->Destroy();
                }
            }
            return true;
        }
        if (pSubType == "Skin") {
            KPqxSkin *lSkin = KPQX_REUSE(Skin);
            ReadDeformerSkin(lSkin);
            RegisterObject(lSkin, pFullName, pDocument);
            return true;
        }
        if (pSubType == "Cluster") {
            KPqxCluster *lCluster = KPQX_REUSE(Cluster);
            ReadCluster(lCluster);
            RegisterObject(lCluster, pFullName, pDocument);
            return true;
        }
        if (pSubType == "VertexCacheDeformer") {
            KPqxVertexCacheDeformer *lDeformer = KPQX_REUSE(VertexCacheDeformer);
            ReadVertexCacheDeformer(lDeformer);
            RegisterObject(lDeformer, pFullName, pDocument);
            return true;
        }
    } else if (lScene && pType == "Container") {
        KPqxContainer *lContainer = KPqxContainer::Create(mManager, lName);
        ReadContainer(lContainer);
        RegisterObject(lContainer, pFullName, pDocument);
        return true;
    } else if (lScene && pType == "GenericNode") {
        return ReadWith(KPqxGenericNode::Create(mManager, lName), &KPqxReaderNative6::ReadGenericNode);
    } else if (lScene && pType == "Constraint") {
        if (pSubType == "Character") {
            const int lIndex = lScene->CreateCharacter(lName);
            if (KPqxCharacter *lCharacter = lIndex < 0 ? nullptr : lScene->GetCharacter(lIndex)) {
                ReadCharacter(lCharacter);
                mObjectNameMap.Insert(pFullName.BufferConst(), lCharacter);
            }
            return true;
        }
        if (const KPqxClassId lClass = mManager->FindClassByPqxFileType(pType.BufferConst(), pSubType.BufferConst());
            lClass.IsValid()) {
            KPqxObject *lCreated = mManager->CreateObject(lClass, lName);
            if (KPqxConstraint *lConstraint = KPqxCast<KPqxConstraint>(lCreated)) {
                if (ReadConstraint(lConstraint))
                    RegisterObject(lConstraint, pFullName, pDocument);
                else
                    lConstraint->Destroy();
                return true;
            }
            if (lCreated)
                lCreated->Destroy();
        }
    } else if (lScene && pType == "ControlSetPlug") {
        if (pSubType != "ControlSetPlug")
            return true;
        const int lIndex = lScene->CreateControlSetPlug(lName);
        if (KPqxControlSetPlug *lPlug = lIndex < 0 ? nullptr : lScene->GetControlSetPlug(lIndex)) {
            mFile->FieldReadIntField("Version", 100);
            ReadObjectProperties(lPlug, mFile, true);
            mObjectNameMap.Insert(pFullName.BufferConst(), lPlug);
        }
        return true;
    } else if (lScene && pType == "Cache") {
        KPqxCache *lCache = KPQX_REUSE(Cache);
        ReadCache(lCache);
        RegisterObject(lCache, pFullName, pDocument);
        return true;
    } else if (lScene && pType == "GlobalSettings") {
        ReadGlobalSettings(lScene->GetGlobalSettings());
        return true;
    } else if (pType == "ExposureControl") {
        return ReadWith(KPQX_REUSE(ExposureControl), &KPqxReaderNative6::ReadExposureControl);
    } else if (pType == "Implementation") {
        return ReadWith(KPQX_REUSE(Implementation), &KPqxReaderNative6::ReadImplementation);
    } else if (pType == "BindingTable") {
        return ReadWith(KPQX_REUSE(BindingTable), &KPqxReaderNative6::ReadBindingTable);
    } else if (pType == "BindingOperator") {
        return ReadWith(KPQX_REUSE(BindingOperator), &KPqxReaderNative6::ReadBindingOperator);
    } else if (pType == "SelectionNode") {
        return ReadWith(KPQX_REUSE(SelectionNode), &KPqxReaderNative6::ReadSelectionNode);
    } else if (pType == "Collection") {
        if (pSubType == "SelectionSet")
            return ReadWith(KPQX_REUSE(SelectionSet), &KPqxReaderNative6::ReadSelectionSet);
        return ReadWith(KPQX_REUSE(Collection), &KPqxReaderNative6::ReadCollection);
    } else if (pType == "Document") {
        return ReadWith(KPQX_REUSE(Document), &KPqxReaderNative6::ReadDocument);
    } else if (pType == "LayeredTexture") {
        return ReadWith(KPQX_REUSE(LayeredTexture), &KPqxReaderNative6::ReadLayeredTexture);
    } else if (pType == "ObjectMetaData") {
        return ReadAndRegister(KPQX_REUSE(ObjectMetaData), pFullName, pDocument, true);
    } else if (pType == "AnimationStack" || pType == "AnimationLayer") {
        // Created in the document, which connects them.
        KPqxObject *lObject = nullptr;
        if (pDocument)
            lObject = pType == "AnimationStack" ? static_cast<KPqxObject *>(KPqxAnimStack::Create(pDocument, lName))
                                                : static_cast<KPqxObject *>(KPqxAnimLayer::Create(pDocument, lName));
        if (lObject) {
            ReadObjectProperties(lObject);
            mObjectNameMap.Insert(pFullName.BufferConst(), lObject);
        }
        return true;
    }
    return ReadAndRegister(CreateOfRecordClass(pType, pSubType, pName, pReference), pFullName, pDocument, true);
}

#undef KPQX_REUSE

} // namespace pqxsdk_2012_0
