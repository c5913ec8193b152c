// The version-6 writer's shading and media objects: materials with their combined properties,
// layered and file textures, thumbnails, videos with their media embedded when asked, and
// containers with their template files.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxVideo.h"
#include "writers/KPqxEmbeddableFile.h"
#include "writers/KPqxMaterialCombinedProperties.h"
#include "writers/KPqxObjectDepthList.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Any value other than the two named ones, including one outside the enumeration, is written as
// "None".
const char *Pqx6AlphaSourceName(int pSource)
{
    switch (pSource) {
    case KPqxTexture::eRGBIntensity: return "RGB_Intensity";
    case KPqxTexture::eAlphaBlack: return "Alpha_Black";
    default: return "None";
    }
}

// Returned as an array so that the four values can be compared with a single == in
// WriteFileTexture and written in a loop.
std::array<int, 4> Pqx6CroppingOf(const KPqxTexture &pTexture)
{
    return {pTexture.GetCropping0(), pTexture.GetCropping1(), pTexture.GetCropping2(), pTexture.GetCropping3()};
}

void Pqx6WritePairField(KPqxFile &pFile, const char *pName, const KPqxVector2 &pPair)
{
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteDouble(pPair.GetAt(0));
    pFile.FieldWriteDouble(pPair.GetAt(1));
    pFile.FieldWriteEnd();
}

/// "Format", "Size", "ImageEncoding" 0 and "ImageData" with one integer per image byte: this
/// version of the file has no arrays.
void Pqx6WriteThumbnailImage(KPqxFile &pFile, const KPqxThumbnail &pThumbnail)
{
    pFile.FieldWriteIntField("Format", pThumbnail.GetDataFormat());
    pFile.FieldWriteIntField("Size", pThumbnail.GetSize());
    pFile.FieldWriteIntField("ImageEncoding", 0);
    pFile.FieldWriteBegin("ImageData");
    // Without an image the loop is skipped, but "ImageData" is still opened and closed, so the
    // field is present and empty.
    if (const uint8_t *lImage = pThumbnail.GetThumbnailImage())
        for (int i = 0; i < pThumbnail.GetSizeInBytes(); ++i)
            pFile.FieldWriteInt(lImage[i]);
    pFile.FieldWriteEnd();
}

/// The same format, size code and image bytes.
bool Pqx6SameImage(const KPqxThumbnail &pThumbnail, const KPqxThumbnail &pOther)
{
    // The byte counts must match before memcmp runs, since it reads the same number of bytes from
    // both images.
    if (pThumbnail.GetDataFormat() != pOther.GetDataFormat() || pThumbnail.GetSize() != pOther.GetSize() ||
        pThumbnail.GetSizeInBytes() != pOther.GetSizeInBytes())
        return false;
    const uint8_t *lImage = pThumbnail.GetThumbnailImage();
    const uint8_t *lOther = pOther.GetThumbnailImage();
    // Two missing images count as the same, one missing image as a difference. This also keeps
    // null pointers away from memcmp.
    if (!lImage || !lOther)
        return lImage == lOther;
    return std::memcmp(lImage, lOther, size_t(pThumbnail.GetSizeInBytes())) == 0;
}

std::string Pqx6LowerCase(const KString &pText)
{
    std::string lText = pText.BufferConst();
    // tolower is undefined for negative values other than EOF, and a plain char above 127 can be
    // negative, hence the cast to unsigned char.
    for (char &c : lText)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lText;
}

} // namespace

// Collects the document's objects of a class and returns them in the order of a depth list, which
// the material, texture, thumbnail and video writers then follow. The pointers still belong to the
// document. Reference cycles do not stop the export; each object found in one adds a warning.
std::vector<KPqxObject *> KPqxWriterPqx6::SourcesByDepth(KPqxDocument &pDocument, const KPqxClassId &pClassId)
{
    KPqxObjectDepthList lList;
    const int lCount = pDocument.RootProperty.GetSrcObjectCountOfClass(pClassId);
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lObject = pDocument.RootProperty.GetSrcObjectOfClass(pClassId, i);
        if (!lObject)
            continue;
        bool lCycle = false;
        // The limit is one more than the number of objects of the class.
        const int lDepth = KPqxObjectDepthList::Depth(*lObject, lCount + 1, lCycle);
        if (lCycle) {
            char lText[1024];
            // snprintf cuts a very long name to fit the buffer and still ends the text, so
            // appending it below is well defined.
            std::snprintf(lText, sizeof lText, "Reference cycle at %s; written at depth 0\n",
                          lObject->GetNameWithPrefix().BufferConst());
            mWarnings += lText;
        }
        lList.Insert(lObject, lDepth);
    }
    std::vector<KPqxObject *> lObjects;
    for (const KPqxObjectDepthList::Entry *lEntry = lList.GetFirst(); lEntry; lEntry = lEntry->mNext)
        lObjects.push_back(lEntry->mObject);
    return lObjects;
}

// Media goes into the file only when it is binary and the "EMBEDDED" option is on. With no file,
// no settings or no such option the answer is false, so embedding has to be asked for.
bool KPqxWriterPqx6::IsEmbedding() const
{
    return mFile && mFile->IsBinary() && mIOSettings &&
           mIOSettings->GetBoolProp(KPqxPqx7Option("EMBEDDED").BufferConst(), false);
}

// False means the header was refused and nothing more was written for the texture. Otherwise the
// header's field is open, and the last FieldWriteEnd closes it.
bool KPqxWriterPqx6::WriteLayeredTexture(KPqxLayeredTexture *pTexture)
{
    if (!WriteObjectHeader(pTexture, "LayeredTexture"))
        return false;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("LayeredTexture", 100);
    WriteObjectProperties(pTexture);
    lFile.FieldWriteBegin("BlendModes");
    for (int i = 0; i < pTexture->GetLayerRecordCount(); ++i) {
        // Set to 0 for each layer, so that a call that does not fill it in writes 0 and not the
        // mode of the layer before. One value per layer is needed to keep the list in step with
        // the layers.
        int lMode = 0;
        pTexture->GetTextureBlendMode(i, lMode);
        lFile.FieldWriteInt(lMode);
    }
    lFile.FieldWriteEnd();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

// A texture that refers to another one is written as a difference: a field appears only where its
// value is not that of the referenced texture. Without a reference each field is written.
// "Version" and the object properties are written in both cases.
bool KPqxWriterPqx6::WriteFileTexture(KPqxFileTexture *pTexture)
{
    if (!WriteObjectHeader(pTexture, "Texture"))
        return false;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBlockBegin();
    // The cast also yields null when the referenced object is not a file texture, and the texture
    // is then written in full.
    const auto *lReference = KPqxCast<KPqxFileTexture>(pTexture->GetReferencedObject());
    // Takes a getter, applies it to both textures and compares the results. Getters for plain C
    // strings wrap them in std::string, as comparing the pointers would report equal texts at
    // different addresses as different.
    const auto lDiffers = [&](auto pGet) { return !lReference || !(pGet(*pTexture) == pGet(*lReference)); };
    if (lDiffers([](const KPqxFileTexture &t) { return std::string(t.GetTextureType()); }))
        lFile.FieldWriteStringField("Type", "TextureVideoClip");
    lFile.FieldWriteIntField("Version", 202);
    if (lDiffers([](const KPqxFileTexture &t) { return t.GetNameWithPrefix(); }))
        lFile.FieldWriteStringField("TextureName", pTexture->GetNameWithPrefix());
    WriteObjectProperties(pTexture);
    // The media name is compared bare but stored with the "Video::" prefix.
    if (lDiffers([](const KPqxFileTexture &t) { return t.GetMediaName(); }))
        lFile.FieldWriteStringField("Media", (std::string("Video::") + pTexture->GetMediaName().BufferConst()).c_str());
    if (lDiffers([](const KPqxFileTexture &t) { return std::string(t.GetFileName()); }))
        lFile.FieldWriteStringField("FileName", pTexture->GetFileName());
    if (lDiffers([](const KPqxFileTexture &t) { return std::string(t.GetRelativeFileName()); }))
        lFile.FieldWriteStringField("RelativeFilename", pTexture->GetRelativeFileName());
    if (lDiffers([](const KPqxFileTexture &t) { return t.GetModelUVTranslation(); }))
        Pqx6WritePairField(lFile, "ModelUVTranslation", pTexture->GetModelUVTranslation());
    if (lDiffers([](const KPqxFileTexture &t) { return t.GetModelUVScaling(); }))
        Pqx6WritePairField(lFile, "ModelUVScaling", pTexture->GetModelUVScaling());
    if (lDiffers([](const KPqxFileTexture &t) { return int(t.GetAlphaSource()); }))
        lFile.FieldWriteStringField("Texture_Alpha_Source", Pqx6AlphaSourceName(pTexture->GetAlphaSource()));
    // One changed value is enough to write all four, so a reader need not mix them with those of
    // the referenced texture.
    if (lDiffers([](const KPqxFileTexture &t) { return Pqx6CroppingOf(t); })) {
        lFile.FieldWriteBegin("Cropping");
        for (const int lValue : Pqx6CroppingOf(*pTexture))
            lFile.FieldWriteInt(lValue);
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

// Writes a thumbnail as an object of its own. An unset size is tested first, so that no header is
// opened for it. Unlike in WriteThumbnail, false here means that nothing was written.
bool KPqxWriterPqx6::WriteThumbnailObject(KPqxThumbnail *pThumbnail)
{
    if (pThumbnail->GetSize() == KPqxThumbnail::eNotSet || !WriteObjectHeader(pThumbnail, "Thumbnail"))
        return false;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 100);
    // The image is left out only when the referenced thumbnail has the very same one, which saves
    // one integer per byte.
    const auto *lReference = KPqxCast<KPqxThumbnail>(pThumbnail->GetReferencedObject());
    if (!lReference || !Pqx6SameImage(*pThumbnail, *lReference))
        Pqx6WriteThumbnailImage(lFile, *pThumbnail);
    WriteObjectProperties(pThumbnail);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

// Writes a thumbnail inside another block, with a bare field in place of an object header and
// without comparing it to a reference. Having no thumbnail, or one whose size is not set, is
// normal and counts as success.
bool KPqxWriterPqx6::WriteThumbnail(KPqxThumbnail *pThumbnail)
{
    if (!pThumbnail || pThumbnail->GetSize() == KPqxThumbnail::eNotSet)
        return true;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Thumbnail");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 100);
    Pqx6WriteThumbnailImage(lFile, *pThumbnail);
    WriteObjectProperties(pThumbnail);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

// Expects the caller to have opened the material's block, and leaves closing it to the caller as
// well. Shading model and multi-layer flag are left out when they equal those of the referenced
// material.
bool KPqxWriterPqx6::WriteMaterialBody(KPqxSurfaceMaterial *pMaterial)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("Version", 102);
    const auto *lReference = KPqxCast<KPqxSurfaceMaterial>(pMaterial->GetReferencedObject());
    // The comparison is made on the stored value, before it is turned to lower case for the file.
    if (!lReference || !pMaterial->ShadingModel.CompareValue(lReference->ShadingModel))
        lFile.FieldWriteStringField("ShadingModel", Pqx6LowerCase(pMaterial->ShadingModel.Get()).c_str());
    if (!lReference || !pMaterial->MultiLayer.CompareValue(lReference->MultiLayer))
        lFile.FieldWriteIntField("MultiLayer", pMaterial->MultiLayer.Get() ? 1 : 0);
    // Has to be built before the properties are written, and as a named local it lasts until the
    // function returns, so it is in place for the whole of WriteObjectProperties.
    const KPqxMaterialCombinedProperties lCombined(*pMaterial, lReference);
    WriteObjectProperties(pMaterial);
    return true;
}

// A missing document counts as success with nothing to write. A material whose header is refused
// is passed over and the rest are still written.
bool KPqxWriterPqx6::WriteMaterials(KPqxDocument *pDocument)
{
    if (!pDocument)
        return true;
    for (KPqxObject *lObject : SourcesByDepth(*pDocument, KPqxSurfaceMaterial::ClassId)) {
        if (!WriteObjectHeader(lObject, "Material"))
            continue;
        mFile->FieldWriteBlockBegin();
        WriteMaterialBody(static_cast<KPqxSurfaceMaterial *>(lObject));
        mFile->FieldWriteBlockEnd();
        mFile->FieldWriteEnd();
    }
    return true;
}

bool KPqxWriterPqx6::WriteTextures(KPqxDocument *pDocument)
{
    if (!pDocument)
        return true;
    // Procedural textures are left to the generic objects.
    for (KPqxObject *lObject : SourcesByDepth(*pDocument, KPqxTexture::ClassId)) {
        // Each texture takes at most one branch; one that is neither layered nor a file texture
        // falls through without output.
        if (auto *lLayered = KPqxCast<KPqxLayeredTexture>(lObject))
            WriteLayeredTexture(lLayered);
        else if (auto *lFileTexture = KPqxCast<KPqxFileTexture>(lObject))
            WriteFileTexture(lFileTexture);
    }
    return true;
}

// Goes through the layered textures alone, in connection order, not in the depth order that
// WriteTextures uses.
bool KPqxWriterPqx6::WriteLayeredTextures(KPqxDocument *pDocument)
{
    if (!pDocument)
        return true;
    const int lCount = pDocument->RootProperty.GetSrcObjectCountOfClass(KPqxLayeredTexture::ClassId);
    for (int i = 0; i < lCount; ++i)
        if (auto *lTexture = KPqxCast<KPqxLayeredTexture>(
                pDocument->RootProperty.GetSrcObjectOfClass(KPqxLayeredTexture::ClassId, i)))
            WriteLayeredTexture(lTexture);
    return true;
}

bool KPqxWriterPqx6::WriteThumbnails(KPqxDocument *pDocument)
{
    if (pDocument)
        for (KPqxObject *lObject : SourcesByDepth(*pDocument, KPqxThumbnail::ClassId))
            WriteThumbnailObject(static_cast<KPqxThumbnail *>(lObject));
    return true;
}

// A video that fails sets the error on the writer but does not stop the loop or change the return
// value. The caller has to look at the error to learn of it.
bool KPqxWriterPqx6::WriteVideos(KPqxDocument *pDocument)
{
    if (!pDocument)
        return true;
    const bool lEmbed = IsEmbedding();
    for (KPqxObject *lObject : SourcesByDepth(*pDocument, KPqxVideo::ClassId)) {
        auto *lVideo = static_cast<KPqxVideo *>(lObject);
        if (!WriteObjectHeader(lVideo, "Video"))
            continue;
        mFile->FieldWriteBlockBegin();
        KString lName = lVideo->GetFileName();
        // With no full name, the relative one is resolved against the file being written.
        if (lName.IsEmpty())
            lName = mFile->GetFullFilePath(lVideo->GetRelativeFileName());
        if (!WriteVideo(lVideo, lName.BufferConst(), lEmbed))
            mError.SetLastErrorID(eOutOfMemoryForEmbedding);
        // Reached after a failed video too, so the block and the header's field are closed and the
        // file stays well formed.
        mFile->FieldWriteBlockEnd();
        mFile->FieldWriteEnd();
    }
    return true;
}

// Writes the body of one video within a block the caller has opened. It changes the object as
// well: the video keeps the file name and relative name set here after the export. The return
// value reports the embedding, and is true when none was asked for.
bool KPqxWriterPqx6::WriteVideo(KPqxVideo *pVideo, const char *pFileName, bool pEmbed)
{
    // A video that refers to another one writes its properties only: no file names and no content,
    // even when embedding is on.
    if (pVideo->GetReferencedObject())
        return WriteObjectProperties(pVideo);
    KPqxFile &lFile = *mFile;
    const char *lType = pVideo->GetTypeName();
    lFile.FieldWriteStringField("Type", lType ? lType : "");
    const KString lName = pFileName ? pFileName : "";
    const KString lRelative = lFile.GetRelativeFilePath(lName.BufferConst());
    // Both names are set before WriteObjectProperties, so the properties are written from a video
    // that already has the paths used in the fields below.
    pVideo->SetFileName(lName.BufferConst());
    pVideo->SetRelativeFileName(lRelative.BufferConst());
    WriteObjectProperties(pVideo);
    lFile.FieldWriteIntField("UseMipMap", pVideo->GetUseMipMap() ? 1 : 0);
    if (pEmbed) {
        lFile.FieldWriteIntField("Version", 101);
        lFile.FieldWriteIntField("OriginalFormat", 1);
        lFile.FieldWriteStringField("OriginalFilename", lName);
    }
    lFile.FieldWriteStringField("Filename", lName);
    lFile.FieldWriteStringField("RelativeFilename", lRelative);
    if (!pEmbed)
        return true;
    // The field is closed before the result is returned, so a failed embedding still leaves the
    // fields balanced.
    lFile.FieldWriteBegin("Content");
    const bool lEmbedded = KPqxEmbedRegularFile(lFile, lName.BufferConst(), lRelative.BufferConst());
    lFile.FieldWriteEnd();
    return lEmbedded;
}

bool KPqxWriterPqx6::WriteContainers(KPqxDocument *pDocument)
{
    if (!pDocument)
        return true;
    KPqxFile &lFile = *mFile;
    const bool lEmbed = IsEmbedding();
    bool lResult = true;
    // Writes one "Content" field for a path, which serves as both the full and the relative name.
    // The field is closed whether or not the embedding works.
    const auto lContent = [&](const char *pPath) {
        lFile.FieldWriteBegin("Content");
        lResult = KPqxEmbedRegularFile(lFile, pPath, pPath);
        if (!lResult) {
            // The container is written without the file; the user is told rather than left
            // believing the template travels with it.
            char lText[1024];
            std::snprintf(lText, sizeof lText, "Could not embed %s\n", pPath ? pPath : "");
            mWarnings += lText;
        }
        lFile.FieldWriteEnd();
    };
    const int lCount = pDocument->RootProperty.GetSrcObjectCountOfClass(KPqxContainer::ClassId);
    for (int i = 0; i < lCount; ++i) {
        auto *lContainer =
            KPqxCast<KPqxContainer>(pDocument->RootProperty.GetSrcObjectOfClass(KPqxContainer::ClassId, i));
        if (!lContainer || !WriteObjectHeader(lContainer, "Container"))
            continue;
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteIntField("Version", 100);
        WriteObjectProperties(lContainer);
        // Template files are touched only when embedding; otherwise a container is just its
        // version and properties.
        if (lEmbed) {
            // Kept in a local so that the buffer passed on the next line stays alive during the
            // call.
            const KString lTemplate = lContainer->TemplatePath.Get();
            lContent(lTemplate.BufferConst());
            // The container's own template comes first and the extended ones follow in their
            // order, each in a "Content" field of its own. A container without a template object
            // has only the first.
            if (const KPqxContainerTemplate *lExtended = lContainer->GetContainerTemplate())
                for (int e = 0; e < lExtended->GetExtendTemplateCount(); ++e)
                    lContent(lExtended->GetExtendTemplatePath(e));
        }
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    return lResult;
}

} // namespace pqxsdk_2012_0
