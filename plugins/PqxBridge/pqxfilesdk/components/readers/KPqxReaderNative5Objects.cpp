// The Objects section of version-5 files: records named by their full name, walked type by
// type in the order of the object types; each row of the table creates a new object (no
// reuse, no templates), connects it to the document and enters it in the name map.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxObjectsSection.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxVideo.h"

namespace pqxsdk_2012_0 {

namespace {

/// A new constraint of the type (1 to 6); null for any other.
KPqxConstraint *CreateConstraintOfType(int pType, const char *pName, KPqxSdkManager *pManager)
{
    switch (pType) {
    case KPqxConstraint::ePosition:
        return KPqxConstraintPosition::Create(pManager, pName);
    case KPqxConstraint::eRotation:
        return KPqxConstraintRotation::Create(pManager, pName);
    case KPqxConstraint::eScale:
        return KPqxConstraintScale::Create(pManager, pName);
    case KPqxConstraint::eParent:
        return KPqxConstraintParent::Create(pManager, pName);
    case KPqxConstraint::eSingleChainIK:
        return KPqxConstraintSingleChainIK::Create(pManager, pName);
    case KPqxConstraint::eAim:
        return KPqxConstraintAim::Create(pManager, pName);
    default:
        return nullptr;
    }
}

} // namespace

// Walk calls lRecord for the records, and lRecord hands each one that has a block to ReadObject.
// The document may be null, in which case objects are created but not connected.
bool KPqxReaderNative5::ReadObjects(KPqxDocument *pDocument, KPqxObjectTypeEntries &pObjectTypes)
{
    if (!mFile)
        return true;
    KPqxFile &lFile = *mFile;
    const auto lRecord = [&](const KPqxObjectTypeEntry &pType) {
        // The two strings are consecutive values of one field, so the full name has to be read
        // before the sub-type.
        const KString lFullName = lFile.FieldReadString();
        const KString lSubType = lFile.FieldReadString();
        // A record without a block creates no object.
        if (KPqxModelFields::EnterFieldBlock(lFile)) {
            // The stripped name becomes the object's name, while the full name travels along as
            // the key of mObjectNameMap. The map needs the full one because the dropped prefix may
            // be all that tells two objects apart.
            ReadObject(pDocument, pType.mName, lSubType, KPqxObject::StripPrefix(lFullName), lFullName);
            lFile.FieldReadBlockEnd();
        }
    };
    KPqxObjectsSection::Walk(
        lFile, pObjectTypes, [](const KPqxObjectTypeEntry &pType) { return pType.mName.BufferConst(); }, lRecord,
        [] { return true; });
    return true;
}

// Picks the kind of object by type and, where needed, sub-type. It answers true on every path, so
// a record that is unknown or fails to read does not stop the section. The kinds differ in when
// they are connected: most before reading, poses and constraints only after reading has worked.
bool KPqxReaderNative5::ReadObject(KPqxDocument *pDocument, const KString &pType, const KString &pSubType,
                                   const KString &pName, const KString &pFullName)
{
    if (!mFile)
        return true;
    // Null when the document is not a scene. Character poses, characters and control set plugs are
    // made by the scene, so their records are then skipped.
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    const char *lName = pName.BufferConst();
    if (pType == "SceneInfo") {
        // The record's sub-type is the kind of information; a record of another kind leaves
        // the document without information.
        KPqxObjectsSection::GiveDocumentInfo(pDocument, ReadDocumentInfo(pSubType));
        return true;
    }
    if (pType == "Model") {
        KPqxNode *lNode = KPqxNode::Create(mManager, lName);
        if (!lNode)
            return true;
        // Entered before the record is read, under the stripped name, which is the key
        // ResolveLegacyChildren uses to find children.
        mObjectTable.Add(lName, lNode);
        if (pDocument)
            pDocument->GetRootProperty().ConnectSrcObject(lNode);
        // The model record reads the property block itself.
        ReadModel(lNode);
        ReadUserProperties(lNode);
        mObjectNameMap.Insert(pFullName.BufferConst(), lNode);
        return true;
    }
    // Connects a new object to the document, reads it with its kind's reader and its user
    // properties, and names it in the map.
    const auto lConnectReadWith = [&](auto *pObject, auto pReader) {
        // A failed creation skips the record. The answer of the reader is not consulted: the
        // object stays connected and named whatever it returns.
        if (!pObject)
            return true;
        if (pDocument)
            pDocument->GetRootProperty().ConnectSrcObject(pObject);
        (this->*pReader)(pObject);
        ReadUserProperties(pObject);
        mObjectNameMap.Insert(pFullName.BufferConst(), pObject);
        return true;
    };
    if (pType == "Material")
        return lConnectReadWith(KPqxSurfacePhong::Create(mManager, lName), &KPqxReaderNative5::ReadMaterial);
    if (pType == "Texture")
        return lConnectReadWith(KPqxFileTexture::Create(mManager, lName), &KPqxReaderNative5::ReadTexture);
    if (pType == "Video")
        return lConnectReadWith(KPqxVideo::Create(mManager, lName), &KPqxReaderNative5::ReadVideo);
    // Sub-types other than the two below create nothing.
    if (pType == "Deformer") {
        if (pSubType == "Skin")
            return lConnectReadWith(KPqxSkin::Create(mManager, lName), &KPqxReaderNative5::ReadDeformerSkin);
        if (pSubType == "Cluster")
            return lConnectReadWith(KPqxCluster::Create(mManager, lName), &KPqxReaderNative5::ReadCluster);
        return true;
    }
    if (pType == "GenericNode") {
        KPqxGenericNode *lNode = KPqxGenericNode::Create(mManager, lName);
        if (!lNode)
            return true;
        mFile->FieldReadIntField("Version", 100);
        if (pDocument)
            pDocument->GetRootProperty().ConnectSrcObject(lNode);
        mObjectNameMap.Insert(pFullName.BufferConst(), lNode);
        return true;
    }
    if (pType == "Pose") {
        if (pSubType == "CharacterPose") {
            // The scene creates the pose first and hands back an index; -1 stands for no scene and
            // skips the rest. A pose whose record cannot be read is taken out again by the same
            // index, so the scene keeps no half-read one.
            const int lIndex = lScene ? lScene->CreateCharacterPose(lName) : -1;
            if (lIndex >= 0 && !ReadCharacterPose(lScene->GetCharacterPose(lIndex)))
                lScene->DestroyCharacterPose(lIndex);
        } else if (pSubType == "BindPose" || pSubType == "RestPose") {
            if (KPqxPose *lPose = KPqxPose::Create(mManager, lName)) {
                // The same comparison sets the flag and tells ReadPose which kind it is reading,
                // so the two must stay in agreement.
                lPose->SetIsBindPose(pSubType == "BindPose");
                // The pose is connected only after a successful read. If the read fails, or there
                // is no document to hold it, the pose is destroyed here, as nothing else refers to
                // it.
                if (ReadPose(pDocument, lPose, pSubType == "BindPose") && pDocument)
                    pDocument->GetRootProperty().ConnectSrcObject(lPose);
                else
                    lPose->Destroy();
            }
        }
        return true;
    }
    if (pType == "Constraint") {
        if (pSubType == "Character") {
            const int lIndex = lScene ? lScene->CreateCharacter(lName) : -1;
            // The index is tested before GetCharacter is called, so the scene is never
            // dereferenced when it is null.
            if (KPqxCharacter *lCharacter = lIndex < 0 ? nullptr : lScene->GetCharacter(lIndex)) {
                int lInputType = 0;
                int lInputIndex = -1;
                ReadCharacter(lCharacter, lInputType, lInputIndex);
                ReadUserProperties(lCharacter);
                mObjectNameMap.Insert(pFullName.BufferConst(), lCharacter);
            }
            return true;
        }
        // The sub-type text is turned into a type number and that into a class. A name that maps
        // to none of the six types gives null, and the record is skipped.
        KPqxConstraint *lConstraint =
            CreateConstraintOfType(GetConstraintTypeFromName(pSubType.BufferConst()), lName, mManager);
        if (!lConstraint)
            return true;
        // Reading comes before connecting, the reverse of lConnectReadWith, so a constraint that
        // fails can be destroyed before the document or the name map refers to it.
        if (ReadConstraint(lConstraint)) {
            if (pDocument)
                pDocument->GetRootProperty().ConnectSrcObject(lConstraint);
            mObjectNameMap.Insert(pFullName.BufferConst(), lConstraint);
        } else {
            lConstraint->Destroy();
        }
        return true;
    }
    // Both type and sub-type have to match; a plug record with another sub-type falls through to
    // the end and creates nothing.
    if (pType == "ControlSetPlug" && pSubType == "ControlSetPlug") {
        const int lIndex = lScene ? lScene->CreateControlSetPlug(lName) : -1;
        // As with characters, a negative index covers both a missing scene and a failed creation.
        if (KPqxControlSetPlug *lPlug = lIndex < 0 ? nullptr : lScene->GetControlSetPlug(lIndex)) {
            mFile->FieldReadIntField("Version", 100);
            ReadProperties(lPlug);
            ReadUserProperties(lPlug);
            mObjectNameMap.Insert(pFullName.BufferConst(), lPlug);
        }
    }
    // Types handled by no branch above also end here, with no object and no entry in the map.
    return true;
}

} // namespace pqxsdk_2012_0
