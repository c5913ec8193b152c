#pragma once
/// \file Tk3dsElements.h
/// Reading and writing the elements that several 3DS data records share, at the current
/// toolkit file. Each read first sets its element to the initial values, so a short read leaves
/// the fields after the failure as initialised.

#include "3ds/Tk3dsRecords.h"

namespace pqxsdk_2012_0 {

/// Starts from (0, 0, 0).
void Tk3dsReadPoint(Tk3dsPoint *outPoint);
void Tk3dsWritePoint(const Tk3dsPoint *pPoint);
/// Starts from (0, 0).
void Tk3dsReadTexVert(Tk3dsTexVert *outTexVert);
void Tk3dsWriteTexVert(const Tk3dsTexVert *pTexVert);
/// Starts from vertices 0, 1, 2 and flags 0.
void Tk3dsReadFace(Tk3dsFace *outFace);
void Tk3dsWriteFace(const Tk3dsFace *pFace);
/// Starts from flags 0, values 0 and key count 1.
void Tk3dsReadTrackHeader(Tk3dsTrackHeader *outHeader);
void Tk3dsWriteTrackHeader(const Tk3dsTrackHeader *pHeader);
/// Starts from a cleared key; the floats of the clear flag bits stay 0.
void Tk3dsReadKeyHeader(Tk3dsKeyHeader *outKey);
void Tk3dsWriteKeyHeader(const Tk3dsKeyHeader *pKey);

} // namespace pqxsdk_2012_0
