// The OBJ writer's material entries: one MTL entry per (material, texture) pair, its colour
// lines, and the texture files copied beside the OBJ file.
#include "obj/KPqxWriterObj.h"

#include "core/memory/KPqxMemory.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxSystemFile.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "obj/ObjNumberText.h"
#include "system/KPqxFileHandle.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxNameHandler.h"

#include <filesystem>
#include <system_error>

namespace pqxsdk_2012_0 {

namespace {

constexpr size_t cTextureCopyBlock = 1024;

/// The material's colour property times its factor property (a missing factor counts as 1);
/// false without the colour.
bool ObjScaledColor(const KPqxSurfaceMaterial &pMaterial, const char *pColor, const char *pFactor, pqxDouble3 &outColor)
{
    const KPqxProperty lColor = pMaterial.FindProperty(pColor);
    if (!lColor.IsValid())
        return false;
    outColor = lColor.Get<pqxDouble3>(ePqxDouble3);
    const KPqxProperty lFactor = pMaterial.FindProperty(pFactor);
    const double lScale = lFactor.IsValid() ? lFactor.Get<double>(ePqxDouble) : 1.0;
    for (int i = 0; i < 3; ++i)
        outColor[i] *= lScale;
    return true;
}

std::string ObjColorLine(const char *pKey, const pqxDouble3 &pColor)
{
    return std::string(pKey) + ' ' + ObjFixedText(pColor[0]) + ' ' + ObjFixedText(pColor[1]) + ' ' +
           ObjFixedText(pColor[2]) + '\n';
}

/// The opacity "d" line: 1 − (mean of "TransparentColor") × "TransparencyFactor", either of
/// them counting as 1 when missing; no line without both.
std::string ObjOpacityLine(const KPqxSurfaceMaterial &pMaterial)
{
    const KPqxProperty lColor = pMaterial.FindProperty("TransparentColor");
    const KPqxProperty lFactor = pMaterial.FindProperty("TransparencyFactor");
    if (!lColor.IsValid() && !lFactor.IsValid())
        return std::string();
    double lTransparency = 1.0;
    if (lColor.IsValid()) {
        const pqxDouble3 lValue = lColor.Get<pqxDouble3>(ePqxDouble3);
        lTransparency = (lValue[0] + lValue[1] + lValue[2]) / 3.0;
    }
    if (lFactor.IsValid())
        lTransparency *= lFactor.Get<double>(ePqxDouble);
    return "d " + ObjFixedText(1.0 - lTransparency) + '\n';
}

} // namespace

const std::string &KPqxWriterObj::EntryNameFor(KPqxSurfaceMaterial *pMaterial, KPqxTexture *pTexture)
{
    for (const MaterialEntry &lEntry : mEntries)
        if (lEntry.mMaterial == pMaterial && lEntry.mTexture == pTexture)
            return lEntry.mName;
    std::string lName = pMaterial->GetName() ? pMaterial->GetName() : "";
    // The default material alone keeps the name the renamer gave it when it was made; every
    // other entry's name is made unique, so that no two entries share a name.
    if (pMaterial != mDefaultMaterial || pTexture) {
        const size_t lSpace = lName.find(' ');
        if (lSpace != std::string::npos)
            lName[lSpace] = '_';
        KPqxNameHandler lRecord(lName.c_str());
        mRenamer.RenameObject(lRecord);
        lName = lRecord.GetCurrentName();
    }
    mEntries.push_back({pMaterial, pTexture, lName});
    WriteMaterial(lName, pMaterial, pTexture);
    return mEntries.back().mName;
}

void KPqxWriterObj::WriteMaterial(const std::string &pName, KPqxSurfaceMaterial *pMaterial, KPqxTexture *pTexture)
{
    if (!mMaterialFile->IsOpen())
        return;
    std::string lText = "\nnewmtl " + pName + '\n';
    const auto *lFile = KPqxCast<KPqxFileTexture>(pTexture);
    if (lFile && lFile->TextureTypeUse.Get() == KPqxTexture::eStandard && *lFile->GetFileName()) {
        CopyTextureFile(lFile->GetFileName());
        lText += std::string("map_Kd ") + KPqxGetFileName(lFile->GetFileName()).BufferConst() + '\n';
    }
    const bool lPhong = KPqxCast<KPqxSurfacePhong>(pMaterial) != nullptr;
    const bool lLambert = !lPhong && KPqxCast<KPqxSurfaceLambert>(pMaterial) != nullptr;
    pqxDouble3 lColor;
    if (ObjScaledColor(*pMaterial, "AmbientColor", "AmbientFactor", lColor))
        lText += ObjColorLine("Ka", lColor);
    if (ObjScaledColor(*pMaterial, "DiffuseColor", "DiffuseFactor", lColor))
        lText += ObjColorLine("Kd", lColor);
    if (!lLambert && ObjScaledColor(*pMaterial, "SpecularColor", "SpecularFactor", lColor))
        lText += ObjColorLine("Ks", lColor);
    lText += lLambert ? "illum 1\n" : "illum 2\n";
    // Materials of other classes hold the exponent in hundredths.
    const KPqxProperty lShininess = pMaterial->FindProperty("ShininessExponent");
    if (!lLambert && lShininess.IsValid())
        lText += "Ns " + ObjFixedText(lShininess.Get<double>(ePqxDouble) * (lPhong ? 1.0 : 100.0)) + '\n';
    lText += ObjOpacityLine(*pMaterial);
    Put(*mMaterialFile, lText);
}

void KPqxWriterObj::CopyTextureFile(const KString &pPath)
{
    namespace fs = std::filesystem;
    const KString lName = KPqxGetFileName(pPath.BufferConst());
    if (lName.IsEmpty() || lName == KString(".") || lName == KString(".."))
        return;
    const KString lDestination =
        KPqxJoinPath(KPqxGetFolderName(mObjFileName.BufferConst()).BufferConst(), lName.BufferConst());
    std::error_code lError;
    // A file of that name beside the output is never replaced.
    if (fs::exists(fs::symlink_status(lDestination.BufferConst(), lError)))
        return;
    KPqxSystemFile lSource;
    if (!fs::is_regular_file(pPath.BufferConst(), lError) || !lSource.Open(pPath.BufferConst(), "rb")) {
        mWarnings += "Unable to locate texture file \"" + pPath + "\".\n";
        return;
    }
    KPqxSystemFile lTarget;
    bool lWritten = lTarget.Open(lDestination.BufferConst(), "wb");
    char lBlock[cTextureCopyBlock];
    while (lWritten) {
        const size_t lRead = lSource.Read(lBlock, sizeof lBlock);
        if (lRead == 0)
            break;
        lWritten = lTarget.Write(lBlock, lRead) == lRead;
    }
    lWritten = lWritten && lSource.IsEndOfFile();
    lSource.Close();
    if (lTarget.IsOpen())
        lWritten = lTarget.Close() && lWritten;
    if (!lWritten) {
        // A cut copy would stand for the texture in every later export.
        fs::remove(lDestination.BufferConst(), lError);
        mWarnings += "Error writing texture file \"" + lDestination + "\".\n";
    }
}

} // namespace pqxsdk_2012_0
