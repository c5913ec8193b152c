// Safe saving: a file is written under a temporary name and put in place of the final one
// only once it is complete.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxSystemFile.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"
#include "system/KPqxFolders.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Appends the extension instead of replacing one: "scene" gives "scene.pqx" and "a.v2" gives
// "a.v2.pqx". A null name counts as empty.
KString PqxSafeSaveFinalName(const char *pName)
{
    KString lName = pName ? pName : "";
    if (!KPqxHasExtension(lName, "pqx"))
        lName += ".pqx";
    return lName;
}

// The message is optional; the result is always false, so a caller can return it directly.
bool PqxSafeSaveFail(KString *outMessage, const std::string &pMessage)
{
    if (outMessage)
        *outMessage = pMessage.c_str();
    return false;
}

} // namespace

// The file must be written under exactly this name, because FinalizeSafeSave works it out again
// from pName. Completing the name first protects dots inside it: "a.v2" gives "a.v2.tmp", not
// "a.tmp".
KString KPqxFile::GetSafeSaveTempName(const char *pName)
{
    return KPqxChangeFileExtension(PqxSafeSaveFinalName(pName), ".tmp");
}

// Call it once the temporary file is complete. When it returns false, outMessage, if given, holds
// the reason.
bool KPqxFile::FinalizeSafeSave(const char *pName, KString *outMessage)
{
    const KString lFinal = PqxSafeSaveFinalName(pName);
    const KString lTemporary = GetSafeSaveTempName(pName);
    const std::string lFinalText = lFinal.BufferConst();
    const std::string lTemporaryText = lTemporary.BufferConst();
    if (KPqxFileExist(lFinal)) {
        // One rename replaces the final file: it is never missing, and stays when this fails.
        if (KPqxSystemFile::RenameFile(lTemporary, lFinal) != 0)
            return PqxSafeSaveFail(outMessage, "Can't overwrite " + lFinalText + ". File is read-only.");
        // The new file is already in place here, so a false from this step reports only a folder
        // that could not be removed, not a lost save.
        const KString lTemporaryData = KPqxChangeFileExtension(lTemporary, ".pqd");
        if (KPqxFolderExist(lTemporaryData) && !KPqxRemoveFolderTree(lTemporaryData)) {
            const std::string lFinalData = KPqxChangeFileExtension(lFinal, ".pqd").BufferConst();
            return PqxSafeSaveFail(outMessage, "Failed at remove the older version of the file " + lFinalData +
                                                   ". File will remain on disk");
        }
        return true;
    }
    // With no final file there is nothing to replace, so a plain rename is enough and no data
    // folder is touched.
    if (KPqxFileExist(lTemporary)) {
        if (KPqxSystemFile::RenameFile(lTemporary, lFinal) != 0)
            return PqxSafeSaveFail(outMessage, "Can't overwrite " + lFinalText + ". File is read-only.");
        return true;
    }
    // Reached when neither file exists, so there was nothing to rename.
    return PqxSafeSaveFail(outMessage, "Failed at renaming the new saved " + lTemporaryText + " file to " + lFinalText +
                                           "   Current saved file will be named " + lTemporaryText);
}

} // namespace pqxsdk_2012_0
