// Creating and closing the version-6 writer's file.
#include "writers/KPqxWriterPqx6.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxSystemFile.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"

namespace pqxsdk_2012_0 {

bool KPqxWriterPqx6::FileCreate(const char *pFileName)
{
    const bool lBinary = mFileMode == eBinary || mFileMode == eEncrypted;
    // A file object from an earlier call is used again.
    if (!mFile)
        mFile = KPqxNew<KPqxFile>(lBinary);
    if (!mFile || !pFileName || !*pFileName) {
        mError.SetLastErrorID(eFileNotCreated);
        return false;
    }
    mFile->GetError().ResetLastError();
    // Stands in when the exporter has no header info. It lives as long as this function, which
    // covers both calls that use it.
    KPqxFileHeaderInfo lOwnHeader;
    KPqxFileHeaderInfo *lHeader = mExporter->GetFileHeaderInfo();
    if (!lHeader)
        lHeader = &lOwnHeader;
    lHeader->mFileVersion = 6100;
    // The container stamps the time of creation.
    lHeader->mCreationTimeStampPresent = false;
    // "scene" becomes "scene.pqx" in the current directory, while "scene.pqx" and "scene.tmp" keep
    // their extension.
    KString lFinal = KPqxMakeFullPath(KPqxGetCurrentDirectory().BufferConst(), pFileName);
    if (!KPqxHasExtension(lFinal, "pqx") && !KPqxHasExtension(lFinal, "tmp"))
        lFinal += ".pqx";
    // The container is written under the temporary name; the close moves it into place. A
    // name that is itself temporary is written directly.
    const bool lSafeSave = !KPqxHasExtension(lFinal, "tmp");
    const KString lTarget = lSafeSave ? KPqxFile::GetSafeSaveTempName(lFinal.BufferConst()) : lFinal;
    // FileClose hands this name on as the final one; it is empty when the target was written
    // directly.
    mSafeSaveName = lSafeSave ? lFinal : KString();
    if (mFile->ProjectCreateDirect(lTarget.BufferConst(), this, lHeader->mFileVersion, lBinary,
                                   mFileMode == eEncrypted, lSafeSave) &&
        mFile->ProjectWriteHeader(lHeader))
        return true;
    // The code and the text are taken before the file is closed below.
    const int lCode = mFile->GetLastErrorID();
    const char *lText = mFile->GetLastErrorString();
    if (lCode == KPqxFile::eFileCorrupted)
        mError.SetLastErrorWithText(eFileCorrupted, lText);
    else if (lCode == KPqxFile::eFileNotCreated)
        mError.SetLastErrorWithText(eFileNotCreated, lText);
    else
        mError.SetLastErrorWithText(eUnidentifiedError, lText);
    // A position of zero or more shows that a stream is open. It is closed first, since some
    // platforms refuse to remove an open file.
    if (mFile->GetStreamPosition() >= 0)
        mFile->ProjectClose();
    // Only the temporary file is removed, so a file already standing under the final name stays
    // untouched.
    if (lSafeSave)
        KPqxSystemFile::RemoveFile(lTarget.BufferConst());
    mSafeSaveName.Clear();
    return false;
}

bool KPqxWriterPqx6::FileClose()
{
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    return CloseSafeSaved(mFile, mSafeSaveName);
}

} // namespace pqxsdk_2012_0
