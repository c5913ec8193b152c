// Materials of version-5 files: "Material" records of the later layout, "Material" fields of
// the geometry blocks of the older one.
#include "readers/KPqxReaderNative5.h"

#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "readers/KPqxShadingRecords.h"

namespace pqxsdk_2012_0 {

namespace {

/// The colour field into the colour with its factor 1, when the field is present.
void ReadColorAndFactor(KPqxFile &pFile, const char *pField, KPqxSurfaceMaterial::ColorProperty &pColor,
                        KPqxSurfaceMaterial::FactorProperty &pFactor)
{
    if (pFile.FieldGetInstanceCount(pField) <= 0)
        return;
    pqxDouble3 lColor;
    pFile.FieldReadDouble3Field(pField, lColor.mData);
    pColor.Set(lColor);
    pFactor.Set(1.0);
}

/// The settings of a material block of the older layout.
void ReadOldMaterialBlock(KPqxFile &pFile, KPqxSurfacePhong &pMaterial)
{
    pMaterial.ShadingModel.Set(pFile.FieldReadStringField("ShadingModel", "phong").ToLower());
    ReadColorAndFactor(pFile, "Ambient", pMaterial.AmbientColor, pMaterial.AmbientFactor);
    ReadColorAndFactor(pFile, "Diffuse", pMaterial.DiffuseColor, pMaterial.DiffuseFactor);
    ReadColorAndFactor(pFile, "Specular", pMaterial.SpecularColor, pMaterial.SpecularFactor);
    ReadColorAndFactor(pFile, "Emissive", pMaterial.EmissiveColor, pMaterial.EmissiveFactor);
    const pqxDouble3 lWhite{{1.0, 1.0, 1.0}};
    if (pFile.FieldGetInstanceCount("Shininess") > 0) {
        // Sections before version 3000 store the exponent scaled by 1.28.
        const double lShininess = pFile.FieldReadDoubleField("Shininess");
        pMaterial.ShininessExponent.Set(pFile.GetFileVersion() < 3000 ? lShininess / 1.28 : lShininess);
    }
    if (pFile.FieldGetInstanceCount("Reflectivity") > 0) {
        pMaterial.ReflectionFactor.Set(pFile.FieldReadDoubleField("Reflectivity"));
        pMaterial.ReflectionColor.Set(lWhite);
    }
    if (pFile.FieldGetInstanceCount("Alpha") > 0) {
        pMaterial.TransparentColor.Set(lWhite);
        pMaterial.TransparencyFactor.Set(1.0 - pFile.FieldReadDoubleField("Alpha"));
    }
}

} // namespace

bool KPqxReaderNative5::ReadMaterial(KPqxSurfacePhong *pMaterial)
{
    if (!mFile || !pMaterial)
        return true;
    KPqxFile &lFile = *mFile;
    if (lFile.IsBeforeVersion6()) {
        KPqxShadingRecords::ReadNamedField(lFile, *pMaterial, [&] { ReadOldMaterialBlock(lFile, *pMaterial); });
        return true;
    }
    lFile.FieldReadIntField("Version", 100);
    pMaterial->ShadingModel.Set(lFile.FieldReadStringField("ShadingModel", "phong").ToLower());
    pMaterial->MultiLayer.Set(lFile.FieldReadIntField("MultiLayer", 0) != 0);
    ReadProperties(pMaterial);
    return true;
}

void KPqxReaderNative5::ReadGeometryMaterials(KPqxLayerContainer *pGeometry)
{
    if (!mFile || !pGeometry)
        return;
    if (mIOSettings && !mIOSettings->GetBoolProp("Import|AdvOptGrp|FileFormat|Pqx|Material", true))
        return;
    while (mFile->FieldReadBegin("Material")) {
        if (KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(mManager, "")) {
            ReadMaterial(lMaterial);
            pGeometry->AddMaterial(lMaterial, 0, nullptr, true);
            // One material stands for the whole geometry, so that a second one makes the
            // element map by polygon.
            KPqxLayer *lLayer = pGeometry->GetLayer(0);
            KPqxLayerElementMaterial *lElement = lLayer ? lLayer->GetMaterials() : nullptr;
            if (lElement && lElement->GetMappingMode() == KPqxLayerElement::eNO_MAPPING)
                lElement->SetMappingMode(KPqxLayerElement::eALL_SAME);
        }
        mFile->FieldReadEnd();
    }
}

} // namespace pqxsdk_2012_0
