/*
 * Moves points, texture vertices, faces, track headers and key headers between memory and the
 * current toolkit file, one field at a time in file order. Nothing is returned: a null argument or
 * a failed primitive shows up as the pending error, which callers test afterwards. Because the
 * loops stop at that flag, a failure in one field keeps the later ones from being read or written
 * out of step.
 */
#include "3ds/Tk3dsElements.h"

#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsPrimitives.h"

#include <initializer_list>

namespace pqxsdk_2012_0 {

namespace {

/// Reads floats in order into the fields until one fails.
void Tk3dsReadFloats(float *const *pFields, int pCount)
{
    for (int i = 0; i < pCount; ++i) {
        *pFields[i] = Tk3dsReadFloat();
        if (Tk3dsErrorPending())
            return;
    }
}

// Tests the flag before each float, so with an error already pending nothing is written at all.
void Tk3dsWriteFloats(const float *const *pFields, int pCount)
{
    for (int i = 0; i < pCount && !Tk3dsErrorPending(); ++i)
        Tk3dsWriteFloat(*pFields[i]);
}

} // namespace

void Tk3dsReadPoint(Tk3dsPoint *outPoint)
{
    if (!outPoint) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outPoint = {};
    float *const lFields[] = {&outPoint->mX, &outPoint->mY, &outPoint->mZ};
    Tk3dsReadFloats(lFields, 3);
}

void Tk3dsWritePoint(const Tk3dsPoint *pPoint)
{
    if (!pPoint) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    const float *const lFields[] = {&pPoint->mX, &pPoint->mY, &pPoint->mZ};
    Tk3dsWriteFloats(lFields, 3);
}

void Tk3dsReadTexVert(Tk3dsTexVert *outTexVert)
{
    if (!outTexVert) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outTexVert = {};
    float *const lFields[] = {&outTexVert->mU, &outTexVert->mV};
    Tk3dsReadFloats(lFields, 2);
}

void Tk3dsWriteTexVert(const Tk3dsTexVert *pTexVert)
{
    if (!pTexVert) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    const float *const lFields[] = {&pTexVert->mU, &pTexVert->mV};
    Tk3dsWriteFloats(lFields, 2);
}

void Tk3dsReadFace(Tk3dsFace *outFace)
{
    if (!outFace) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outFace = {0, 1, 2, 0};
    uint16_t *const lFields[] = {&outFace->mV1, &outFace->mV2, &outFace->mV3, &outFace->mFlags};
    // A value is stored only after its read succeeded, so the starting vertices survive a failure.
    // If the third read fails, mV3 keeps 2 instead of taking an undefined result.
    for (uint16_t *lField : lFields) {
        const uint16_t lValue = Tk3dsReadUShort();
        if (Tk3dsErrorPending())
            return;
        *lField = lValue;
    }
}

void Tk3dsWriteFace(const Tk3dsFace *pFace)
{
    if (!pFace) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    for (uint16_t lValue : {pFace->mV1, pFace->mV2, pFace->mV3, pFace->mFlags}) {
        if (Tk3dsErrorPending())
            return;
        Tk3dsWriteUShort(lValue);
    }
}

void Tk3dsReadTrackHeader(Tk3dsTrackHeader *outHeader)
{
    if (!outHeader) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outHeader = {0, 0, 0, 1};
    // The flags are read apart from the loop because they are 16 bits wide while the other three
    // fields are 32.
    const uint16_t lFlags = Tk3dsReadUShort();
    if (Tk3dsErrorPending())
        return;
    outHeader->mFlags = lFlags;
    uint32_t *const lFields[] = {&outHeader->mValue1, &outHeader->mValue2, &outHeader->mKeyCount};
    for (uint32_t *lField : lFields) {
        const uint32_t lValue = Tk3dsReadULong();
        if (Tk3dsErrorPending())
            return;
        *lField = lValue;
    }
}

void Tk3dsWriteTrackHeader(const Tk3dsTrackHeader *pHeader)
{
    if (!pHeader) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsWriteUShort(pHeader->mFlags);
    // The test at the top of the loop also covers the flags written just before it.
    for (uint32_t lValue : {pHeader->mValue1, pHeader->mValue2, pHeader->mKeyCount}) {
        if (Tk3dsErrorPending())
            return;
        Tk3dsWriteULong(lValue);
    }
}

void Tk3dsReadKeyHeader(Tk3dsKeyHeader *outKey)
{
    if (!outKey) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outKey = {};
    outKey->mFrame = Tk3dsReadULong();
    if (Tk3dsErrorPending())
        return;
    outKey->mFlags = Tk3dsReadUShort();
    if (Tk3dsErrorPending())
        return;
    float *const lFloats[] = {&outKey->mTension, &outKey->mContinuity, &outKey->mBias, &outKey->mEaseTo,
                              &outKey->mEaseFrom};
    // Bit n of the flags tells whether float n follows in the file, so the order of lFloats is
    // part of the format. With flags 9 (bits 0 and 3) two floats are read, into mTension and
    // mEaseTo, and the other three stay 0.
    for (int lBit = 0; lBit < 5; ++lBit) {
        if (!(outKey->mFlags & (1u << lBit)))
            continue;
        *lFloats[lBit] = Tk3dsReadFloat();
        if (Tk3dsErrorPending())
            return;
    }
}

void Tk3dsWriteKeyHeader(const Tk3dsKeyHeader *pKey)
{
    if (!pKey) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    Tk3dsWriteULong(pKey->mFrame);
    if (Tk3dsErrorPending())
        return;
    Tk3dsWriteUShort(pKey->mFlags);
    const float lFloats[] = {pKey->mTension, pKey->mContinuity, pKey->mBias, pKey->mEaseTo, pKey->mEaseFrom};
    // Must mirror Tk3dsReadKeyHeader: the same five bits in the same order. Flag bits above the
    // fifth are written with mFlags but add no float, and a nonzero float whose bit is clear is
    // left out.
    for (int lBit = 0; lBit < 5 && !Tk3dsErrorPending(); ++lBit) {
        if (pKey->mFlags & (1u << lBit))
            Tk3dsWriteFloat(lFloats[lBit]);
    }
}

} // namespace pqxsdk_2012_0
