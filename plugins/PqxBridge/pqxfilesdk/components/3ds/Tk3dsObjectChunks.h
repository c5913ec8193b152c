#pragma once
/// \file Tk3dsObjectChunks.h
/// Helpers the object gets and puts share: taking arrays over from a data record, and making
/// chunks with records below a parent.

#include "core/memory/KPqxMemory.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct Tk3dsChunk;

/// Moves an array from a data record into a record field; what the field held is released.
template <class To, class From>
void Tk3dsTakeArray(To *&ioField, From *&ioSource)
{
    static_assert(sizeof(To) == sizeof(From));
    KPqxMemFree(ioField);
    ioField = reinterpret_cast<To *>(ioSource);
    ioSource = nullptr;
}

/// The value of a chunk with a float record; the fallback when it has no data.
float Tk3dsReadFloatChunk(Tk3dsChunk *pChunk, float pFallback);

/// A deep copy of an object chunk for a get to read from; null when it cannot be made.
Tk3dsChunk *Tk3dsCopyForGet(const Tk3dsChunk *pObject);

/// A copy of count elements in SDK memory; null for none, null with ERR_NO_MEM on failure.
void *Tk3dsCopyElements(const void *pElements, size_t pCount, size_t pSize);

/// A new chunk of the tag with a new record, inserted below the parent by precedence; null
/// (and the chunk released) when it cannot be made, with failure pushed as well when given.
void *Tk3dsInsertNewRecord(Tk3dsChunk *pParent, int32_t pTag, int32_t pFailure = 0);
/// A new chunk of the tag without data, inserted below the parent.
Tk3dsChunk *Tk3dsInsertNewChunk(Tk3dsChunk *pParent, int32_t pTag, int32_t pFailure = 0);

} // namespace pqxsdk_2012_0
