#include "readers/KPqxReader.h"

namespace pqxsdk_2012_0 {

const char *const KPqxReader::cErrorTexts[eErrorCount] = {"File is corrupted",
                                                          "File version is not supported yet",
                                                          "File version is not supported anymore",
                                                          "File not opened",
                                                          "File not created",
                                                          "Wrong password",
                                                          "Stream options not set",
                                                          "Invalid document handle",
                                                          "Document other than scene are not supported",
                                                          "Unidentified error"};

KPqxReader::KPqxReader(KPqxSdkManager &pManager, int pId)
    : mManager(pManager), mReaderId(pId), mError(cErrorTexts, eErrorCount)
{
}

KPqxReader::~KPqxReader() = default;

bool KPqxReader::GetVersion(int &outMajor, int &outMinor, int &outRevision)
{
    outMajor = outMinor = outRevision = 0;
    return false;
}

bool KPqxReader::FileOpenWithFlags(const char *pFileName, unsigned int)
{
    return FileOpen(pFileName);
}

bool KPqxReader::FileOpen(KPqxStream *)
{
    return false;
}

bool KPqxReader::GetAxisInfo(KPqxAxisSystem *, KPqxSystemUnit *)
{
    return false;
}

bool KPqxReader::GetStatistics(KPqxStatistics *)
{
    return false;
}

bool KPqxReader::GetFrameRate(int &outTimeMode)
{
    outTimeMode = 0;
    return false;
}

KPqxDocumentInfo *KPqxReader::GetSceneInfo()
{
    return nullptr;
}

KPqxArray<KPqxTakeInfo *> *KPqxReader::GetTakeInfos()
{
    return nullptr;
}

bool KPqxReader::GetDefaultRenderResolution(KString &outCameraName, KString &outResolutionMode, double &outW,
                                            double &outH)
{
    if (!mDefaultRenderResolution.mIsOK)
        return false;
    outCameraName = mDefaultRenderResolution.mCameraName;
    outResolutionMode = mDefaultRenderResolution.mResolutionMode;
    outW = mDefaultRenderResolution.mResolutionW;
    outH = mDefaultRenderResolution.mResolutionH;
    return true;
}

KPqxIOSettings *KPqxReader::GetIOSettings()
{
    return mIOSettings;
}

void KPqxReader::SetIOSettings(KPqxIOSettings *pSettings)
{
    mIOSettings = pSettings;
}

void KPqxReader::SetProgress(KPqxProgress *) {}

void KPqxReader::SetMediaFolder(const char *) {}

} // namespace pqxsdk_2012_0
