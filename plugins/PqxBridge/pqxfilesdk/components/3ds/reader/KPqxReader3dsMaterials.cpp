// The 3DS reader's materials: a Phong material per material record, the file textures of its
// first and second map with their placement, and the texture table the meshes find them in.
#include "3ds/reader/KPqxReader3ds.h"

#include "3ds/Tk3dsMaterials.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxVector.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxNameTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

pqxDouble3 Color3dsValue(const Tk3dsColor &pColor)
{
    return pqxDouble3{{pColor.mRed, pColor.mGreen, pColor.mBlue}};
}

/// A map's u or v scale; 0 or a value that is not finite counts as 1, as the placement
/// divides by it.
double MapScale3ds(float pScale)
{
    return pScale != 0.0f && std::isfinite(pScale) ? double(pScale) : 1.0;
}

} // namespace

// Only the name of the 3DS file decides the folder. The map name is appended to it as read, and
// KPqxGetFullPath then resolves the joined path.
KString KPqxReader3ds::TextureFilePath(const char *pMapName) const
{
    // A file named without folder lies in the current folder; its textures lie beside it.
    const char *lName = mFileName.BufferConst();
    const bool lHasFolder = std::strchr(lName, '/') || std::strchr(lName, '\\');
    const KString lFolder = lHasFolder ? KPqxGetFolderName(lName) : KPqxGetCurrentDirectory();
    return KPqxGetFullPath((lFolder + "/" + pMapName).BufferConst());
}

// Returns null when the texture can't be created. That is reported in the message text only, so
// ReadMaterials carries on and the material simply lacks that texture.
KPqxFileTexture *KPqxReader3ds::MakeMapTexture(const Tk3dsMap &pMap, const KString &pClashName)
{
    const KString lMapName = FieldText(pMap.mName, kTk3dsMapNameSize);
    // The clash name changes only the texture object's name. The file path below is still built
    // from the map's own name, so both textures refer to the same image file.
    const KString lName = FindTextureByName(lMapName.BufferConst()) ? pClashName : lMapName;
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, lName.BufferConst());
    if (!lTexture) {
        mMessageText += "Unable to load texture file: " + lMapName + " .\n";
        return nullptr;
    }
    lTexture->SetFileName(TextureFilePath(lMapName.BufferConst()).BufferConst());
    return lTexture;
}

void KPqxReader3ds::PlaceMapTexture(KPqxTexture &pTexture, const Tk3dsMap &pMap)
{
    pTexture.SetDefaultAlpha(pMap.mPercent);
    pTexture.SetBlendMode(0);
    const double lUScale = MapScale3ds(pMap.mUScale);
    const double lVScale = MapScale3ds(pMap.mVScale);
    const double lUOffset = pMap.mUOffset;
    const double lVOffset = pMap.mVOffset;
    const double lAngle = pMap.mRotation;
    // Both branches give the same translation for a zero angle; this one just needs no matrix.
    if (lAngle == 0.0) {
        // Scaling is kept centred on (0.5, 0.5): with scale 2 and offset 0 the translation is -2 *
        // ((1 - 0.5) / 2) = -0.5, so 0.5 maps to 2 * 0.5 - 0.5 = 0.5. The v offset counts with the
        // opposite sign to the u offset.
        pTexture.SetTranslation(-lUScale * ((1.0 - 1.0 / lUScale) / 2.0 + lUOffset),
                                -lVScale * ((1.0 - 1.0 / lVScale) / 2.0 - lVOffset));
    } else {
        KPqxMatrix lRotation;
        lRotation.SetEulerXYZ(KPqxVector4(0.0, 0.0, -lAngle));
        // The scaled and offset corner is taken relative to the texture's centre, turned, and
        // moved back by 0.5. With scale 1, no offset and a half turn, (-0.5, -0.5) becomes (0.5,
        // 0.5) and the translation (1, 1).
        const KPqxVector4 lCorner =
            lRotation.MultNormalize(KPqxVector4(-lUScale * (lUOffset + 0.5), -lVScale * (0.5 - lVOffset), 0.0));
        pTexture.SetTranslation(lCorner[0] + 0.5, lCorner[1] + 0.5);
        pTexture.SetRotation(0.0, 0.0, -lAngle);
    }
    pTexture.SetScale(lUScale, lVScale);
    const int lWrap = pMap.mTiling == 1 ? 0 : 1;
    pTexture.SetWrapMode(lWrap, lWrap);
}

// Must run before BuildMesh, which finds the texture pairs by material name in the table filled
// here. Returns false as soon as a material can't be created, leaving the later records unread.
bool KPqxReader3ds::ReadMaterials()
{
    delete mTextureTable;
    mTextureTable = new KPqxNameTable(true, 20);
    // Sized once, before the loop: the table keeps pointers to these elements, so growing the
    // vector later would leave them dangling.
    mTexturePairs.assign(mMaterialRecords.size(), TexturePair());
    for (size_t j = 0; j < mMaterialRecords.size(); ++j) {
        const Tk3dsMaterial &lRecord = *mMaterialRecords[j];
        const KString lName = FieldText(lRecord.mName, kTk3dsMaterialNameSize);
        KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(mScene, lName.BufferConst());
        if (!lMaterial)
            return false;

        TexturePair &lPair = mTexturePairs[j];
        const Tk3dsMap &lFirstMap = lRecord.mMaps[kTk3dsTextureMap];
        const Tk3dsMap &lSecondMap = lRecord.mMaps[kTk3dsTexture2Map];
        // The second map is looked at only when the record names a first one.
        if (mOptions.mTexture && lFirstMap.mName[0]) {
            // The record index keeps clash names apart: for record 3, a map WOOD.JPG gets
            // WOOD.JPG-3 as first map and WOOD.JPG-3.2 as second.
            const KString lSuffix = KString("-") + std::to_string(j).c_str();
            lPair.mFirst = MakeMapTexture(lFirstMap, FieldText(lFirstMap.mName, kTk3dsMapNameSize) + lSuffix);
            if (lSecondMap.mName[0])
                lPair.mSecond = MakeMapTexture(
                    lSecondMap, FieldText(lSecondMap.mName, kTk3dsMapNameSize) + lSuffix + ".2");
        }
        mTextureTable->Add(lName.BufferConst(), &lPair);

        lMaterial->AmbientColor.Set(Color3dsValue(lRecord.mAmbient));
        lMaterial->AmbientFactor.Set(1.0);
        lMaterial->DiffuseColor.Set(Color3dsValue(lRecord.mDiffuse));
        lMaterial->DiffuseFactor.Set(1.0);
        lMaterial->SpecularColor.Set(Color3dsValue(lRecord.mSpecular));
        // A strength of 0.75 gives factor 1, and 0.3 gives 0.4.
        lMaterial->SpecularFactor.Set(lRecord.mShinStrength / 0.75);
        // The exponent runs from 1 at shininess 0 through 2^5 = 32 at 0.25 to 1024 at 0.5, where
        // the cap holds it for larger values.
        lMaterial->ShininessExponent.Set(std::pow(2.0, 10.0 * std::min(2.0 * lRecord.mShininess, 1.0)));
        // The glow takes the diffuse colour, weighted by the self-illumination value.
        if (lRecord.mSelfIllumPct != 0.0f) {
            lMaterial->EmissiveColor.Set(Color3dsValue(lRecord.mDiffuse));
            lMaterial->EmissiveFactor.Set(lRecord.mSelfIllumPct);
        }
        lMaterial->TransparencyFactor.Set(lRecord.mTransparency);
        lMaterial->TransparentColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});

        if (lPair.mFirst) {
            PlaceMapTexture(*lPair.mFirst, lFirstMap);
            lPair.mFirst->SetMaterialUse(lFirstMap.mPercent < 1.0f ? 0 : 1);
        }
        if (lPair.mSecond)
            PlaceMapTexture(*lPair.mSecond, lSecondMap);
    }
    return true;
}

} // namespace pqxsdk_2012_0
