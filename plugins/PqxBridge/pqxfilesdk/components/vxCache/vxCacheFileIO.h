#pragma once
/// \file vxCacheFileIO.h
/// `vxCacheFileIO`: what the cache accessor asks of a data file: a header with the version
/// and time range, then one time block per sample time holding, per channel, its name, its
/// element count and its array. The accessor decides the order of the small steps below.

#include "iff/VLIB/vxWString.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class vxCacheFileIO
{
public:
    enum Mode : int { ModeRead = 0, ModeWrite = 1, ModeAppend = 2 };

    explicit vxCacheFileIO(int pMode) : mMode(pMode) {}
    vxCacheFileIO(const vxCacheFileIO &) = delete;
    vxCacheFileIO &operator=(const vxCacheFileIO &) = delete;
    virtual ~vxCacheFileIO() = default;

    virtual bool open(const vxUtil::WString &pFileName) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool readHeader() = 0;
    virtual bool writeHeader(const vxUtil::WString &pVersion, int32_t pStart, int32_t pEnd) = 0;
    virtual int beginTimeBlock() = 0;
    virtual int endTimeBlock() = 0;
    virtual bool findNextTimeBlock() = 0;
    virtual int leaveTimeBlock() = 0;
    virtual bool writeTime(int32_t pTime) = 0;
    virtual bool readTime(int32_t &pTime) = 0;
    virtual bool findTime(int32_t pTime, int32_t &pFound) = 0;
    virtual bool readTimeValue(int32_t &pTime) = 0;
    virtual uint32_t readElementCount() = 0;
    virtual bool writeDoubleArray(const double *pElements, uint32_t pCount) = 0;
    virtual bool readDoubleArray(double *pElements, uint32_t pCount) = 0;
    virtual bool writeFloatArray(const float *pElements, uint32_t pCount) = 0;
    virtual bool readInt32Array(int32_t *pElements, uint32_t pCount) = 0;
    virtual bool writeInt32Array(const int32_t *pElements, uint32_t pCount) = 0;
    virtual bool readFloatArray(float *pElements, uint32_t pCount) = 0;
    /// Vector arrays hold three numbers (x, y, z) per element.
    virtual bool writeDoubleVectorArray(const double *pElements, uint32_t pCount) = 0;
    virtual bool readDoubleVectorArray(double *pElements, uint32_t pCount) = 0;
    virtual bool writeFloatVectorArray(const float *pElements, uint32_t pCount) = 0;
    virtual bool readFloatVectorArray(float *pElements, uint32_t pCount) = 0;
    virtual bool writeChannelName(const vxUtil::WString &pName) = 0;
    virtual bool findChannel(const vxUtil::WString &pName) = 0;
    virtual bool readChannelName(vxUtil::WString &pName) = 0;
    virtual bool reopen() = 0;

    int mode() const { return mMode; }
    const vxUtil::WString &version() const { return mVersion; }
    int32_t startTime() const { return mStartTime; }
    int32_t endTime() const { return mEndTime; }

protected:
    vxUtil::WString mVersion;
    int32_t mStartTime = 0;
    int32_t mEndTime = 0;

private:
    int mMode;
};

} // namespace pqxsdk_2012_0
