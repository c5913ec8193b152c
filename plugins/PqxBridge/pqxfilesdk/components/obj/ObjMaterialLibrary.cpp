// MTL libraries: loading regular files whole and reading one material's statements.
#include "obj/ObjMaterialLibrary.h"

#include "obj/ObjLines.h"
#include "system/KPqxFileHandle.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"

#include <sys/stat.h>

namespace pqxsdk_2012_0 {

namespace {

// The whole file, when the path names a regular file that opens (never a folder, a device or
// a pipe, whose reading may not end).
bool ObjReadRegularFile(const std::string &pPath, std::string &outText)
{
    // The type is tested before opening, because opening a pipe can itself block. stat follows
    // symbolic links, so a link to a regular file is accepted.
    struct stat lStatus;
    if (pPath.empty() || ::stat(pPath.c_str(), &lStatus) != 0 || !S_ISREG(lStatus.st_mode))
        return false;
    KPqxFileHandle lFile;
    if (!lFile.Open(pPath.c_str(), "rb"))
        return false;
    // Cleared only once the file is open; a refused path leaves the caller's text as it was.
    outText.clear();
    char lBlock[65536];
    for (;;) {
        const size_t lRead = lFile.Read(lBlock, sizeof lBlock);
        if (lRead == 0)
            break;
        outText.append(lBlock, lRead);
    }
    return true;
}

bool ObjTakeColor(const std::string &pRest, double *outColor)
{
    double lValues[3];
    if (ObjReadNumbers(pRest.c_str(), lValues, 3) != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        outColor[i] = lValues[i];
    return true;
}

} // namespace

bool ObjLoadMaterialLibrary(const std::string &pName, const std::string &pObjFolder, ObjMaterialLibrary &outLibrary)
{
    const std::string lBeside = KPqxJoinPath(pObjFolder.c_str(), pName.c_str()).BufferConst();
    const std::string *lChosen = nullptr;
    // An empty folder skips this attempt and leaves only the name as given.
    if (!pObjFolder.empty() && ObjReadRegularFile(lBeside, outLibrary.mText))
        lChosen = &lBeside;
    else if (ObjReadRegularFile(pName, outLibrary.mText))
        lChosen = &pName;
    if (!lChosen)
        return false;
    // Made absolute before the folder is cut off, so that a bare name such as "a.mtl" still yields
    // a folder.
    outLibrary.mFolder = KPqxGetFolderName(KPqxMakeAbsolutePath(lChosen->c_str()).BufferConst()).BufferConst();
    return true;
}

bool ObjFindMaterial(const std::vector<ObjMaterialLibrary> &pLibraries, const std::string &pName,
                     ObjMaterialValues &outValues)
{
    for (const ObjMaterialLibrary &lLibrary : pLibraries) {
        // Continuations are off, so a backslash at the end of a line stays part of its value.
        ObjLineCursor lLines(lLibrary.mText.data(), lLibrary.mText.size(), false);
        bool lFound = false;
        // lFound is tested before Next, which leaves the cursor on the matching line for the
        // statement loop below. Only the first word is compared: "newmtl red shiny" is found as
        // "red", and a name containing a blank matches nothing.
        while (!lFound && lLines.Next())
            lFound = lLines.GetKeyword() == "newmtl" && ObjFirstWord(lLines.GetRest().c_str()) == pName;
        if (!lFound)
            continue;
        // Reset so that nothing the caller's structure held before mixes with this entry.
        outValues = ObjMaterialValues();
        outValues.mFolder = lLibrary.mFolder;
        while (lLines.Next()) {
            const std::string &lKey = lLines.GetKeyword();
            const std::string &lRest = lLines.GetRest();
            if (lKey == "newmtl")
                break;
            // The flags are combined with |=, so a later unreadable line does not undo an earlier
            // good one: "Ka 1 0 0" then "Ka x" keeps 1 0 0. A later readable line replaces the
            // values.
            if (lKey == "Ka")
                outValues.mHasAmbient |= ObjTakeColor(lRest, outValues.mAmbient);
            else if (lKey == "Kd")
                outValues.mHasDiffuse |= ObjTakeColor(lRest, outValues.mDiffuse);
            else if (lKey == "Ks")
                outValues.mHasSpecular |= ObjTakeColor(lRest, outValues.mSpecular);
            else if (lKey == "illum") {
                // Read into a local because ObjReadInt may write a saturated value even when it
                // fails; the model then keeps its earlier value, 2 by default.
                int lModel = 0;
                if (ObjReadInt(lRest.c_str(), lModel))
                    outValues.mIllumination = lModel;
            } else if (lKey == "Ns") {
                outValues.mHasShininess |= ObjReadNumbers(lRest.c_str(), &outValues.mShininess, 1) == 1;
            } else if (lKey == "Tr" || lKey == "d") {
                outValues.mHasOpacity |= ObjReadNumbers(lRest.c_str(), &outValues.mOpacity, 1) == 1;
            } else if (lKey == "map_Kd" && !lRest.empty()) {
                outValues.mHasTexture = true;
                // The whole rest is kept, inner blanks included, so "wood grain.png" stays one
                // name.
                outValues.mTexture = lRest;
            }
        }
        // The first library with the entry decides; values it lacks are not looked up in later
        // libraries.
        return true;
    }
    return false;
}

} // namespace pqxsdk_2012_0
