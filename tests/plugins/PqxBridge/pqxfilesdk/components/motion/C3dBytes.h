/*
 * Assembles a file image in memory piece by piece and writes it out for a reader to open. The
 * calls append in file order, with Header first on an empty buffer because its padding uses
 * absolute offsets, and SetWord patches a value once it is known. The processor type governs how
 * words and floats are encoded, and changing it does not convert bytes already appended.
 */
#pragma once
// Builds C3D file bytes by hand for the layout and motion tests, and puts them in a temporary file.
#include "motion/KPqxC3dNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace pqx_c3d_test {

struct C3dBytes
{
    std::vector<uint8_t> mBytes;
    int mType = pqxsdk_2012_0::ePqxC3dIntel;

    void Byte(int p) { mBytes.push_back(uint8_t(p)); }
    // Keeps the low 16 bits, so -1 is stored as FF FF. 0x1234 becomes 34 12, or 12 34 for the MIPS
    // type.
    void Word(int p)
    {
        const uint8_t lo = uint8_t(p & 0xFF), hi = uint8_t((p >> 8) & 0xFF);
        if (mType == pqxsdk_2012_0::ePqxC3dMips) {
            Byte(hi);
            Byte(lo);
        } else {
            Byte(lo);
            Byte(hi);
        }
    }
    void Float(float p)
    {
        uint8_t b[4];
        pqxsdk_2012_0::KPqxC3dFloatTo(p, b, mType);
        mBytes.insert(mBytes.end(), b, b + 4);
    }
    void Text(const std::string &p) { mBytes.insert(mBytes.end(), p.begin(), p.end()); }
    void PadTo(size_t pSize)
    {
        // Only ever grows the buffer; one already past the size is left whole.
        if (mBytes.size() < pSize)
            mBytes.resize(pSize, 0);
    }
    void SetWord(size_t pAt, int p)
    {
        // A scratch builder of the same type reuses Word's byte order. Both bytes at pAt must
        // already exist, as nothing is appended here.
        C3dBytes lWord;
        lWord.mType = mType;
        lWord.Word(p);
        std::memcpy(&mBytes[pAt], lWord.mBytes.data(), 2);
    }
    /// A header block whose parameters start at block 2, with the processor byte of block 2.
    void Header(int pPoints, int pFirst, int pLast, float pScale, float pRate, int pDataBlock = 3)
    {
        Byte(2);
        Byte(0x50);
        Word(pPoints);
        Word(0);
        Word(pFirst);
        Word(pLast);
        Word(0);
        Float(pScale);
        Word(pDataBlock);
        Word(1);
        Float(pRate);
        // 24 bytes are written so far, and the padding puts the next word at offset 298.
        PadTo(298);
        Word(12345);
        Word(0);
        PadTo(512);
        Byte(1);
        Byte(0x50);
        Byte(1);
        // Lands at offset 515 and follows mType, so the type must be chosen before Header is
        // called.
        Byte(83 + mType);
    }
    std::string Save(const std::string &pName) const
    {
        const std::string lPath = testing::TempDir() + pName;
        // Binary mode stops platforms that translate line ends from altering the bytes.
        FILE *lFile = std::fopen(lPath.c_str(), "wb");
        if (lFile) {
            std::fwrite(mBytes.data(), 1, mBytes.size(), lFile);
            std::fclose(lFile);
        }
        return lPath;
    }
};

inline std::vector<uint8_t> C3dFileBytes(const std::string &pPath)
{
    std::vector<uint8_t> lBytes;
    FILE *lFile = std::fopen(pPath.c_str(), "rb");
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!lFile)
        return lBytes;
    // An int, not a byte, so that the data byte FF stays distinct from EOF.
    int c;
    while ((c = std::fgetc(lFile)) != EOF)
        lBytes.push_back(uint8_t(c));
    std::fclose(lFile);
    return lBytes;
}

} // namespace pqx_c3d_test
