// The version-6 writer's object writers by list.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxScene.h"

namespace pqxsdk_2012_0 {

// Sends one list to the writer of that kind of object. What the writers return is not used, so a
// caller learns nothing here of an object that was skipped. Where a scene is needed the document
// goes through KPqxCast, which gives null for a document of another class, so those writers must
// accept null.
void KPqxWriterPqx6::WriteObjectList(EObjectList pList, KPqxDocument *pDocument)
{
    switch (pList) {
    case eDocuments: WriteDocuments(pDocument); break;
    case eGeometryWeightedMaps: WriteGeometryWeightedMaps(pDocument); break;
    case eGenericNodes: WriteGenericNodes(KPqxCast<KPqxScene>(pDocument)); break;
    // Both a null document and one without information end as a null argument, for which
    // WriteSceneInfo writes nothing.
    case eSceneInfo: WriteSceneInfo(pDocument ? pDocument->GetDocumentInfo() : nullptr); break;
    case eSelectionNodes: WriteSelectionNodes(pDocument); break;
    case eSelectionSets: WriteSelectionSets(pDocument); break;
    case eCollections: WriteCollections(pDocument); break;
    case eGlobalSettings:
        // The cast is tested here because the settings are read from the scene itself before any
        // writer could check it.
        if (auto *lScene = KPqxCast<KPqxScene>(pDocument))
            WriteGlobalSettings(lScene->GetGlobalSettings());
        break;
    case eSceneModels: WriteSceneModels(KPqxCast<KPqxScene>(pDocument), false); break;
    case eModels: WriteModels(pDocument); break;
    case eNodeAttributeObjects: WriteNodeAttributeObjects(pDocument); break;
    case ePoses: WritePoses(KPqxCast<KPqxScene>(pDocument)); break;
    case eDeformers: WriteDeformers(pDocument); break;
    case eCaches: WriteCaches(pDocument); break;
    case eContainers: WriteContainers(pDocument); break;
    case eMaterials: WriteMaterials(pDocument); break;
    case eVideos: WriteVideos(pDocument); break;
    case eTextures: WriteTextures(pDocument); break;
    case eLayeredTextures: WriteLayeredTextures(pDocument); break;
    case eThumbnails: WriteThumbnails(pDocument); break;
    case eImplementations: WriteImplementations(pDocument); break;
    case eBindingTables: WriteBindingTables(pDocument); break;
    case eBindingOperators: WriteBindingOperators(pDocument); break;
    case eCharacterPoses: WriteCharacterPoses(KPqxCast<KPqxScene>(pDocument)); break;
    case eControlSetPlugs: WriteControlSetPlugs(KPqxCast<KPqxScene>(pDocument)); break;
    case eConstraints: WriteConstraints(KPqxCast<KPqxScene>(pDocument)); break;
    // This is the number of lists and not a list, so nothing is written for it. With no default
    // label, compilers can warn when a new list has no case.
    case eObjectListCount: break;
    }
}

} // namespace pqxsdk_2012_0
