/*
 * Fills texture, video and thumbnail objects from the record block the caller has already opened,
 * mixing direct field reads with a generic step passed in as a callback. Where that callback runs
 * differs: between the names and the model fields for a texture, first for a video, last for a
 * thumbnail. Keyword texts become numbers through one shared table search.
 */
#include "readers/KPqxMediaRecords.h"

#include "core/documents/KPqxThumbnails.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxFileTexture.h"
#include "readers/KPqxEmbeddedMedia.h"
#include "scene/KPqxVideo.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace pqxsdk_2012_0::KPqxMediaRecords {

namespace {

/// The row of the text in a keyword table (exact case), or 0 when none matches.
int KeywordIndex(const KString &pText, std::initializer_list<std::string_view> pRows)
{
    int lIndex = 0;
    for (const std::string_view lRow : pRows) {
        // Length and content must both match, so a longer text that only begins with a row is no
        // match.
        if (std::string_view(pText.BufferConst(), pText.GetLen()) == lRow)
            return lIndex;
        ++lIndex;
    }
    // Row 0 and an unknown text give the same result, so callers cannot tell them apart.
    return 0;
}

} // namespace

int AlphaSourceOf(const KString &pText)
{
    // The row position is the returned number, which `ReadTextureModelFields` casts to the enum:
    // "Alpha_Black" fails rows 0 and 1 and gives 2. Reordering rows would change what files mean.
    return KeywordIndex(pText, {"None", "RGB_Intensity", "Alpha_Black"});
}

int MappingTypeOf(const KString &pText)
{
    return KeywordIndex(pText, {"None", "Planar", "Spherical", "Cylindrical", "Box", "Face", "UV", "Environment"});
}

int PlanarNormalOf(const KString &pText)
{
    return KeywordIndex(pText, {"X", "Y", "Z"});
}

int TextureUseOf(const KString &pText)
{
    // The spelling "Reflexion" is part of the matched text; altering it would turn those uses into
    // 0.
    return KeywordIndex(
        pText, {"Standard", "ShadowMap", "LightMap", "SphericalReflexionMap", "SphereReflexionMap", "BumpNormalMap"});
}

void ReadTextureNames(KPqxFile &pFile, KPqxFileTexture &pTexture, bool pStoreAbsent)
{
    // Without the switch, a missing field leaves the name the texture already has.
    if (pStoreAbsent || pFile.FieldGetInstanceCount("TextureName") > 0)
        pTexture.SetName(KPqxObject::StripPrefix(pFile.FieldReadStringField("TextureName")).BufferConst());
    pTexture.SetFileName(pFile.FieldReadStringField("FileName").BufferConst());
    pTexture.SetRelativeFileName(pFile.FieldReadStringField("RelativeFilename").BufferConst());
    if (pStoreAbsent || pFile.FieldGetInstanceCount("Media") > 0)
        pTexture.SetMediaName(KPqxObject::StripPrefix(pFile.FieldReadStringField("Media")).BufferConst());
}

void ReadTextureModelFields(KPqxFile &pFile, KPqxTexture &pTexture, bool pStoreAbsentAlphaSource)
{
    double lPair[2] = {0.0, 0.0};
    if (pFile.FieldGetInstanceCount("ModelUVTranslation") > 0) {
        pFile.FieldReadDoublesField("ModelUVTranslation", lPair, nullptr, 2);
        pTexture.SetModelUVTranslation(KPqxVector2(lPair[0], lPair[1]));
    }
    if (pFile.FieldGetInstanceCount("ModelUVScaling") > 0) {
        pFile.FieldReadDoublesField("ModelUVScaling", lPair, nullptr, 2);
        pTexture.SetModelUVScaling(KPqxVector2(lPair[0], lPair[1]));
    }
    // The mapping runs on a missing field only with the switch, and then resets the source to 0.
    if (pStoreAbsentAlphaSource || pFile.FieldGetInstanceCount("Texture_Alpha_Source") > 0)
        pTexture.SetAlphaSource(
            KPqxTexture::EAlphaSource(AlphaSourceOf(pFile.FieldReadStringField("Texture_Alpha_Source"))));
    if (pFile.FieldReadBegin("Cropping")) {
        // File values 1, 2, 3, 4 reach the setter as 1, 3, 2, 4.
        int lCropping[4];
        for (int &lValue : lCropping)
            lValue = pFile.FieldReadInt();
        pFile.FieldReadEnd();
        // The n-th value is the n-th cropping integer; the setter takes them as a, c, b, d.
        pTexture.SetCropping(lCropping[0], lCropping[2], lCropping[1], lCropping[3]);
    }
}

bool ReadTexture(KPqxFile &pFile, KPqxFileTexture &pTexture, const GenericPart &pGenericPart)
{
    ReadTextureNames(pFile, pTexture, false);
    // Runs before the model fields, so those are set last; its result is not used.
    pGenericPart(&pTexture);
    ReadTextureModelFields(pFile, pTexture, false);
    return true;
}

bool ReadVideoFields(KPqxFile &pFile, const KPqxIOSettings *pSettings, KPqxVideo &pVideo, bool pVersion7,
                     bool pDefaultFolder)
{
    pVideo.SetUseMipMap(pFile.FieldReadBoolField("UseMipMap", false));
    // The name comes from the video, not from a field here, so the generic part must already have
    // run.
    KString lFileName = pVideo.GetFileName();
    if (pVersion7) {
        pVideo.SetOriginalFormat(true);
        // Stored before the extraction below, which may put another name in `lFileName`.
        pVideo.SetOriginalFilename(lFileName.BufferConst());
    } else if (pFile.FieldReadIntField("Version", 0) > 100) {
        // A "Version" of 100 or less, or none, leaves both original values untouched.
        pVideo.SetOriginalFormat(pFile.FieldReadBoolField("OriginalFormat", false));
        pVideo.SetOriginalFilename(pFile.FieldReadStringField("OriginalFilename").BufferConst());
    }
    KString lRelativeName = pFile.FieldReadStringField("RelativeFilename");
    if (pDefaultFolder)
        KPqxEmbeddedMedia::ExtractFieldToDefaultFolder(pFile, "Content", lFileName, lRelativeName);
    else
        KPqxEmbeddedMedia::ExtractField(pFile, pSettings, "Content", lFileName, lRelativeName);
    pVideo.SetFileName(lFileName.BufferConst());
    pVideo.SetRelativeFileName(lRelativeName.BufferConst());
    return !lFileName.IsEmpty();
}

bool ReadVideo(KPqxFile &pFile, const KPqxIOSettings *pSettings, KPqxVideo &pVideo, bool pVersion7,
               const GenericPart &pGenericPart)
{
    // For a referencing video the generic part's result is returned; otherwise it is ignored and
    // the file name decides.
    if (KPqxCast<KPqxVideo>(pVideo.GetReferencedObject()))
        return pGenericPart(&pVideo);
    pGenericPart(&pVideo);
    return ReadVideoFields(pFile, pSettings, pVideo, pVersion7, false);
}

bool ReadThumbnail(KPqxFile &pFile, KPqxThumbnail &pThumbnail, bool pByteArray, const GenericPart &pGenericPart)
{
    pFile.FieldReadIntField("Version", 100);
    pThumbnail.SetDataFormat(pFile.FieldReadIntField("Format", 0));
    pThumbnail.SetSize(pFile.FieldReadIntField("Size", 0));
    pFile.FieldReadIntField("ImageEncoding", 0);
    // Asked only after format and size are set.
    const int lByteSize = pThumbnail.GetSizeInBytes();
    uint8_t *lPixels = pThumbnail.GetThumbnailImage();
    // The field is opened last, so a failed earlier test leaves no block open.
    if (pThumbnail.GetSize() != 0 && lPixels && lByteSize > 0 && pFile.FieldReadBegin("ImageData")) {
        // Zeroing first covers short data: 10 bytes for a 16-byte image leave the last 6 at zero.
        std::fill(lPixels, lPixels + lByteSize, uint8_t(0));
        if (pByteArray) {
            int lCount = 0;
            const int8_t *lBytes = pFile.FieldReadByteArray(lCount);
            // The smaller count wins, so a longer array is cut at the image's end.
            std::copy_n(reinterpret_cast<const uint8_t *>(lBytes), std::min(lCount, lByteSize), lPixels);
        } else {
            for (int i = 0; i < lByteSize; ++i)
                lPixels[i] = uint8_t(pFile.FieldReadInt());
        }
        pFile.FieldReadEnd();
    }
    // Called before the size test, so it also runs for a thumbnail of size 0.
    const bool lResult = pGenericPart(&pThumbnail);
    return pThumbnail.GetSize() != 0 && lResult;
}

} // namespace pqxsdk_2012_0::KPqxMediaRecords
