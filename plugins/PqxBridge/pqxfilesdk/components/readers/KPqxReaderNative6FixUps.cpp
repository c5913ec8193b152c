// The version-6 reader's passes over the finished read: references to other documents, media
// file names, camera switcher indices, trimmed surface regions, subdivision levels, the
// animation of shapes and the layered texture alphas.
#include "readers/KPqxReaderNative6.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "readers/KPqxReadFixUps.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "system/KPqxFilePaths.h"

#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

void KPqxReaderNative6::ResolveReferences(KPqxDocumentReferenceMap &pReferences, KPqxDocument *pDocument,
                                          KPqxDocument *pOther, bool pSameRootFlag)
{
    KPqxResolveReferences(pReferences, pDocument, pOther, pSameRootFlag);
}

// Tests the document but dereferences the manager, which must therefore be set.
void KPqxReaderNative6::ResolveDocumentReferences(KPqxDocument *pDocument, KPqxDocumentReferenceMap &pReferences)
{
    if (pDocument)
        KPqxResolveManagerReferences(pReferences, *pDocument, *mManager);
}

namespace {

/// The absolute file name of the first texture whose media name is the name; null when none.
const char *FileOfMedia(const std::vector<std::pair<KString, KString>> &pTextures, const char *pMediaName)
{
    // The first match wins, so when two textures share a media name the earlier one supplies the
    // file. The loop binds by reference, and the result points into a string of the list: it is
    // valid only while the list lives unchanged. A null media name matches nothing.
    for (const auto &[lFile, lMedia] : pTextures)
        if (pMediaName && lMedia == pMediaName)
            return lFile.BufferConst();
    return nullptr;
}

} // namespace

// Works in two stages. The file textures get absolute names and are listed with their media names;
// the scene's cameras and lights, which refer to media by name, then get their file names from
// that list. The textures must come first, or there would be nothing to look up.
void KPqxReaderNative6::ResolveMediaFileNames(KPqxDocument *pDocument)
{
    if (!pDocument)
        return;
    const char *lFilePath = mFile ? mFile->GetFilePath() : nullptr;
    // (absolute file name, media name) of each file texture, in order.
    std::vector<std::pair<KString, KString>> lTextures;
    for (int i = 0, n = pDocument->RootProperty.GetSrcObjectCount<KPqxFileTexture>(); i < n; ++i) {
        KPqxFileTexture *lTexture = pDocument->RootProperty.GetSrcObject<KPqxFileTexture>(i);
        const KString lAbsolute = KPqxMakeAbsolutePath(lTexture->GetFileName());
        lTexture->SetFileName(lAbsolute.BufferConst());
        // A relative name that is already there is kept. An empty one is worked out from the
        // location of the file being read, and stays empty when that path isn't known.
        if (KString(lTexture->GetRelativeFileName()).IsEmpty() && lFilePath)
            lTexture->SetRelativeFileName(KPqxGetRelativePath(lFilePath, lAbsolute.BufferConst()).BufferConst());
        lTextures.emplace_back(lAbsolute, lTexture->GetMediaName());
    }
    // A document that isn't a scene is finished once its textures are done.
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    if (!lScene)
        return;
    for (int i = 0, n = lScene->RootProperty.GetSrcObjectCount<KPqxCamera>(); i < n; ++i) {
        KPqxCamera *lCamera = lScene->RootProperty.GetSrcObject<KPqxCamera>(i);
        // Background and foreground are matched separately; one whose media name matches no
        // texture keeps its present file name.
        if (const char *lFile = FileOfMedia(lTextures, lCamera->GetBackgroundMediaName()))
            lCamera->SetBackgroundFileName(lFile);
        if (const char *lFile = FileOfMedia(lTextures, lCamera->GetForegroundMediaName()))
            lCamera->SetForegroundFileName(lFile);
    }
    for (int i = 0, n = lScene->RootProperty.GetSrcObjectCount<KPqxLight>(); i < n; ++i) {
        // A light's "FileName" property holds a media name at this point and is overwritten with
        // the texture's absolute file name. A light without the property, or with an empty or
        // unmatched name, is left alone.
        KPqxProperty lName = lScene->RootProperty.GetSrcObject<KPqxLight>(i)->FindProperty("FileName");
        const KString lMedia = lName.IsValid() ? lName.Get<KString>(ePqxString) : KString();
        if (lMedia.IsEmpty())
            continue;
        if (const char *lFile = FileOfMedia(lTextures, lMedia.BufferConst())) {
            // Set takes the address of a value of the named type, so the characters are first put
            // into a KString.
            const KString lValue(lFile);
            lName.Set(&lValue, ePqxString);
        }
    }
}

void KPqxReaderNative6::RemapCameraSwitcherIndices(KPqxScene *pScene)
{
    if (pScene)
        KPqxRemapCameraSwitcherIndices(*pScene, false);
}

void KPqxReaderNative6::RebuildTrimSurfaceRegions(KPqxScene *pScene)
{
    if (pScene)
        KPqxRebuildTrimSurfaceRegions(*pScene);
}

void KPqxReaderNative6::LinkSubdivLevels(KPqxScene *pScene)
{
    if (pScene)
        KPqxLinkSubdivLevels(*pScene);
}

// Visits the blend shape channels of the scene and moves the animation of the target shape at
// index 0. Further target shapes are not handled here, and a channel without one is skipped.
void KPqxReaderNative6::MoveShapeAnimation(KPqxScene *pScene)
{
    if (!pScene)
        return;
    KPqxForEachBlendShapeChannel(*pScene, [&](KPqxGeometry &pGeometry, KPqxBlendShapeChannel &pChannel) {
        if (KPqxShape *lShape = pChannel.GetTargetShape(0))
            KPqxMoveShapeAnimation(*pScene, pGeometry, pChannel, *lShape);
    });
}

void KPqxReaderNative6::FixLayeredTextureAlphas(KPqxScene *pScene)
{
    if (pScene)
        KPqxCopyLayeredTextureAlphas(*pScene);
}

} // namespace pqxsdk_2012_0
