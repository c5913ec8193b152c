/*
 * Connects the marker file class to the motion reader and writer bases. Both variants open the
 * same kind of file object through one helper, with only the mode differing, and set the same
 * options. The variant flag chooses the texts given to the base constructors and changes nothing
 * in how data is read or written.
 */
#include "motion/KPqxMcdAoaFormat.h"

#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxMarkerOptions.h"
#include "motion/KPqxMcdFile.h"
#include "motion/KPqxMotionOptions.h"

#include <memory>

namespace pqxsdk_2012_0 {

namespace {

// Ownership passes to the caller only after a successful open; otherwise the object is destroyed
// and null returned.
KPqxMotionFile *OpenMcdFile(const char *pFileName, const char *pMode)
{
    auto lFile = std::make_unique<KPqxMcdFile>();
    return lFile->Open(pFileName, pMode) ? lFile.release() : nullptr;
}

} // namespace

KPqxReaderMcd::KPqxReaderMcd(KPqxSdkManager &pManager, int pId, bool pMcd)
    : KPqxReaderMotionBase(pManager, pId, pMcd ? "Superfluo MCD File Importer" : "Adaptive Optics AOA File Importer",
                           pMcd ? "MCD" : "AOA")
    , mMcd(pMcd)
{
}

KPqxMotionFile *KPqxReaderMcd::CreateMotionFile(const char *pFileName)
{
    return OpenMcdFile(pFileName, "r");
}

bool KPqxReaderMcd::SetReadOptionDefaults()
{
    KPqxIOSettings *lSettings = GetIOSettings();
    if (!lSettings)
        return false;
    lSettings->SetBoolProp(cMotionImportAsOpticalSegments, true);
    lSettings->SetBoolProp(cMotionImportExactZero, true);
    // Only this last call's result is returned; those of the two before it are dropped.
    return lSettings->SetBoolProp(cMotionImportHoldOccluded, true);
}

KPqxWriterMcd::KPqxWriterMcd(KPqxSdkManager &pManager, int pId, bool pMcd)
    : KPqxWriterMotionBase(pManager, pId, pMcd ? "Superfluo MCD File Exporter" : "Adaptive Optics AOA File Exporter")
    , mMcd(pMcd)
{
}

KPqxMotionFile *KPqxWriterMcd::CreateMotionFile(const char *pFileName)
{
    return OpenMcdFile(pFileName, "w");
}

bool KPqxWriterMcd::SetWriteOptionDefaults()
{
    KPqxIOSettings *lSettings = GetIOSettings();
    return lSettings && lSettings->GetBoolProp(cMotionExportFromGlobalPosition, false);
}

} // namespace pqxsdk_2012_0
