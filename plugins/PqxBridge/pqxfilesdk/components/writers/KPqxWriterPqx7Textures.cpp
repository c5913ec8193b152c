// The version-7 writer's texture blocks: file textures (only the fields that differ from the
// file texture they are instanced from), layered textures with their layers' blend modes and
// alphas, and procedural textures.
#include "writers/KPqxWriterPqx7.h"

#include "fileio/KPqxFile.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxTextures.h"
#include "writers/KPqxWriterPqx7State.h"

#include <array>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

const char *Pqx7AlphaSourceName(int pSource)
{
    switch (pSource) {
    case KPqxTexture::eRGBIntensity:
        return "RGB_Intensity";
    case KPqxTexture::eAlphaBlack:
        return "Alpha_Black";
    default:
        return "None";
    }
}

std::array<int, 4> Pqx7CroppingOf(const KPqxTexture &pTexture)
{
    return {pTexture.GetCropping0(), pTexture.GetCropping1(), pTexture.GetCropping2(), pTexture.GetCropping3()};
}

void Pqx7WritePairField(KPqxFile &pFile, const char *pName, const KPqxVector2 &pPair)
{
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteDouble(pPair.GetAt(0));
    pFile.FieldWriteDouble(pPair.GetAt(1));
    pFile.FieldWriteEnd();
}

} // namespace

bool KPqxWriterPqx7::WriteFileTextureBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lTexture = KPqxCast<KPqxFileTexture>(pObject);
    if (!lTexture || !OpenObjectBlock(pObject, pBlockName))
        return false;
    KPqxFile &lFile = *mState->mFile;
    const auto *lReference = KPqxCast<KPqxFileTexture>(pObject->GetReferencedObject());
    const auto lDiffers = [&](auto pGet) { return !lReference || !(pGet(*lTexture) == pGet(*lReference)); };

    if (lDiffers([](const KPqxFileTexture &t) { return t.GetTextureType(); }))
        lFile.FieldWriteStringField("Type", lTexture->GetTextureType());
    lFile.FieldWriteIntField("Version", 202);
    if (lDiffers([](const KPqxFileTexture &t) { return t.GetNameWithPrefix(); }))
        lFile.FieldWriteStringField("TextureName", lTexture->GetNameWithPrefix());
    WriteObjectProperties(pObject);
    if (lDiffers([](const KPqxFileTexture &t) { return t.GetMediaName(); }))
        lFile.FieldWriteStringField("Media", (std::string("Video::") + lTexture->GetMediaName().BufferConst()).c_str());
    if (lDiffers([](const KPqxFileTexture &t) { return std::string(t.GetFileName()); }))
        lFile.FieldWriteStringField("FileName", lTexture->GetFileName());
    if (lDiffers([](const KPqxFileTexture &t) { return std::string(t.GetRelativeFileName()); }))
        lFile.FieldWriteStringField("RelativeFilename", lTexture->GetRelativeFileName());
    if (lDiffers([](const KPqxFileTexture &t) { return t.GetModelUVTranslation(); }))
        Pqx7WritePairField(lFile, "ModelUVTranslation", lTexture->GetModelUVTranslation());
    if (lDiffers([](const KPqxFileTexture &t) { return t.GetModelUVScaling(); }))
        Pqx7WritePairField(lFile, "ModelUVScaling", lTexture->GetModelUVScaling());
    if (lDiffers([](const KPqxFileTexture &t) { return int(t.GetAlphaSource()); }))
        lFile.FieldWriteStringField("Texture_Alpha_Source", Pqx7AlphaSourceName(lTexture->GetAlphaSource()));
    if (lDiffers([](const KPqxFileTexture &t) { return Pqx7CroppingOf(t); })) {
        lFile.FieldWriteBegin("Cropping");
        for (const int lValue : Pqx7CroppingOf(*lTexture))
            lFile.FieldWriteInt(lValue);
        lFile.FieldWriteEnd();
    }
    CloseObjectBlock();
    return true;
}

bool KPqxWriterPqx7::WriteLayeredTextureBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lTexture = KPqxCast<KPqxLayeredTexture>(pObject);
    if (!lTexture || !OpenObjectBlock(pObject, pBlockName))
        return false;
    KPqxFile &lFile = *mState->mFile;
    // Alphas per layer came with the 2012 layout.
    const bool lWithAlphas = GetFileExportVersion() == "PQX201200";
    lFile.FieldWriteIntField("LayeredTexture", lWithAlphas ? 101 : 100);
    WriteObjectProperties(pObject);
    const int lLayers = lTexture->GetLayerRecordCount();
    lFile.FieldWriteBegin("BlendModes");
    for (int i = 0; i < lLayers; ++i) {
        int lMode = 0;
        lTexture->GetTextureBlendMode(i, lMode);
        lFile.FieldWriteInt(lMode);
    }
    lFile.FieldWriteEnd();
    if (lWithAlphas) {
        lFile.FieldWriteBegin("Alphas");
        for (int i = 0; i < lLayers; ++i) {
            double lAlpha = 1.0;
            lTexture->GetTextureAlpha(i, lAlpha);
            lFile.FieldWriteDouble(lAlpha);
        }
        lFile.FieldWriteEnd();
    }
    CloseObjectBlock();
    return true;
}

bool KPqxWriterPqx7::WriteProceduralTextureBlock(KPqxObject *pObject, const char *pBlockName)
{
    if (!OpenObjectBlock(pObject, pBlockName))
        return false;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteIntField("ProceduralTexture", 100);
    WriteObjectProperties(pObject);
    CloseObjectBlock();
    return true;
}

} // namespace pqxsdk_2012_0
