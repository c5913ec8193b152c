#pragma once
// A content stream over a byte vector for the SDK's tests: writes append, reads run from the
// start and stop at the end. A write limit makes writes short after that many bytes.
#include "fileio/KPqxStream.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace pqxsdk_2012_0::test {

class MemoryStream : public KPqxStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<unsigned char> pBytes)
        : mBytes(std::move(pBytes))
    {
    }

    size_t Write(const void *pData, size_t pSize) override
    {
        const size_t lRoom = mBytes.size() < mWriteLimit ? mWriteLimit - mBytes.size() : 0;
        const size_t lTaken = std::min(pSize, lRoom);
        const auto *lFrom = static_cast<const unsigned char *>(pData);
        mBytes.insert(mBytes.end(), lFrom, lFrom + lTaken);
        return lTaken;
    }
    size_t Read(void *pData, size_t pSize) const override
    {
        const size_t lGiven = std::min(pSize, mBytes.size() - mPosition);
        if (lGiven > 0)
            std::memcpy(pData, mBytes.data() + mPosition, lGiven);
        mPosition += lGiven;
        return lGiven;
    }

    const std::vector<unsigned char> &Bytes() const { return mBytes; }
    size_t Position() const { return mPosition; }
    void SetWriteLimit(size_t pLimit) { mWriteLimit = pLimit; }

private:
    std::vector<unsigned char> mBytes;
    mutable size_t mPosition = 0;
    size_t mWriteLimit = static_cast<size_t>(-1);
};

} // namespace pqxsdk_2012_0::test
