// The byte form of a field tree of the in-memory native file that the curve-fields fuzz target
// decodes and its seed maker encodes. One byte of encoding (bit 0: binary), then fields:
// name index, value count, block flag; each value its type index, its item count (u16) and its
// payload (u16 length, then the bytes: raw in binary, texts separated by 0 in ASCII); a block
// holds a field count and its fields (two levels at most). Whatever is left over is ignored.
#pragma once

#include "fileio/KPqxFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

inline const char *const kCurveFieldNames[] = {
    "Default",         "KeyVer",        "KeyCount",           "Key",
    "KeyTime",         "KeyValueFloat", "KeyValueDouble",     "KeyAttrFlags",
    "KeyAttrDataFloat", "KeyAttrRefCount", "Pre-Extrapolation", "Post-Extrapolation",
    "Type",            "Repetition",    "Color"};
inline constexpr size_t kCurveFieldNameCount = sizeof kCurveFieldNames / sizeof kCurveFieldNames[0];
inline constexpr char kCurveValueTypes[] = "CDILSifdla";

class CurveFieldsReader
{
public:
    CurveFieldsReader(const uint8_t *pData, size_t pSize)
        : mData(pData)
        , mSize(pSize)
    {
    }
    bool Byte(uint8_t &pOut)
    {
        if (mAt >= mSize)
            return false;
        pOut = mData[mAt++];
        return true;
    }
    bool Word(uint16_t &pOut)
    {
        uint8_t lLow = 0, lHigh = 0;
        if (!Byte(lLow) || !Byte(lHigh))
            return false;
        pOut = uint16_t(lLow | (lHigh << 8));
        return true;
    }
    bool Bytes(size_t pCount, std::vector<uint8_t> &pOut)
    {
        if (mSize - mAt < pCount)
            return false;
        pOut.assign(mData + mAt, mData + mAt + pCount);
        mAt += pCount;
        return true;
    }

private:
    const uint8_t *mData;
    size_t mSize;
    size_t mAt = 0;
};

inline bool DecodeCurveFields(CurveFieldsReader &pIn, bool pBinary, pqxsdk_2012_0::KPqxFileBlock &pBlock, int pDepth,
                              int pFields)
{
    using namespace pqxsdk_2012_0;
    for (int f = 0; f < pFields; ++f) {
        uint8_t lName = 0, lValues = 0, lHasBlock = 0;
        if (!pIn.Byte(lName) || !pIn.Byte(lValues) || !pIn.Byte(lHasBlock))
            return false;
        auto lField = std::make_unique<KPqxFileField>();
        lField->mName = kCurveFieldNames[lName % kCurveFieldNameCount];
        for (int v = 0; v < lValues; ++v) {
            uint8_t lType = 0;
            uint16_t lCount = 0, lLength = 0;
            KPqxFileValue lValue;
            std::vector<uint8_t> lPayload;
            if (!pIn.Byte(lType) || !pIn.Word(lCount) || !pIn.Word(lLength) || !pIn.Bytes(lLength, lPayload))
                return false;
            lValue.mType = kCurveValueTypes[lType % (sizeof kCurveValueTypes - 1)];
            lValue.mCount = lCount;
            if (pBinary) {
                lValue.mBytes = std::move(lPayload);
            } else {
                std::string lText;
                for (uint8_t c : lPayload) {
                    if (c == 0) {
                        lValue.mTexts.push_back(lText);
                        lText.clear();
                    } else {
                        lText.push_back(char(c));
                    }
                }
                lValue.mTexts.push_back(lText);
            }
            lField->mValues.push_back(std::move(lValue));
        }
        if (lHasBlock && pDepth < 2) {
            uint8_t lCount = 0;
            if (!pIn.Byte(lCount))
                return false;
            lField->mBlock = std::make_unique<KPqxFileBlock>();
            if (!DecodeCurveFields(pIn, pBinary, *lField->mBlock, pDepth + 1, lCount))
                return false;
        }
        pBlock.mFields.push_back(std::move(lField));
    }
    return true;
}

/// The file the bytes describe (as far as they go); null for no bytes.
inline std::unique_ptr<pqxsdk_2012_0::KPqxFile> DecodeCurveFile(const uint8_t *pData, size_t pSize)
{
    CurveFieldsReader lIn(pData, pSize);
    uint8_t lMode = 0;
    if (!lIn.Byte(lMode))
        return nullptr;
    auto lFile = std::make_unique<pqxsdk_2012_0::KPqxFile>((lMode & 1) != 0);
    DecodeCurveFields(lIn, lFile->IsBinary(), lFile->GetRoot(), 0, 255);
    return lFile;
}

inline void EncodeCurveFields(const pqxsdk_2012_0::KPqxFileBlock &pBlock, std::vector<uint8_t> &pOut)
{
    const auto lWord = [&](size_t pValue) {
        pOut.push_back(uint8_t(pValue & 0xFF));
        pOut.push_back(uint8_t((pValue >> 8) & 0xFF));
    };
    for (const auto &lField : pBlock.mFields) {
        if (lField->mIsComment)
            continue;
        size_t lName = 0;
        while (lName < kCurveFieldNameCount && lField->mName != kCurveFieldNames[lName])
            ++lName;
        pOut.push_back(uint8_t(lName));
        pOut.push_back(uint8_t(lField->mValues.size()));
        pOut.push_back(lField->mBlock ? 1 : 0);
        for (const auto &lValue : lField->mValues) {
            size_t lType = 0;
            while (kCurveValueTypes[lType] && kCurveValueTypes[lType] != lValue.mType)
                ++lType;
            pOut.push_back(uint8_t(lType));
            lWord(lValue.mCount);
            std::vector<uint8_t> lPayload = lValue.mBytes;
            for (size_t t = 0; t < lValue.mTexts.size(); ++t) {
                if (t > 0)
                    lPayload.push_back(0);
                lPayload.insert(lPayload.end(), lValue.mTexts[t].begin(), lValue.mTexts[t].end());
            }
            lWord(lPayload.size());
            pOut.insert(pOut.end(), lPayload.begin(), lPayload.end());
        }
        if (lField->mBlock) {
            pOut.push_back(uint8_t(lField->mBlock->mFields.size()));
            EncodeCurveFields(*lField->mBlock, pOut);
        }
    }
}

inline std::vector<uint8_t> EncodeCurveFile(pqxsdk_2012_0::KPqxFile &pFile)
{
    std::vector<uint8_t> lBytes{uint8_t(pFile.IsBinary() ? 1 : 0)};
    EncodeCurveFields(pFile.GetRoot(), lBytes);
    return lBytes;
}

} // namespace fuzz
