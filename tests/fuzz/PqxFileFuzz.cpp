// The field interface of the native container over arbitrary bytes: the input is opened from
// memory (version-7 flag on, main section, header extension read into a header record), then
// every instance of every field of every block is read as every value type and every array
// type, by index and by name, entering nested blocks recursively as far as the reader lets it.
// Array elements must be readable to their count, and the counts must agree with the cursors.
// Any answer is fine; a crash, a hang, a leak or a read outside the input is not.
#include "PqxMemoryFile.h"

#include "fileio/KPqxFileHeaderInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Touches every element, so that the sanitizer sees a pointer that holds fewer.
template <typename T>
void ReadItems(const T *pItems, int pCount)
{
    if (!pItems || pCount < 0)
        std::abort();
    unsigned char lSum = 0;
    for (int i = 0; i < pCount; ++i) {
        unsigned char lBytes[sizeof(T)];
        std::memcpy(lBytes, &pItems[i], sizeof(T));
        for (unsigned char b : lBytes)
            lSum = static_cast<unsigned char>(lSum + b);
    }
    volatile unsigned char lSink = lSum;
    (void)lSink;
}

/// One reading of the current value with reader k (of `kReaderCount`).
bool ReadValueAs(KPqxFile &pFile, int k)
{
    int n = 0;
    switch (k) {
    case 0: pFile.FieldReadCharacter(); return true;
    case 1: {
        const char *lText = pFile.FieldReadString();
        if (!lText)
            std::abort();
        (void)std::strlen(lText);
        return true;
    }
    case 2: pFile.FieldReadByte(); return true;
    case 3: pFile.FieldReadUnsignedByte(); return true;
    case 4: pFile.FieldReadShort(); return true;
    case 5: pFile.FieldReadUnsignedShort(); return true;
    case 6: pFile.FieldReadInt(); return true;
    case 7: pFile.FieldReadUnsignedInt(); return true;
    case 8: pFile.FieldReadLong(); return true;
    case 9: pFile.FieldReadUnsignedLong(); return true;
    case 10: pFile.FieldReadBool(); return true;
    case 11: pFile.FieldReadFloat(); return true;
    case 12: pFile.FieldReadDouble(); return true;
    case 13: {
        const unsigned char *lRaw = static_cast<const unsigned char *>(pFile.FieldReadRaw(n));
        if (n > 0)
            ReadItems(lRaw, n);
        return true;
    }
    case 14: pFile.FieldReadTime(); return true;
    case 15: pFile.FieldReadTimeSpan(); return true;
    case 16: { double v[4]; pFile.FieldReadDouble4(v); return true; }
    case 17: { float v[3]; pFile.FieldReadFloat3(v); return true; }
    case 18: ReadItems(pFile.FieldReadDoubleArray(n), n); return true;
    case 19: ReadItems(pFile.FieldReadFloatArray(n), n); return true;
    case 20: ReadItems(pFile.FieldReadIntArray(n), n); return true;
    case 21: ReadItems(pFile.FieldReadUnsignedIntArray(n), n); return true;
    case 22: ReadItems(pFile.FieldReadLongArray(n), n); return true;
    case 23: ReadItems(pFile.FieldReadUnsignedLongArray(n), n); return true;
    case 24: ReadItems(pFile.FieldReadShortArray(n), n); return true;
    case 25: ReadItems(pFile.FieldReadUnsignedShortArray(n), n); return true;
    case 26: {
        const bool *lBools = pFile.FieldReadBoolArray(n);
        for (int i = 0; i < n; ++i)
            if (std::memcmp(&lBools[i], "\x00", 1) != 0 && std::memcmp(&lBools[i], "\x01", 1) != 0)
                std::abort();
        return true;
    }
    case 27: ReadItems(pFile.FieldReadByteArray(n), n); return true;
    case 28: ReadItems(pFile.FieldReadUnsignedByteArray(n), n); return true;
    default: return false;
    }
}

constexpr int kReaderCount = 29;

/// Every field of the current block, every instance, every reader; then the nested blocks.
void ReadBlock(KPqxFile &pFile)
{
    const int lFields = pFile.FieldGetCount();
    for (int i = 0; i < lFields; ++i) {
        const std::string lName = pFile.FieldGetName(i);
        const int lInstances = pFile.FieldGetInstanceCount(lName.c_str());
        for (int j = 0; j < lInstances; ++j) {
            for (int k = 0; k < kReaderCount && pFile.FieldReadBeginAt(i, j); ++k) {
                // One reading past the last value gives the default.
                const int lCount = pFile.FieldReadGetCount();
                for (int v = 0; v <= lCount; ++v) {
                    pFile.FieldReadGetType();
                    ReadValueAs(pFile, k);
                    const int lRemain = pFile.FieldReadGetRemain();
                    if (lRemain < 0 || lRemain > lCount)
                        std::abort();
                }
            }
            if (!pFile.FieldReadBeginAt(i, j) || !pFile.FieldHasBlock())
                continue;
            // A block that does not read leaves the reader in an empty child all the same.
            if (pFile.FieldReadBlockBegin())
                ReadBlock(pFile);
            pFile.FieldReadBlockEnd();
        }
        // The readers by name take the next instance each time.
        pFile.FieldReadResetPosition();
        pFile.FieldReadIntField(lName.c_str(), 1);
        pFile.FieldReadStringField(lName.c_str(), "none");
        pFile.FieldReadTimeSpanField(lName.c_str());
        double lDefaults[3] = {1, 2, 3};
        double lValues[3] = {};
        pFile.FieldReadDouble3Field(lName.c_str(), lValues, lDefaults);
        int lSize = 0;
        pFile.FieldReadRawField(lName.c_str(), lSize);
    }
    pFile.FieldReadResetPosition();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    // A copy of exactly the input's size, so that the sanitizer sees any read past it.
    const std::vector<uint8_t> lBytes(pData, pData + pSize);
    KPqxFile lFile;
    KPqxFileHeaderInfo lHeader;
    if (!fuzz::OpenPqxMemory(lFile, lBytes.empty() ? nullptr : lBytes.data(), lBytes.size(), &lHeader))
        return 0;
    ReadBlock(lFile);
    lFile.ProjectClose();
    return 0;
}
