// The version-6 writer's construction, its version numbers, the Write entry and the password.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxNativeReadGuard.h"
#include "writers/KPqxWriterPasswordOption.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

struct Pqx6VersionNumber
{
    const char *mId;
    int mNumber;
};

const Pqx6VersionNumber cPqx6VersionNumbers[] = {
    {"PQX200508_KN70", 2005}, {"PQX60_KN60", 60},      {"PQX200602_KN75", 200602}, {"PQX200608", 200608},
    {"PQX200611", 200611},    {"PQX200900", 200900}, {"PQX201000", 201000}};

} // namespace

KPqxWriterPqx6::KPqxWriterPqx6(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pWriterId)
    : KPqxWriter(pManager, pWriterId), mExporter(&pExporter)
{
    SetIOSettings(pExporter.GetIOSettings());
}

KPqxWriterPqx6::~KPqxWriterPqx6()
{
    if (mFile)
        FileClose();
    // A write given up inside a take leaves no current time-warp set behind.
    ReleaseTimeWarps();
    KPqxDelete(mMovedObjects);
    KPqxDelete(mReferenceTable);
}

int KPqxWriterPqx6::GetVersionNumber(const KString &pId)
{
    for (const Pqx6VersionNumber &lEntry : cPqx6VersionNumbers)
        if (std::strcmp(pId.BufferConst(), lEntry.mId) == 0)
            return lEntry.mNumber;
    return 0;
}

bool KPqxWriterPqx6::Write(KPqxDocument *pDocument)
{
    if (!pDocument) {
        mError.SetLastErrorID(eInvalidDocumentHandle);
        return false;
    }
    // The lock and the numeric locale of native reads and writes: the writing thread formats
    // numbers under the "C" locale while the other threads keep theirs.
    const KPqxNativeReadGuard lGuard;
    mScene = KPqxCast<KPqxScene>(pDocument);
    mPasswordRecorded = false;
    mPropertyTemplateMode = mExportVersion == "PQX200900v7";
    mProperties70Mode = mPropertyTemplateMode;
    return ExportAround(*pDocument, [&] { return WriteDocumentBody(pDocument, nullptr); });
}

void KPqxWriterPqx6::WritePassword()
{
    KPqxWritePasswordOption(mFile, mIOSettings, mWarnings);
    mPasswordRecorded = mFile && mFile->IsPasswordStored();
}

} // namespace pqxsdk_2012_0
