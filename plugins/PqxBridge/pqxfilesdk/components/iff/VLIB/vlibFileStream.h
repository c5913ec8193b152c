#pragma once
/// \file vlibFileStream.h
/// Steps of the VLIB file layer shared by its opening, input and output code: positioning the
/// stream (counted), writing the write-behind buffer out, and reading and writing whole pieces.

#include "iff/VLIB/vlibFile.h"

namespace pqxsdk_2012_0 {

/// fseeko to the absolute offset, counted in `vlibStreamPositionings`; false (error 40) on failure.
bool vlibPositionStream(VlibFile *pFile, int64_t pOffset);
/// Writes the buffered bytes to the stream and empties the buffer: false (error 40) on failure.
bool vlibWriteOut(VlibFile *pFile);
/// Reads up to pCount bytes from a stream, retrying interruptions (and, at the end of the data,
/// as often as `vlibReadRetries` allows): the bytes read; error 40 on a read error.
int64_t vlibStreamRead(FILE *pStream, void *pBuffer, int64_t pCount);
/// Writes all bytes to a stream, retrying interruptions: false (error 40) on failure.
bool vlibStreamWrite(FILE *pStream, const void *pBytes, int64_t pCount);
/// Makes the pushback buffer hold at least pLength bytes (a block of the file's list).
bool vlibGrowPushback(VlibFile *pFile, int64_t pLength);

} // namespace pqxsdk_2012_0
