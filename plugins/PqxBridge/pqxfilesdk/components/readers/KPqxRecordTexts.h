#pragma once
/// \file KPqxRecordTexts.h
/// The leading texts of one property record (name, type name, data-type name, flag letters) as
/// they were last seen at one place of a block, with what was made of them. The objects of a
/// class mostly carry the same records in the same order, so the next block's record at that
/// place mostly starts with the same bytes: then it is read from here, without looking at its
/// texts one by one. Bytes are compared in full, their codes and length words included, so
/// equal bytes are texts of the same lengths and contents.

#include "core/values/KPqxDataType.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

struct KPqxRecordTexts
{
    /// Runs of texts longer than this are not kept.
    static constexpr size_t cMaxBytes = 160;
    static constexpr int cMaxTexts = 4;

    /// Whether the values at the bytes are the ones kept (none are kept while the size is 0).
    bool Same(const unsigned char *pBytes, size_t pAvailable, int pTexts, bool pSwap) const
    {
        return mSize != 0 && mSize <= pAvailable && mTexts == pTexts && mSwap == pSwap &&
               std::memcmp(mBytes, pBytes, mSize) == 0;
    }

    /// The bytes of the texts' values: each text's code and length word, then its bytes.
    unsigned char mBytes[cMaxBytes];
    uint16_t mSize = 0;
    uint8_t mTexts = 0;
    bool mSwap = false;
    /// Where each text's bytes start in the run, and their count.
    uint16_t mAt[cMaxTexts] = {};
    uint16_t mLength[cMaxTexts] = {};
    /// The name's hash and whether it is hierarchical, and the flag bits the letters give.
    uint32_t mHash = 0;
    bool mHierarchical = false;
    bool mAttribute = false;
    uint32_t mBits = 0;
    /// The data type the texts resolved to under the count of changes of the process's list of
    /// data types (0, which the list never has, for none yet).
    KPqxDataType mType;
    uint32_t mTypeChanges = 0;
};

} // namespace pqxsdk_2012_0
