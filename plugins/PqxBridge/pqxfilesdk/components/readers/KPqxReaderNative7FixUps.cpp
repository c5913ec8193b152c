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
    for (int g = 0, n = pScene->GetGeometryCount(); g < n; ++g) {
        KPqxGeometry *lGeometry = pScene->GetGeometry(g);
        for (int d = 0, m = lGeometry->GetDeformerCount(KPqxDeformer::eBlendShape); d < m; ++d) {
            const auto *lBlendShape = static_cast<KPqxBlendShape *>(lGeometry->GetDeformer(d, KPqxDeformer::eBlendShape));
            for (int c = 0, k = lBlendShape->GetBlendShapeChannelCount(); c < k; ++c) {
                KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
                for (int t = 0, s = lChannel ? lChannel->GetTargetShapeCount() : 0; t < s; ++t) {
                    KPqxShape *lShape = lChannel->GetTargetShape(t);
                    if (!lShape)
                        continue;
                    KPqxExpandShape(*lGeometry, *lShape);
                    KPqxMoveShapeAnimation(*pScene, *lGeometry, *lChannel, *lShape);
                }
            }
        }
    }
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
