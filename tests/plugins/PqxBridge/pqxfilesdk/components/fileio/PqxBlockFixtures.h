#pragma once
// Helpers of the block reader tests: value lists built by hand, blocks parsed from bytes held in
// memory streams, and the fixtures of tests/tools/pqx_fixtures.py.
#include "StreamFiles.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

/// A value list written value by value, in either byte order.
class PqxValueList
{
public:
    explicit PqxValueList(bool pBigEndian = false)
        : mBigEndian(pBigEndian)
    {
    }
    PqxValueList &Code(char pCode)
    {
        mBytes.push_back(static_cast<unsigned char>(pCode));
        ++mCount;
        return *this;
    }
    template <typename T>
    PqxValueList &Number(T pValue)
    {
        unsigned char lBytes[sizeof(T)];
        std::memcpy(lBytes, &pValue, sizeof lBytes);
        for (size_t i = 0; i < sizeof lBytes; ++i)
            mBytes.push_back(lBytes[mBigEndian ? sizeof lBytes - 1 - i : i]);
        return *this;
    }
    PqxValueList &Bytes(const void *pData, size_t pSize)
    {
        const auto *lBytes = static_cast<const unsigned char *>(pData);
        mBytes.insert(mBytes.end(), lBytes, lBytes + pSize);
        return *this;
    }
    /// An 'S' or 'R' value.
    PqxValueList &Text(char pCode, const std::string &pText)
    {
        return Code(pCode).Number(uint32_t(pText.size())).Bytes(pText.data(), pText.size());
    }
    /// An array value with its header as given and the stored bytes.
    PqxValueList &Array(char pCode, uint32_t pCount, uint32_t pEncoding, const std::vector<unsigned char> &pData)
    {
        return Code(pCode).Number(pCount).Number(pEncoding).Number(uint32_t(pData.size())).Bytes(pData.data(),
                                                                                               pData.size());
    }
    /// Indexes a copy owned by the values.
    bool IndexInto(KPqxFieldValues &pValues) const
    {
        auto *lCopy = static_cast<unsigned char *>(KPqxMemAlloc(mBytes.size() + 1));
        std::memcpy(lCopy, mBytes.data(), mBytes.size());
        return pValues.IndexBinaryValues(mCount, int(mBytes.size()), lCopy, mBigEndian, true);
    }
    std::vector<unsigned char> mBytes;
    int mCount = 0;
    bool mBigEndian;
};

/// Bytes in a memory stream, and the blocks parsed from them.
class PqxMemoryBlocks
{
public:
    explicit PqxMemoryBlocks(std::vector<unsigned char> pBytes)
        : mBytes(std::move(pBytes))
    {
        if (mBytes.empty())
            mBytes.push_back(0);
        EXPECT_TRUE(mStream.OpenMemory(mBytes.data(), mBytes.size(), false));
    }
    explicit PqxMemoryBlocks(const std::string &pText)
        : PqxMemoryBlocks(std::vector<unsigned char>(pText.begin(), pText.end()))
    {
    }
    std::unique_ptr<KPqxFieldBlock> Block(uint32_t pStart, bool pBinary, bool pBigEndian = false)
    {
        return std::unique_ptr<KPqxFieldBlock>(KPqxFieldBlock::Create(&mStream, pStart, pBinary, pBigEndian));
    }
    /// A parsed block; null when the parse fails.
    std::unique_ptr<KPqxFieldBlock> Parsed(uint32_t pStart, bool pBinary, bool pBigEndian = false)
    {
        std::unique_ptr<KPqxFieldBlock> lBlock = Block(pStart, pBinary, pBigEndian);
        return lBlock && lBlock->Parse() ? std::move(lBlock) : nullptr;
    }
    KPqxStream mStream;
    std::vector<unsigned char> mBytes;
};

/// The values of the first instance of a field; null when there is none.
inline KPqxFieldValues *PqxFirstValues(KPqxFieldBlock &pBlock, const char *pName, int pInstance = 0)
{
    KPqxFieldInstances *lField = pBlock.FindField(pName);
    KPqxFieldInstance *lInstance = lField ? lField->GetInstance(pInstance) : nullptr;
    return lInstance ? &lInstance->mValues : nullptr;
}

/// The fixtures of pqx_fixtures.py, written once into a folder.
class PqxBlockFixtureFiles
{
public:
    PqxBlockFixtureFiles()
    {
        const std::string lCommand =
            "'" KALVEX_PYTHON "' '" PQX_BLOCK_FIXTURES "' all '" + mFolder.File("fixtures") + "'";
        EXPECT_EQ(std::system(lCommand.c_str()), 0) << lCommand;
    }
    std::vector<unsigned char> Bytes(const std::string &pName) const
    {
        return ReadFileBytes(mFolder.File("fixtures/" + pName));
    }
    static const PqxBlockFixtureFiles &Get()
    {
        static const PqxBlockFixtureFiles s_Files;
        return s_Files;
    }

private:
    StreamFolder mFolder;
};

} // namespace pqxsdk_2012_0::test
