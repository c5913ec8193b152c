#pragma once
/// \file KPqxCache.h
/// A vertex cache on disk, as a scene object: its file names and format are properties; the
/// open file (a point-cache file or a multi-channel cache), its mode and the last error live in
/// a private state that is never saved or copied. Opens, converts and closes the files and moves
/// channel values and point-cache frames in and out.

#include "core/objects/KPqxObjectOf.h"
#include "fileio/KPqxError.h"
#include "system/KTime.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxCacheFileHandle;
class KPqxPointCacheFile;

/// The state of an open cache.
struct KPqxCacheData
{
    KPqxCacheData();
    KPqxCacheData(const KPqxCacheData &) = delete;
    KPqxCacheData &operator=(const KPqxCacheData &) = delete;
    ~KPqxCacheData();

    /// 0 read, 1 write.
    int mOpenMode = 0;
    /// Conversion buffer for point-cache frames, in SDK memory: mBuffer is the block's first
    /// 64-byte boundary (reads into an aligned buffer copy faster).
    void *mBufferBlock = nullptr;
    float *mBuffer = nullptr;
    int mBufferSize = 0;
    bool mWriteBegun = false;
    KPqxError mError;
    KPqxCacheFileHandle *mMultiChannel = nullptr;
    KPqxPointCacheFile *mPointCache = nullptr;
};

class KPqxCache : public KPqxObjectOf<KPqxCache, KPqxObject>
{
public:
    enum EFileFormat
    {
        eUnknownFileFormat = 0,
        ePC2 = 1,
        eMC = 2
    };
    enum EOpenMode
    {
        eRead = 0,
        eWrite = 1
    };
    enum EFileCount
    {
        eMCOneFile = 0,
        eMCOneFilePerFrame = 1
    };
    enum EDataType
    {
        eUnknownData = 0,
        eDouble = 1,
        eDoubleArray = 2,
        eDoubleVectorArray = 3,
        eInt32Array = 4,
        eFloatArray = 5,
        eFloatVectorArray = 6
    };
    enum ESamplingType
    {
        eSamplingRegular = 0,
        eSamplingIrregular = 1
    };
    enum EError
    {
        eUnsupportedArchitecture = 0,
        eInvalidAbsolutePath,
        eInvalidSamplingRate,
        eInvalidCacheFormat,
        eUnsupportedFileVersion,
        eConversionFromPC2Failed,
        eConversionFromMCFailed,
        eCacheFileNotFound,
        eCacheFileNotOpened,
        eCacheFileNotCreated,
        eInvalidOpenFlag,
        eErrorWritingSampleData,
        eErrorReadingSampleData,
        eErrorDataTypeNotSupported,
        eInvalidChannelIndex,
        eChannelSamplingTypeIrregular,
        eErrorRetrievingInterpretation,
        eErrorRetrievingSamplingRate,
        eInvalidFileIndex,
        eErrorRetrievingDataFileName,
        eErrorRetrievingStartTime,
        eErrorRetrievingPointCount,
        eTimeOutOfRange,
        eBeginWriteAtNotCalled,
        eErrorCount
    };

    /// `KTime` ticks in one multi-channel time unit (1/6000 second).
    static constexpr int64_t kTicksPerCacheUnit = 7697693;
    static int64_t ToCacheTime(KTime pTime) { return pTime.Get() / kTicksPerCacheUnit; }
    /// Saturates at the ends of `KTime`.
    static KTime FromCacheTime(int64_t pTime);
    /// Whole 1/6000 s units per frame at the rate (the fraction dropped).
    static int64_t CacheTimePerFrame(double pFrameRate);

    KPqxCache(KPqxSdkManager *pManager, const char *pName);

    bool Construct(const KPqxObject *pFrom) override;
    bool ConstructProperties(bool pForceSet) override;

    // Names and format.
    void SetCacheFileName(const char *pRelative, const char *pAbsolute);
    void GetCacheFileName(KString &pRelative, KString &pAbsolute) const;
    void SetCacheFileFormat(int pFormat);
    int GetCacheFileFormat() const;

    // Opening and closing.
    bool OpenFileForRead();
    bool OpenFileForWrite(EFileCount pFileCount, double pFrameRate, const char *pChannelName,
                          EDataType pDataType, const char *pInterpretation);
    bool OpenFileForWrite(double pStartFrame, double pFrameRate, int pSampleCount, int pPointCount);
    bool IsOpen() const;
    /// False, with error 11, when finishing or closing a written cache failed.
    bool CloseFile();
    bool ConvertFromPC2ToMC(EFileCount pFileCount, double pFrameRate);
    bool ConvertFromMCToPC2(double pFrameRate, int pChannel);
    int GetCacheDataFileCount() const;
    bool GetCacheDataFileName(int pIndex, KString &pRelative, KString &pAbsolute);
    bool AddChannel(const char *pName, const char *pInterpretation, EDataType pType, int &pIndex);

    // Timing and channels.
    double GetSamplingFrameRate();
    KTime GetCacheTimePerFrame();
    bool GetCacheType(EFileCount &pType);
    int GetChannelCount();
    bool GetChannelName(int pChannel, KString &pName);
    int GetChannelIndex(const char *pName);
    bool GetChannelDataType(int pChannel, EDataType &pType);
    bool GetChannelInterpretation(int pChannel, KString &pText);
    bool GetChannelSamplingType(int pChannel, ESamplingType &pType);
    bool GetChannelSamplingRate(int pChannel, KTime &pRate);
    bool GetChannelSampleCount(int pChannel, int &pCount);
    int GetDataCount(int pChannel);
    bool GetDataTime(int pChannel, int pDataIndex, KTime &pTime);
    bool GetAnimationRange(int pChannel, KTime &pStart, KTime &pStop);
    bool GetChannelPointCount(int pChannel, KTime pTime, unsigned &pCount);
    bool GetNextTimeWithData(KTime pTime, KTime &pNext, int pChannel = -1);
    bool SetPrefetch(bool pOn);

    // Multi-channel values.
    bool BeginWriteAt(KTime pTime);
    bool Write(int pChannel, KTime pTime, const int *pValues, unsigned pCount);
    bool Write(int pChannel, KTime pTime, const double *pValues, unsigned pCount);
    bool Write(int pChannel, KTime pTime, const float *pValues, unsigned pCount);
    bool EndWriteAt();
    bool Read(int pChannel, KTime pTime, int *pValues, unsigned pCount);
    bool Read(int pChannel, KTime pTime, double *pValues, unsigned pCount);
    bool Read(int pChannel, KTime pTime, float *pValues, unsigned pCount);

    // Point-cache frames.
    int GetSampleCount();
    int GetValueCount();
    double GetStartFrame();
    bool Read(int pFrame, double *pValues, unsigned pPointCount);
    bool Write(int pFrame, const double *pValues);

    // Errors.
    KPqxError &GetError() { return mData.mError; }
    int GetLastErrorID() const { return mData.mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mData.mError.GetLastErrorString(); }

    KPqxTypedProperty<KString, ePqxString> CacheFileName;
    KPqxTypedProperty<KString, ePqxString> CacheAbsoluteFileName;
    KPqxTypedProperty<int, ePqxInt> CacheFileType;

protected:
    ~KPqxCache() override = default;
    /// Finishes a cache open for writing, then frees the open file with the private state.
    void Destruct(bool pRecursive, bool pDependents) override;
    template <typename T>
    friend void KPqxDelete(T *);

private:
    struct Located
    {
        /// The existing file found.
        KString mPath;
        /// Its folder with a trailing "/" (empty when it has none).
        KString mFolder;
        KString mBaseName;
    };

    bool OpenFile(int pMode, int pFileCount, double pFrameRate, const char *pChannelName, const char *pInterpretation,
                  int pSampleCount, int pPointCount, double pStartFrame, int pDataType);
    bool OpenPointCache(int pMode, const Located &pFile, int pSampleCount, int pPointCount, double pStartFrame);
    bool OpenMultiChannel(int pMode, const Located &pFile, int pFileCount, double pFrameRate,
                          const char *pChannelName, const char *pInterpretation, int pDataType);
    /// Finds the cache file, trying the absolute name (rebuilt with the extension when
    /// pRebuild), then the relative name against the working directory; error 7 naming both.
    bool Locate(const char *pExtension, bool pRebuild, Located &pFile);
    /// The rate check (error 2), the format and the located file of a conversion.
    bool LocateForConversion(double pFrameRate, int pFormat, Located &pFile);
    /// Finishes a written point cache or multi-channel cache and frees it; false when that failed.
    bool FinishPointCache();
    bool FinishMultiChannel();
    bool GrowBuffer(int64_t pCount);

    void SetError(int pCode) { mData.mError.SetLastErrorID(pCode); }
    /// Sets the error and answers false.
    bool Fail(int pCode)
    {
        SetError(pCode);
        return false;
    }
    /// Format 2 (else error 3) and an open multi-channel cache (else error 8); with pWrite, open
    /// for writing too (else error 10).
    bool CheckMultiChannel(bool pWrite = false);
    bool CheckChannel(int pChannel);
    /// Format 1 (else error 3), an open point cache (else error 8) in the mode (else error 10).
    bool CheckPointCache(int pMode);
    template <typename T>
    bool WriteValues(int pChannel, KTime pTime, const T *pValues, unsigned pCount);
    template <typename T>
    bool ReadValues(int pChannel, KTime pTime, T *pValues, unsigned pCount);

    KPqxCacheData mData;
};

} // namespace pqxsdk_2012_0
