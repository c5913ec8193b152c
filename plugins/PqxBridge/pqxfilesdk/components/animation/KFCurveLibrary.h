#pragma once
/// \file KFCurveLibrary.h
/// The state every curve of the curve library shares: the default key attribute, the pool of
/// attribute records, the pool of 1024-byte key blocks with its byte counter, and the time
/// tolerance. The SDK manager initialises it before the first curve exists and terminates it
/// after the last. Nothing here locks: curves are used from one thread at a time.

#include "animation/KFCurveKeyAttribute.h"
#include "system/KTime.h"

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

/// Creates the attribute pool with the default attribute and the block pool (keeping one free
/// block) where absent; zeroes the byte counter. False without memory.
bool KFCurveLibraryInitialize();
/// Releases the default attribute, destroys both pools and zeroes the byte counter.
void KFCurveLibraryTerminate();
bool KFCurveLibraryIsInitialized();

/// A zeroed block of the size: 1024-byte requests through the block pool, others from SDK
/// memory; null without memory.
void *KFCurveAllocBlock(size_t pBytes);
/// Gives back a block of the size it was allocated with; null does nothing.
void KFCurveFreeBlock(void *pBlock, size_t pBytes);
/// The block moved to the new size, its bytes kept up to the smaller size and zero beyond; the
/// old block is gone, except on failure (null), when it stays as it was. Sizes other than 1024
/// are resized in place where the allocator can, so that growing a block step by step costs no
/// copy of it.
void *KFCurveReallocBlock(void *pBlock, size_t pOldBytes, size_t pNewBytes);
/// The number of free blocks the pool keeps: raising it allocates blocks until that many are
/// held, lowering it frees held blocks down to it.
void KFCurveSetBlockPoolSize(int pCount);
/// Frees every free block the pool holds.
void KFCurveTrimBlockPool();
/// 1024 for every block the pool allocated, less 1024 for every block it freed.
int64_t KFCurveGetBlockPoolBytes();
/// The free blocks the pool holds now.
int KFCurveGetBlockPoolFreeCount();
constexpr size_t KFCurveGetBlockLength()
{
    return 1024;
}

/// A zeroed record from the attribute pool (the live count + 1); null without memory.
KFCurveKeyAttribute *KFCurveAllocAttribute();
/// A record from the attribute pool describing the key record, held once (reference count 1);
/// null without memory.
KFCurveKeyAttribute *KFCurveAllocAttribute(const KFCurveKeyRecord &pRecord);
/// Back to the pool (the live count − 1); null does nothing.
void KFCurveFreeAttribute(KFCurveKeyAttribute *pAttribute);
/// The records taken from the pool and not given back.
int64_t KFCurveGetLiveAttributeCount();
/// Cubic, auto tangent with chord (0x2108), weights 3333 and 3333; the library holds one
/// reference. Null before initialisation.
KFCurveKeyAttribute *KFCurveGetDefaultAttribute();

/// The tolerance of the time-moving operations, 1e-5 seconds; set whenever a curve is made.
KTime KFCurveGetTimeTolerance();
void KFCurveResetTimeTolerance();

} // namespace pqxsdk_2012_0
