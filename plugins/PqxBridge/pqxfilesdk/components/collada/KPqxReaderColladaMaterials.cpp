// The COLLADA reader's shading: materials become the Lambert or Phong material of the effect
// they instance, effect channels colours, numbers or textures found through the effect's
// parameters, and images file textures whose names are made full against the document's
// folder.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeObjects.h"
#include "collada/DaeParse.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"

#include <cctype>

namespace pqxsdk_2012_0 {

namespace {

// The texture wrap modes.
constexpr int cDaeWrapRepeat = 0;
constexpr int cDaeWrapClamp = 1;

// Gives an empty string when no token is read, so callers can compare the result without a check.
KString DaeTokenOf(const xmlNode *pElement)
{
    KString lToken;
    DaeReadToken(pElement, lToken);
    return lToken;
}

// The value is handed over by address together with its type tag, and the two must agree;
// DaeSetColor does the same with three doubles.
void DaeSetFactor(KPqxProperty &pProperty, double pValue)
{
    pProperty.Set(&pValue, ePqxDouble);
}

void DaeSetColor(KPqxProperty &pProperty, double r, double g, double b)
{
    const pqxDouble3 lColor{{r, g, b}};
    pProperty.Set(&lColor, ePqxDouble3);
}

// The value of a number or colour property from the element's child of the name: its number,
// or its first three numbers; 0 each when the child or a number is missing.
void DaeSetValueFrom(KPqxProperty &pProperty, const xmlNode *pElement, const char *pNumber, const char *pColor)
{
    // The property's own type chooses the child to read, so one call serves a number such as
    // ShininessExponent and a colour such as DiffuseColor. A property of another type is left as
    // it is.
    const EPqxType lType = pProperty.GetPropertyDataType().GetType();
    if (lType == ePqxDouble) {
        double lValue = 0.0;
        DaeReadDouble(DaeFindChild(pElement, pNumber), lValue);
        DaeSetFactor(pProperty, lValue);
    } else if (lType == ePqxDouble3) {
        // Four numbers are read, as COLLADA colours carry an alpha, and the fourth is dropped.
        double lColor[4] = {0.0, 0.0, 0.0, 0.0};
        DaeReadDouble4(DaeFindChild(pElement, pColor), lColor);
        DaeSetColor(pProperty, lColor[0], lColor[1], lColor[2]);
    }
}

// "file:///" before a drive ("C|/", "C:/") goes whole; before anything else the slash of an
// absolute path stays. "./" is dropped only where the path starts with it.
KString DaeImagePath(const KString &pPath)
{
    const char *p = pPath.BufferConst();
    if (pPath.Find("file:///") == 0) {
        const char *lRest = p + 8;
        // The tests run from left to right and stop at the terminating zero, so a short rest is
        // not read past its end. The cast is needed because isalpha is undefined for negative char
        // values.
        const bool lDrive = std::isalpha(static_cast<unsigned char>(lRest[0])) && (lRest[1] == '|' || lRest[1] == ':') &&
                            (lRest[2] == '/' || lRest[2] == '\\');
        return KString(lDrive ? lRest : p + 7);
    }
    if (pPath.Find("file://") == 0)
        return KString(p + 7);
    if (pPath.Find("./") == 0)
        return KString(p + 2);
    return pPath;
}

} // namespace

// Gives the material made from the instanced effect, under the name and id of the material
// element. Null comes back when there is no instance or the effect yields no surface material.
KPqxObject *KPqxReaderCollada::ReadMaterial(xmlNode *pMaterial)
{
    const KString lName = DaeGetAttribute(pMaterial, "name");
    const KString lId = DaeGetAttribute(pMaterial, "id");
    xmlNode *lInstance = DaeFindChild(pMaterial, "instance_effect");
    if (!lInstance) {
        ReportError(KString("No <instance_effect> element found for the <material> element with ID \"") + lId + "\"");
        return nullptr;
    }
    // The instance must be on the scope before the effect is requested: ReadEffect runs inside
    // GetLibraryObject, and ReadColorOrTexture looks up the instance's "setparam" values there.
    mEffectScope.Push(lInstance);
    KPqxSurfaceMaterial *lMaterial =
        KPqxCast<KPqxSurfaceMaterial>(GetLibraryObject(cLibraries[eEffects], DaeGetUrlId(lInstance)));
    if (lMaterial) {
        DaeSetObjectNameAndId(lMaterial, lName, lId);
        // Runs after the material has its final name, from which the implementation's name is
        // built.
        if (KPqxObject *lImplementation = lMaterial->GetImplementation(0))
            lImplementation->SetName((KString(lMaterial->GetName()) + "_Implementation").BufferConst());
    }
    // Reached with or without a material, so the scope is left as it was found.
    mEffectScope.Pop();
    return lMaterial;
}

// Tries a shader import first, then reads the common profile. The first element within "technique"
// is the shading model, and its children are the channels. The profile stays on the scope while
// channels are read, so each return after the push needs its own pop.
KPqxObject *KPqxReaderCollada::ReadEffect(xmlNode *pEffect)
{
    const xmlNode *lExtra = DaeFindChild(pEffect, "extra");
    if (lExtra && DaeAttributeEquals(lExtra, "type", "import"))
        if (xmlNode *lTechnique = DaeFindTechnique(lExtra, "NVIDIA_FXCOMPOSER"))
            return ReadShaderImport(lTechnique);

    xmlNode *lProfile = DaeFindChild(pEffect, "profile_COMMON");
    mEffectScope.Push(lProfile);
    const xmlNode *lTechnique = DaeFindChild(lProfile, "technique");
    xmlNode *lShading = nullptr;
    for (xmlNode *lChild = lTechnique ? lTechnique->children : nullptr; lChild && !lShading; lChild = lChild->next)
        if (lChild->type == XML_ELEMENT_NODE && lChild->name)
            lShading = lChild;
    if (!lShading) {
        mEffectScope.Pop();
        return nullptr;
    }
    const KString lEffectName = DaeGetAttribute(pEffect, "name");
    const char *lShadingName = reinterpret_cast<const char *>(lShading->name);
    // In lower case, so "Lambert" and "lambert" choose the same class.
    const KString lModel = KString(lShadingName).ToLower();

    KPqxSurfaceLambert *lLambert = nullptr;
    KPqxSurfacePhong *lPhong = nullptr;
    if (lModel == "lambert") {
        lLambert = KPqxSurfaceLambert::Create(mScene, lEffectName.BufferConst());
    } else {
        // Any model other than Lambert becomes a Phong; for "blinn", for example, a warning is
        // given as well.
        if (lModel != "phong")
            ReportWarning(KString("A <material> element with type \"") + lShadingName +
                          "\" is converted to Phong material.");
        lPhong = KPqxSurfacePhong::Create(mScene, lEffectName.BufferConst());
        // The shared channels are set through lLambert for both classes. A null lPhong marks a
        // true Lambert from here on.
        lLambert = lPhong;
    }
    if (!lLambert) {
        mEffectScope.Pop();
        return nullptr;
    }
    ReadTransparency(lShading, lLambert);
    if (lPhong) {
        // Channels the effect does not name end up black and without reflection instead of keeping
        // the class's defaults. This must come before the loop, or it would wipe out the values
        // read there.
        DaeSetFactor(lPhong->ReflectionFactor, 0.0);
        DaeSetColor(lPhong->AmbientColor, 0.0, 0.0, 0.0);
        DaeSetColor(lPhong->DiffuseColor, 0.0, 0.0, 0.0);
        DaeSetColor(lPhong->SpecularColor, 0.0, 0.0, 0.0);
    }
    // A channel colour (or texture) with its factor 1.
    const auto Channel = [this](xmlNode *pChannel, KPqxProperty &pColor, KPqxProperty *pFactor) {
        ReadColorOrTexture(pChannel, pColor);
        if (pFactor)
            DaeSetFactor(*pFactor, 1.0);
    };
    // Children are taken in document order. With "reflective" followed by a "reflectivity" of 0.3,
    // the reflection factor is first set to 1 with the colour and then to 0.3.
    for (xmlNode *lChild = lShading->children; lChild; lChild = lChild->next) {
        if (lChild->type != XML_ELEMENT_NODE || !lChild->name)
            continue;
        const KString lName(reinterpret_cast<const char *>(lChild->name));
        if (lName == "emission") {
            Channel(lChild, lLambert->EmissiveColor, &lLambert->EmissiveFactor);
        } else if (lName == "ambient") {
            Channel(lChild, lLambert->AmbientColor, &lLambert->AmbientFactor);
        } else if (lName == "diffuse") {
            Channel(lChild, lLambert->DiffuseColor, &lLambert->DiffuseFactor);
        } else if (lPhong && lName == "specular") {
            Channel(lChild, lPhong->SpecularColor, &lPhong->SpecularFactor);
        } else if (lPhong && lName == "shininess") {
            // Shininess is a plain number without a factor of its own, hence the null.
            Channel(lChild, lPhong->ShininessExponent, nullptr);
        } else if (lPhong && lName == "reflective") {
            Channel(lChild, lPhong->ReflectionColor, &lPhong->ReflectionFactor);
        } else if (lPhong && lName == "reflectivity") {
            Channel(lChild, lPhong->ReflectionFactor, nullptr);
        } else if (lName != "transparent" && lName != "transparency" && lName != "index_of_refraction" &&
                   (lPhong || (lName != "reflective" && lName != "reflectivity"))) {
            // The two transparency elements were dealt with by ReadTransparency and bring no
            // warning here, nor does the index of refraction. On a Lambert the two reflection
            // channels are passed over silently too, but "specular" and "shininess" are reported.
            ReportWarning(KString("Material parameter not supported: ") + lName);
        }
    }
    mEffectScope.Pop();
    return lLambert;
}

// Turns the opaque mode, the colour and the transparency number into one TransparentColor, where 0
// means opaque. With neither element present the defaults give 1 - 1 * 1 = 0, an opaque material.
bool KPqxReaderCollada::ReadTransparency(xmlNode *pShading, KPqxSurfaceLambert *pMaterial)
{
    KString lMode = "A_ONE";
    double lColor[4] = {1.0, 1.0, 1.0, 1.0};
    double t = 1.0;
    if (const xmlNode *lTransparency = DaeFindChild(pShading, "transparency")) {
        // A missing element counts as 1, while one that is present starts from 0.
        double lValue = 0.0;
        DaeReadDouble(lTransparency, lValue);
        t = lValue;
    }
    if (const xmlNode *lTransparent = DaeFindChild(pShading, "transparent")) {
        const KString lOpaque = DaeGetAttribute(lTransparent, "opaque");
        if (!lOpaque.IsEmpty())
            lMode = lOpaque;
        if (const xmlNode *lColorElement = DaeFindChild(lTransparent, "color"))
            DaeReadDouble4(lColorElement, lColor);
        if (DaeFindChild(lTransparent, "texture") && lMode != "RGB_ZERO")
            ReportWarning(KString("Unsupported opaque mode for transparent texture: \"") + lMode + "\"");
    }
    const double r = lColor[0], g = lColor[1], b = lColor[2], a = lColor[3];
    // With the colour (0.2, 0.4, 0.6) and a transparency of 0.5, RGB_ZERO gives (0.1, 0.2, 0.3)
    // and RGB_ONE gives (0.9, 0.8, 0.7). The alpha modes use only the fourth number for all three
    // components: an alpha of 1 with 0.25 gives 0.75 for A_ONE and 0.25 for A_ZERO.
    if (lMode == "RGB_ZERO")
        DaeSetColor(pMaterial->TransparentColor, r * t, g * t, b * t);
    else if (lMode == "RGB_ONE")
        DaeSetColor(pMaterial->TransparentColor, 1.0 - r * t, 1.0 - g * t, 1.0 - b * t);
    else if (lMode == "A_ONE")
        DaeSetColor(pMaterial->TransparentColor, 1.0 - a * t, 1.0 - a * t, 1.0 - a * t);
    else if (lMode == "A_ZERO")
        DaeSetColor(pMaterial->TransparentColor, a * t, a * t, a * t);
    else {
        // An unknown mode leaves both the transparent colour and its factor untouched; the result
        // is still true.
        ReportWarning(KString("Invalid opaque mode \"") + lMode + "\"");
        return true;
    }
    // The number is already multiplied into the colour, so the factor is 1 and does not apply it
    // twice.
    DaeSetFactor(pMaterial->TransparencyFactor, 1.0);
    return true;
}

// Looks for a parameter reference, then a texture, then a value written in place, and uses the
// first one found. The effect's profile must be on the scope for the first two.
void KPqxReaderCollada::ReadColorOrTexture(xmlNode *pChannel, KPqxProperty &pProperty)
{
    if (const xmlNode *lParam = DaeFindChild(pChannel, "param")) {
        const KString lRef = DaeGetAttribute(lParam, "ref");
        const xmlNode *lDeclared = mEffectScope.FindNewparam(lRef.BufferConst());
        // The parameter has to be declared by a "newparam"; a "setparam" alone has no effect.
        // Where both exist, the value of the "setparam" replaces the declared one.
        if (!lDeclared)
            return;
        if (const xmlNode *lSet = mEffectScope.FindSetparam(lRef.BufferConst()))
            lDeclared = lSet;
        DaeSetValueFrom(pProperty, lDeclared, "float", "float4");
        return;
    }
    if (xmlNode *lTexture = DaeFindChild(pChannel, "texture")) {
        // A texture is connected to the property as a source; if it cannot be made, the property
        // stays as it was.
        if (KPqxTexture *lSdkTexture = ReadTexture(lTexture))
            pProperty.ConnectSrcObject(lSdkTexture);
        return;
    }
    DaeSetValueFrom(pProperty, pChannel, "float", "color");
}

// Follows the chain from sampler to surface to image: the attribute names a sampler parameter, its
// "source" names a surface parameter, and the "init_from" of that surface holds the image id. If
// the chain breaks off, the attribute itself is used as the image id.
KPqxTexture *KPqxReaderCollada::ReadTexture(xmlNode *pTexture)
{
    KString lImageId = DaeGetAttribute(pTexture, "texture");
    if (const xmlNode *lSampler = mEffectScope.FindNewparam(lImageId.BufferConst())) {
        const KString lSurfaceSid = DaeTokenOf(DaeFindChild(DaeFindChild(lSampler, "sampler2D"), "source"));
        const xmlNode *lSurface = DaeFindChild(mEffectScope.FindNewparam(lSurfaceSid.BufferConst()), "surface");
        if (const xmlNode *lInitFrom = DaeFindChild(lSurface, "init_from"))
            lImageId = DaeTokenOf(lInitFrom);
    }
    KPqxTexture *lTexture = KPqxCast<KPqxTexture>(GetLibraryObject(cLibraries[eImages], lImageId));
    if (!lTexture)
        return nullptr;
    const xmlNode *lTavrin = DaeFindTechnique(DaeFindChild(pTexture, "extra"), "TAVRIN");
    if (!lTavrin)
        return lTexture;
    // Settings the technique does not mention are set to repeat and blend mode 0.
    int lWrapU = cDaeWrapRepeat, lWrapV = cDaeWrapRepeat, lBlend = 0;
    for (xmlNode *lChild = lTavrin->children; lChild; lChild = lChild->next) {
        if (lChild->type != XML_ELEMENT_NODE || !lChild->name)
            continue;
        const KString lName(reinterpret_cast<const char *>(lChild->name));
        // In upper case, so "false" and "FALSE" both clamp. Any other text, such as "1" or "true",
        // repeats.
        const KString lToken = DaeTokenOf(lChild).ToUpper();
        if (lName == "wrapU") {
            lWrapU = lToken == "FALSE" ? cDaeWrapClamp : cDaeWrapRepeat;
        } else if (lName == "wrapV") {
            lWrapV = lToken == "FALSE" ? cDaeWrapClamp : cDaeWrapRepeat;
        } else if (lName == "blend_mode") {
            if (lToken == "NONE") {
                lBlend = 0;
            } else {
                // An unknown mode is warned about and then treated like ADD.
                if (lToken != "ADD")
                    ReportWarning(KString("Texture blend mode not recognized: ") + lToken);
                lBlend = 1;
            }
        } else {
            ReportWarning(KString("This texture parameter not supported: ") + lName);
        }
    }
    lTexture->SetWrapMode(lWrapU, lWrapV);
    lTexture->SetBlendMode(lBlend);
    if (KPqxFileTexture *lFile = KPqxCast<KPqxFileTexture>(lTexture))
        lFile->SetMaterialUse(0);
    return lTexture;
}

// Makes a file texture with two names: a full one, resolved against the document's folder, and a
// relative one. An image without "init_from" is reported and gives null.
KPqxObject *KPqxReaderCollada::ReadImage(xmlNode *pImage)
{
    const KString lId = DaeGetAttribute(pImage, "id");
    const KString lName = DaeGetAttribute(pImage, "name");
    // The document's name is made absolute first, so the folder is a full path even when the
    // document was opened by a relative name.
    const KString lFolder = KPqxGetFolderName(KPqxMakeAbsolutePath(mFileName.BufferConst()).BufferConst());
    const xmlNode *lInitFrom = DaeFindChild(pImage, "init_from");
    if (!lInitFrom) {
        ReportError(KString("Image ") + lId + " has no input file.");
        return nullptr;
    }
    // Decoding comes before the prefix is cut, so the drive test and the search for the bar work
    // on the decoded characters.
    KString lPath = DaeImagePath(DaeUrlDecode(DaeTokenOf(lInitFrom)));
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, "");
    if (!lTexture)
        return nullptr;
    DaeSetObjectNameAndId(lTexture, lName, lId);
    const size_t lBar = lPath.Find('|');
    // Turns the old drive form into the usual one, "C|/a.png" into "C:/a.png". Without a bar the
    // position is not below the length and the path stays unchanged.
    if (lBar < lPath.GetLen())
        lPath[int(lBar)] = ':';
    // A relative path names a file beside the document, not one in the process's folder.
    lTexture->SetFileName(KPqxGetFullPath(lFolder.BufferConst(), lPath.BufferConst()).BufferConst());
    // If the relation comes back as the folder itself, the path is kept as written; otherwise the
    // file name is joined to it.
    const KString lRelated = KPqxRelatePaths(lPath.BufferConst(), lFolder.BufferConst());
    lTexture->SetRelativeFileName(
        lRelated == lFolder ? lPath.BufferConst()
                            : KPqxJoinPath(lRelated.BufferConst(), KPqxGetFileName(lPath.BufferConst()).BufferConst())
                                  .BufferConst());
    return lTexture;
}

} // namespace pqxsdk_2012_0
