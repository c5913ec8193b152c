// What the block reader's fuzz targets share: a parsed block walked through every query of
// every value of every instance, nested blocks entered down to a fixed depth.
#pragma once

#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz {

using namespace pqxsdk_2012_0;

/// Touches every byte of a result so that the sanitizer sees any read outside a buffer.
inline unsigned PqxTouch(const void *pData, size_t pSize)
{
    unsigned lSum = 0;
    const auto *lBytes = static_cast<const unsigned char *>(pData);
    for (size_t i = 0; i < pSize; ++i)
        lSum += lBytes[i];
    return lSum;
}

inline unsigned PqxWalkValues(KPqxFieldValues &pValues, bool pSwap, const KPqxFieldBlock &pContext)
{
    unsigned lSum = 0;
    const int lCount = pValues.GetValueCount();
    for (int i = -1; i <= lCount; ++i) {
        lSum += unsigned(pValues.GetValueType(i)) + unsigned(pValues.GetChar(i)) + pValues.GetByte(i);
        lSum += unsigned(pValues.GetShort(i, pSwap)) + pValues.GetUnsignedShort(i, pSwap);
        lSum += unsigned(pValues.GetInt(i, pSwap)) + pValues.GetUnsignedInt(i, pSwap);
        lSum += unsigned(pValues.GetLong(i, pSwap)) + unsigned(pValues.GetUnsignedLong(i, pSwap));
        lSum += pValues.GetFloat(i, pSwap) != 0.0f ? 1u : 0u;
        lSum += pValues.GetDouble(i, pSwap) != 0.0 ? 1u : 0u;
        const char *lText = pValues.GetString(i, pSwap);
        if (!lText)
            std::abort();
        lSum += PqxTouch(lText, std::strlen(lText));
        int lSize = 0;
        const void *lRaw = pValues.GetRaw(i, pSwap, lSize);
        if ((lRaw == nullptr) != (lSize == 0) || lSize < 0)
            std::abort();
        lSum += PqxTouch(lRaw, size_t(lSize));
        for (int e = 0; e <= int(KPqxArrayElement::eDouble); ++e) {
            const auto lElement = KPqxArrayElement(e);
            int lElements = -1;
            const void *lArray = pValues.GetArray(lElement, i, pSwap, &pContext, lElements);
            if (!lArray || lElements < 0)
                std::abort();
            lSum += PqxTouch(lArray, size_t(lElements) * size_t(KPqxArrayElementSize(lElement)));
        }
    }
    return lSum;
}

/// Walks the block and, below the depth limit, the nested block of every instance.
inline unsigned PqxWalkBlock(KPqxFieldBlock &pBlock, int pDepth)
{
    unsigned lSum = 0;
    const bool lSwap = pBlock.IsBinary() && pBlock.IsBigEndian();
    for (int f = 0; f < pBlock.GetFieldCount(); ++f) {
        KPqxFieldInstances *lField = pBlock.GetFieldByIndex(f);
        const char *lName = pBlock.GetFieldNameByIndex(f);
        if (!lField || !lName || pBlock.FindField(lName) == nullptr)
            std::abort();
        for (int i = 0; i < lField->GetCount(); ++i) {
            KPqxFieldValues &lValues = lField->GetInstance(i)->mValues;
            lSum += PqxWalkValues(lValues, lSwap, pBlock);
            if (lValues.GetNestedBlock() == 0 || pDepth >= 64)
                continue;
            KPqxFieldBlock *lChild = pBlock.CreateChildBlock(lValues.GetNestedBlock());
            if (lChild && lChild->Parse())
                lSum += PqxWalkBlock(*lChild, pDepth + 1);
            pBlock.DestroyChildBlock();
        }
    }
    uint32_t lAfter = 0;
    pBlock.Rewind();
    return lSum + (pBlock.FindSection("Model", lAfter) ? 1u : 0u);
}

/// Parses the input as a block at its start and walks it.
inline void PqxFuzzBlock(const uint8_t *pData, size_t pSize, bool pBinary, bool pBigEndian)
{
    // A copy of exactly the input's size, so that the sanitizer sees any read past it.
    std::vector<uint8_t> lBytes(pData, pData + pSize);
    if (lBytes.empty())
        return;
    KPqxStream lStream;
    if (!lStream.OpenMemory(lBytes.data(), lBytes.size(), false))
        return;
    KPqxFieldBlock lBlock(&lStream, 0, pBinary, pBigEndian);
    if (lBlock.Parse())
        PqxWalkBlock(lBlock, 0);
}

} // namespace fuzz
