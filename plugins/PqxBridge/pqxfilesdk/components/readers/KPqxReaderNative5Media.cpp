// File textures, videos and the "Media" section of version-5 files: the records of the later
// layout, the "Texture" fields of the geometry blocks and the clips of the older one.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxFileTexture.h"
#include "readers/KPqxEmbeddedMedia.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxMediaRecords.h"
#include "readers/KPqxShadingRecords.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxVideo.h"
#include "system/KPqxFilePaths.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

/// The settings of a texture block of the older layout.
void ReadOldTextureBlock(KPqxFile &pFile, KPqxFileTexture &pTexture)
{
    namespace Records = KPqxMediaRecords;
    // ReadMedia later looks this name up among the clip names, which are stripped in the same way;
    // without the stripping here the two would not compare equal.
    pTexture.SetMediaName(KPqxObject::StripPrefix(pFile.FieldReadStringField("Media")).BufferConst());
    // The three vector fields below share this buffer, so it can hold values left by the field
    // before. Each field is applied only when the file has it: a record with "Rotation" but no
    // "Scaling" keeps the texture's scale instead of taking the first two rotation angles.
    double lValues[3] = {0.0, 0.0, 0.0};
    if (pFile.FieldGetInstanceCount("Translation") > 0) {
        pFile.FieldReadDoublesField("Translation", lValues, nullptr, 2);
        pTexture.SetTranslation(lValues[0], lValues[1]);
    }
    if (pFile.FieldGetInstanceCount("Rotation") > 0) {
        pFile.FieldReadDoublesField("Rotation", lValues, nullptr, 3);
        pTexture.SetRotation(lValues[0], lValues[1], lValues[2]);
    }
    if (pFile.FieldGetInstanceCount("Scaling") > 0) {
        pFile.FieldReadDoublesField("Scaling", lValues, nullptr, 2);
        pTexture.SetScale(lValues[0], lValues[1]);
    }
    // An absent field leaves the texture's alpha as it is. A stored 1.5 becomes 1.0 and a stored
    // -0.2 becomes 0.0.
    if (pFile.FieldGetInstanceCount("TextureAlpha") > 0)
        pTexture.SetDefaultAlpha(std::clamp(pFile.FieldReadDoubleField("TextureAlpha"), 0.0, 1.0));
    Records::ReadTextureModelFields(pFile, pTexture, true);
    pTexture.SetMappingType(
        KPqxTexture::EMappingType(Records::MappingTypeOf(pFile.FieldReadStringField("Texture_Mapping_Type"))));
    pTexture.SetPlanarMappingNormal(KPqxTexture::EPlanarMappingNormal(
        Records::PlanarNormalOf(pFile.FieldReadStringField("Texture_Planar_Mapping_Normal"))));
    pTexture.SetSwapUV(pFile.FieldReadBoolField("SwapUV", false));
    pTexture.SetMaterialUse(pFile.FieldReadIntField("MaterialMode", 0));
    pTexture.SetTextureUse(KPqxTexture::ETextureUse(Records::TextureUseOf(pFile.FieldReadStringField("TextureUse"))));
    // U is read in a statement of its own because C++ does not fix the order in which call
    // arguments are evaluated; two reads inside one call could reach the file as V before U.
    const int lWrapU = pFile.FieldReadIntField("WrapU", 0);
    pTexture.SetWrapMode(lWrapU, pFile.FieldReadIntField("WrapV", 0));
    pTexture.SetBlendMode(pFile.FieldReadIntField("BlendMode", 0));
}

} // namespace

// Before version 6 the whole record is one named field, and ReadOldTextureBlock is handed over as
// the callback for its block. Later files have the names, the property block and the model fields
// read one after another. A null file or texture is a no-op that still answers true.
bool KPqxReaderNative5::ReadTexture(KPqxFileTexture *pTexture)
{
    if (!mFile || !pTexture)
        return true;
    KPqxFile &lFile = *mFile;
    if (lFile.IsBeforeVersion6()) {
        KPqxShadingRecords::ReadNamedField(lFile, *pTexture, [&] { ReadOldTextureBlock(lFile, *pTexture); });
        return true;
    }
    KPqxMediaRecords::ReadTextureNames(lFile, *pTexture, true);
    ReadProperties(pTexture);
    KPqxMediaRecords::ReadTextureModelFields(lFile, *pTexture, true);
    return true;
}

// Before version 6 nothing is read here, since the clips of those files come from ReadMedia.
bool KPqxReaderNative5::ReadVideo(KPqxVideo *pVideo)
{
    if (!mFile || !pVideo || mFile->IsBeforeVersion6())
        return true;
    ReadProperties(pVideo);
    return KPqxMediaRecords::ReadVideoFields(*mFile, mIOSettings, *pVideo, false, true);
}

// Collects the "Texture" fields of the current geometry block in file order. The list is cleared
// before the early returns, so a geometry whose textures are not read ends with an empty list and
// not with those of the geometry before it.
bool KPqxReaderNative5::ReadGeometryTextures(KPqxLayerContainer *)
{
    mGeometryTextures.Clear();
    if (!mFile)
        return true;
    // Without settings the option counts as on.
    if (mIOSettings && !mIOSettings->GetBoolProp("Import|AdvOptGrp|FileFormat|Pqx|Texture", true))
        return true;
    while (mFile->FieldReadBegin("Texture")) {
        if (KPqxFileTexture *lTexture = KPqxFileTexture::Create(mManager, "")) {
            ReadTexture(lTexture);
            mGeometryTextures.Add(lTexture);
        }
        // The field is closed even when no texture could be created; otherwise the next
        // FieldReadBegin would start from inside this one.
        mFile->FieldReadEnd();
    }
    return true;
}

// Prefers a file that exists, the absolute name before the relative one. If only the relative name
// leads to a file, that path is returned. If neither does, the full path of pFileName comes back
// although nothing is there, or that of pRelativeName when pFileName is empty. Two empty names
// give an empty string.
KString KPqxReaderNative5::ResolveClipFileName(const KString &pFileName, const KString &pRelativeName)
{
    if (!mFile)
        return KString();
    const KString lAbsolute = pFileName.IsEmpty() ? KString() : KString(mFile->GetFullFilePath(pFileName));
    const KString lRelative = pRelativeName.IsEmpty() ? KString() : KString(mFile->GetFullFilePath(pRelativeName));
    if (!lAbsolute.IsEmpty() && KPqxFileExist(lAbsolute))
        return lAbsolute;
    if (!lRelative.IsEmpty() && KPqxFileExist(lRelative))
        return lRelative;
    if (!pFileName.IsEmpty())
        return lAbsolute;
    return lRelative;
}

// Expects the block of the clip to be open already. Content embedded in the file wins over the
// names; without it the names go through ResolveClipFileName. An empty result tells ReadMedia to
// leave the clip out.
KString KPqxReaderNative5::ReadClip()
{
    if (!mFile)
        return KString();
    KPqxFile &lFile = *mFile;
    // Clips above version 100 also hold "OriginalFormat" and "OriginalFilename", not used here.
    lFile.FieldReadIntField("Version", 100);
    KString lFileName = lFile.FieldReadStringField("Filename");
    KString lRelativeName = lFile.FieldReadStringField("RelativeFilename");
    // The extraction works on copies, so the fallback below still sees the names as the file gives
    // them.
    KString lExtracted = lFileName;
    KString lExtractedRelative = lRelativeName;
    if (KPqxEmbeddedMedia::ExtractFieldToDefaultFolder(lFile, "Content", lExtracted, lExtractedRelative))
        return lExtracted;
    return ResolveClipFileName(lFileName, lRelativeName);
}

// The result indexes mClipNames and mClipFileNames alike; -1 means no clip of that name.
int KPqxReaderNative5::FindClipName(const KString &pName) const
{
    const auto lFound = std::find(mClipNames.begin(), mClipNames.end(), pName);
    return lFound == mClipNames.end() ? -1 : int(lFound - mClipNames.begin());
}

// Works in two steps: it lists the clips of the older layout with their files, then replaces clip
// names by paths in the objects of the scene. Only objects already in the scene when this runs are
// reached, so it has to come after they are read.
bool KPqxReaderNative5::ReadMedia(KPqxScene *pScene)
{
    mClipNames.clear();
    mClipFileNames.clear();
    if (!mFile)
        return true;
    KPqxFile &lFile = *mFile;
    if (lFile.IsBeforeVersion6() && KPqxModelFields::EnterBlock(lFile, "Media")) {
        if (KPqxModelFields::EnterBlock(lFile, "Video")) {
            while (lFile.FieldReadBegin("Video")) {
                const KString lName = KPqxObject::StripPrefix(lFile.FieldReadString());
                // The first recorded clip of a name wins. EnterFieldBlock stands last in the
                // condition so that a block is entered only on the path that also ends it.
                if (!lName.IsEmpty() && FindClipName(lName) < 0 && KPqxModelFields::EnterFieldBlock(lFile)) {
                    if (lFile.FieldReadStringField("Type") == "Clip") {
                        const KString lClipFile = ReadClip();
                        // Both lists grow together, which keeps their indices matched. A clip
                        // without a file is not recorded, so a later clip of the same name can
                        // still take the place.
                        if (!lClipFile.IsEmpty()) {
                            mClipFileNames.push_back(lClipFile);
                            mClipNames.push_back(lName);
                        }
                    }
                    lFile.FieldReadBlockEnd();
                }
                lFile.FieldReadEnd();
            }
            KPqxModelFields::LeaveBlock(lFile);
        }
        KPqxModelFields::LeaveBlock(lFile);
    }
    // Files from version 6 on also leave here, as their clip list stays empty.
    if (!pScene || mClipNames.empty())
        return true;

    // The users of the clips: textures by media name, cameras by background media name, lights
    // by their file name.
    const auto lClipPath = [&](const KString &pName) -> KString {
        const int lIndex = FindClipName(pName);
        return lIndex < 0 ? KString() : KPqxMakeAbsolutePath(mClipFileNames[size_t(lIndex)]);
    };
    for (int i = 0; i < pScene->GetTextureCount(); ++i) {
        KPqxFileTexture *lTexture = KPqxCast<KPqxFileTexture>(pScene->GetTexture(i));
        const KString lPath = lTexture ? lClipPath(lTexture->GetMediaName()) : KString();
        if (lPath.IsEmpty())
            continue;
        lTexture->SetFileName(lPath);
        // A relative name the texture already has is kept; only an empty one is derived from the
        // new path.
        if (*lTexture->GetRelativeFileName() == '\0')
            lTexture->SetRelativeFileName(KString(lFile.GetRelativeFilePath(lPath)));
    }
    for (int i = 0; i < pScene->GetSrcObjectCount(); ++i) {
        KPqxObject *lSource = pScene->GetSrcObject(i);
        if (KPqxCamera *lCamera = KPqxCast<KPqxCamera>(lSource)) {
            const KString lPath = lClipPath(lCamera->GetBackgroundMediaName());
            if (!lPath.IsEmpty())
                lCamera->SetBackgroundFileName(lPath);
        } else if (KPqxLight *lLight = KPqxCast<KPqxLight>(lSource)) {
            // Until this point the light's file name may be a clip name. One that matches no clip
            // stays as it is.
            const KString lPath = lClipPath(lLight->FileName.Get());
            if (!lPath.IsEmpty())
                lLight->FileName.Set(lPath);
        }
    }
    return true;
}

} // namespace pqxsdk_2012_0
