// The version-5 writer's life cycle: construction, its own file, the Write entry and the two
// services the native readers share.
#include "writers/KPqxWriterPqx5.h"

#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxSrcObjectIterator.h"
#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxNativeReadGuard.h"
#include "writers/KPqxWriterFileSafeSave.h"
#include "writers/KPqxWriterPqx7Options.h"

namespace pqxsdk_2012_0 {

KPqxWriterPqx5::KPqxWriterPqx5(KPqxSdkManager &pManager, KPqxIO *pExporter, int pWriterId)
    : KPqxWriter(pManager, pWriterId), mExporter(pExporter)
{
    // The cast gives null both for no exporter and for a KPqxIO that is not an exporter; GetOption
    // then falls back to its defaults. The settings pointer is taken once, here, and is not
    // fetched again.
    auto *lExporter = dynamic_cast<KPqxExporter *>(pExporter);
    SetIOSettings(lExporter ? lExporter->GetIOSettings() : nullptr);
}

KPqxWriterPqx5::~KPqxWriterPqx5()
{
    // Virtual calls made in a destructor do not reach a derived class, so this class's own
    // FileClose and ClearAnimatedChannels run, whatever a derived writer overrides.
    if (mFile)
        FileClose();
    ClearAnimatedChannels();
}

bool KPqxWriterPqx5::FileCreate(const char *pFileName)
{
    // A file object left by a failed creation is used again, with the mode and version marks it
    // was given then; a file mode set in between does not reach its constructor.
    if (!mFile) {
        mFile = KPqxNew<KPqxFile>(mFileMode != 0);
        if (!mFile) {
            mError.SetLastErrorID(eFileNotCreated);
            return false;
        }
        // The mark makes the layout code shared with later versions write this layout's forms.
        mFile->SetBeforeVersion6(true);
        mFile->SetVersion7(false);
    }
    if (!pFileName || !*pFileName) {
        mError.SetLastErrorID(eFileNotCreated);
        return false;
    }
    // A reused file object may still hold the error of the earlier attempt, which would otherwise
    // make a clean close look failed.
    mFile->GetError().ResetLastError();
    auto *lExporter = dynamic_cast<KPqxExporter *>(mExporter);
    KPqxFileHeaderInfo lOwnInfo;
    // The exporter's header information is preferred, so the version set below is visible to the
    // exporter too; the local one serves only this call.
    KPqxFileHeaderInfo *lInfo = lExporter && lExporter->GetFileHeaderInfo() ? lExporter->GetFileHeaderInfo() : &lOwnInfo;
    lInfo->mFileVersion = cFileVersion;
    const KString lTarget = KPqxSafeSaveTarget(pFileName, mSafeSaveName);
    const bool lSafeSave = !mSafeSaveName.IsEmpty();
    const bool lBinary = mFileMode == 1 || mFileMode == 2;
    const bool lEncrypted = mFileMode == 2;
    // The header is written only once the file exists; a failure of either step falls through to
    // the error handling below.
    if (mFile->ProjectCreateDirect(lTarget.BufferConst(), this, cFileVersion, lBinary, lEncrypted, lSafeSave) &&
        mFile->ProjectWriteHeader(lInfo))
        return true;
    // With the name cleared, a later FileClose has no final file to replace.
    mSafeSaveName.Clear();
    const int lCode = mFile->GetLastErrorID();
    // Container codes are translated because the two classes number their errors separately;
    // whatever has no counterpart becomes eUnidentifiedError, and the container's text is kept in
    // each case.
    const int lWriterCode = lCode == KPqxFile::eFileCorrupted    ? eFileCorrupted
                            : lCode == KPqxFile::eFileNotCreated ? eFileNotCreated
                                                                 : eUnidentifiedError;
    mError.SetLastErrorWithText(lWriterCode, mFile->GetLastErrorString());
    return false;
}

bool KPqxWriterPqx5::FileClose()
{
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    return KPqxCloseSafeSaveFile(mFile, mSafeSaveName, mError);
}

bool KPqxWriterPqx5::Write(KPqxDocument *pDocument)
{
    KPqxScene *lScene = SceneToWrite(pDocument);
    if (!lScene)
        return false;
    // One native read or write at a time, numbers written with a point on this thread while
    // the other threads keep their locale.
    const KPqxNativeReadGuard lGuard;
    // The answers of this call and of PostprocessScene are ignored on purpose: the latter is false
    // for any other export version, which is no failure of the write.
    PreprocessScene(*lScene);
    const bool lResult = WriteBody(lScene, nullptr, 0);
    PostprocessScene(*lScene);
    return lResult;
}

bool KPqxWriterPqx5::PostprocessScene(KPqxScene &)
{
    return mExportVersion == cExportVersion;
}

bool KPqxWriterPqx5::GetOption(const char *pName, bool pDefault) const
{
    return mIOSettings ? mIOSettings->GetBoolProp(KPqxPqx7Option(pName).BufferConst(), pDefault) : pDefault;
}

void KPqxWriterPqx5::ReleaseSrcObjectIterator(KPqxSrcObjectIterator *&ioIterator)
{
    // The pointer is taken by reference and set to null, so a second call with it does nothing.
    if (ioIterator)
        KPqxDelete(ioIterator);
    ioIterator = nullptr;
}

void KPqxWriterPqx5::ClearPointerArray(KPqxArrayBase &ioArray)
{
    ioArray.Clear();
}

} // namespace pqxsdk_2012_0
