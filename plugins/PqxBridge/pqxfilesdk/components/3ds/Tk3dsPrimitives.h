#pragma once
/// \file Tk3dsPrimitives.h
/// Little-endian values, byte blocks and strings at the current position of the current
/// toolkit file, whatever the machine's byte order. A read that gets fewer bytes than it needs
/// pushes ERR_READING_FILE and gives 0; a write the stream does not take whole pushes
/// ERR_WRITING_FILE. Byte-wise operations stop at the first pending error.

#include <cstdint>

namespace pqxsdk_2012_0 {

int8_t Tk3dsReadByte();
uint8_t Tk3dsReadUByte();
int16_t Tk3dsReadShort();
uint16_t Tk3dsReadUShort();
int32_t Tk3dsReadLong();
uint32_t Tk3dsReadULong();
float Tk3dsReadFloat();
double Tk3dsReadDouble();
void Tk3dsWriteByte(int8_t pValue);
void Tk3dsWriteUByte(uint8_t pValue);
void Tk3dsWriteShort(int16_t pValue);
void Tk3dsWriteUShort(uint16_t pValue);
void Tk3dsWriteLong(int32_t pValue);
void Tk3dsWriteULong(uint32_t pValue);
void Tk3dsWriteFloat(float pValue);
void Tk3dsWriteDouble(double pValue);

/// Reads count bytes one at a time; a failed byte is stored as 0 and ends the read.
void Tk3dsReadBytes(uint32_t pCount, void *outBuffer);
void Tk3dsWriteBytes(uint32_t pCount, const void *pData);
void Tk3dsSkipBytes(uint32_t pCount);

/// Reads bytes until a NUL has been stored or count bytes were read; count bytes without a
/// NUL give ERR_READING_FILE. Nothing after the terminator is consumed.
void Tk3dsReadStringBuffer(char *outBuffer, uint32_t pCount);
/// A string of at most maximum characters, stored as a new copy of its length; null with
/// ERR_READING_FILE when its NUL does not come within the bound.
void Tk3dsReadString(char **outString, uint32_t pMaximum);
/// A string in a field of width bytes: exactly width bytes are consumed.
void Tk3dsReadFixedStringBuffer(char *outBuffer, uint32_t pWidth);
void Tk3dsReadFixedString(char **outString, uint32_t pMaximum);
/// The string's bytes, then one NUL.
void Tk3dsWriteString(const char *pString);
/// At most width - 1 characters, then NUL bytes up to width bytes, so the field keeps its
/// width and reads back.
void Tk3dsWriteFixedString(const char *pString, uint32_t pWidth);

} // namespace pqxsdk_2012_0
