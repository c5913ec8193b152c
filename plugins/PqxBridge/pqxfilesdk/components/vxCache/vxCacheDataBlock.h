#pragma once
/// \file vxCacheDataBlock.h
/// The data of one sample time held in memory for a channel: an array with its element count,
/// or a single value. A block never frees its array; the channel that owns the data does.

#include <cstdint>

namespace pqxsdk_2012_0 {

class vxCacheDataBlock
{
public:
    explicit vxCacheDataBlock(int pTime) : mTime(pTime) {}
    vxCacheDataBlock(const vxCacheDataBlock &) = delete;
    vxCacheDataBlock &operator=(const vxCacheDataBlock &) = delete;
    virtual ~vxCacheDataBlock() = default;

    virtual void *data() const = 0;
    virtual double value() const = 0;
    virtual uint32_t count() const { return 0; }

    int time() const { return mTime; }

private:
    int mTime;
};

class vxCacheArrayBlock : public vxCacheDataBlock
{
public:
    vxCacheArrayBlock(int pTime, void *pData, uint32_t pCount) : vxCacheDataBlock(pTime), mData(pData), mCount(pCount) {}

    void *data() const override { return mData; }
    double value() const override { return 0.0; }
    uint32_t count() const override { return mCount; }

private:
    void *mData;
    uint32_t mCount;
};

class vxCacheValueBlock : public vxCacheDataBlock
{
public:
    vxCacheValueBlock(int pTime, double pValue) : vxCacheDataBlock(pTime), mValue(pValue) {}

    void *data() const override { return nullptr; }
    double value() const override { return mValue; }

private:
    double mValue;
};

} // namespace pqxsdk_2012_0
