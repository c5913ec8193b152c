// The version-6 writer's blocks that describe the document rather than its geometry: the scene
// information with its metadata, the global settings, generic nodes, selection nodes and sets,
// plain collections and nested documents.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxGlobalSettings.h"

#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The version of the scene information, its metadata and the scene object blocks.
constexpr int cPqx6SceneObjectVersion = 100;
constexpr int cPqx6GlobalSettingsVersion = 1000;

/// The document's own objects of the class (of exactly that class when asked) that are not
/// hidden, in index order.
std::vector<KPqxObject *> Pqx6OwnObjects(KPqxDocument &pDocument, const KPqxClassId &pClassId, bool pExactClass)
{
    std::vector<KPqxObject *> lObjects;
    const int lCount = pDocument.RootProperty.GetSrcObjectCountOfClass(pClassId);
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lObject = pDocument.RootProperty.GetSrcObjectOfClass(pClassId, i);
        if (lObject && !lObject->GetObjectFlags(1) && (!pExactClass || lObject->GetRuntimeClassId() == pClassId))
            lObjects.push_back(lObject);
    }
    return lObjects;
}

} // namespace

bool KPqxWriterPqx6::WriteSceneInfo(KPqxDocumentInfo *pInfo)
{
    if (!pInfo)
        return true;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("SceneInfo");
    lFile.FieldWriteString("SceneInfo::GlobalInfo");
    lFile.FieldWriteString("UserData");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Type", "UserData");
    lFile.FieldWriteIntField("Version", cPqx6SceneObjectVersion);
    WriteThumbnail(pInfo->GetSceneThumbnail());
    lFile.FieldWriteBegin("MetaData");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", cPqx6SceneObjectVersion);
    lFile.FieldWriteStringField("Title", pInfo->mTitle);
    lFile.FieldWriteStringField("Subject", pInfo->mSubject);
    lFile.FieldWriteStringField("Author", pInfo->mAuthor);
    lFile.FieldWriteStringField("Keywords", pInfo->mKeywords);
    lFile.FieldWriteStringField("Revision", pInfo->mRevision);
    lFile.FieldWriteStringField("Comment", pInfo->mComment);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    WriteObjectProperties(pInfo);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

bool KPqxWriterPqx6::WriteGlobalSettings(KPqxGlobalSettings *pSettings)
{
    if (!pSettings)
        return true;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("GlobalSettings");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", cPqx6GlobalSettingsVersion);
    WriteObjectProperties(pSettings);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

bool KPqxWriterPqx6::WriteGenericNodes(KPqxScene *pScene)
{
    if (!pScene)
        return true;
    for (int i = 0; i < pScene->GetGenericNodeCount(); ++i) {
        KPqxGenericNode *lNode = pScene->GetGenericNode(i);
        if (lNode && !lNode->GetObjectFlags(1))
            WriteVersionedObject(lNode, "GenericNode");
    }
    return true;
}

bool KPqxWriterPqx6::WriteSelectionNodes(KPqxDocument *pDocument)
{
    if (!pDocument)
        return true;
    for (KPqxObject *lObject : Pqx6OwnObjects(*pDocument, KPqxSelectionNode::ClassId, false)) {
        if (!WriteObjectHeader(lObject, "SelectionNode"))
            continue;
        // This block carries its version under its own name.
        mFile->FieldWriteBlockBegin();
        mFile->FieldWriteIntField("SelectionNode", cPqx6SceneObjectVersion);
        WriteObjectProperties(lObject);
        WriteSelectionNodeMembers(static_cast<KPqxSelectionNode *>(lObject));
        mFile->FieldWriteBlockEnd();
        mFile->FieldWriteEnd();
    }
    return true;
}

bool KPqxWriterPqx6::WriteSelectionSets(KPqxDocument *pDocument)
{
    if (!pDocument)
        return true;
    for (KPqxObject *lObject : Pqx6OwnObjects(*pDocument, KPqxSelectionSet::ClassId, false)) {
        if (!WriteObjectHeader(lObject, "Collection"))
            continue;
        mFile->FieldWriteBlockBegin();
        mFile->FieldWriteIntField("Version", cPqx6SceneObjectVersion);
        WriteObjectProperties(lObject);
        WriteSelectionSetMembers(static_cast<KPqxSelectionSet *>(lObject));
        mFile->FieldWriteBlockEnd();
        mFile->FieldWriteEnd();
    }
    return true;
}

bool KPqxWriterPqx6::WriteCollections(KPqxDocument *pDocument)
{
    if (pDocument)
        for (KPqxObject *lObject : Pqx6OwnObjects(*pDocument, KPqxCollection::ClassId, true))
            WriteVersionedObject(lObject, "Collection");
    return true;
}

bool KPqxWriterPqx6::WriteDocuments(KPqxDocument *pDocument)
{
    if (pDocument)
        for (KPqxObject *lObject : Pqx6OwnObjects(*pDocument, KPqxDocument::ClassId, false))
            WriteVersionedObject(lObject, "Document");
    return true;
}

} // namespace pqxsdk_2012_0
