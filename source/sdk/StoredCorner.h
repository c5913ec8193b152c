#pragma once
/// \file StoredCorner.h
/// One corner of a stored face: a vertex index with two flag bits.

#include <cstdint>

namespace kalvex {

/// A 32-bit corner word of `StoredQuad` and `StoredTriangle`: the vertex index in bits 0–29,
/// a first flag in bit 31 and a second in bit 30 (bit 31 and 30 carry face states, which
/// face of the record each stands for is the record's business). A new word is 0xC0000000:
/// vertex 0 with both flags set.
struct StoredCorner
{
    static constexpr uint32_t s_iIndexBits = 0x3FFFFFFFu;
    static constexpr uint32_t s_iFlag0 = 0x80000000u;
    static constexpr uint32_t s_iFlag1 = 0x40000000u;

    uint32_t m_iWord = s_iFlag0 | s_iFlag1;

    unsigned Index() const { return m_iWord & s_iIndexBits; }
    /// Takes the low 30 bits of the index; the flags stay.
    void SetIndex(unsigned iIndex) { m_iWord = (m_iWord & ~s_iIndexBits) | (iIndex & s_iIndexBits); }
    bool Flag0() const { return (m_iWord & s_iFlag0) != 0; }
    bool Flag1() const { return (m_iWord & s_iFlag1) != 0; }
};

static_assert(sizeof(StoredCorner) == 4, "a corner word is 32 bits");

} // namespace kalvex
