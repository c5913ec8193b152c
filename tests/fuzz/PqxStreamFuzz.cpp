// The SDK's streams over arbitrary input: the input as a script of writes, patches, seeks and
// reads applied to a cipher stream over a memory file and to a byte model (the bytes must agree
// after reopening for reading), then as base64 text decoded into a small buffer, then as a
// file whose CRC is checked, and as content written through a CRC stream whose result must
// pass its check and fail it once one byte is changed; last, the input as a fixed memory file
// read by lines, typed values, all-or-nothing reads and seeks that the input itself chooses.
// Nothing may read or write outside a buffer.
#include "PqxStreamScript.h"

#include "fileio/KPqxBase64.h"
#include "fileio/KPqxCipherStream.h"
#include "fileio/KPqxCrcStream.h"
#include "fileio/KPqxStream.h"
#include "geometryconversion/KPqxMemoryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxfuzz;

namespace {

const unsigned char kFuzzKey[16] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};

/// Stops with the line of the broken expectation, so that a finding names what disagreed.
#define PQX_FUZZ_REQUIRE(pCondition)                                                                                   \
    do {                                                                                                               \
        if (!(pCondition)) {                                                                                           \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #pCondition);                                       \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

void RunScript(const uint8_t *pData, size_t pSize)
{
    KPqxStream lPlain;
    PQX_FUZZ_REQUIRE(lPlain.OpenMemory(nullptr, 0, true));
    std::vector<unsigned char> lModel;
    {
        KPqxCipherStream lCipher(kFuzzKey, 0, &lPlain, eKPqxStreamWriting, false);
        int64_t lPosition = 0;
        size_t lAt = 0;
        const size_t lEnd = std::min(pSize, kPqxFuzzScriptLimit);
        while (lAt < lEnd) {
            const int lKind = pData[lAt++] % ePqxStepCount;
            if (lKind == ePqxStepWrite && lAt < lEnd) {
                const size_t lLength = pData[lAt++];
                const size_t lWanted = std::min(lLength, lEnd - lAt);
                const size_t lSize = std::min<size_t>(lWanted, static_cast<size_t>(kPqxFuzzRegion - lPosition));
                PQX_FUZZ_REQUIRE(lCipher.Write(pData + lAt, lSize) == lSize);
                // An empty write stores nothing, so it leaves the model as it is.
                if (lSize > 0) {
                    if (lModel.size() < static_cast<size_t>(lPosition) + lSize)
                        lModel.resize(static_cast<size_t>(lPosition) + lSize, 0);
                    std::memcpy(lModel.data() + lPosition, pData + lAt, lSize);
                }
                lPosition += static_cast<int64_t>(lSize);
                lAt += lWanted;
            } else if (lKind == ePqxStepSeek && lAt + 1 < lEnd) {
                lPosition = ((int64_t(pData[lAt]) << 8) | pData[lAt + 1]) % kPqxFuzzRegion;
                lAt += 2;
                PQX_FUZZ_REQUIRE(lCipher.SetPosition(lPosition) == 0);
            } else if (lKind == ePqxStepBack && lAt < lEnd) {
                const int64_t lBack = std::min<int64_t>(pData[lAt++], lPosition);
                lCipher.Seek(eKPqxSeekCurrent, -lBack);
                lPosition -= lBack;
            } else if (lKind == ePqxStepRead && lAt < lEnd) {
                unsigned char lBuffer[256];
                const size_t lGot = lCipher.Read(lBuffer, pData[lAt++]);
                // What was written reads back; what lies beyond it in a block is zeros.
                for (size_t i = 0; i < lGot; ++i) {
                    const size_t lIndex = static_cast<size_t>(lPosition) + i;
                    PQX_FUZZ_REQUIRE(lBuffer[i] == (lIndex < lModel.size() ? lModel[lIndex] : 0));
                }
                lPosition += static_cast<int64_t>(lGot);
            } else {
                break;
            }
            PQX_FUZZ_REQUIRE(lCipher.Tell() == lPosition);
        }
        lCipher.Close();
    }
    lModel.resize((lModel.size() + 15) / 16 * 16, 0);
    size_t lStoredSize = 0;
    auto *lStored = static_cast<unsigned char *>(lPlain.GetMemory(lStoredSize));
    PQX_FUZZ_REQUIRE(lStoredSize == lModel.size());
    std::vector<unsigned char> lCopy(lStored, lStored + lStoredSize);
    KPqxStream lReadPlain;
    lReadPlain.OpenMemory(lCopy.data(), lCopy.size(), false);
    KPqxCipherStream lReader(kFuzzKey, 0, &lReadPlain, eKPqxStreamReading, false);
    std::vector<unsigned char> lBack(lModel.size() + 16);
    PQX_FUZZ_REQUIRE(lReader.Read(lBack.data(), lBack.size()) == lModel.size());
    PQX_FUZZ_REQUIRE(std::equal(lModel.begin(), lModel.end(), lBack.begin()));
}

/// Writes the input through a CRC stream into a memory file; the result verifies, and fails to
/// once the byte that the first input byte selects is flipped.
void RunChecksummedCopy(const uint8_t *pData, size_t pSize)
{
    KPqxStream lPlain;
    PQX_FUZZ_REQUIRE(lPlain.OpenMemory(nullptr, 0, true));
    {
        KPqxCrcStream lWriter(0, &lPlain, eKPqxStreamWriting, false);
        if (pSize > 0)
            PQX_FUZZ_REQUIRE(lWriter.Write(pData, pSize) == pSize);
        PQX_FUZZ_REQUIRE(lWriter.Close());
    }
    size_t lStoredSize = 0;
    const auto *lStored = static_cast<const unsigned char *>(lPlain.GetMemory(lStoredSize));
    PQX_FUZZ_REQUIRE(lStored && lStoredSize == pSize + 4);
    std::vector<unsigned char> lCopy(lStored, lStored + lStoredSize);
    for (int lPass = 0; lPass < 2; ++lPass) {
        if (lPass == 1)
            lCopy[(pSize > 0 ? pData[0] : 0) % lCopy.size()] ^= 0x01;
        KPqxStream lReadPlain;
        PQX_FUZZ_REQUIRE(lReadPlain.OpenMemory(lCopy.data(), lCopy.size(), false));
        KPqxCrcStream lReader(0, &lReadPlain, eKPqxStreamReading, false);
        PQX_FUZZ_REQUIRE(lReader.Verify() == (lPass == 0));
    }
}

/// Reads the input as a fixed memory file, the input's bytes choosing the reads and seeks in
/// turn: the position stays inside the data and each read moves it by what it gave.
void RunMemoryFileReads(const uint8_t *pData, size_t pSize)
{
    std::vector<unsigned char> lBytes(pData, pData + pSize);
    KPqxMemoryFile lFile;
    if (!lFile.SetBuffer(lBytes.empty() ? nullptr : lBytes.data(), lBytes.size(), lBytes.empty()))
        return;
    const int64_t lEnd = static_cast<int64_t>(lBytes.size());
    for (size_t lAt = 0; lAt + 1 < std::min(pSize, kPqxFuzzScriptLimit); lAt += 2) {
        const int lKind = pData[lAt] % 8;
        const int lArgument = pData[lAt + 1];
        const int64_t lBefore = lFile.Tell();
        int64_t lMoved = -1;
        if (lKind == 0) {
            char lLine[64];
            const int lCount = lArgument % 66 - 1;
            const char *lGot = lFile.ReadLine(lLine, std::min(lCount, 64));
            const int64_t lTaken = lFile.Tell() - lBefore;
            PQX_FUZZ_REQUIRE(lGot ? lCount >= 1 && lTaken <= lCount - 1 : lTaken == 0);
            // A zero byte in the data ends the text early; the bytes after it were taken too.
            PQX_FUZZ_REQUIRE(!lGot || static_cast<int64_t>(std::strlen(lGot)) <= lTaken);
        } else if (lKind == 1) {
            int32_t lValue = 0;
            lFile.ReadInt32(lValue, lArgument & 1);
            lMoved = lEnd - lBefore >= 4 ? 4 : 0;
        } else if (lKind == 2) {
            uint16_t lValue = 0;
            lFile.ReadUInt16(lValue, lArgument & 1);
            lMoved = lEnd - lBefore >= 2 ? 2 : 0;
        } else if (lKind == 3) {
            unsigned char lValue = 0;
            lFile.ReadUChar(lValue);
            lMoved = lBefore < lEnd ? 1 : 0;
        } else if (lKind == 4) {
            unsigned char lBuffer[256];
            const size_t lGot = lFile.Read(lBuffer, static_cast<size_t>(lArgument), lArgument & 1);
            lMoved = static_cast<int64_t>(lGot);
            PQX_FUZZ_REQUIRE(!(lArgument & 1) || lGot == 0 || lGot == static_cast<size_t>(lArgument));
        } else if (lKind == 5) {
            lFile.Seek(lArgument % 4, static_cast<int64_t>(int8_t(lArgument)) * 97);
        } else if (lKind == 6) {
            const int lResult = lFile.SetPosition(lArgument * 3);
            PQX_FUZZ_REQUIRE((lResult == 0) == (lArgument * 3 <= lEnd));
        } else {
            lFile.Close();
            PQX_FUZZ_REQUIRE(lFile.Tell() == 0);
        }
        PQX_FUZZ_REQUIRE(lFile.Tell() >= 0 && lFile.Tell() <= lEnd);
        if (lMoved >= 0)
            PQX_FUZZ_REQUIRE(lFile.Tell() == lBefore + lMoved);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    RunScript(pData, pSize);

    unsigned char lDecoded[48];
    const int lLength = static_cast<int>(std::min<size_t>(pSize, 1 << 20));
    const int lCount = KPqxBase64::Decode(reinterpret_cast<const char *>(pData), lLength, lDecoded, sizeof lDecoded);
    PQX_FUZZ_REQUIRE(lCount <= static_cast<int>(sizeof lDecoded));

    std::vector<unsigned char> lFile(pData, pData + pSize);
    KPqxStream lPlain;
    if (lPlain.OpenMemory(lFile.empty() ? nullptr : lFile.data(), lFile.size(), lFile.empty())) {
        KPqxCrcStream lCrc(0, &lPlain, eKPqxStreamReading, false);
        lCrc.Verify();
    }
    RunChecksummedCopy(pData, std::min<size_t>(pSize, 1 << 20));
    RunMemoryFileReads(pData, pSize);
    return 0;
}
