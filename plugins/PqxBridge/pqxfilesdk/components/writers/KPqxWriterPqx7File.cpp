// Creating and closing the version-7 writer's file, its default options and the options it
// hands to the container.
#include "writers/KPqxWriterPqx7.h"

#include "core/memory/KPqxMemory.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "fileio/KPqxSystemFile.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"
#include "writers/KPqxWriterPqx7Options.h"
#include "writers/KPqxWriterPqx7State.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The properties embedding leaves out, in the order of the list's children.
const char *const cPqx7SkippedProperties[] = {"thumbnail", "DescAbsoluteURL", "DescRelativeURL"};

} // namespace

// The container object is allocated only when none exists; later calls reset its error and open
// the next file on it. A null or empty name fails before any path is built, and each failure
// leaves its code in mError.
bool KPqxWriterPqx7::FileCreate(const char *pFileName)
{
    KPqxWriterPqx7State &s = *mState;
    if (!s.mFile)
        s.mFile = KPqxNew<KPqxFile>(s.mVariant != 0);
    if (!s.mFile || !pFileName || !*pFileName) {
        mError.SetLastErrorID(eFileNotCreated);
        return false;
    }
    s.mFile->GetError().ResetLastError();
    KString lFinal = KPqxMakeFullPath(KPqxGetCurrentDirectory().BufferConst(), pFileName);
    // An extension other than these two is kept and added to: "scene" becomes "scene.pqx", and
    // "scene.old" becomes "scene.old.pqx".
    if (!KPqxHasExtension(lFinal, "pqx") && !KPqxHasExtension(lFinal, "tmp"))
        lFinal += ".pqx";
    // The container is written under the temporary name; the close moves it into place. A
    // name that is itself temporary is written directly.
    const bool lSafeSave = !KPqxHasExtension(lFinal, "tmp");
    const KString lTarget = lSafeSave ? KPqxFile::GetSafeSaveTempName(lFinal.BufferConst()) : lFinal;
    // FileClose passes this name on to CloseSafeSaved. It stays empty for a name that was
    // temporary to begin with, as there is then nothing to move.
    s.mSafeSaveName = lSafeSave ? lFinal : KString();
    s.mFile->SetVersion7(true);
    // Variant 1 is binary, variant 2 is binary and encrypted, and any other value is neither.
    const bool lBinary = s.mVariant == 1 || s.mVariant == 2;
    const bool lEncrypted = s.mVariant == 2;
    if (s.mFile->ProjectCreateDirect(lTarget.BufferConst(), this, GetContainerVersion(), lBinary, lEncrypted,
                                     lSafeSave))
        return true;
    // The create failed, so the final name must not survive for a later FileClose to act on.
    s.mSafeSaveName.Clear();
    const int lCode = s.mFile->GetLastErrorID();
    // Two container codes have a counterpart among the writer's own; any other is reported with
    // the container's text, so that the cause is not lost.
    if (lCode == KPqxFile::eFileCorrupted)
        mError.SetLastErrorID(eFileCorrupted);
    else if (lCode == KPqxFile::eFileNotCreated)
        mError.SetLastErrorID(eFileNotCreated);
    else
        mError.SetLastErrorWithText(eUnidentifiedError, s.mFile->GetLastErrorString());
    return false;
}

bool KPqxWriterPqx7::FileClose()
{
    KPqxWriterPqx7State &s = *mState;
    if (!s.mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    return CloseSafeSaved(s.mFile, s.mSafeSaveName);
}

bool KPqxWriterPqx7::IsFileOpen()
{
    return mState->mFile != nullptr;
}

// Writes into the settings rather than reading them: the three switches are forced on whatever
// they held, and the list of skipped properties is rebuilt.
void KPqxWriterPqx7::GetWriteOptions()
{
    KPqxIOSettings *lSettings = mState->mIOSettings;
    if (!lSettings)
        return;
    for (const char *lName : {"EMBEDDED", "COLLAPSE EXTERNALS", "Compress_Arrays"})
        lSettings->SetBoolProp(KPqxPqx7Option(lName).BufferConst(), true);
    KPqxProperty lList = lSettings->GetProperty(KPqxPqx7Option("Embedded_Skipped_Properties").BufferConst());
    if (!lList.IsValid())
        return;
    // Old entries go first, so that calling this again does not pile up a second set; the new
    // children are named "#0", "#1" and "#2".
    lList.DestroyChildren();
    int lIndex = 0;
    for (const char *lSkipped : cPqx7SkippedProperties) {
        std::string lName = "#";
        lName += std::to_string(lIndex++);
        KPqxProperty lChild = KPqxProperty::Create(lList, DTKString, lName.c_str(), "", false);
        const KString lValue = lSkipped;
        lChild.Set(&lValue, ePqxString);
    }
}

// Needs the container, so it has an effect only once FileCreate has made one. Without settings it
// applies the same values that serve as defaults for the single options: compression on, a minimum
// size of 1024 and level 1.
void KPqxWriterPqx7::SetCompressionOptions()
{
    KPqxFile *lFile = mState->mFile;
    KPqxIOSettings *lSettings = mState->mIOSettings;
    if (!lFile)
        return;
    const bool lCompress = lSettings ? lSettings->GetBoolProp(KPqxPqx7Option("Compress_Arrays").BufferConst(), true) : true;
    const int lMinimum = lSettings ? lSettings->GetIntProp(KPqxPqx7Option("Compress_Minsize").BufferConst(), 1024) : 1024;
    const int lLevel = lSettings ? lSettings->GetIntProp(KPqxPqx7Option("Compress_Level").BufferConst(), 1) : 1;
    lFile->SetCompression(lCompress);
    lFile->SetCompressionMinimumSize(lMinimum);
    lFile->SetCompressionLevel(lLevel);
}

void KPqxWriterPqx7::SetPasswordOption()
{
    KPqxFile *lFile = mState->mFile;
    KPqxIOSettings *lSettings = mState->mIOSettings;
    // Password_Enable falls back to true, so a password alone is enough to switch the protection
    // on.
    if (!lFile || !lSettings || !lSettings->GetBoolProp(KPqxPqx7Option("Password_Enable").BufferConst(), true))
        return;
    const KString lPassword = lSettings->GetStringProp(KPqxPqx7Option("Password").BufferConst(), KString());
    if (lPassword.IsEmpty())
        return;
    if (!lFile->IsBinary()) {
        // A text file cannot carry the protection; the user is told rather than left believing
        // the file is protected.
        mWarnings += "Password ignored: text files cannot be password protected\n";
        return;
    }
    lFile->WritePasswordField(lPassword.BufferConst());
}

} // namespace pqxsdk_2012_0
