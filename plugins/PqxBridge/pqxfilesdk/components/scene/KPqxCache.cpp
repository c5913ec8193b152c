#include "scene/KPqxCache.h"

#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxDataType.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"
#include "vxCache/KPqxCacheConversions.h"
#include "vxCache/KPqxCacheFileHandle.h"
#include "vxCache/KPqxPointCacheFile.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace pqxsdk_2012_0 {

namespace {

const char *const kErrorTexts[KPqxCache::eErrorCount] = {
    "Point cache data is not supported on this architecture",
    "Invalid absolute path",
    "Invalid sampling rate",
    "Invalid/unspecified cache format",
    "Unsupported file version",
    "Conversion from PC2 to MC failed",
    "Conversion from MC to PC2 failed",
    "Cache file not found",
    "Cache file not opened",
    "Cache file could not be created",
    "Invalid open flag",
    "Error writing sample data",
    "Error reading sample data",
    "Error cache datatype not supported",
    "Invalid channel index",
    "Sampling type for this channel is irregular",
    "Error retrieving channel interpretation data",
    "Error retrieving channel sampling rate",
    "Invalid file index",
    "Error retrieving data file name",
    "Error retrieving channel start time",
    "Error retrieving channel point count",
    "Specified time is out of range",
    "BeginWriteAt not called",
};

/// The smallest frame rate accepted: 2^-52.
constexpr double kMinFrameRate = 2.220446049250313e-16;

/// Folder, "/" and name; the name alone without a folder.
KString JoinPath(const KString &pFolder, const KString &pName)
{
    return pFolder.GetLen() == 0 ? pName : pFolder + KString("/") + pName;
}

KString FolderWithSlash(const KString &pPath)
{
    const KString lFolder = KPqxGetFolderName(pPath.BufferConst());
    return lFolder.GetLen() == 0 ? KString() : lFolder + KString("/");
}

/// The name with the extension after the last dot of its file name replaced by "pc2", or with
/// ".pc2" appended when it has none.
KString PointCachePathFor(const KString &pPath)
{
    const char *lText = pPath.BufferConst();
    const char *lSlash = std::strrchr(lText, '/');
    const char *lName = lSlash ? lSlash + 1 : lText;
    const char *lDot = std::strrchr(lName, '.');
    if (!lDot)
        return pPath + KString(".pc2");
    return KString(std::string(lText, size_t(lDot - lText)).c_str()) + KString(".pc2");
}

} // namespace

KPqxCacheData::KPqxCacheData()
    : mError(kErrorTexts, KPqxCache::eErrorCount)
{
}

KPqxCacheData::~KPqxCacheData()
{
    KPqxMemFree(mBufferBlock);
    KPqxDelete(mMultiChannel);
    KPqxDelete(mPointCache);
}

KTime KPqxCache::FromCacheTime(int64_t pTime)
{
    int64_t lTicks = 0;
    if (__builtin_mul_overflow(pTime, kTicksPerCacheUnit, &lTicks))
        lTicks = pTime < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return KTime(lTicks);
}

int64_t KPqxCache::CacheTimePerFrame(double pFrameRate)
{
    if (!(pFrameRate > 0.0))
        return 0;
    const double lUnits = std::floor(6000.0 / pFrameRate);
    // Beyond the range of a 64-bit count the rate is too small to be a frame rate.
    return lUnits < 9.2e18 ? int64_t(lUnits) : std::numeric_limits<int64_t>::max();
}

KPqxCache::KPqxCache(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

bool KPqxCache::Construct(const KPqxObject *pFrom)
{
    const bool lDone = KPqxObject::Construct(pFrom);
    if (!pFrom)
        CacheFileType.Set(eUnknownFileFormat);
    return lDone;
}

bool KPqxCache::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    // No defaults are written: a new object takes the empty names and its format from Construct.
    KPqxTypedProperty<KString, ePqxString>::Define(CacheFileName, this, DTKString, "CacheFileName", 0);
    KPqxTypedProperty<KString, ePqxString>::Define(CacheAbsoluteFileName, this, DTKString, "CacheAbsoluteFileName", 0);
    KPqxTypedProperty<int, ePqxInt>::Define(CacheFileType, this, DTEnum, "CacheFileType", 0);
    return true;
}

void KPqxCache::Destruct(bool pRecursive, bool pDependents)
{
    // A written cache is finished first, so its description and last data are not lost.
    FinishPointCache();
    FinishMultiChannel();
    KPqxMemFree(mData.mBufferBlock);
    mData.mBufferBlock = nullptr;
    mData.mBuffer = nullptr;
    mData.mBufferSize = 0;
    KPqxObject::Destruct(pRecursive, pDependents);
}

void KPqxCache::SetCacheFileName(const char *pRelative, const char *pAbsolute)
{
    CacheFileName.Set(KString(pRelative ? pRelative : ""));
    CacheAbsoluteFileName.Set(KString(pAbsolute ? pAbsolute : ""));
}

void KPqxCache::GetCacheFileName(KString &pRelative, KString &pAbsolute) const
{
    pRelative = CacheFileName.Get();
    pAbsolute = CacheAbsoluteFileName.Get();
}

void KPqxCache::SetCacheFileFormat(int pFormat)
{
    CacheFileType.Set(pFormat);
}

int KPqxCache::GetCacheFileFormat() const
{
    return CacheFileType.Get();
}

bool KPqxCache::OpenFileForRead()
{
    return OpenFile(eRead, eMCOneFile, 1.0, nullptr, nullptr, 0, 0, 0.0, eDoubleVectorArray);
}

bool KPqxCache::OpenFileForWrite(EFileCount pFileCount, double pFrameRate, const char *pChannelName,
                                 EDataType pDataType, const char *pInterpretation)
{
    return OpenFile(eWrite, pFileCount, pFrameRate, pChannelName, pInterpretation, 0, 0, 0.0, pDataType);
}

bool KPqxCache::OpenFileForWrite(double pStartFrame, double pFrameRate, int pSampleCount, int pPointCount)
{
    return OpenFile(eWrite, eMCOneFile, pFrameRate, nullptr, nullptr, pSampleCount, pPointCount, pStartFrame,
                    eDoubleVectorArray);
}

bool KPqxCache::IsOpen() const
{
    const int lFormat = GetCacheFileFormat();
    if (lFormat == eMC)
        return mData.mMultiChannel != nullptr;
    if (lFormat == ePC2)
        return mData.mPointCache != nullptr;
    return false;
}

bool KPqxCache::Locate(const char *pExtension, bool pRebuild, Located &pFile)
{
    const KString lRelative = KPqxNormalizeSlashes(CacheFileName.Get().BufferConst());
    KString lAbsolute = KPqxNormalizeSlashes(CacheAbsoluteFileName.Get().BufferConst());
    const auto lCandidate = [pExtension](const KString &pPath) {
        return JoinPath(KPqxGetFolderName(pPath.BufferConst()),
                        KPqxGetFileName(pPath.BufferConst(), false) + KString(pExtension));
    };
    const KString lPrimary = pRebuild ? lCandidate(lAbsolute) : lAbsolute;
    KString lFound = lPrimary;
    if (!KPqxFileExist(lPrimary.BufferConst())) {
        lAbsolute = KPqxNormalizeSlashes(KPqxMakeAbsolutePath(lRelative.BufferConst()).BufferConst());
        const KString lFallback = lCandidate(lAbsolute);
        if (!KPqxFileExist(lFallback.BufferConst())) {
            const KString lText = KString(kErrorTexts[eCacheFileNotFound]) + KString(" ") + lPrimary + KString(", ")
                                + lFallback;
            mData.mError.SetLastErrorWithText(eCacheFileNotFound, lText.BufferConst());
            return false;
        }
        lFound = lFallback;
    }
    pFile.mPath = lFound;
    pFile.mFolder = FolderWithSlash(lAbsolute);
    pFile.mBaseName = KPqxGetFileName(lAbsolute.BufferConst(), false);
    return true;
}

bool KPqxCache::OpenFile(int pMode, int pFileCount, double pFrameRate, const char *pChannelName,
                         const char *pInterpretation, int pSampleCount, int pPointCount, double pStartFrame,
                         int pDataType)
{
    const int lFormat = GetCacheFileFormat();
    if ((lFormat == eMC && mData.mMultiChannel) || (lFormat == ePC2 && mData.mPointCache))
        return mData.mOpenMode == pMode;
    if (lFormat == eUnknownFileFormat)
        return Fail(eInvalidCacheFormat);
    if (!(pFrameRate >= kMinFrameRate))
        return Fail(eInvalidSamplingRate);
    if (lFormat != ePC2 && lFormat != eMC)
        return false;
    Located lFile;
    if (pMode == eRead) {
        if (!Locate(lFormat == ePC2 ? ".pc2" : ".xml", true, lFile))
            return false;
    } else {
        const KString lAbsolute = KPqxNormalizeSlashes(CacheAbsoluteFileName.Get().BufferConst());
        lFile.mPath = lAbsolute;
        lFile.mFolder = FolderWithSlash(lAbsolute);
        lFile.mBaseName = KPqxGetFileName(lAbsolute.BufferConst(), false);
    }
    if (lFormat == ePC2)
        return OpenPointCache(pMode, lFile, pSampleCount, pPointCount, pStartFrame);
    return OpenMultiChannel(pMode, lFile, pFileCount, pFrameRate, pChannelName, pInterpretation, pDataType);
}

bool KPqxCache::OpenPointCache(int pMode, const Located &pFile, int pSampleCount, int pPointCount,
                               double pStartFrame)
{
    KPqxPointCacheFile *lFile = KPqxNew<KPqxPointCacheFile>();
    if (!lFile)
        return false;
    if (pMode == eRead) {
        if (!lFile->Open(pFile.mPath.BufferConst(), false)) {
            KPqxDelete(lFile);
            return false;
        }
        if (lFile->GetVersion() != 1) {
            SetError(eUnsupportedFileVersion);
            KPqxDelete(lFile);
            return false;
        }
    } else if (!lFile->Open(pFile.mPath.BufferConst(), true)
               || !lFile->WriteHeader(pPointCount, pSampleCount, float(pStartFrame), 1.0f)) {
        const KString lText = pFile.mFolder + pFile.mBaseName + KString(" ") + KString(kErrorTexts[eCacheFileNotCreated]);
        mData.mError.SetLastErrorWithText(eCacheFileNotCreated, lText.BufferConst());
        KPqxDelete(lFile);
        return false;
    }
    mData.mPointCache = lFile;
    if (pMode == eWrite && pPointCount > 0)
        GrowBuffer(int64_t(pPointCount) * 3);
    mData.mOpenMode = pMode;
    return true;
}

bool KPqxCache::OpenMultiChannel(int pMode, const Located &pFile, int pFileCount, double pFrameRate,
                                 const char *pChannelName, const char *pInterpretation, int pDataType)
{
    KPqxCacheFileHandle *lCache = KPqxNew<KPqxCacheFileHandle>();
    if (pMode == eRead) {
        if (!lCache || !lCache->OpenForRead(pFile.mBaseName.BufferConst(), pFile.mFolder.BufferConst())) {
            KPqxDelete(lCache);
            return false;
        }
        mData.mMultiChannel = lCache;
        mData.mOpenMode = pMode;
        SetPrefetch(true);
        return true;
    }
    int lChannel = -1;
    const bool lCreated
        = lCache
       && lCache->CreateForWrite(pFile.mFolder.BufferConst(), pFile.mBaseName.BufferConst(),
                                 pFileCount == eMCOneFilePerFrame ? 1 : 0, CacheTimePerFrame(pFrameRate))
       && lCache->Accessor().AddChannel(pChannelName ? pChannelName : pFile.mBaseName.BufferConst(),
                                        pInterpretation ? pInterpretation : "Points", pDataType, &lChannel);
    if (!lCreated) {
        const KString lText = pFile.mFolder + pFile.mBaseName + KString(" ") + KString(kErrorTexts[eCacheFileNotCreated]);
        mData.mError.SetLastErrorWithText(eCacheFileNotCreated, lText.BufferConst());
        KPqxDelete(lCache);
        return false;
    }
    mData.mMultiChannel = lCache;
    mData.mOpenMode = pMode;
    return true;
}

bool KPqxCache::FinishPointCache()
{
    if (!mData.mPointCache)
        return true;
    const bool lClosed = mData.mPointCache->Close() || mData.mOpenMode != eWrite;
    KPqxDelete(mData.mPointCache);
    mData.mPointCache = nullptr;
    return lClosed;
}

bool KPqxCache::FinishMultiChannel()
{
    mData.mWriteBegun = false;
    if (!mData.mMultiChannel)
        return true;
    const bool lFinished = mData.mOpenMode != eWrite || mData.mMultiChannel->Accessor().WriteDescription();
    KPqxDelete(mData.mMultiChannel);
    mData.mMultiChannel = nullptr;
    return lFinished;
}

bool KPqxCache::CloseFile()
{
    const int lFormat = GetCacheFileFormat();
    bool lDone = true;
    if (lFormat == ePC2)
        lDone = FinishPointCache();
    else if (lFormat == eMC)
        lDone = FinishMultiChannel();
    if (!lDone)
        SetError(eErrorWritingSampleData);
    return lDone;
}

bool KPqxCache::LocateForConversion(double pFrameRate, int pFormat, Located &pFile)
{
    if (!(pFrameRate >= kMinFrameRate))
        return Fail(eInvalidSamplingRate);
    return GetCacheFileFormat() == pFormat && Locate(pFormat == ePC2 ? ".pc2" : ".xml", false, pFile);
}

bool KPqxCache::ConvertFromPC2ToMC(EFileCount pFileCount, double pFrameRate)
{
    Located lFile;
    if (!LocateForConversion(pFrameRate, ePC2, lFile))
        return false;
    if (!KPqxConvertPc2ToCache(lFile.mPath.BufferConst(), lFile.mFolder.BufferConst(), lFile.mBaseName.BufferConst(),
                               pFileCount == eMCOneFilePerFrame ? 1 : 0, CacheTimePerFrame(pFrameRate)))
        return Fail(eConversionFromPC2Failed);
    return true;
}

bool KPqxCache::ConvertFromMCToPC2(double pFrameRate, int pChannel)
{
    Located lFile;
    if (!LocateForConversion(pFrameRate, eMC, lFile))
        return false;
    const KString lPc2 = PointCachePathFor(lFile.mPath);
    const KString lBaseName = KPqxGetFileName(lPc2.BufferConst(), false);
    if (!KPqxConvertCacheToPc2(lPc2.BufferConst(), lFile.mFolder.BufferConst(), lBaseName.BufferConst(), pChannel,
                               CacheTimePerFrame(pFrameRate)))
        return Fail(eConversionFromMCFailed);
    return true;
}

int KPqxCache::GetCacheDataFileCount() const
{
    if (GetCacheFileFormat() != eMC || !mData.mMultiChannel)
        return 0;
    const int lCount = mData.mMultiChannel->Accessor().FileCount();
    return lCount > 0 ? lCount - 1 : 0;
}

bool KPqxCache::GetCacheDataFileName(int pIndex, KString &pRelative, KString &pAbsolute)
{
    if (!CheckMultiChannel())
        return false;
    if (pIndex < 0 || pIndex >= GetCacheDataFileCount())
        return Fail(eInvalidFileIndex);
    KString lName;
    if (!mData.mMultiChannel->Accessor().FileName(pIndex + 1, lName))
        return Fail(eErrorRetrievingDataFileName);
    pAbsolute = KPqxNormalizeSlashes(lName.BufferConst());
    const KString lRelative = KPqxNormalizeSlashes(CacheFileName.Get().BufferConst());
    pRelative = JoinPath(KPqxGetFolderName(lRelative.BufferConst()), KPqxGetFileName(pAbsolute.BufferConst()));
    return true;
}

bool KPqxCache::AddChannel(const char *pName, const char *pInterpretation, EDataType pType, int &pIndex)
{
    if (!pName || !pInterpretation || !mData.mMultiChannel)
        return false;
    return mData.mMultiChannel->Accessor().AddChannel(pName, pInterpretation, pType, &pIndex);
}

bool KPqxCache::CheckMultiChannel(bool pWrite)
{
    if (GetCacheFileFormat() != eMC)
        return Fail(eInvalidCacheFormat);
    if (!mData.mMultiChannel)
        return Fail(eCacheFileNotOpened);
    if (pWrite && mData.mOpenMode != eWrite)
        return Fail(eInvalidOpenFlag);
    return true;
}

bool KPqxCache::CheckChannel(int pChannel)
{
    if (pChannel < 0 || pChannel >= mData.mMultiChannel->Accessor().ChannelCount())
        return Fail(eInvalidChannelIndex);
    return true;
}

bool KPqxCache::CheckPointCache(int pMode)
{
    if (GetCacheFileFormat() != ePC2)
        return Fail(eInvalidCacheFormat);
    if (!mData.mPointCache)
        return Fail(eCacheFileNotOpened);
    if (mData.mOpenMode != pMode)
        return Fail(eInvalidOpenFlag);
    return true;
}

} // namespace pqxsdk_2012_0
