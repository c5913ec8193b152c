// The OBJ reader's materials: "mtllib" loads libraries, "usemtl" makes a material current,
// looked up in the libraries once per name and then served from the table.
#include "obj/KPqxReaderObj.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "obj/ObjLines.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"

namespace pqxsdk_2012_0 {

namespace {

// Reads three values from pColor, so the array must hold at least three. Set takes an untyped
// address plus a type tag, so the local must really be of the type the tag names; a plain double
// pointer with the colour tag would say nothing about its length.
void ObjSetColor(KPqxProperty &pProperty, const double *pColor)
{
    const pqxDouble3 lColor{{pColor[0], pColor[1], pColor[2]}};
    pProperty.Set(&lColor, ePqxDouble3);
}

void ObjSetFactor(KPqxProperty &pProperty, double pValue)
{
    pProperty.Set(&pValue, ePqxDouble);
}

} // namespace

bool KPqxReaderObj::LoadMaterialLibraries(const std::string &pRest)
{
    // Library names are resolved from the folder of the OBJ file, not from the process's current
    // folder.
    const std::string lFolder = KPqxGetFolderName(mFileName.BufferConst()).BufferConst();
    bool lAny = false;
    bool lAll = true;
    // A library that fails clears lAll but does not end the loop. For "a.mtl b.mtl" with b.mtl
    // missing, a.mtl is still added to mLibraries and the result is false.
    ObjForEachWord(pRest, [&](std::string_view pName) {
        lAny = true;
        ObjMaterialLibrary lLibrary;
        if (ObjLoadMaterialLibrary(std::string(pName), lFolder, lLibrary))
            mLibraries.push_back(std::move(lLibrary));
        else
            lAll = false;
        return true;
    });
    return lAny && lAll;
}

void KPqxReaderObj::UseMaterial(const std::string &pRest)
{
    // Just the first word counts, so "usemtl Red Blue" selects Red. A statement with no name
    // leaves the current material as it was.
    const std::string lName = ObjFirstWord(pRest.c_str());
    if (lName.empty())
        return;
    auto lFound = mMaterials.find(lName);
    // An entry with a null material records an earlier failed lookup and is not served from the
    // table. The name is searched again, so a library loaded after the first failure can still
    // supply it.
    if (lFound != mMaterials.end() && lFound->second.mMaterial) {
        mCurrent = lFound->second;
        return;
    }
    MaterialEntry lEntry;
    if (!ReadMaterial(lName, lEntry)) {
        mMessageText += (std::string("Unable to read material \"") + lName + "\" in .mtl file\n").c_str();
        mMaterialsOn = false;
    }
    if (lEntry.mTexture)
        mTexturesRead = true;
    // The map's emplace leaves an existing key alone, so a retried name has to be overwritten
    // through its iterator. After a failed lookup the stored entry and mCurrent both hold null
    // pointers, and following faces do not inherit the previous material.
    if (lFound != mMaterials.end())
        lFound->second = lEntry;
    else
        mMaterials.emplace(lName, lEntry);
    mCurrent = lEntry;
}

bool KPqxReaderObj::ReadMaterial(const std::string &pName, MaterialEntry &outEntry)
{
    outEntry = MaterialEntry();
    ObjMaterialValues lValues;
    if (!ObjFindMaterial(mLibraries, pName, lValues))
        return false;
    KPqxSurfaceLambert *lMaterial = nullptr;
    KPqxSurfacePhong *lPhong = nullptr;
    // Illumination 0 and 1 give a Lambert, 2 and above a Phong. lPhong stays null for a Lambert,
    // and the specular and shininess steps below test it because that class is not given those
    // properties here.
    if (lValues.mIllumination < 2)
        lMaterial = KPqxSurfaceLambert::Create(mScene, pName.c_str());
    else
        lMaterial = lPhong = KPqxSurfacePhong::Create(mScene, pName.c_str());
    if (!lMaterial)
        return false;
    // Each property is set just when the library stated it; otherwise the new material keeps its
    // defaults. The factor goes to 1.0 with the colour so that the colour counts exactly as
    // written.
    if (lValues.mHasAmbient) {
        ObjSetColor(lMaterial->AmbientColor, lValues.mAmbient);
        ObjSetFactor(lMaterial->AmbientFactor, 1.0);
    }
    if (lValues.mHasDiffuse) {
        ObjSetColor(lMaterial->DiffuseColor, lValues.mDiffuse);
        ObjSetFactor(lMaterial->DiffuseFactor, 1.0);
    }
    if (lPhong && lValues.mHasSpecular) {
        ObjSetColor(lPhong->SpecularColor, lValues.mSpecular);
        ObjSetFactor(lPhong->SpecularFactor, 1.0);
    }
    if (lPhong && lValues.mHasShininess)
        ObjSetFactor(lPhong->ShininessExponent, lValues.mShininess);
    // Opacity is turned into transparency: an opacity of 0.25 gives a factor of 0.75. The colour
    // is white so that the factor alone decides the amount, equally in all three channels.
    if (lValues.mHasOpacity) {
        const double lWhite[3] = {1.0, 1.0, 1.0};
        ObjSetColor(lMaterial->TransparentColor, lWhite);
        ObjSetFactor(lMaterial->TransparencyFactor, 1.0 - lValues.mOpacity);
    }
    outEntry.mMaterial = lMaterial;
    if (lValues.mHasTexture) {
        // The file name is made full against the library's folder, so that later uses do not
        // resolve it against the process's folder; the relative name stays as written.
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, pName.c_str());
        // A texture that cannot be created does not fail the material; the entry then has a
        // material and a null texture.
        if (lTexture) {
            lTexture->SetFileName(KPqxJoinPath(lValues.mFolder.c_str(), lValues.mTexture.c_str()).BufferConst());
            lTexture->SetRelativeFileName(lValues.mTexture.c_str());
            outEntry.mTexture = lTexture;
        }
    }
    return true;
}

} // namespace pqxsdk_2012_0
