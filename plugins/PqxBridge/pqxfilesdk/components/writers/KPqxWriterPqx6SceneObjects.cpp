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
#include "writers/KPqxDocumentMetaData.h"

namespace pqxsdk_2012_0 {

namespace {

/// The version of the scene information, its metadata and the scene object blocks.
constexpr int cPqx6SceneObjectVersion = 100;
constexpr int cPqx6GlobalSettingsVersion = 1000;

/// The document's own objects of the class (of exactly that class when asked) that are not
/// hidden, in index order, each under the block name with its version under the field name,
/// its properties and what the members step adds.
template <typename Members>
void Pqx6WriteOwnObjects(KPqxWriterPqx6 &pWriter, KPqxDocument *pDocument, const KPqxClassId &pClassId,
                         const char *pBlockName, const char *pVersionField, bool pExactClass, Members pMembers)
{
    if (!pDocument)
        return;
    KPqxFile &lFile = *pWriter.GetFile();
    const int lCount = pDocument->RootProperty.GetSrcObjectCountOfClass(pClassId);
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lObject = pDocument->RootProperty.GetSrcObjectOfClass(pClassId, i);
        if (!lObject || lObject->GetObjectFlags(1) || (pExactClass && !(lObject->GetRuntimeClassId() == pClassId)) ||
            !pWriter.WriteObjectHeader(lObject, pBlockName))
            continue;
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField(pVersionField, cPqx6SceneObjectVersion);
        pWriter.WriteObjectProperties(lObject);
        pMembers(lObject);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

void Pqx6NoMembers(KPqxObject *) {}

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
    KPqxWriteMetaDataBlock(lFile, *pInfo);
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
    Pqx6WriteOwnObjects(*this, pScene, KPqxGenericNode::ClassId, "GenericNode", "Version", false, Pqx6NoMembers);
    return true;
}

bool KPqxWriterPqx6::WriteSelectionNodes(KPqxDocument *pDocument)
{
    // This block carries its version under its own name; the members follow the properties.
    Pqx6WriteOwnObjects(*this, pDocument, KPqxSelectionNode::ClassId, "SelectionNode", "SelectionNode", false,
                        [this](KPqxObject *pObject) {
                            WriteSelectionNodeMembers(static_cast<KPqxSelectionNode *>(pObject));
                        });
    return true;
}

bool KPqxWriterPqx6::WriteSelectionSets(KPqxDocument *pDocument)
{
    Pqx6WriteOwnObjects(*this, pDocument, KPqxSelectionSet::ClassId, "Collection", "Version", false,
                        [this](KPqxObject *pObject) {
                            WriteSelectionSetMembers(static_cast<KPqxSelectionSet *>(pObject));
                        });
    return true;
}

bool KPqxWriterPqx6::WriteCollections(KPqxDocument *pDocument)
{
    Pqx6WriteOwnObjects(*this, pDocument, KPqxCollection::ClassId, "Collection", "Version", true, Pqx6NoMembers);
    return true;
}

bool KPqxWriterPqx6::WriteDocuments(KPqxDocument *pDocument)
{
    Pqx6WriteOwnObjects(*this, pDocument, KPqxDocument::ClassId, "Document", "Version", false, Pqx6NoMembers);
    return true;
}

} // namespace pqxsdk_2012_0
