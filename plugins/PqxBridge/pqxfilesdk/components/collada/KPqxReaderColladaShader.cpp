// The COLLADA reader's shader materials: an effect that imports a CGFX shader file becomes a
// surface material with a CGFX implementation whose root binding table names the file, and
// every parameter the instancing material sets becomes a material property bound to the
// shader's semantic of the same name. The shader file itself is never opened.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeParse.h"
#include "collada/KPqxSemanticEntryView.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxMatrix.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// A url naming a file beside the document: no drive or scheme colon, no network root, and on
// this platform no leading slash either.
bool DaeIsRelativeShaderUrl(const KString &pUrl)
{
    const char *p = pUrl.BufferConst();
    if (std::strchr(p, ':'))
        return false;
    // An empty url is handled too: its first character is the terminator, so the second is not
    // looked at and the url counts as relative.
    if ((p[0] == '\\' && p[1] == '\\') || p[0] == '/')
        return false;
    return true;
}

} // namespace

// Builds the material in steps: material and implementation, then the binding table with the
// shader's location, then one property and one table entry for each value set in mEffectScope. The
// scope therefore has to hold the instancing material's setparams before this is called. Null
// means that the technique has no import or that an object could not be created.
KPqxObject *KPqxReaderCollada::ReadShaderImport(xmlNode *pTechnique)
{
    const xmlNode *lImport = DaeFindChild(pTechnique, "import");
    if (!lImport)
        return nullptr;
    KPqxSurfaceMaterial *lMaterial = KPqxSurfaceMaterial::Create(mScene, "");
    KPqxImplementation *lImplementation = KPqxImplementation::Create(mScene, "");
    // The two objects are only useful together, so if one creation fails the other is destroyed
    // rather than left behind in the scene.
    if (!lMaterial || !lImplementation) {
        if (lMaterial)
            lMaterial->Destroy();
        if (lImplementation)
            lImplementation->Destroy();
        return nullptr;
    }
    // The implementation is both added to the material and made its default, which are separate
    // settings.
    lMaterial->AddImplementation(lImplementation);
    lMaterial->SetDefaultImplementation(lImplementation);
    lImplementation->RenderAPI.Set(KString("OpenGL"));
    lImplementation->RenderAPIVersion.Set(KString("1.5"));
    lImplementation->ShaderLanguage.Set(KString("CGFX"));
    lImplementation->ShaderLanguageVersion.Set(KString("1.5"));

    KPqxBindingTable *lTable = lImplementation->AddNewTable("root", "shader");
    // This must be the same name as the table created just above, as the implementation refers to
    // its root table by name.
    lImplementation->RootBindingName.Set(KString("root"));
    // The material is still returned when there is no table, but without a shader location or any
    // parameters.
    if (!lTable)
        return lMaterial;
    const KString lUrl = DaeGetAttribute(lImport, "url");
    if (DaeIsRelativeShaderUrl(lUrl)) {
        // The url is relative to the document, not to the working directory. The document's path
        // is made absolute before its folder is taken, so a reader opened with "scenes/car.dae"
        // and the url "fx/paint.cgfx" looks in the "fx" folder beside car.dae.
        const KString lFolder = KPqxGetFolderName(KPqxMakeAbsolutePath(mFileName.BufferConst()).BufferConst());
        lTable->DescRelativeURL.Set(KPqxGetFullPath(lFolder.BufferConst(), lUrl.BufferConst()));
    } else {
        lTable->DescAbsoluteURL.Set(lUrl);
    }

    // Each element child of a setparam is taken as a value under the setparam's ref; text and
    // comment nodes between them are skipped.
    for (int s = 0; s < mEffectScope.GetSetparamCount(); ++s) {
        const xmlNode *lSetparam = mEffectScope.GetSetparam(s);
        const KString lRef = DaeGetAttribute(lSetparam, "ref");
        for (const xmlNode *lValue = lSetparam ? lSetparam->children : nullptr; lValue; lValue = lValue->next) {
            if (lValue->type != XML_ELEMENT_NODE || !lValue->name)
                continue;
            AddShaderParameter(lMaterial, lRef, lValue);
            // The entry links two sides under one name: the source is the material property and
            // the destination, chosen by the false flag, is the shader semantic. A ref of
            // "diffuseColor" thus appears on both sides, and the property made by
            // AddShaderParameter carries it as well.
            KPqxBindingTableEntry &lEntry = lTable->AddNewEntry();
            KPqxPropertyEntryView(&lEntry, true, true).SetProperty(lRef.BufferConst());
            KPqxSemanticEntryView(&lEntry, false, true).SetSemantic(lRef.BufferConst());
        }
    }
    return lMaterial;
}

// The value's element name selects the property type. A name not listed here creates no property.
void KPqxReaderCollada::AddShaderParameter(KPqxSurfaceMaterial *pMaterial, const KString &pName,
                                           const xmlNode *pValue)
{
    // libxml2 stores names as unsigned characters, hence the cast before strcmp.
    const char *lKind = reinterpret_cast<const char *>(pValue->name);
    const char *lName = pName.BufferConst();
    if (std::strcmp(lKind, "int") == 0) {
        int lInt = 0;
        DaeReadInt(pValue, lInt);
        KPqxProperty::CreateOnObject(pMaterial, DTInteger, lName, lName).Set(&lInt, ePqxInt);
    } else if (std::strcmp(lKind, "float") == 0) {
        double lNumber = 0.0;
        DaeReadDouble(pValue, lNumber);
        // Set receives an address and a type tag, so the variable behind the address must have the
        // tagged type. The number is read as a double and narrowed first, because passing the
        // double's address as ePqxFloat would misread its bytes.
        const float lFloat = static_cast<float>(lNumber);
        KPqxProperty::CreateOnObject(pMaterial, DTFloat, lName, lName).Set(&lFloat, ePqxFloat);
    } else if (std::strcmp(lKind, "float3") == 0) {
        pqxDouble3 lVector;
        DaeReadDouble3(pValue, lVector.mData);
        KPqxProperty::CreateOnObject(pMaterial, DTVector, lName, lName).Set(&lVector, ePqxDouble3);
    } else if (std::strcmp(lKind, "float4x4") == 0) {
        KPqxMatrix lMatrix;
        DaeReadMatrix(pValue, lMatrix);
        // The matrix is copied into the plain 4x4 value type that the ePqxDouble44 tag describes.
        const pqxDouble44 lValue = lMatrix.ToValue();
        KPqxProperty::CreateOnObject(pMaterial, DTMatrixTransformation, lName, lName).Set(&lValue, ePqxDouble44);
    } else if (std::strcmp(lKind, "string") == 0) {
        KString lToken;
        DaeReadToken(pValue, lToken);
        KPqxProperty::CreateOnObject(pMaterial, DTKString, lName, lName).Set(&lToken, ePqxString);
    } else if (std::strcmp(lKind, "surface") == 0) {
        // The property is created before the image is looked up, so the parameter exists on the
        // material even when no texture can be connected.
        KPqxProperty lProperty = KPqxProperty::CreateOnObject(pMaterial, DTVector, lName, lName);
        // A surface without "init_from" names no image to look for.
        const xmlNode *lInitFrom = DaeFindChild(pValue, "init_from");
        if (!lInitFrom)
            return;
        KString lImageId;
        DaeReadToken(lInitFrom, lImageId);
        // The texture is connected as a source object instead of being stored as a value. If the
        // lookup or the cast gives null, the property stays unconnected.
        if (KPqxTexture *lTexture = KPqxCast<KPqxTexture>(GetLibraryObject(cLibraries[eImages], lImageId)))
            lProperty.ConnectSrcObject(lTexture);
    }
}

} // namespace pqxsdk_2012_0
