/*
 * Chooses the name a container is written under and later settles what becomes of it.
 * KPqxSafeSaveTarget hands out the final name, which the caller must keep and pass to
 * KPqxCloseSafeSaveFile; an empty one means there is nothing to move. Both derive the temporary
 * name from the final one through GetSafeSaveTempName, so it is not stored.
 */
#include "writers/KPqxWriterFileSafeSave.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxError.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxSystemFile.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"
#include "writers/KPqxWriter.h"

#include <string>

namespace pqxsdk_2012_0 {

KString KPqxSafeSaveTarget(const char *pFileName, KString &outFinal)
{
    KString lFinal = KPqxMakeFullPath(KPqxGetCurrentDirectory().BufferConst(), pFileName ? pFileName : "");
    // "scene.v2" becomes "scene.v2.pqx", while "scene.tmp" stays as it is and is written directly.
    if (!KPqxHasExtension(lFinal, "pqx") && !KPqxHasExtension(lFinal, "tmp"))
        lFinal += ".pqx";
    if (KPqxHasExtension(lFinal, "tmp")) {
        outFinal.Clear();
        return lFinal;
    }
    outFinal = lFinal;
    return KPqxFile::GetSafeSaveTempName(lFinal.BufferConst());
}

bool KPqxCloseSafeSaveFile(KPqxFile *&ioFile, KString &ioFinal, KPqxError &ioError)
{
    // A file whose stream was opened closes cleanly only when no write of it failed: the
    // container records a failed write and goes on, so its error decides.
    const bool lWasOpen = ioFile->GetStreamPosition() >= 0;
    const bool lClosed = ioFile->ProjectClose() && (!lWasOpen || ioFile->GetLastErrorID() == -1);
    // The code and a copy of the text are taken now because the file object that holds them is
    // deleted next.
    const int lCode = ioFile->GetLastErrorID();
    const std::string lText = ioFile->GetLastErrorString();
    KPqxDelete(ioFile);
    ioFile = nullptr;
    const KString lFinal = ioFinal;
    // Cleared on every path, so a later close cannot act on this name again.
    ioFinal.Clear();
    const bool lMove = lWasOpen && !lFinal.IsEmpty();
    if (!lClosed) {
        if (lCode == KPqxFile::eFileNotOpened)
            ioError.SetLastErrorID(KPqxWriter::eFileNotOpened);
        else
            ioError.SetLastErrorWithText(KPqxWriter::eUnidentifiedError, lText.c_str());
        if (lMove)
            KPqxSystemFile::RemoveFile(KPqxFile::GetSafeSaveTempName(lFinal.BufferConst()));
        return false;
    }
    if (!lMove)
        return true;
    if (ioError.GetLastErrorID() != -1) {
        // The write failed: the file that was there stays.
        KPqxSystemFile::RemoveFile(KPqxFile::GetSafeSaveTempName(lFinal.BufferConst()));
        // True here tells only that the container closed; the failed write is still to be read
        // from the error holder.
        return true;
    }
    KString lMessage;
    if (!KPqxFile::FinalizeSafeSave(lFinal.BufferConst(), &lMessage)) {
        ioError.SetLastErrorWithText(KPqxWriter::eUnidentifiedError, lMessage.BufferConst());
        return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
