#include "readers/KPqxShadingRecords.h"

#include "core/documents/KPqxThumbnails.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxBindingTableEntry.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxEmbeddedMedia.h"
#include "scene/KPqxVideo.h"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pqxsdk_2012_0::KPqxShadingRecords {

namespace {

/// The row of the text in a keyword table (exact case), or 0 when none matches.
int KeywordIndex(const KString &pText, std::initializer_list<std::string_view> pRows)
{
    int lIndex = 0;
    for (const std::string_view lRow : pRows) {
        if (std::string_view(pText.BufferConst(), pText.GetLen()) == lRow)
            return lIndex;
        ++lIndex;
    }
    return 0;
}

/// The value of an older property that exists, else false.
template <typename T>
bool OldValue(const KPqxSurfaceMaterial &pMaterial, const char *pName, EPqxType pType, T &outValue)
{
    const KPqxProperty lProperty = pMaterial.FindProperty(pName);
    if (!lProperty.IsValid())
        return false;
    outValue = lProperty.Get<T>(pType);
    return true;
}

/// The values of the named field, written one by one or as one array; none when it is absent.
template <typename T>
std::vector<T> ReadValues(KPqxFile &pFile, const char *pName)
{
    std::vector<T> lValues;
    if (!pFile.FieldReadBegin(pName))
        return lValues;
    const char lType = pFile.FieldReadGetType();
    if (pFile.FieldReadGetCount() == 1 && (lType == 'a' || lType == 'i' || lType == 'd')) {
        int lCount = 0;
        const T *lArray = pFile.FieldReadArray(lCount, static_cast<const T *>(nullptr));
        lValues.assign(lArray, lArray + std::max(lCount, 0));
    } else {
        lValues.reserve(size_t(pFile.FieldReadGetCount()));
        for (int i = pFile.FieldReadGetCount(); i > 0; --i)
            lValues.push_back(std::is_same_v<T, double> ? T(pFile.FieldReadDouble()) : T(pFile.FieldReadInt()));
    }
    pFile.FieldReadEnd();
    return lValues;
}

/// The string value of the current field, or empty when the field has no further value.
KString NextString(KPqxFile &pFile)
{
    return pFile.FieldReadGetRemain() > 0 ? KString(pFile.FieldReadString()) : KString();
}

} // namespace

bool ReadVersionAndGenericPart(KPqxFile *pFile, KPqxObject *pObject, int pDefaultVersion,
                               const GenericPart &pGenericPart)
{
    if (!pFile || !pObject)
        return true;
    pFile->FieldReadIntField("Version", pDefaultVersion);
    return pGenericPart(pObject);
}

bool EnterFieldBlock(KPqxFile &pFile)
{
    const bool lHasBlock = pFile.FieldHasBlock();
    if (pFile.FieldReadBlockBegin())
        return true;
    // A block that could not be read leaves the file in an empty child of its own.
    if (lHasBlock)
        pFile.FieldReadBlockEnd();
    return false;
}

void ReadNamedField(KPqxFile &pFile, KPqxObject &pObject, const std::function<void()> &pReadBlock)
{
    pObject.SetName(KPqxObject::StripPrefix(pFile.FieldReadString()).BufferConst());
    if (EnterFieldBlock(pFile)) {
        pReadBlock();
        pFile.FieldReadBlockEnd();
    }
}

int ShadingClassOf(const KString &pShadingModel)
{
    if (pShadingModel.CompareNoCase("Phong") == 0 || pShadingModel.CompareNoCase("Blinn") == 0)
        return 2;
    return pShadingModel.CompareNoCase("Lambert") == 0 ? 1 : 0;
}

KPqxSurfaceMaterial *CreateMaterial(KPqxSdkManager &pManager, const KString &pName, const KString &pShadingModel,
                                    KPqxSurfaceMaterial *pReference)
{
    if (pReference) {
        KPqxObject *lClone = pReference->Clone(1, nullptr);
        KPqxSurfaceMaterial *lMaterial = KPqxCast<KPqxSurfaceMaterial>(lClone);
        if (lMaterial)
            lMaterial->SetName(pName.BufferConst());
        else if (lClone)
            lClone->Destroy();
        return lMaterial;
    }
    KPqxSurfaceMaterial *lMaterial = nullptr;
    if (const KPqxClassId lClass = pManager.FindClass("ORVTSurfaceMaterialDefinition"); lClass.IsValid()) {
        KPqxObject *lCreated = pManager.CreateObject(lClass, pName.BufferConst());
        lMaterial = KPqxCast<KPqxSurfaceMaterial>(lCreated);
        if (!lMaterial && lCreated)
            lCreated->Destroy();
    } else {
        switch (ShadingClassOf(pShadingModel)) {
        case 2:
            lMaterial = KPqxSurfacePhong::Create(&pManager, pName.BufferConst());
            break;
        case 1:
            lMaterial = KPqxSurfaceLambert::Create(&pManager, pName.BufferConst());
            break;
        default:
            lMaterial = KPqxSurfaceMaterial::Create(&pManager, pName.BufferConst());
            break;
        }
    }
    if (lMaterial)
        lMaterial->ShadingModel.Set(pShadingModel);
    return lMaterial;
}

KPqxSurfaceMaterial *ReadMaterial(KPqxFile &pFile, KPqxSdkManager &pManager, const KString &pName,
                                  const KString &pShadingModel, KPqxSurfaceMaterial *pReference,
                                  const GenericPart &pGenericPart)
{
    const int lVersion = pFile.FieldReadIntField("Version", 100);
    const KString lShadingModel =
        pShadingModel.IsEmpty() ? pFile.FieldReadStringField("ShadingModel", "Phong") : pShadingModel;
    KPqxSurfaceMaterial *lMaterial = CreateMaterial(pManager, pName, lShadingModel, pReference);
    if (!lMaterial)
        return nullptr;
    lMaterial->MultiLayer.Set(pFile.FieldReadIntField("MultiLayer", 0) != 0);
    pGenericPart(lMaterial);
    if (lVersion < 102)
        ConvertOldMaterialProperties(*lMaterial);
    return lMaterial;
}

void ConvertOldMaterialProperties(KPqxSurfaceMaterial &pMaterial)
{
    KPqxSurfaceLambert *lLambert = KPqxCast<KPqxSurfaceLambert>(&pMaterial);
    if (!lLambert)
        return;
    pqxDouble3 lColor;
    double lNumber = 0.0;
    const auto lColorAndFactor = [&](const char *pOld, KPqxSurfaceMaterial::ColorProperty &pColor,
                                     KPqxSurfaceMaterial::FactorProperty &pFactor) {
        if (OldValue(pMaterial, pOld, ePqxDouble3, lColor)) {
            pColor.Set(lColor);
            pFactor.Set(1.0);
        }
    };
    lColorAndFactor("Emissive", lLambert->EmissiveColor, lLambert->EmissiveFactor);
    lColorAndFactor("Ambient", lLambert->AmbientColor, lLambert->AmbientFactor);
    lColorAndFactor("Diffuse", lLambert->DiffuseColor, lLambert->DiffuseFactor);
    if (OldValue(pMaterial, "Opacity", ePqxDouble, lNumber))
        lLambert->TransparencyFactor.Set(1.0 - lNumber);
    KPqxSurfacePhong *lPhong = KPqxCast<KPqxSurfacePhong>(&pMaterial);
    if (!lPhong)
        return;
    lColorAndFactor("Specular", lPhong->SpecularColor, lPhong->SpecularFactor);
    if (OldValue(pMaterial, "Shininess", ePqxDouble, lNumber))
        lPhong->ShininessExponent.Set(lNumber);
    if (OldValue(pMaterial, "Reflectivity", ePqxDouble, lNumber))
        lPhong->ReflectionFactor.Set(lNumber);
}

bool ReadLayeredTexture(KPqxFile &pFile, KPqxLayeredTexture &pTexture, bool pWithAlphas,
                        const GenericPart &pGenericPart)
{
    pFile.FieldReadIntField("Version", 100);
    // A record without "BlendModes" has no layers.
    const std::vector<int> lModes = ReadValues<int32_t>(pFile, "BlendModes");
    pTexture.SetLayerRecordCount(int(lModes.size()));
    for (int i = 0; i < int(lModes.size()); ++i) {
        pTexture.SetTextureBlendMode(i, lModes[size_t(i)] < 0 || lModes[size_t(i)] > 29 ? 5 : lModes[size_t(i)]);
        pTexture.SetTextureAlpha(i, 1.0);
    }
    if (pWithAlphas) {
        const std::vector<double> lAlphas = ReadValues<double>(pFile, "Alphas");
        const int lCount = std::min(int(lAlphas.size()), pTexture.GetLayerRecordCount());
        for (int i = 0; i < lCount; ++i) {
            const double lAlpha = lAlphas[size_t(i)];
            // Written so that a NaN becomes 0.
            pTexture.SetTextureAlpha(i, lAlpha > 1.0 ? 1.0 : (lAlpha >= 0.0 ? lAlpha : 0.0));
        }
    }
    return pGenericPart(&pTexture);
}

void ReadBindingEntries(KPqxFile &pFile, KPqxBindingTableBase &pTable)
{
    const int lCount = pFile.FieldGetInstanceCount("Entry");
    for (int i = 0; i < lCount && pFile.FieldReadBegin("Entry"); ++i) {
        const KString lSource = NextString(pFile);
        const KString lSourceType = NextString(pFile);
        const KString lDestination = NextString(pFile);
        const KString lDestinationType = NextString(pFile);
        pFile.FieldReadEnd();
        KPqxBindingTableEntry &lEntry = pTable.AddNewEntry();
        lEntry.SetSource(lSource.BufferConst());
        lEntry.SetEntryType(lSourceType.BufferConst(), true);
        lEntry.SetDestination(lDestination.BufferConst());
        lEntry.SetEntryType(lDestinationType.BufferConst(), false);
    }
}

void ReadBindingTableFiles(KPqxFile &pFile, const KPqxIOSettings *pSettings, KPqxBindingTable &pTable)
{
    KString lAbsolute;
    KString lRelative;
    bool lAny = false;
    while (pFile.FieldReadBegin("File")) {
        if (EnterFieldBlock(pFile)) {
            KString lFileName = pFile.FieldReadStringField("Filename");
            KString lRelativeName = pFile.FieldReadStringField("RelativeFilename");
            if (KPqxEmbeddedMedia::ExtractField(pFile, pSettings, "Content", lFileName, lRelativeName)) {
                if (lAny) {
                    lAbsolute += "|";
                    lRelative += "|";
                }
                lAbsolute += lFileName;
                lRelative += lRelativeName;
                lAny = true;
            }
            pFile.FieldReadBlockEnd();
        }
        pFile.FieldReadEnd();
    }
    if (lAny) {
        pTable.DescAbsoluteURL.Set(lAbsolute);
        pTable.DescRelativeURL.Set(lRelative);
    }
}

int AlphaSourceOf(const KString &pText)
{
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
    return KeywordIndex(pText, {"Standard", "ShadowMap", "LightMap", "SphericalReflexionMap", "SphereReflexionMap",
                                "BumpNormalMap"});
}

void ReadTextureNames(KPqxFile &pFile, KPqxFileTexture &pTexture, bool pStoreAbsent)
{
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
    if (pStoreAbsentAlphaSource || pFile.FieldGetInstanceCount("Texture_Alpha_Source") > 0)
        pTexture.SetAlphaSource(
            KPqxTexture::EAlphaSource(AlphaSourceOf(pFile.FieldReadStringField("Texture_Alpha_Source"))));
    if (pFile.FieldReadBegin("Cropping")) {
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
    pGenericPart(&pTexture);
    ReadTextureModelFields(pFile, pTexture, false);
    return true;
}

bool ReadVideoFields(KPqxFile &pFile, const KPqxIOSettings *pSettings, KPqxVideo &pVideo, bool pVersion7,
                     bool pDefaultFolder)
{
    pVideo.SetUseMipMap(pFile.FieldReadBoolField("UseMipMap", false));
    KString lFileName = pVideo.GetFileName();
    if (pVersion7) {
        pVideo.SetOriginalFormat(true);
        pVideo.SetOriginalFilename(lFileName.BufferConst());
    } else if (pFile.FieldReadIntField("Version", 0) > 100) {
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
    const int lByteSize = pThumbnail.GetSizeInBytes();
    uint8_t *lPixels = pThumbnail.GetThumbnailImage();
    if (pThumbnail.GetSize() != 0 && lPixels && lByteSize > 0 && pFile.FieldReadBegin("ImageData")) {
        std::fill(lPixels, lPixels + lByteSize, uint8_t(0));
        if (pByteArray) {
            int lCount = 0;
            const int8_t *lBytes = pFile.FieldReadByteArray(lCount);
            std::copy_n(reinterpret_cast<const uint8_t *>(lBytes), std::min(lCount, lByteSize), lPixels);
        } else {
            for (int i = 0; i < lByteSize; ++i)
                lPixels[i] = uint8_t(pFile.FieldReadInt());
        }
        pFile.FieldReadEnd();
    }
    const bool lResult = pGenericPart(&pThumbnail);
    return pThumbnail.GetSize() != 0 && lResult;
}

} // namespace pqxsdk_2012_0::KPqxShadingRecords
