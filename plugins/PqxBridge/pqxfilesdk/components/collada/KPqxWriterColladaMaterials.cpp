// The COLLADA writer's materials and effects: one material element per material name, and an
// effect of the common profile whose shading element follows the material's class, its
// shading model or its CGFX implementation. A CGFX material imports its shader file through
// the effect's extra and sets the shader's parameters from the material's properties.
#include "collada/KPqxWriterCollada.h"

#include "collada/DaeBuild.h"
#include "collada/DaeIds.h"
#include "collada/DaeNavigation.h"
#include "core/math/KPqxMatrix.h"
#include "core/properties/KPqxProperty.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"
#include "system/KPqxColor.h"

namespace pqxsdk_2012_0 {

namespace {

// GetShaderImplementation accepts an implementation only if its language equals this text. The
// profile below names the technique that holds the shader import.
constexpr const char *cDaeShaderLanguage = "CGFX";
constexpr const char *cDaeShaderProfile = "NVIDIA_FXCOMPOSER";

// The factor is multiplied in because the COLLADA channels hold one colour and have no separate
// factor. Nothing is clamped here, so a factor above 1 can give components above 1.
KPqxColor DaeScaledColor(const pqxDouble3 &pColor, double pFactor)
{
    return KPqxColor(pColor[0] * pFactor, pColor[1] * pFactor, pColor[2] * pFactor);
}

KPqxColor DaeColorOf(const KPqxProperty &pColor)
{
    return DaeScaledColor(pColor.Get<pqxDouble3>(ePqxDouble3), 1.0);
}

// The colour of a named colour and factor: their product, either one alone (the factor as a
// grey), or black when the material has neither.
KPqxColor DaeNamedPairColor(const KPqxSurfaceMaterial &pMaterial, const char *pColor, const char *pFactor)
{
    const KPqxProperty lColor = pMaterial.FindPropertyOfType(pColor, DTColor);
    const KPqxProperty lFactor = pMaterial.FindPropertyOfType(pFactor, DTNumber);
    // A missing factor counts as 1, so a colour alone passes unchanged. Colour (0.8, 0.4, 0.2)
    // with factor 0.5 gives (0.4, 0.2, 0.1), and factor 0.5 without a colour gives the grey (0.5,
    // 0.5, 0.5).
    const double lScale = lFactor.IsValid() ? lFactor.Get<double>(ePqxDouble) : 1.0;
    if (lColor.IsValid())
        return DaeScaledColor(lColor.Get<pqxDouble3>(ePqxDouble3), lScale);
    return lFactor.IsValid() ? KPqxColor(lScale, lScale, lScale) : KPqxColor(0.0, 0.0, 0.0);
}

// The property has to match in both name and type; a property of that name with another type
// counts as absent and the channel is left out. No factor is applied, because the reflection and
// transparency factors are written as channels of their own.
void DaeAddNamedColorIfPresent(xmlNode *pShading, const KPqxSurfaceMaterial &pMaterial, const char *pChannel,
                               const char *pName)
{
    const KPqxProperty lColor = pMaterial.FindPropertyOfType(pName, DTColor);
    if (lColor.IsValid())
        DaeAddColor3(pShading, pChannel, DaeColorOf(lColor));
}

void DaeAddNamedNumberIfPresent(xmlNode *pShading, const KPqxSurfaceMaterial &pMaterial, const char *pChannel,
                                const char *pName)
{
    const KPqxProperty lNumber = pMaterial.FindPropertyOfType(pName, DTNumber);
    if (lNumber.IsValid())
        DaeAddFloat(pShading, pChannel, lNumber.Get<double>(ePqxDouble));
}

// The channels of a material known by its shading model only: emission (with the ambient,
// diffuse and specular pairs unless the model is constant), then what it has of the rest.
void DaeWriteNamedChannels(xmlNode *pShading, const KPqxSurfaceMaterial &pMaterial, bool pConstant)
{
    // The channels are written in the order the common profile's schema demands, from emission to
    // transparency. Keep that order when adding one. The colour pairs are written even if the
    // material lacks them, as black, while the IfPresent helpers leave their channel out.
    DaeAddColor3(pShading, "emission", DaeNamedPairColor(pMaterial, "EmissiveColor", "EmissiveFactor"));
    if (!pConstant) {
        DaeAddColor3(pShading, "ambient", DaeNamedPairColor(pMaterial, "AmbientColor", "AmbientFactor"));
        DaeAddColor3(pShading, "diffuse", DaeNamedPairColor(pMaterial, "DiffuseColor", "DiffuseFactor"));
        DaeAddColor3(pShading, "specular", DaeNamedPairColor(pMaterial, "SpecularColor", "SpecularFactor"));
        DaeAddNamedNumberIfPresent(pShading, pMaterial, "shininess", "ShininessExponent");
        DaeAddNamedColorIfPresent(pShading, pMaterial, "reflective", "ReflectionColor");
    }
    DaeAddNamedNumberIfPresent(pShading, pMaterial, "reflectivity", "ReflectionFactor");
    DaeAddNamedColorIfPresent(pShading, pMaterial, "transparent", "TransparentColor");
    DaeAddNamedNumberIfPresent(pShading, pMaterial, "transparency", "TransparencyFactor");
}

// The channels every Lambert material has, before and after the Phong ones.
void DaeWriteLambertLighting(xmlNode *pShading, const KPqxSurfaceLambert &pLambert)
{
    DaeAddColor3(pShading, "emission", DaeScaledColor(pLambert.EmissiveColor.Get(), pLambert.EmissiveFactor.Get()));
    DaeAddColor3(pShading, "ambient", DaeScaledColor(pLambert.AmbientColor.Get(), pLambert.AmbientFactor.Get()));
    DaeAddColor3(pShading, "diffuse", DaeScaledColor(pLambert.DiffuseColor.Get(), pLambert.DiffuseFactor.Get()));
}

// Kept apart from the lighting channels because a Phong material has to write specular, shininess
// and reflection between the two groups to keep the schema's order.
void DaeWriteLambertTransparency(xmlNode *pShading, const KPqxSurfaceLambert &pLambert)
{
    xmlNode *lTransparent = DaeAddColor3(pShading, "transparent", DaeColorOf(pLambert.TransparentColor));
    // RGB_ZERO tells the reader that zero means opaque, so a transparency factor of 0 leaves the
    // surface fully visible.
    DaeSetAttribute(lTransparent, "opaque", "RGB_ZERO");
    DaeAddFloat(pShading, "transparency", pLambert.TransparencyFactor.Get());
}

// The text after the url's last dot when that dot lies in the file name.
KString DaeUrlExtension(const KString &pUrl)
{
    const char *lText = pUrl.BufferConst();
    const char *lDot = nullptr;
    // A path separator resets the dot, so dots in folder names do not count. "fx.v2/metal.cgfx"
    // gives "cgfx", while "fx.v2/metal" gives an empty text. Both kinds of slash are recognised.
    for (const char *p = lText; *p; ++p) {
        if (*p == '.')
            lDot = p;
        else if (*p == '/' || *p == '\\')
            lDot = nullptr;
    }
    return KString(lDot ? lDot + 1 : "");
}

} // namespace

KPqxImplementation *KPqxWriterCollada::GetShaderImplementation(const KPqxSurfaceMaterial &pMaterial)
{
    // The default implementation is preferred, and the first one in the list stands in when there
    // is no default. Other implementations are not searched, so a shader in the expected language
    // further down the list is not found.
    KPqxObject *lImplementation = pMaterial.GetDefaultImplementation();
    if (!lImplementation)
        lImplementation = pMaterial.GetImplementation(0);
    KPqxImplementation *lShader = KPqxCast<KPqxImplementation>(lImplementation);
    return lShader && lShader->ShaderLanguage.Get() == cDaeShaderLanguage ? lShader : nullptr;
}

// The name serves as the id and as the key for finding a material already written, so nodes that
// share a material share one element. Polygon sets use the same name as their symbol and
// WriteMeshInstance uses it as its target; a change to how the id is made has to reach both.
xmlNode *KPqxWriterCollada::WriteMaterial(KPqxSurfaceMaterial *pMaterial)
{
    if (!pMaterial)
        return nullptr;
    const KString lName(pMaterial->GetName());
    if (xmlNode *lWritten = DaeFindChildByAttribute(mLibraries[eMaterials], "id", lName.BufferConst(), ""))
        return lWritten;
    xmlNode *lMaterial = DaeAddElement(GetLibrary(eMaterials), "material");
    if (!lMaterial)
        return nullptr;
    DaeSetAttribute(lMaterial, "id", lName.BufferConst());
    DaeSetAttribute(lMaterial, "name", lName.BufferConst());
    xmlNode *lInstance = DaeAddElement(lMaterial, "instance_effect");
    const KString lEffectId = lName + cDaeEffectSuffix;
    DaeSetAttribute(lInstance, "url", (KString("#") + lEffectId).BufferConst());

    if (KPqxImplementation *lShader = GetShaderImplementation(*pMaterial))
        if (const KPqxBindingTable *lTable = lShader->GetRootTable())
            for (uint64_t e = 0; e < lTable->GetEntryCount(); ++e) {
                const KPqxBindingTableEntry &lEntry = lTable->GetEntry(size_t(e));
                const KPqxProperty lProperty = pMaterial->FindPropertyHierarchical(lEntry.GetSource());
                xmlNode *lSetparam = DaeAddElement(lInstance, "setparam");
                DaeSetAttribute(lSetparam, "ref", lEntry.GetDestination());
                WriteParamValue(lProperty, lSetparam);
            }
    // The effect is written after the instance that refers to it. That works because the reference
    // is an id in a url, built from the same lEffectId.
    WriteEffect(pMaterial, lEffectId);
    return lMaterial;
}

xmlNode *KPqxWriterCollada::WriteEffect(KPqxSurfaceMaterial *pMaterial, const KString &pEffectId)
{
    // Effects are looked up by id as well, so a repeated call returns the existing element and
    // adds nothing.
    if (xmlNode *lWritten = DaeFindChildByAttribute(mLibraries[eEffects], "id", pEffectId.BufferConst(), ""))
        return lWritten;
    xmlNode *lEffect = DaeAddElement(GetLibrary(eEffects), "effect");
    if (!lEffect)
        return nullptr;
    DaeSetAttribute(lEffect, "id", pEffectId.BufferConst());
    DaeSetAttribute(lEffect, "name", pMaterial->GetName());
    xmlNode *lTechnique = DaeAddElement(DaeAddElement(lEffect, "profile_COMMON"), "technique");
    DaeSetAttribute(lTechnique, "sid", "standard");

    const KString lModel = pMaterial->ShadingModel.Get();
    // Stays null unless the shader branch below is the one taken. A material that is handled by
    // its class or by its model name therefore returns before the import extra.
    KPqxImplementation *lShader = nullptr;
    // Phong must be tested before Lambert. The Phong class is passed as a Lambert to the helpers,
    // so it derives from it; with the order reversed a Phong material would match Lambert and lose
    // its specular and reflection channels.
    if (const KPqxSurfacePhong *lPhong = KPqxCast<KPqxSurfacePhong>(pMaterial)) {
        xmlNode *lShading = DaeAddElement(lTechnique, "phong");
        DaeWriteLambertLighting(lShading, *lPhong);
        DaeAddColor3(lShading, "specular", DaeScaledColor(lPhong->SpecularColor.Get(), lPhong->SpecularFactor.Get()));
        DaeAddFloat(lShading, "shininess", lPhong->ShininessExponent.Get());
        DaeAddColor3(lShading, "reflective", DaeColorOf(lPhong->ReflectionColor));
        DaeAddFloat(lShading, "reflectivity", lPhong->ReflectionFactor.Get());
        DaeWriteLambertTransparency(lShading, *lPhong);
    } else if (const KPqxSurfaceLambert *lLambert = KPqxCast<KPqxSurfaceLambert>(pMaterial)) {
        xmlNode *lShading = DaeAddElement(lTechnique, "lambert");
        DaeWriteLambertLighting(lShading, *lLambert);
        DaeWriteLambertTransparency(lShading, *lLambert);
    } else if (lModel == "constant") {
        DaeWriteNamedChannels(DaeAddElement(lTechnique, "constant"), *pMaterial, true);
    } else if (lModel == "blinn") {
        DaeWriteNamedChannels(DaeAddElement(lTechnique, "blinn"), *pMaterial, false);
    } else if ((lShader = GetShaderImplementation(*pMaterial)) != nullptr) {
        // The technique of the common profile must contain a shading element, so an empty one
        // stands here while the real look comes from the imported shader file.
        DaeAddElement(lTechnique, "constant");
    } else {
        DaeWriteNamedChannels(DaeAddElement(lTechnique, "phong"), *pMaterial, false);
    }
    if (!lShader)
        return lEffect;

    xmlNode *lExtra = DaeAddElement(lEffect, "extra");
    DaeSetAttribute(lExtra, "type", "import");
    xmlNode *lImport = DaeAddElement(DaeAddTechnique(lExtra, cDaeShaderProfile), "import");
    KString lUrl;
    if (const KPqxBindingTable *lTable = lShader->GetRootTable()) {
        // The absolute url wins and the relative one is the fallback. Without a root table the url
        // stays empty, and the import element is written all the same.
        lUrl = lTable->DescAbsoluteURL.Get();
        if (lUrl.IsEmpty())
            lUrl = lTable->DescRelativeURL.Get();
    }
    DaeSetAttribute(lImport, "url", lUrl.BufferConst());
    DaeSetAttribute(lImport, "compiler_options", "");
    // The profile is the extension of the shader file, so a url ending in "metal.cgfx" gives
    // "cgfx".
    DaeSetAttribute(lImport, "profile", DaeUrlExtension(lUrl).BufferConst());
    return lEffect;
}

// Adds at most one value element to the parent, named after the property's type. An invalid
// property or a type not listed here adds nothing.
void KPqxWriterCollada::WriteParamValue(const KPqxProperty &pProperty, xmlNode *pParent)
{
    if (!pProperty.IsValid())
        return;
    // A connected texture is checked first and replaces the property's own value. The text that
    // WriteImage returns becomes the surface's init_from, which ties the parameter to the image.
    if (KPqxFileTexture *lTexture = pProperty.GetSrcObject<KPqxFileTexture>(0)) {
        xmlNode *lSurface = DaeAddElement(pParent, "surface");
        DaeSetAttribute(lSurface, "type", "2D");
        DaeAddElement(lSurface, "init_from", WriteImage(lTexture).BufferConst());
        return;
    }
    const KPqxDataType lType = pProperty.GetPropertyDataType();
    if (lType == DTInteger) {
        DaeAddElement(pParent, "int", KString(pProperty.Get<int>(ePqxInt)).BufferConst());
    } else if (lType == DTVector) {
        // The three numbers are joined by single spaces, as COLLADA expects for a list of floats.
        const pqxDouble3 lValue = pProperty.Get<pqxDouble3>(ePqxDouble3);
        const KString lText =
            DaeNumberText(lValue[0]) + " " + DaeNumberText(lValue[1]) + " " + DaeNumberText(lValue[2]);
        DaeAddElement(pParent, "float3", lText.BufferConst());
    } else if (lType == DTFloat) {
        DaeAddElement(pParent, "float", DaeNumberText(pProperty.Get<float>(ePqxFloat)).BufferConst());
    } else if (lType == DTMatrixTransformation) {
        const KPqxMatrix lMatrix(pProperty.Get<pqxDouble44>(ePqxDouble44));
        DaeAddElement(pParent, "float4x4", DaeMatrixColumnsToText(lMatrix).BufferConst());
    } else if (lType == DTKString) {
        DaeAddElement(pParent, "string", pProperty.Get<KString>(ePqxString).BufferConst());
    }
}

} // namespace pqxsdk_2012_0
