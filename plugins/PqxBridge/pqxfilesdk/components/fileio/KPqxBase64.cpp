/*
 * Turns raw bytes into padded base64 text and back, three bytes to four characters at a time. The
 * string and zero-terminated variants only size a buffer or measure the text, then leave the work
 * and most of the checks to `Encode` and `Decode`.
 */
#include "fileio/KPqxBase64.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The position of the character in the alphabet, or -1. The padding "=" also gives -1, so the
// decoder has to stop at it before asking here.
int Base64Value(char pChar)
{
    if (pChar >= 'A' && pChar <= 'Z')
        return pChar - 'A';
    if (pChar >= 'a' && pChar <= 'z')
        return pChar - 'a' + 26;
    if (pChar >= '0' && pChar <= '9')
        return pChar - '0' + 52;
    if (pChar == '+')
        return 62;
    if (pChar == '/')
        return 63;
    return -1;
}

int64_t Base64EncodeBound(int pSize)
{
    // Never below the real length, 4 characters for every started group of 3 bytes, but sometimes
    // above it: 3 bytes give (12 + 8) / 3 = 6 although 4 characters are written. The 64-bit
    // product keeps large sizes from overflowing.
    return (4 * static_cast<int64_t>(pSize) + 8) / 3;
}

} // namespace

bool KPqxBase64::IsBase64Char(char pChar)
{
    return Base64Value(pChar) >= 0;
}

int KPqxBase64::Encode(const void *pData, int pSize, char *outText, int pCapacity)
{
    if (!pData)
        return pSize != 0 ? -1 : 0;
    if (pSize < 1)
        return 0;
    if (!outText || pCapacity < 4 || pCapacity < Base64EncodeBound(pSize))
        return -1;
    const auto *lBytes = static_cast<const unsigned char *>(pData);
    int lOut = 0;
    int i = 0;
    for (; i + 3 <= pSize; i += 3) {
        const uint32_t lGroup = (uint32_t(lBytes[i]) << 16) | (uint32_t(lBytes[i + 1]) << 8) | lBytes[i + 2];
        outText[lOut++] = kBase64Alphabet[(lGroup >> 18) & 63];
        outText[lOut++] = kBase64Alphabet[(lGroup >> 12) & 63];
        outText[lOut++] = kBase64Alphabet[(lGroup >> 6) & 63];
        outText[lOut++] = kBase64Alphabet[lGroup & 63];
    }
    const int lLeft = pSize - i;
    if (lLeft > 0) {
        // The missing bytes count as zero bits. One byte 0x4D gives the values 19 and 16, then two
        // pads: "TQ==".
        uint32_t lGroup = uint32_t(lBytes[i]) << 16;
        if (lLeft == 2)
            lGroup |= uint32_t(lBytes[i + 1]) << 8;
        outText[lOut++] = kBase64Alphabet[(lGroup >> 18) & 63];
        outText[lOut++] = kBase64Alphabet[(lGroup >> 12) & 63];
        outText[lOut++] = lLeft == 2 ? kBase64Alphabet[(lGroup >> 6) & 63] : '=';
        outText[lOut++] = '=';
    }
    return lOut;
}

int KPqxBase64::EncodeToString(const void *pData, int pSize, KString &outText)
{
    outText.Clear();
    if (!pData)
        return pSize != 0 ? -1 : 0;
    const int64_t lBound = Base64EncodeBound(pSize);
    if (lBound > INT32_MAX)
        return -1;
    // For sizes below 1 the bound is 2 or less, possibly negative, which would turn into a huge
    // unsigned size; the floor of 4 prevents that.
    std::vector<char> lBuffer(static_cast<size_t>(lBound < 4 ? 4 : lBound));
    const int lCount = Encode(pData, pSize, lBuffer.data(), static_cast<int>(lBuffer.size()));
    if (lCount > 0)
        outText = KString(lBuffer.data(), static_cast<size_t>(lCount));
    return lCount;
}

int KPqxBase64::Decode(const char *pText, int pLength, void *outData, int pCapacity)
{
    if (pLength <= 0)
        return 0;
    // The capacity is checked against the full length, padding included: "TQ==" needs room for 3
    // bytes although 1 is written.
    if (!pText || pLength % 4 != 0 || static_cast<int64_t>(pCapacity) < static_cast<int64_t>(pLength) * 3 / 4)
        return -1;
    if (!outData)
        return -1;
    auto *lOut = static_cast<unsigned char *>(outData);
    int lCount = 0;
    uint32_t lGroup = 0;
    int lInGroup = 0;
    for (int i = 0; i < pLength && pText[i] != '='; ++i) {
        const int lValue = Base64Value(pText[i]);
        if (lValue < 0)
            return -1;
        lGroup = (lGroup << 6) | static_cast<uint32_t>(lValue);
        if (++lInGroup == 4) {
            lOut[lCount++] = static_cast<unsigned char>(lGroup >> 16);
            lOut[lCount++] = static_cast<unsigned char>(lGroup >> 8);
            lOut[lCount++] = static_cast<unsigned char>(lGroup);
            lGroup = 0;
            lInGroup = 0;
        }
    }
    // A short last group holds more bits than whole bytes, and the surplus low bits are dropped.
    // "TQ" leaves 19 x 64 + 16 = 1232, and 1232 >> 4 = 77, the byte 0x4D; three characters hold 18
    // bits, of which the lowest 2 go.
    if (lInGroup == 2) {
        lOut[lCount++] = static_cast<unsigned char>(lGroup >> 4);
    } else if (lInGroup == 3) {
        lOut[lCount++] = static_cast<unsigned char>(lGroup >> 10);
        lOut[lCount++] = static_cast<unsigned char>(lGroup >> 2);
    }
    return lCount;
}

int KPqxBase64::DecodeText(const char *pText, void *outData, int pCapacity)
{
    if (!pText)
        return 0;
    const size_t lLength = std::strlen(pText);
    if (lLength > INT32_MAX)
        return -1;
    return Decode(pText, static_cast<int>(lLength), outData, pCapacity);
}

} // namespace pqxsdk_2012_0
