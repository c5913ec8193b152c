/*
 * Passes a non-empty password from the I/O settings to a binary file and otherwise leaves the file
 * untouched.
 */
#include "writers/KPqxWriterPasswordOption.h"

#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "writers/KPqxWriterPqx7Options.h"

namespace pqxsdk_2012_0 {

void KPqxWritePasswordOption(KPqxFile *pFile, const KPqxIOSettings *pSettings, KString &ioWarnings)
{
    // A missing enable option counts as on, so setting a password alone is enough to have it
    // recorded.
    if (!pFile || !pSettings || !pSettings->GetBoolProp(KPqxPqx7Option("Password_Enable").BufferConst(), true))
        return;
    const KString lPassword = pSettings->GetStringProp(KPqxPqx7Option("Password").BufferConst(), KString());
    if (lPassword.IsEmpty())
        return;
    if (!pFile->IsBinary()) {
        // The user is told rather than left believing the file is protected.
        ioWarnings += "Password ignored: text files cannot be password protected\n";
        return;
    }
    pFile->WritePasswordField(lPassword.BufferConst());
}

} // namespace pqxsdk_2012_0
