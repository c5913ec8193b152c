/*
 * Plugs the TRC file object and its option defaults into the shared motion reader and writer. Both
 * open their file through OpenTrcFile, differing only in the mode, and both put their defaults
 * into the settings object returned by GetIOSettings.
 */
#include "motion/KPqxTrcFormat.h"

#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxMarkerOptions.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/KPqxTrcFile.h"

#include <memory>

namespace pqxsdk_2012_0 {

namespace {

// The caller owns the returned object. When opening fails, the unique_ptr destroys the file object
// and null is returned, so no half-opened file gets out.
template <typename File> KPqxMotionFile *OpenTrcFile(const char *pFileName, const char *pMode)
{
    auto lFile = std::make_unique<File>();
    return lFile->Open(pFileName, pMode) ? lFile.release() : nullptr;
}

} // namespace

KPqxReaderTrc::KPqxReaderTrc(KPqxSdkManager &pManager, int pId)
    : KPqxReaderMotionBase(pManager, pId, "Motion Analysis TRC File Importer", "TRC")
{
}

KPqxMotionFile *KPqxReaderTrc::CreateMotionFile(const char *pFileName)
{
    return OpenTrcFile<KPqxTrcFile>(pFileName, "r");
}

bool KPqxReaderTrc::SetReadOptionDefaults()
{
    KPqxIOSettings *lSettings = GetIOSettings();
    // Without a settings object there is nowhere to store the defaults, which counts as failure.
    if (!lSettings)
        return false;
    lSettings->SetBoolProp(cMotionImportAsOpticalSegments, true);
    return lSettings->SetBoolProp(cMotionImportHoldOccluded, true);
}

KPqxWriterTrc::KPqxWriterTrc(KPqxSdkManager &pManager, int pId)
    : KPqxWriterMotionBase(pManager, pId, "Motion Analysis TRC File Exporter")
{
}

KPqxMotionFile *KPqxWriterTrc::CreateMotionFile(const char *pFileName)
{
    return OpenTrcFile<KPqxTrcFile>(pFileName, "w");
}

bool KPqxWriterTrc::SetWriteOptionDefaults()
{
    KPqxIOSettings *lSettings = GetIOSettings();
    if (!lSettings)
        return false;
    lSettings->SetBoolProp(cMotionExportGapsAsValidData, false);
    return lSettings->SetBoolProp(cMotionExportFromGlobalPosition, false);
}

} // namespace pqxsdk_2012_0
