/*
 * Sets up and ends the state that the version-7 writer's sections share, and runs a whole document
 * write. A write takes the native read guard, publishes the document and scene in the state, and
 * hands the body to the export wrapper. The state is allocated on construction and lives as long
 * as the writer.
 */
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFileVersion.h"
#include "readers/KPqxNativeReadGuard.h"
#include "system/KPqxExportEvents.h"
#include "writers/KPqxWriterPqx7State.h"

namespace pqxsdk_2012_0 {

KPqxWriterPqx7::KPqxWriterPqx7(KPqxSdkManager &pManager, KPqxIO *pExporter, int pWriterId)
    : KPqxWriter(pManager, pWriterId), mState(KPqxNew<KPqxWriterPqx7State>())
{
    mState->mManager = &pManager;
    mState->mExporter = pExporter;
    mState->mWriter = this;
    mState->mError = &mError;
    // An exporter of another kind leaves the writer without I/O settings.
    auto *lExporter = dynamic_cast<KPqxExporter *>(pExporter);
    SetIOSettings(lExporter ? lExporter->GetIOSettings() : nullptr);
    // Copied after SetIOSettings, which may change the member.
    mState->mIOSettings = mIOSettings;
}

KPqxWriterPqx7::KPqxWriterPqx7(KPqxSdkManager &pManager, KPqxIO *pExporter, int pVariant, int pWriterId)
    : KPqxWriterPqx7(pManager, pExporter, pWriterId)
{
    mState->mVariant = pVariant;
}

KPqxWriterPqx7::~KPqxWriterPqx7()
{
    // Closing comes first because it still needs the state.
    if (mState->mFile)
        FileClose();
    KPqxDelete(mState);
    FreeBlockScratch(mBlockScratch);
}

bool KPqxWriterPqx7::Write(KPqxDocument *pDocument)
{
    if (!pDocument) {
        mError.SetLastErrorID(eInvalidDocumentHandle);
        return false;
    }
    if (mError.GetLastErrorID() != -1)
        return false;
    // The lock and the numeric locale of native reads: one native read or write at a time, and
    // the writing thread formats numbers under the "C" locale while the others keep theirs.
    const KPqxNativeReadGuard lGuard;
    KPqxWriterPqx7State &s = *mState;
    // Null for a document that is not a scene.
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    s.mDocument = pDocument;
    s.mScene = lScene;
    const bool lResult = ExportAround(*pDocument, [&] { return WriteBody(pDocument, nullptr); });
    // Cleared so that the state keeps no pointers to the document between writes.
    s.mScene = nullptr;
    s.mDocument = nullptr;
    return lResult;
}

void KPqxWriterPqx7::SetProgress(KPqxProgress *pProgress)
{
    mState->mProgress = pProgress;
}

int KPqxWriterPqx7::GetContainerVersion() const
{
    return mExportVersion == "PQX201100" ? 7100 : cPqxFileFormatVersion;
}

} // namespace pqxsdk_2012_0
