/*
 * Turns the records of materials, layered textures and bindings into SDK objects, reading each
 * from the file's current block. Callers open the record and hand in the routine for its generic
 * part, which is run on the object once that object exists. For a material the path is
 * ReadMaterial, then CreateMaterial to choose the class, then the generic part, and for old
 * records ConvertOldMaterialProperties, which works on what the earlier steps left on the object.
 * The file keeps one read position, so fields and blocks must be closed in the reverse order of
 * their opening.
 */
#include "readers/KPqxShadingRecords.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxBindingTableEntry.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxEmbeddedMedia.h"
#include "readers/KPqxModelFields.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace pqxsdk_2012_0::KPqxShadingRecords {

namespace {

/// The value of an older property that exists, else false.
template <typename T>
bool OldValue(const KPqxSurfaceMaterial &pMaterial, const char *pName, EPqxType pType, T &outValue)
{
    // The output is written only when the property exists, so a caller can share one variable
    // between several lookups as long as it tests the result first.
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
    // A count of 1 with a lower-case type code means the single value is a whole array; anything
    // else, including a lone plain number, is read value by value below.
    if (pFile.FieldReadGetCount() == 1 && (lType == 'a' || lType == 'i' || lType == 'd')) {
        int lCount = 0;
        // The null pointer carries no data; its type alone selects the overload for T.
        const T *lArray = pFile.FieldReadArray(lCount, static_cast<const T *>(nullptr));
        // The elements may lie at an unaligned place of the file: copied as bytes.
        lValues.resize(size_t(std::max(lCount, 0)));
        if (!lValues.empty())
            std::memcpy(lValues.data(), lArray, lValues.size() * sizeof(T));
    } else {
        lValues.reserve(size_t(pFile.FieldReadGetCount()));
        // The count is taken once, before the first read, and the loop runs down from it, so the
        // values keep their file order.
        for (int i = pFile.FieldReadGetCount(); i > 0; --i)
            lValues.push_back(std::is_same_v<T, double> ? T(pFile.FieldReadDouble()) : T(pFile.FieldReadInt()));
    }
    pFile.FieldReadEnd();
    return lValues;
}

/// The string value of the current field, or empty when the field has no further value.
KString NextString(KPqxFile &pFile)
{
    // Testing the remainder first lets a short field yield empty strings for its missing tail.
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

void ReadNamedField(KPqxFile &pFile, KPqxObject &pObject, const std::function<void()> &pReadBlock)
{
    // The name is the field's own value, so it is taken before the block is entered. The field
    // itself is neither opened nor closed here; that stays with the caller.
    pObject.SetName(KPqxObject::StripPrefix(pFile.FieldReadString()).BufferConst());
    if (KPqxModelFields::EnterFieldBlock(pFile)) {
        pReadBlock();
        pFile.FieldReadBlockEnd();
    }
}

// The number selects the case of the switch in CreateMaterial. An unknown or empty model gives 0,
// and the resulting plain material has no Lambert properties for ConvertOldMaterialProperties to
// fill.
int ShadingClassOf(const KString &pShadingModel)
{
    if (pShadingModel.CompareNoCase("Phong") == 0 || pShadingModel.CompareNoCase("Blinn") == 0)
        return 2;
    return pShadingModel.CompareNoCase("Lambert") == 0 ? 1 : 0;
}

KPqxSurfaceMaterial *CreateMaterial(KPqxSdkManager &pManager, const KString &pName, const KString &pShadingModel,
                                    KPqxSurfaceMaterial *pReference)
{
    // A clone keeps the shading model of its reference: this branch returns before the model is
    // set, and pShadingModel is ignored.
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
    // A registered class takes precedence over the shading model. If its object turns out not to
    // be a surface material, the result is null, with no fallback to the built-in classes.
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
    // A record without a version counts as 100 and therefore goes through the conversion of old
    // properties below.
    const int lVersion = pFile.FieldReadIntField("Version", 100);
    const KString lShadingModel =
        pShadingModel.IsEmpty() ? pFile.FieldReadStringField("ShadingModel", "Phong") : pShadingModel;
    KPqxSurfaceMaterial *lMaterial = CreateMaterial(pManager, pName, lShadingModel, pReference);
    if (!lMaterial)
        return nullptr;
    lMaterial->MultiLayer.Set(pFile.FieldReadIntField("MultiLayer", 0) != 0);
    // Must come before the conversion, which looks up the old properties by name on the material.
    // Its result does not affect the material returned.
    pGenericPart(lMaterial);
    if (lVersion < 102)
        ConvertOldMaterialProperties(*lMaterial);
    return lMaterial;
}

void ConvertOldMaterialProperties(KPqxSurfaceMaterial &pMaterial)
{
    // Phong materials pass this test too, as their class derives from Lambert; the properties only
    // Phong has are handled after the second cast.
    KPqxSurfaceLambert *lLambert = KPqxCast<KPqxSurfaceLambert>(&pMaterial);
    if (!lLambert)
        return;
    pqxDouble3 lColor;
    double lNumber = 0.0;
    const auto lColorAndFactor = [&](const char *pOld, KPqxSurfaceMaterial::ColorProperty &pColor,
                                     KPqxSurfaceMaterial::FactorProperty &pFactor) {
        if (OldValue(pMaterial, pOld, ePqxDouble3, lColor)) {
            pColor.Set(lColor);
            // The old property held the final colour, so a factor of 1 leaves it unscaled.
            pFactor.Set(1.0);
        }
    };
    lColorAndFactor("Emissive", lLambert->EmissiveColor, lLambert->EmissiveFactor);
    lColorAndFactor("Ambient", lLambert->AmbientColor, lLambert->AmbientFactor);
    lColorAndFactor("Diffuse", lLambert->DiffuseColor, lLambert->DiffuseFactor);
    // Opacity is the inverse of transparency: an old opacity of 0.25 becomes a transparency factor
    // of 0.75.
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
    // The layers must exist before modes and alphas are set by index.
    pTexture.SetLayerRecordCount(int(lModes.size()));
    for (int i = 0; i < int(lModes.size()); ++i) {
        pTexture.SetTextureBlendMode(i, lModes[size_t(i)] < 0 || lModes[size_t(i)] > 29 ? 5 : lModes[size_t(i)]);
        pTexture.SetTextureAlpha(i, 1.0);
    }
    if (pWithAlphas) {
        const std::vector<double> lAlphas = ReadValues<double>(pFile, "Alphas");
        // The shorter list decides: with three modes and two alphas the third layer keeps alpha 1,
        // and surplus alphas are dropped.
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
        // Each call consumes one value, so these four statements must stay in file order. The
        // strings are copied out before the field is closed.
        const KString lSource = NextString(pFile);
        const KString lSourceType = NextString(pFile);
        const KString lDestination = NextString(pFile);
        const KString lDestinationType = NextString(pFile);
        pFile.FieldReadEnd();
        KPqxBindingTableEntry &lEntry = pTable.AddNewEntry();
        lEntry.SetSource(lSource.BufferConst());
        // The flag tells the two ends apart: true sets the source's type, false the destination's.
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
        if (KPqxModelFields::EnterFieldBlock(pFile)) {
            KString lFileName = pFile.FieldReadStringField("Filename");
            KString lRelativeName = pFile.FieldReadStringField("RelativeFilename");
            if (KPqxEmbeddedMedia::ExtractField(pFile, pSettings, "Content", lFileName, lRelativeName)) {
                // The separator goes only between names, so two files give "a|b". A file that is
                // not extracted adds to neither string, which keeps the absolute and relative
                // lists matched by position.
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

} // namespace pqxsdk_2012_0::KPqxShadingRecords
