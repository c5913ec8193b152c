#pragma once
/// \file libPSD.h
/// The layered-document library: an opaque handle and the free functions that read and
/// write documents through it. Failures are a false (or null) result plus the handle's
/// sticky error; nothing throws, and the library keeps no global state. A handle is used by
/// one thread at a time.

#include "PSDFileMeta.h"
#include "PSDLayerMeta.h"

#include <QtCore/QString>

#include <cstdint>

namespace orvt::libPSD {

/// A document opened for reading or writing; made by `PSDOpen`, ended by `PSDClose`.
struct PSDFile;

/// Opens the path ("rb", or "w+b" when writing) and, when reading, parses everything ahead
/// of the pixels. Null only when the handle itself cannot be made; a path that cannot be
/// opened gives a handle with error `PSDErrCannotOpen` and no stream. Every length of the
/// file is checked against its section and the file before use: a damaged file gives
/// `PSDErrCorrupt` with its offset, no layers and no composite.
PSDFile *PSDOpen(const QString &sPath, bool bWrite);
/// Closes the stream and frees the handle with everything it owns; null does nothing.
void PSDClose(PSDFile *pFile);
/// `PSDErrNoFile` for a null handle.
PSDError PSDGetLastError(const PSDFile *pFile);
/// The file offset of the field at which parsing or decoding found the file damaged; 0
/// when none did or for a null handle.
uint64_t PSDGetErrorOffset(const PSDFile *pFile);
/// The handle's document record; null for a null handle. Valid until `PSDClose`.
const PSDFileMeta *PSDGetFileMeta(const PSDFile *pFile);
/// The layer's record; null for a null handle, null with `PSDErrLayerIndex` for an index
/// not below the number of records. Valid until `PSDClose`.
const PSDLayerMeta *PSDGetLayerMeta(const PSDFile *pFile, unsigned iLayer);

/// Decodes one channel (a position in the layer's channel list) into a buffer of
/// `iBufferSamples` samples (2 bytes each, native order, for 16-bit documents). The first
/// and last samples are zeroed first; the layer's width × height samples are decoded, never
/// more than the buffer holds. False for a null handle, a size of 0, an index out of range
/// (error unchanged), an unknown compression word or a stream that does not inflate (error
/// unchanged), a buffer that cannot be allocated (`PSDErrNoMemory`) or damaged data
/// (`PSDErrCorrupt`).
bool PSDReadChannelImageData(PSDFile *pFile, unsigned iLayer, unsigned iChannel, void *pBuffer,
                             uint64_t iBufferSamples);
/// Decodes the merged image's first three 8-bit planes (width × height bytes each, one after
/// the other) into a buffer of `iBufferBytes` bytes, never writing beyond it. False as for
/// channels, and when the document has no composite.
bool PSDReadCompositeImageData(PSDFile *pFile, unsigned iWidth, unsigned iHeight, void *pBuffer, uint64_t iBufferBytes);
/// The same for the merged image's first `iPlanes` planes (never more than the document's
/// channels); `iWidth` counts bytes, so a 1-bit document's rows are (columns + 7) / 8 wide.
bool PSDReadCompositePlanes(PSDFile *pFile, unsigned iWidth, unsigned iHeight, unsigned iPlanes, void *pBuffer,
                            uint64_t iBufferBytes);
/// Packs planes into words alpha << 24 | c2 << 16 | c1 << 8 | c0. Without an alpha plane
/// alpha is 255; premultiplying turns each colour into c × a / 255 rounded down. Nothing is
/// written when a colour plane is missing.
void PSDInterleaveImageData(int iCount, const uint8_t *pC0, const uint8_t *pC1, const uint8_t *pC2,
                            const uint8_t *pAlpha, uint32_t *pOut, bool bPremultiply);
/// The same from 16-bit planes, keeping each sample's high byte; premultiplying gives
/// (colour × alpha) >> 24.
void PSDInterleaveImageData16(int iCount, const uint16_t *pC0, const uint16_t *pC1, const uint16_t *pC2,
                              const uint16_t *pAlpha, uint32_t *pOut, bool bPremultiply);

/// Starts a document in a handle opened for writing: writes the header, colour mode data,
/// image resources (as `Synch` left them) and opens the layer and mask section. False for a
/// null handle, one without a stream, after a failed write, and with `PSDErrBadHeader` (nothing
/// written) for a signature other than "8BPS" or a side above 30 000 pixels.
bool PSDSetFileMeta(PSDFile *pFile, const PSDFileMeta &cMeta);
/// Stores a copy of the record at the index (replacing one stored there) and, unless the
/// caller's record is marked written, writes the layer record and marks it written. A locked
/// layer's flags are reduced to bits 3 and 5, in the file and in the caller's record, and
/// it gets the lock block.
void PSDSetLayerMeta(PSDFile *pFile, unsigned iLayer, PSDLayerMeta &cLayer);
/// Writes one channel of width × height 8-bit samples of the stored record, run-length coded
/// unless its compression is raw, and patches the lengths. False for a null handle, after a
/// failed write, for `iSize` below width × height (nothing written), and with
/// `PSDErrLayerIndex`, `PSDErrNoLayer` or `PSDErrChannelIndex` for bad indices.
bool PSDWriteChannelImageData(PSDFile *pFile, unsigned iLayer, unsigned iChannel, const void *pData, uint64_t iSize);
/// Writes the merged image from three planes one after the other (raw, or run-length coded
/// for every other method). False for a null handle, after a failed write, or for `iSize`
/// below 3 × width × height (nothing written).
bool PSDWriteCompositeImageData(PSDFile *pFile, unsigned iWidth, unsigned iHeight, CompressionMethod eMethod,
                                const void *pData, uint64_t iSize);
/// The same from four planes; false when a plane is missing or nothing was written.
bool PSDWrite4ChanCompositeImageData(PSDFile *pFile, unsigned iWidth, unsigned iHeight, CompressionMethod eMethod,
                                     const uint8_t *const aPlanes[4]);
/// Pushes everything written to the device. False, with `PSDErrWriteFailed`, when that or
/// any earlier write of the handle failed.
bool PSDFlush(PSDFile *pFile);

/// Composites one layer (four planes of its rectangle, rows of right − left bytes) onto the
/// four document planes by the blend mode and opacity, inside the document only. The layer's
/// alpha plane receives alpha × opacity. A null destination alpha is replaced by a new plane
/// of 255 that the caller then owns (delete[]). Always true.
bool PSDBlendLayers(const uint8_t *pSourceRed, const uint8_t *pSourceGreen, const uint8_t *pSourceBlue,
                    uint8_t *pSourceAlpha, float fOpacity, LRect cRect, int iMode, unsigned iWidth, unsigned iHeight,
                    uint8_t *&ioRed, uint8_t *&ioGreen, uint8_t *&ioBlue, uint8_t *&ioAlpha);

} // namespace orvt::libPSD
