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
    /// Whether the array's numbers are still in the data file's byte order.
    virtual bool storedOrder() const { return false; }

    int time() const { return mTime; }
    unsigned readers() const { return mReaders; }
    void addReader() { ++mReaders; }
    void removeReader() { --mReaders; }

private:
    int mTime;
    unsigned mReaders = 0;
};

class vxCacheArrayBlock : public vxCacheDataBlock
{
public:
    vxCacheArrayBlock(int pTime, void *pData, uint32_t pCount, bool pStoredOrder = false)
        : vxCacheDataBlock(pTime), mData(pData), mCount(pCount), mStoredOrder(pStoredOrder)
    {
    }

    void *data() const override { return mData; }
    double value() const override { return 0.0; }
    uint32_t count() const override { return mCount; }
    bool storedOrder() const override { return mStoredOrder; }

private:
    void *mData;
    uint32_t mCount;
    bool mStoredOrder;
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
