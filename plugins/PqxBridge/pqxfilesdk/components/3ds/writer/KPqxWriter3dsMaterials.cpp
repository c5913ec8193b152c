// The 3DS writer's materials: one toolkit material record per material group, with colours by
// the material's class, a name, up to two texture maps placed as the textures are, and the
// texture files copied beside the output file under short names.
#include "3ds/writer/KPqxWriter3ds.h"

#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsMaterials.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/writer/KPqxRenamer3ds.h"
#include "3ds/writer/KPqxShortFileNames3ds.h"
#include "core/math/KPqxMatrix.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "system/KPqxFileName.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace pqxsdk_2012_0 {

namespace {

/// The longest map name a record field holds.
constexpr size_t cWriter3dsMapNameLimit = 12;
// A specular factor of 1.0 is written as a strength of 0.75, and 0.4 as 0.3.
constexpr double cWriter3dsShininessStrength = 0.75;
// Bytes moved by one read and write of the texture copy; a 2500-byte file takes blocks of 1024,
// 1024 and 452.
constexpr size_t cWriter3dsCopyBlock = 1024;

/// The values a material record takes from the material's properties, each with whether the
/// material has it.
struct Writer3dsMaterialValue
{
    // The defaults matter when a property is missing: a factor left at 1.0 keeps the colour
    // unchanged in Scaled and Percentage, and the two flags tell a missing value from a real zero.
    pqxDouble3 mColor{};
    double mFactor = 1.0;
    bool mHasColor = false;
    bool mHasFactor = false;

    // A null colour name skips the colour, for properties that are a lone number; the factor name
    // is looked up without a check, so it has to be given.
    Writer3dsMaterialValue(const KPqxObject &pMaterial, const char *pColor, const char *pFactor)
    {
        if (pColor)
            if (const KPqxProperty lProperty = pMaterial.FindProperty(pColor); lProperty.IsValid())
                mHasColor = lProperty.Get(&mColor, ePqxDouble3);
        if (const KPqxProperty lProperty = pMaterial.FindProperty(pFactor); lProperty.IsValid()) {
            // Read into a local first, so that a failed read cannot disturb the default of 1.0.
            double lFactor = 1.0;
            mHasFactor = lProperty.Get(&lFactor, ePqxDouble);
            if (mHasFactor)
                mFactor = lFactor;
        }
    }
    // With colour (0.5, 0.2, 1.0) and factor 0.5 this gives (0.25, 0.1, 0.5). Nothing is clamped,
    // so a factor above 1 can push a component past 1.
    Tk3dsColor Scaled() const
    {
        return {float(mColor[0] * mFactor), float(mColor[1] * mFactor), float(mColor[2] * mFactor)};
    }
    // The three components weigh the same: (0.2, 0.4, 0.6) gives 0.4.
    double Mean() const { return (mColor[0] + mColor[1] + mColor[2]) / 3.0; }
    /// The mean colour times the factor; the one of them the material has; -1 for neither.
    double Percentage() const
    {
        // A grey of 0.5 with factor 0.4 gives 0.2; the same grey without a factor gives 0.5. A
        // factor alone is returned as it is.
        if (mHasColor)
            return Mean() * mFactor;
        return mHasFactor ? mFactor : -1.0;
    }
};

/// Colours, shininess, transparency and self-illumination of the material: a Lambert has no
/// specular values; a Phong and any other class give whichever they hold.
void Writer3dsFillColours(Tk3dsMaterial &ioRecord, const KPqxSurfaceMaterial &pMaterial)
{
    // A missing ambient or diffuse colour leaves the record's initial one in place, even when its
    // factor exists.
    const Writer3dsMaterialValue lAmbient(pMaterial, "AmbientColor", "AmbientFactor");
    const Writer3dsMaterialValue lDiffuse(pMaterial, "DiffuseColor", "DiffuseFactor");
    if (lAmbient.mHasColor)
        ioRecord.mAmbient = lAmbient.Scaled();
    if (lDiffuse.mHasColor)
        ioRecord.mDiffuse = lDiffuse.Scaled();
    // The second cast is needed because a material that passes both casts must still be treated as
    // a Phong and keep its specular values.
    const bool lLambertOnly = KPqxCast<KPqxSurfaceLambert>(&pMaterial) && !KPqxCast<KPqxSurfacePhong>(&pMaterial);
    if (!lLambertOnly) {
        const Writer3dsMaterialValue lSpecular(pMaterial, "SpecularColor", "SpecularFactor");
        // Unlike ambient and diffuse, the specular colour is written unscaled; its factor goes
        // into the shininess strength below instead.
        if (lSpecular.mHasColor)
            ioRecord.mSpecular = {float(lSpecular.mColor[0]), float(lSpecular.mColor[1]), float(lSpecular.mColor[2])};
        if (lSpecular.mHasFactor)
            ioRecord.mShinStrength = float(lSpecular.mFactor * cWriter3dsShininessStrength);
        const Writer3dsMaterialValue lExponent(pMaterial, nullptr, "ShininessExponent");
        if (lExponent.mHasFactor) {
            // The exponent is placed on a scale of powers of two: 1 gives 0, 32 gives 0.5 and 1024
            // gives 1. Zero gives minus infinity, which the clamp raises to 0.
            const double lShininess = std::log2(lExponent.mFactor) / 10.0;
            // The logarithm of a negative exponent is not a number, and the clamp would let that
            // through, so it is tested first and written as 0.
            ioRecord.mShininess = std::isnan(lShininess) ? 0.0f : float(std::clamp(lShininess, 0.0, 1.0));
        }
    }
    // A negative result means that neither property was found, and the record then keeps its
    // initial transparency.
    if (const double lValue = Writer3dsMaterialValue(pMaterial, "TransparentColor", "TransparencyFactor").Percentage();
        lValue >= 0.0)
        ioRecord.mTransparency = float(lValue);
    if (const double lValue = Writer3dsMaterialValue(pMaterial, "EmissiveColor", "EmissiveFactor").Percentage();
        lValue >= 0.0)
        ioRecord.mSelfIllumPct = float(lValue);
    ioRecord.mShading = 3;
    ioRecord.mTwoSided = true;
}

/// Strength, tiling, scales, offsets and angle of the texture's map in the first or second slot.
void Writer3dsPlaceMap(Tk3dsMap &ioMap, const KPqxTexture &pTexture, bool pSecond)
{
    // The first slot is written at full strength; only the second takes its strength from the
    // texture. A second texture with alpha 0.8 gets 0.4 in blend mode 1 and 0.8 in the others.
    ioMap.mPercent = 1.0f;
    if (pSecond)
        ioMap.mPercent = float(pTexture.GetDefaultAlpha() * (pTexture.GetBlendMode() == 1 ? 0.5 : 1.0));
    ioMap.mTiling = pTexture.GetWrapModeU() == 0 ? 1 : 2;
    const double su = pTexture.GetScaleU(), sv = pTexture.GetScaleV();
    // The record keeps the scales as given, a zero included; only the offsets below use the
    // replaced values.
    ioMap.mUScale = float(su);
    ioMap.mVScale = float(sv);
    // A zero scale places the map as an unscaled one.
    const double lSu = su != 0.0 ? su : 1.0, lSv = sv != 0.0 ? sv : 1.0;
    const double tu = pTexture.GetTranslationU(), tv = pTexture.GetTranslationV();
    const double w = pTexture.GetRotationW();
    // Without a turn the offsets have a closed form, and the matrix is skipped.
    if (w == 0.0) {
        const double lSign = pSecond ? -1.0 : 1.0;
        // For the first slot, a translation of 0.2 at scale 2 gives -0.1 - 0.25 = -0.35 in U and
        // 0.1 + 0.25 = 0.35 in V. In the second slot the sign of the translation part flips,
        // giving -0.15 and 0.15, while the centring part stays the same.
        ioMap.mUOffset = float(-lSign * (tu / lSu) - (1.0 - 1.0 / lSu) * 0.5);
        ioMap.mVOffset = float(lSign * (tv / lSv) + (1.0 - 1.0 / lSv) * 0.5);
        ioMap.mRotation = 0.0f;
        return;
    }
    KPqxMatrix lTurn;
    lTurn.SetEulerXYZ(KPqxVector4(0.0, 0.0, -w, 0.0));
    // The offset is taken from the middle of the texture, 0.5, so that the turn goes about the
    // centre and not the corner. With no turn this would agree with the first-slot form above:
    // translation 0.2 at scale 2 gives 0.15, and 0.15 - 0.5 = -0.35.
    const double v[2] = {-(tu - 0.5) / lSu, -(tv - 0.5) / lSv};
    // A row vector times the upper left 2x2 part of the matrix.
    const double lX = v[0] * lTurn[0][0] + v[1] * lTurn[1][0];
    const double lY = v[0] * lTurn[0][1] + v[1] * lTurn[1][1];
    ioMap.mUOffset = float(lX - 0.5);
    ioMap.mVOffset = float(0.5 - lY);
    ioMap.mRotation = float(-w);
}

/// The texture when it is a file texture mapped by UV for the standard use; else null.
const KPqxFileTexture *Writer3dsUsableTexture(const KPqxTexture *pTexture)
{
    // A texture turned away here counts as absent, so WriteMaterial can move the second texture
    // into its slot.
    if (!pTexture || pTexture->GetMappingType() != KPqxTexture::eUV ||
        pTexture->GetTextureUse() != KPqxTexture::eStandard)
        return nullptr;
    return KPqxCast<KPqxFileTexture>(pTexture);
}

} // namespace

// Called by FillMaterialGroups once per group. The caller releases the record, and must do so even
// after an error, since a record may come back while one is pending. A texture index outside the
// layer's textures stands for no texture.
Tk3dsMaterial *KPqxWriter3ds::WriteMaterial(KPqxNode &pNode, const KPqxMesh &pMesh, int pMaterial, int pFirstTexture,
                                            int pSecondTexture)
{
    Tk3dsMaterial *lRecord = nullptr;
    Tk3dsInitMaterial(&lRecord);
    if (Tk3dsErrorPending() || !lRecord)
        return lRecord;
    // An index without a material falls back to the node's first one; only when that gives nothing
    // either does the record keep its initial colours.
    const KPqxSurfaceMaterial *lMaterial = pNode.GetMaterial(pMaterial);
    if (!lMaterial && pNode.GetMaterialCount() > 0)
        lMaterial = pNode.GetMaterial(0);
    if (lMaterial)
        Writer3dsFillColours(*lRecord, *lMaterial);
    else {
        lRecord->mShading = 3;
        lRecord->mTwoSided = true;
    }

    // The textures kept, in their slots; the second moves up when the first cannot serve.
    const int lTextureCount = pMesh.GetLayerTextureCount(0);
    // The range test turns both -1 and the "no texture" number of FillMaterialGroups into null.
    const auto lTextureAt = [&pMesh, lTextureCount](int pIndex) {
        return pIndex >= 0 && pIndex < lTextureCount ? pMesh.GetLayerTexture(pIndex, 0) : nullptr;
    };
    const KPqxFileTexture *lTextures[2] = {Writer3dsUsableTexture(lTextureAt(pFirstTexture)),
                                           Writer3dsUsableTexture(lTextureAt(pSecondTexture))};
    // The indices travel with the textures because the names built below contain them.
    int lIndices[2] = {pFirstTexture, pSecondTexture};
    // A texture without a file name gives nothing to name the map by and nothing to copy.
    for (int s = 0; s < 2; ++s)
        if (lTextures[s] && KString(lTextures[s]->GetFileName()).IsEmpty())
            lTextures[s] = nullptr;
    // After this step a second texture implies a first one, which the naming and the map loop both
    // rely on.
    if (!lTextures[0]) {
        lTextures[0] = lTextures[1];
        lIndices[0] = lIndices[1];
        lTextures[1] = nullptr;
    }

    // In the second mesh written, material 0 with textures 1 and 3 is named "2.Mat0T1T3", and with
    // texture 3 alone "2.Mat0Tex3". The mesh counter keeps textured materials of different meshes
    // apart, while an untextured one goes by its own name, cut to the limit.
    std::string lName;
    if (lTextures[1])
        lName = std::to_string(mMeshCounter) + ".Mat" + std::to_string(pMaterial) + "T" + std::to_string(lIndices[0]) +
                "T" + std::to_string(lIndices[1]);
    else if (lTextures[0])
        lName = std::to_string(mMeshCounter) + ".Mat" + std::to_string(pMaterial) + "Tex" + std::to_string(lIndices[0]);
    else
        lName = std::string(lMaterial ? lMaterial->GetName() : "").substr(0, KPqxRenamer3ds::cMaterialNameLimit);
    // A built name the field cannot hold gives way to a short one of this export.
    if (lTextures[0] && lName.size() >= size_t(KPqxRenamer3ds::cMaterialNameLimit)) {
        // The loop passes over numbers already in use, for instance when a material of the scene
        // is itself called "M1".
        do
            lName = std::string("M").append(std::to_string(++mMaterialNameCount));
        while (mMaterialNames.count(lName) != 0);
    }
    // Untextured names are recorded as well, so that a later short name cannot fall on one of
    // them.
    mMaterialNames.insert(lName);
    Tk3dsCopyFixedName(lRecord->mName, kTk3dsMaterialNameSize, lName.c_str());

    // Stops at the first empty slot, which is enough because the slots were closed up above.
    for (int s = 0; s < 2 && lTextures[s]; ++s) {
        Tk3dsMap &lMap = lRecord->mMaps[s == 0 ? kTk3dsTextureMap : kTk3dsTexture2Map];
        Tk3dsInitMap(&lMap);
        const char *lPath = lTextures[s]->GetFileName();
        // The warning below compares the bare file name with the one written, so it also appears
        // when a name was changed only because another texture had taken it.
        const std::string lLong = KPqxGetFileName(lPath).BufferConst();
        const std::string lShort = ShortTextureName(lPath);
        if (lShort != lLong)
            mWarnings += (std::string("Texture filename: \"") + lLong + "\" is too long.\nTexture filename changed to: \"" +
                          lShort + "\" in material \"" + lName + "\" by \"" + lPath +
                          "\" in order to function properly.\n\n")
                             .c_str();
        Tk3dsCopyFixedName(lMap.mName, kTk3dsMapNameSize, lShort.c_str());
        Writer3dsPlaceMap(lMap, *lTextures[s], s == 1);
        // The result is not needed here: a failed copy leaves its own warning, and the record
        // still names the map.
        CopyTextureFile(lPath);
    }
    return lRecord;
}

// WriteMaterial and CopyTextureFile each ask for the name of the same path and must get the same
// answer, so a path keeps the first name it was given. Paths are compared as text; two spellings
// of one file count as two sources.
std::string KPqxWriter3ds::ShortTextureName(const std::string &pPath)
{
    if (const auto lGiven = mShortTextureNames.find(pPath); lGiven != mShortTextureNames.end())
        return lGiven->second;
    KString lShort = KPqxGetFileName(pPath.c_str());
    KPqxShorten3dsFileName(lShort);
    std::string lName = lShort.BufferConst();
    // Every short name stands for one source file and fits the map field.
    if (lName.size() > cWriter3dsMapNameLimit || mTextureSources.count(lName) != 0) {
        // If "brickwor.png" is already taken and the counter stands at 0, the head is "brickw",
        // the extension ".png" and the new name "brickw~1.png". Without a dot the head is simply
        // the first six characters.
        const size_t lDot = lName.find('.');
        const std::string lHead = lName.substr(0, std::min<size_t>(lDot, 6));
        // The test for a missing dot is needed because substr throws when it starts past the end.
        const std::string lExtension = lDot == std::string::npos ? "" : lName.substr(lDot, 4);
        do
            lName = lHead + "~" + std::to_string(++mShortNameCount) + lExtension;
        while (mTextureSources.count(lName) != 0);
    }
    // The first map finds names in use, the second answers repeated requests for a path; both must
    // be filled together.
    mTextureSources.emplace(lName, pPath);
    mShortTextureNames.emplace(pPath, lName);
    return lName;
}

// Returns true when the file was copied or something already stood under its name. Several
// materials may share a texture: the first call copies it and later ones stop at the existing
// file.
bool KPqxWriter3ds::CopyTextureFile(const char *pPath)
{
    const std::string lSource = pPath ? pPath : "";
    const std::string lShort = ShortTextureName(lSource);
    // The copy goes into the output file's own folder, since the record holds a bare name without
    // a path.
    const std::filesystem::path lDestination =
        std::filesystem::path(mFileName.BufferConst()).parent_path() / std::filesystem::path(lShort);
    std::error_code lError;
    // Anything already there under the name, a link among them, is left as it is.
    if (std::filesystem::symlink_status(lDestination, lError).type() != std::filesystem::file_type::not_found &&
        !lError)
        return true;
    // Names that mean a folder, and sources that are not regular files, such as a directory, are
    // reported as not found before anything is opened.
    if (lShort.empty() || lShort == "." || lShort == ".." || !std::filesystem::is_regular_file(lSource, lError)) {
        mWarnings += ("Unable to locate texture file \"" + lSource + "\".\n").c_str();
        return false;
    }
    FILE *lIn = std::fopen(lSource.c_str(), "rb");
    if (!lIn) {
        mWarnings += ("Unable to locate texture file \"" + lSource + "\".\n").c_str();
        return false;
    }
    const std::string lOutPath = lDestination.string();
    // The "x" makes the open fail if a file has appeared since the test above, so an existing file
    // is not overwritten.
    FILE *lOut = std::fopen(lOutPath.c_str(), "wbx");
    bool lCopied = lOut != nullptr;
    char lBlock[cWriter3dsCopyBlock];
    for (size_t lRead; lCopied && (lRead = std::fread(lBlock, 1, sizeof(lBlock), lIn)) > 0;)
        lCopied = std::fwrite(lBlock, 1, lRead, lOut) == lRead;
    // A read of zero bytes ends the loop both at the end of the file and on a read error; only the
    // former counts as a full copy.
    lCopied = lCopied && std::feof(lIn) && !std::ferror(lIn);
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    if (lOut && std::fclose(lOut) != 0)
        lCopied = false;
    std::fclose(lIn);
    if (!lCopied) {
        // A partial copy is removed only if this call opened it; when the open failed, whatever
        // stands there belongs to someone else.
        mWarnings += ("Error writing texture file \"" + lOutPath + "\".\n").c_str();
        if (lOut)
            std::filesystem::remove(lDestination, lError);
    }
    return lCopied;
}

} // namespace pqxsdk_2012_0
