#pragma once
/// \file ObjMaterialLibrary.h
/// MTL material libraries: finding and loading the files an "mtllib" line names, and the
/// values of one named material in them.

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

/// The values of one "newmtl" entry; a value counts only when its flag is set.
struct ObjMaterialValues
{
    bool mHasAmbient = false, mHasDiffuse = false, mHasSpecular = false;
    bool mHasShininess = false, mHasOpacity = false, mHasTexture = false;
    double mAmbient[3] = {0.0, 0.0, 0.0};
    double mDiffuse[3] = {0.0, 0.0, 0.0};
    double mSpecular[3] = {0.0, 0.0, 0.0};
    double mShininess = 0.0;
    double mOpacity = 1.0;
    int mIllumination = 2;
    /// The "map_Kd" name as written, and the folder of the library it came from.
    std::string mTexture;
    std::string mFolder;
};

/// One loaded MTL file: its absolute path's folder and its whole text.
struct ObjMaterialLibrary
{
    std::string mFolder;
    std::string mText;
};

/// Loads the library of the name: first beside the OBJ file (the name joined to its folder),
/// then as given. Only regular files are read. False when neither can be read.
bool ObjLoadMaterialLibrary(const std::string &pName, const std::string &pObjFolder, ObjMaterialLibrary &outLibrary);

/// Searches the libraries in order for the first "newmtl" entry of exactly the name and reads
/// its statements up to the next "newmtl"; false when no library holds it.
bool ObjFindMaterial(const std::vector<ObjMaterialLibrary> &pLibraries, const std::string &pName,
                     ObjMaterialValues &outValues);

} // namespace pqxsdk_2012_0
