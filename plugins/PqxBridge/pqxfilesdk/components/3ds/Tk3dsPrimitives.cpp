/*
 * Reads and writes the numbers, byte blocks and strings of a 3DS file on the current file stream,
 * with numbers stored in little-endian order. Everything passes through Tk3dsReadRaw and
 * Tk3dsWriteRaw, which turn a missing stream or a short transfer into a pending error. Number
 * reads give 0 on failure, so callers must look at the error to tell that from a stored 0. Strings
 * come in two layouts, ended by a zero byte or padded to a fixed width.
 */
#include "3ds/Tk3dsPrimitives.h"

#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "core/memory/KPqxMemory.h"
#include "iff/VLIB/vxValueCopy.h"
#include "system/KPqxFileStream.h"

#include <bit>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// The byte-order step between a value and its file bytes: the file layer's value copies on a
/// little-endian machine.
template <class T>
void Tk3dsCopyLittleEndian(void *pTo, const void *pFrom)
{
    // The vx copies take the source first, the opposite order to this function and memcpy.
    if constexpr (sizeof(T) == 2)
        vxCopyValue2(pFrom, pTo);
    else if constexpr (sizeof(T) == 4)
        vxCopyValue4(pFrom, pTo);
    else if constexpr (sizeof(T) == 8)
        vxCopyValue8(pFrom, pTo);
    else
        std::memcpy(pTo, pFrom, sizeof(T));
    // On a big-endian machine the bytes are mirrored in place: 01 02 03 04 swaps its outer and
    // then its inner pair and becomes 04 03 02 01. Single bytes make no pass through the loop.
    if constexpr (std::endian::native == std::endian::big) {
        auto *lBytes = static_cast<unsigned char *>(pTo);
        for (size_t i = 0; i < sizeof(T) / 2; ++i) {
            const unsigned char lByte = lBytes[i];
            lBytes[i] = lBytes[sizeof(T) - 1 - i];
            lBytes[sizeof(T) - 1 - i] = lByte;
        }
    }
}

/// Reads the whole width or pushes ERR_READING_FILE and gives false.
bool Tk3dsReadRaw(void *outBytes, size_t pCount)
{
    KPqxFileStream *lStream = Tk3dsCurrentFileStream();
    // A short read counts as a failure, though some bytes may already have been stored.
    if (!lStream || lStream->Read(outBytes, pCount) != pCount) {
        Tk3dsPushError(ERR_READING_FILE);
        return false;
    }
    return true;
}

bool Tk3dsWriteRaw(const void *pBytes, size_t pCount)
{
    KPqxFileStream *lStream = Tk3dsCurrentFileStream();
    if (!lStream || lStream->Write(pBytes, pCount) != pCount) {
        Tk3dsPushError(ERR_WRITING_FILE);
        return false;
    }
    return true;
}

template <class T>
T Tk3dsReadValue()
{
    unsigned char lBytes[sizeof(T)];
    if (!Tk3dsReadRaw(lBytes, sizeof lBytes))
        return T(0);
    T lValue;
    Tk3dsCopyLittleEndian<T>(&lValue, lBytes);
    return lValue;
}

// No result is given; a failed write shows only as the pending error.
template <class T>
void Tk3dsWriteValue(T pValue)
{
    unsigned char lBytes[sizeof(T)];
    Tk3dsCopyLittleEndian<T>(lBytes, &pValue);
    Tk3dsWriteRaw(lBytes, sizeof lBytes);
}

/// Reads a string of at most maximum characters through a temporary buffer of maximum + 1
/// bytes and stores a copy of it, or null when the read failed.
void Tk3dsReadNewString(char **outString, uint32_t pMaximum, void (*pRead)(char *, uint32_t))
{
    if (!outString) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outString = nullptr;
    // At UINT32_MAX the added terminator would wrap the size to 0, so that maximum is refused as
    // out of memory.
    char *lBuffer = pMaximum < UINT32_MAX ? static_cast<char *>(KPqxMemAlloc(pMaximum + 1)) : nullptr;
    if (!lBuffer) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    pRead(lBuffer, pMaximum + 1);
    // An error from before the call also leaves the result null. The buffer is freed either way.
    if (!Tk3dsErrorPending()) {
        *outString = KPqxStrDup(lBuffer);
        if (!*outString)
            Tk3dsPushError(ERR_NO_MEM);
    }
    KPqxMemFree(lBuffer);
}

} // namespace

int8_t Tk3dsReadByte() { return Tk3dsReadValue<int8_t>(); }
uint8_t Tk3dsReadUByte() { return Tk3dsReadValue<uint8_t>(); }
int16_t Tk3dsReadShort() { return Tk3dsReadValue<int16_t>(); }
uint16_t Tk3dsReadUShort() { return Tk3dsReadValue<uint16_t>(); }
int32_t Tk3dsReadLong() { return Tk3dsReadValue<int32_t>(); }
uint32_t Tk3dsReadULong() { return Tk3dsReadValue<uint32_t>(); }
float Tk3dsReadFloat() { return Tk3dsReadValue<float>(); }
double Tk3dsReadDouble() { return Tk3dsReadValue<double>(); }
// The width written follows from the parameter type, so changing a signature here changes the file
// format.
void Tk3dsWriteByte(int8_t pValue) { Tk3dsWriteValue(pValue); }
void Tk3dsWriteUByte(uint8_t pValue) { Tk3dsWriteValue(pValue); }
void Tk3dsWriteShort(int16_t pValue) { Tk3dsWriteValue(pValue); }
void Tk3dsWriteUShort(uint16_t pValue) { Tk3dsWriteValue(pValue); }
void Tk3dsWriteLong(int32_t pValue) { Tk3dsWriteValue(pValue); }
void Tk3dsWriteULong(uint32_t pValue) { Tk3dsWriteValue(pValue); }
void Tk3dsWriteFloat(float pValue) { Tk3dsWriteValue(pValue); }
void Tk3dsWriteDouble(double pValue) { Tk3dsWriteValue(pValue); }

// Goes byte by byte and stops at the first failure. With 2 bytes left and a count of 4, bytes 0
// and 1 are filled, byte 2 becomes 0 and byte 3 is not touched.
void Tk3dsReadBytes(uint32_t pCount, void *outBuffer)
{
    if (!outBuffer) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    auto *lBytes = static_cast<unsigned char *>(outBuffer);
    for (uint32_t i = 0; i < pCount; ++i) {
        if (!Tk3dsReadRaw(&lBytes[i], 1)) {
            lBytes[i] = 0;
            return;
        }
        if (Tk3dsErrorPending())
            return;
    }
}

void Tk3dsWriteBytes(uint32_t pCount, const void *pData)
{
    if (!pData) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    const auto *lBytes = static_cast<const unsigned char *>(pData);
    for (uint32_t i = 0; i < pCount; ++i) {
        if (!Tk3dsWriteRaw(&lBytes[i], 1) || Tk3dsErrorPending())
            return;
    }
}

// Skips by reading, so running past the end of the file is reported like any failed read.
void Tk3dsSkipBytes(uint32_t pCount)
{
    for (uint32_t i = 0; i < pCount; ++i) {
        unsigned char lByte;
        if (!Tk3dsReadRaw(&lByte, 1) || Tk3dsErrorPending())
            return;
    }
}

// The count includes the terminator. With a count of 4 and "abcd" in the file, all 4 bytes are
// consumed, the buffer ends up as "abc" and ERR_READING_FILE is pushed.
void Tk3dsReadStringBuffer(char *outBuffer, uint32_t pCount)
{
    if (!outBuffer) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // Nothing may be stored in a buffer of size 0, and pCount - 1 below would wrap.
    if (pCount == 0)
        return;
    outBuffer[0] = '\0';
    for (uint32_t i = 0; i < pCount; ++i) {
        if (!Tk3dsReadRaw(&outBuffer[i], 1)) {
            outBuffer[i] = '\0';
            return;
        }
        if (outBuffer[i] == '\0' || Tk3dsErrorPending())
            return;
    }
    // No terminator within the bound: the buffer is cut so that it never reads past its end.
    outBuffer[pCount - 1] = '\0';
    Tk3dsPushError(ERR_READING_FILE);
}

void Tk3dsReadString(char **outString, uint32_t pMaximum)
{
    Tk3dsReadNewString(outString, pMaximum, Tk3dsReadStringBuffer);
}

// Consumes the whole field so that the stream stands at the next one. For "ab" in a width of 8,
// the string takes 3 bytes and the other 5 are read in behind it.
void Tk3dsReadFixedStringBuffer(char *outBuffer, uint32_t pWidth)
{
    if (!outBuffer) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsReadStringBuffer(outBuffer, pWidth);
    if (Tk3dsErrorPending() || pWidth == 0)
        return;
    const uint32_t lUsed = static_cast<uint32_t>(std::strlen(outBuffer)) + 1;
    if (lUsed < pWidth)
        Tk3dsReadBytes(pWidth - lUsed, outBuffer + lUsed);
}

// The field in the file is one byte wider than the maximum: a maximum of 10 consumes 11 bytes.
void Tk3dsReadFixedString(char **outString, uint32_t pMaximum)
{
    Tk3dsReadNewString(outString, pMaximum, Tk3dsReadFixedStringBuffer);
}

void Tk3dsWriteString(const char *pString)
{
    if (!pString) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // The terminator is written too, so an empty string takes one byte.
    Tk3dsWriteRaw(pString, std::strlen(pString) + 1);
}

void Tk3dsWriteFixedString(const char *pString, uint32_t pWidth)
{
    if (!pString) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    if (pWidth == 0)
        return;
    // Leaves room for at least one zero. In a width of 8, "ab" gives 2 characters and 6 zeros,
    // while a string of 10 is cut to 7 and 1 zero.
    const size_t lLength = strnlen(pString, pWidth - 1);
    if (!Tk3dsWriteRaw(pString, lLength))
        return;
    static constexpr unsigned char kZeros[64] = {};
    // Padding goes out in blocks of at most 64 bytes, so 190 zeros take writes of 64, 64 and 62.
    for (size_t lLeft = pWidth - lLength; lLeft > 0;) {
        const size_t lPart = lLeft < sizeof kZeros ? lLeft : sizeof kZeros;
        if (!Tk3dsWriteRaw(kZeros, lPart))
            return;
        lLeft -= lPart;
    }
}

} // namespace pqxsdk_2012_0
