// The version-7 reader's passes over the finished read: references to other documents, media
// names, camera switcher indices, trimmed surface regions, blend shapes stored as offsets and
// the layered texture alphas of files before 7.2.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxImporter.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "readers/KPqxReadFixUps.h"

namespace pqxsdk_2012_0 {

void KPqxReaderNative7::ResolveReferences(KPqxDocumentReferenceMap &pReferences, KPqxDocument *pDocument,
                                          KPqxDocument *pOther, bool pSameRootFlag)
{
    KPqxResolveReferences(pReferences, pDocument, pOther, pSameRootFlag);
}

void KPqxReaderNative7::ResolveDocumentReferences(KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences)
{
    if (pDocument)
        KPqxResolveManagerReferences(pReferences, *pDocument, *mManager);
}

void KPqxReaderNative7::ResolveMediaFileNames(KPqxDocument *)
{
    // Version-7 files store the names the media are found under: they stand as read.
}

void KPqxReaderNative7::RemapCameraSwitcherIndices(KPqxScene *pScene)
{
    if (pScene)
        KPqxRemapCameraSwitcherIndices(*pScene, false);
}

void KPqxReaderNative7::RebuildTrimSurfaceRegions(KPqxScene *pScene)
{
    if (pScene)
        KPqxRebuildTrimSurfaceRegions(*pScene);
}

void KPqxReaderNative7::ExpandShapes(KPqxScene *pScene)
{
    if (!pScene)
        return;
    KPqxForEachBlendShapeChannel(*pScene, [&](KPqxGeometry &pGeometry, KPqxBlendShapeChannel &pChannel) {
        for (int t = 0, n = pChannel.GetTargetShapeCount(); t < n; ++t)
            if (KPqxShape *lShape = pChannel.GetTargetShape(t)) {
                KPqxExpandShape(pGeometry, *lShape);
                KPqxMoveShapeAnimation(*pScene, pGeometry, pChannel, *lShape);
            }
    });
}

void KPqxReaderNative7::FixLayeredTextureAlphas(KPqxScene *pScene)
{
    int lMajor = 0, lMinor = 0, lRevision = 0;
    mData->mImporter->GetFileVersion(lMajor, lMinor, lRevision);
    // From 7.2 on the layered texture stores its own alphas.
    if (pScene && (lMajor < 7 || lMinor < 2))
        KPqxCopyLayeredTextureAlphas(*pScene);
}

} // namespace pqxsdk_2012_0
