// The native file's text header and array inflating over arbitrary input: the first byte
// chooses. Header: the rest as a first line, parsed directly and through a text file opened from
// memory. Inflating: the rest as a zlib stream inflated into a fixed 64 KiB buffer, which nothing
// may write past.
#include "fileio/KPqxArrayCompressor.h"
#include "fileio/KPqxArraySink.h"
#include "fileio/KPqxFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

constexpr size_t kFuzzSinkSize = 65536;
constexpr size_t kFuzzGuardSize = 64;

void FuzzHeader(const uint8_t *pData, size_t pSize)
{
    const std::string lLine(reinterpret_cast<const char *>(pData), pSize);
    int lVersion = 0;
    if (KPqxFile::ParseAsciiHeader(lLine.c_str(), lVersion) && lVersion <= 0)
        std::abort();
    std::vector<uint8_t> lBytes(pData, pData + pSize);
    KPqxFile lFile;
    lFile.SetVersion7(true);
    if (!lBytes.empty() &&
        lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false) && !lFile.IsBinary() &&
        lFile.GetStreamPosition() != 0)
        std::abort();
}

void FuzzInflate(const uint8_t *pData, size_t pSize)
{
    std::vector<uint8_t> lInput(pData, pData + pSize);
    std::vector<unsigned char> lBuffer(kFuzzSinkSize + 2 * kFuzzGuardSize, 0xA5);
    KPqxBufferArraySink lSink(lBuffer.data() + kFuzzGuardSize, kFuzzSinkSize);
    KPqxArrayCompressor lCompressor;
    const int64_t lUsed = lCompressor.Decompress(lSink, lInput.empty() ? nullptr : lInput.data(), lInput.size());
    if ((lUsed < 0 ? -lUsed : lUsed) > int64_t(pSize) || lSink.GetSize() > kFuzzSinkSize)
        std::abort();
    for (size_t i = 0; i < kFuzzGuardSize; ++i)
        if (lBuffer[i] != 0xA5 || lBuffer[lBuffer.size() - 1 - i] != 0xA5)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize == 0)
        return 0;
    if (pData[0] & 1)
        FuzzInflate(pData + 1, pSize - 1);
    else
        FuzzHeader(pData + 1, pSize - 1);
    return 0;
}
