// The SDK's streams over arbitrary input: the input as a script of writes, patches, seeks and
// reads applied to a cipher stream over a memory file and to a byte model (the bytes must agree
// after reopening for reading), then as base64 text decoded into a small buffer, then as a
// file whose CRC is checked. Nothing may read or write outside a buffer.
#include "PqxStreamScript.h"

#include "fileio/KPqxBase64.h"
#include "fileio/KPqxCipherStream.h"
#include "fileio/KPqxCrcStream.h"
#include "fileio/KPqxStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxfuzz;

namespace {

const unsigned char kFuzzKey[16] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};

void Require(bool pCondition)
{
    if (!pCondition)
        std::abort();
}

void RunScript(const uint8_t *pData, size_t pSize)
{
    KPqxStream lPlain;
    Require(lPlain.OpenMemory(nullptr, 0, true));
    std::vector<unsigned char> lModel;
    {
        KPqxCipherStream lCipher(kFuzzKey, 0, &lPlain, eKPqxStreamWriting, false);
        int64_t lPosition = 0;
        size_t lAt = 0;
        const size_t lEnd = std::min(pSize, kPqxFuzzScriptLimit);
        while (lAt < lEnd) {
            const int lKind = pData[lAt++] % ePqxStepCount;
            if (lKind == ePqxStepWrite && lAt < lEnd) {
                const size_t lWanted = std::min<size_t>(pData[lAt++], lEnd - lAt);
                const size_t lSize = std::min<size_t>(lWanted, static_cast<size_t>(kPqxFuzzRegion - lPosition));
                Require(lCipher.Write(pData + lAt, lSize) == lSize);
                if (lModel.size() < static_cast<size_t>(lPosition) + lSize)
                    lModel.resize(static_cast<size_t>(lPosition) + lSize, 0);
                std::memcpy(lModel.data() + lPosition, pData + lAt, lSize);
                lPosition += static_cast<int64_t>(lSize);
                lAt += lWanted;
            } else if (lKind == ePqxStepSeek && lAt + 1 < lEnd) {
                lPosition = ((int64_t(pData[lAt]) << 8) | pData[lAt + 1]) % kPqxFuzzRegion;
                lAt += 2;
                Require(lCipher.SetPosition(lPosition) == 0);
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
                    Require(lBuffer[i] == (lIndex < lModel.size() ? lModel[lIndex] : 0));
                }
                lPosition += static_cast<int64_t>(lGot);
            } else {
                break;
            }
            Require(lCipher.Tell() == lPosition);
        }
        lCipher.Close();
    }
    lModel.resize((lModel.size() + 15) / 16 * 16, 0);
    size_t lStoredSize = 0;
    auto *lStored = static_cast<unsigned char *>(lPlain.GetMemory(lStoredSize));
    Require(lStoredSize == lModel.size());
    std::vector<unsigned char> lCopy(lStored, lStored + lStoredSize);
    KPqxStream lReadPlain;
    lReadPlain.OpenMemory(lCopy.data(), lCopy.size(), false);
    KPqxCipherStream lReader(kFuzzKey, 0, &lReadPlain, eKPqxStreamReading, false);
    std::vector<unsigned char> lBack(lModel.size() + 16);
    Require(lReader.Read(lBack.data(), lBack.size()) == lModel.size());
    Require(std::equal(lModel.begin(), lModel.end(), lBack.begin()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    RunScript(pData, pSize);

    unsigned char lDecoded[48];
    const int lLength = static_cast<int>(std::min<size_t>(pSize, 1 << 20));
    const int lCount = KPqxBase64::Decode(reinterpret_cast<const char *>(pData), lLength, lDecoded, sizeof lDecoded);
    Require(lCount <= static_cast<int>(sizeof lDecoded));

    std::vector<unsigned char> lFile(pData, pData + pSize);
    KPqxStream lPlain;
    if (lPlain.OpenMemory(lFile.empty() ? nullptr : lFile.data(), lFile.size(), lFile.empty())) {
        KPqxCrcStream lCrc(0, &lPlain, eKPqxStreamReading, false);
        lCrc.CheckCrc();
    }
    return 0;
}
