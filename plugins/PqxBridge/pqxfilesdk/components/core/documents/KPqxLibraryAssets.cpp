// Moving a document's objects into a library with their external files, and cloning assets.
#include "core/documents/KPqxLibrary.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxImplementation.h"
#include "scene/KPqxEnvironments.h"
#include "system/KPqxCloneSet.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxFolder.h"
#include "system/KPqxObjectSet.h"
#include "system/KPqxProcessors.h"
#include "system/KPqxUIObject.h"

namespace pqxsdk_2012_0 {

KPqxCriteria *KPqxLibrary::GetDependencyCriteria()
{
    KPqxCriteria *lCriteria = KPqxCriteria::NewObjectType(KPqxObject::ClassId);
    for (const KPqxClassId *lClass :
         {&KPqxSwatchScene::ClassId, &KPqxBindingTable::ClassId, &KPqxImplementation::ClassId, &KPqxUIObject::ClassId}) {
        KPqxCriteria *lClassCriteria = KPqxCriteria::NewObjectType(*lClass);
        KPqxCriteria *lNot = KPqxCriteria::NewNot(lClassCriteria);
        KPqxCriteria *lBoth = KPqxCriteria::NewCombine(lCriteria, 0, lNot);
        for (KPqxCriteria *lPart : {lCriteria, lClassCriteria, lNot})
            if (lPart)
                lPart->Release();
        lCriteria = lBoth;
    }
    return lCriteria;
}

KString KPqxLibrary::GetMediaFolderName(const KString &pUrl)
{
    const size_t lDot = pUrl.ReverseFind('.');
    const size_t lSlash = pUrl.ReverseFind('/');
    const size_t lBackslash = pUrl.ReverseFind('\\');
    const bool lHasExtension = lDot != size_t(-1) && (lSlash == size_t(-1) || lDot > lSlash) &&
                               (lBackslash == size_t(-1) || lDot > lBackslash);
    KString lFolder = lHasExtension ? pUrl.Left(lDot) : pUrl;
    lFolder += ".pqm";
    return lFolder;
}

bool KPqxLibrary::MoveAssetsFrom(KPqxDocument *pSourceDocument)
{
    KPqxCriteria *lCriteria = GetImportCriteria();
    const KPqxCriteriaRelease lRelease(lCriteria);
    return MoveAssetsFrom(pSourceDocument, lCriteria);
}

bool KPqxLibrary::MoveAssetsFrom(KPqxDocument *pSourceDocument, KPqxCriteria *pCriteria)
{
    if (!pSourceDocument)
        return false;
    KPqxProperty &lSourceRoot = pSourceDocument->RootProperty;
    const int lCount = lSourceRoot.GetSrcObjectCount(pCriteria);
    if (lCount == 0)
        return true;

    // Each object once, in the order it was gathered: the matching objects, then their
    // dependents level by level.
    KPqxObjectSet lSet;
    KPqxArray<KPqxObject *> lOrder;
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lObject = lSourceRoot.GetSrcObject(i, pCriteria);
        if (lObject && lSet.Insert(lObject))
            lOrder.Add(lObject);
    }
    KPqxCriteria *lDependencies = GetDependencyCriteria();
    const KPqxCriteriaRelease lReleaseDependencies(lDependencies);
    const int lMatching = lOrder.GetCount();
    if (lMatching > 0) {
        const KPqxArray<KPqxObject *> lFirst(lOrder);
        KPqxAddDependents(lSet, lFirst.GetArray(), lMatching, lDependencies, KPqxCloneSet::cMaxDepth, &lOrder);
    }

    KPqxProcessorXRefCopyUserLibrary *lProcessor = nullptr;
    const KPqxDocumentInfo *lInfo = GetDocumentInfo();
    const KString lUrl = lInfo ? lInfo->SrcDocumentUrl.Get() : KString();
    if (!lUrl.IsEmpty()) {
        const KString lMediaFolder = GetMediaFolderName(lUrl);
        lProcessor = KPqxProcessorXRefCopyUserLibrary::Create(GetPqxSdkManager(), "");
        if (lProcessor) {
            lProcessor->OutputDirectory.Set(lMediaFolder);
            lProcessor->CopyExternalAssets.Set(false);
        }
        KPqxFolder lFolder;
        lFolder.Create(lMediaFolder.BufferConst());
    }

    for (int i = 0; i < lOrder.GetCount(); ++i) {
        KPqxObject *lObject = lOrder[i];
        if (lProcessor)
            lProcessor->ProcessObject(lObject);
        RootProperty.ConnectSrcObject(lObject);
        lSourceRoot.DisconnectSrcObject(lObject);
    }

    const int lLeft = lSourceRoot.GetSrcObjectCount(pCriteria);
    if (lProcessor)
        lProcessor->Destroy();
    return lLeft == 0;
}

KPqxObject *KPqxLibrary::CloneAsset(KPqxObject *pObject, KPqxObject *pContainer)
{
    if (!pObject)
        return nullptr;
    KPqxCloneSet lSet;
    lSet.Add(pObject);
    KPqxCriteria *lDependencies = GetDependencyCriteria();
    const KPqxCriteriaRelease lRelease(lDependencies);
    lSet.AddDependents(lDependencies);
    lSet.Clone(pContainer);
    lSet.UpdateClonedConnections();
    return lSet.GetClone(pObject);
}

} // namespace pqxsdk_2012_0
