/// \file KPqxC3dFormat.cpp
#include "motion/KPqxC3dFormat.h"

#include "core/string/KString.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxC3dFile.h"
#include "motion/KPqxMotionOptions.h"

#include <cstdio>
#include <memory>

namespace pqxsdk_2012_0 {

namespace {

// Both prefixes end in "|" and join the property names by literal concatenation, so they are
// needed only for the constants below.
#define PQX_C3D_IMPORT "Import|AdvOptGrp|FileFormat|Motion_Base|"
#define PQX_C3D_EXPORT "Export|AdvOptGrp|FileFormat|Motion_Base|"
constexpr const char *cC3dOpticalSegments = PQX_C3D_IMPORT "MotionAsOpticalSegments";
constexpr const char *cC3dHoldLast = PQX_C3D_IMPORT "MotionSetOccludedToLastValidPos";
constexpr const char *cC3dActorPrefix = PQX_C3D_IMPORT "MotionActorPrefix";
constexpr const char *cC3dGapsAsValid = PQX_C3D_EXPORT "MotionGapsAsValidData";
constexpr const char *cC3dExportRate = PQX_C3D_EXPORT "MotionFrameRate";
#undef PQX_C3D_IMPORT
#undef PQX_C3D_EXPORT

// The caller receives a raw pointer and has to take it over; when Open fails, the unique pointer
// deletes the object and the result is null.
KPqxC3dFile *OpenC3dFile(const char *pFileName, const char *pMode, KPqxIOSettings *pSettings, int *pCounter)
{
    auto lFile = std::make_unique<KPqxC3dFile>(pCounter);
    lFile->mIOSettings = pSettings;
    return lFile->Open(pFileName, pMode) ? lFile.release() : nullptr;
}

} // namespace

KPqxReaderC3d::KPqxReaderC3d(KPqxSdkManager &pManager, int pId)
    : KPqxReaderMotionBase(pManager, pId, "Vicon C3D File Importer", "C3D")
{
}

KPqxMotionFile *KPqxReaderC3d::CreateMotionFile(const char *pFileName)
{
    // The same pointer is kept here and handed to the base, so that SetReadOptionDefaults can ask
    // the open file for its timecode. A failed open leaves it null.
    mFile = OpenC3dFile(pFileName, "rb", GetIOSettings(), nullptr);
    return mFile;
}

bool KPqxReaderC3d::SetReadOptionDefaults()
{
    KPqxIOSettings *lSettings = GetIOSettings();
    if (!lSettings)
        return false;
    lSettings->SetBoolProp(cC3dOpticalSegments, true);
    lSettings->SetBoolProp(cC3dHoldLast, true);
    lSettings->SetBoolProp(cC3dActorPrefix, true);
    int lParts[4] = {};
    // The file object is the one the base holds while the file is open.
    if (!IsFileOpen() || !mFile || !mFile->ReadTimecode(lParts))
        return true;
    KTime lOffset;
    lOffset.SetTime(lParts[0], lParts[1], lParts[2], lParts[3], 0, 0);
    const KTime lStart = lSettings->GetTimeProp(cMotionImportStart, KTime(0));
    // The timecode is added to the start already in the settings rather than replacing it: a start
    // of 2 s and an offset of 10 s give 12 s.
    return lSettings->SetTimeProp(cMotionImportStart, KTime(lStart.Get() + lOffset.Get()));
}

KPqxWriterC3d::KPqxWriterC3d(KPqxSdkManager &pManager, int pId)
    : KPqxWriterMotionBase(pManager, pId, "Vicon C3D File Exporter")
{
}

KPqxMotionFile *KPqxWriterC3d::CreateMotionFile(const char *pFileName)
{
    // Cleared before its address goes to the file object, so that a count left from an earlier
    // export cannot reach the warning PostprocessScene builds from it.
    mOutOfRange = 0;
    return OpenC3dFile(pFileName, "wb", GetIOSettings(), &mOutOfRange);
}

bool KPqxWriterC3d::SetWriteOptionDefaults()
{
    KPqxIOSettings *lSettings = GetIOSettings();
    if (!lSettings)
        return false;
    lSettings->SetBoolProp(cC3dGapsAsValid, false);
    lSettings->SetBoolProp(cMotionExportC3dRealFormat, true);
    return lSettings->SetBoolProp(cMotionExportFromGlobalPosition, false);
}

bool KPqxWriterC3d::PreprocessScene(KPqxScene &)
{
    KPqxIOSettings *lSettings = GetIOSettings();
    const int lCount = lSettings ? lSettings->GetIntProp(cMotionExportFrameCount, 0) : 0;
    const KTime lStart = lSettings ? lSettings->GetTimeProp(cMotionExportStart, KTime(0)) : KTime(0);
    const double lRate = lSettings ? lSettings->GetDoubleProp(cC3dExportRate, 0.0) : 0.0;
    // Missing settings leave a count of 0, which the test below refuses. The last frame is first +
    // count - 1, summed in 64 bits: from 65530, 6 frames end at 65535 and pass, while 7 end at
    // 65536 and fail.
    const int64_t lFirst = KPqxC3dFile::FirstFrameNumber(lStart, lRate);
    if (lCount >= 1 && lFirst >= 0 && lFirst <= 65535 && lFirst + lCount - 1 <= 65535)
        return true;
    mError.SetLastErrorWithText(eUnidentifiedError, "Vicon C3D only support frame range [0, 65536]");
    return false;
}

bool KPqxWriterC3d::PostprocessScene(KPqxScene &)
{
    if (mOutOfRange > 0) {
        char lText[160];
        std::snprintf(lText, sizeof lText,
                      "%d points lay outside the integer format's range and were written as invalid\n", mOutOfRange);
        mWarnings += lText;
        // Reset once reported, so a later call does not repeat the warning.
        mOutOfRange = 0;
    }
    return true;
}

} // namespace pqxsdk_2012_0
