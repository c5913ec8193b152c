#pragma once
// Big-endian reading of a document with every read held inside the section being parsed.

#include <cstdint>
#include <cstdio>

namespace orvt::libPSD::detail {

/// Reads numbers and bytes from a stream at a position it tracks itself, never past the
/// current limit: the end of the file, narrowed by each open `Section`. A read or a length
/// that does not fit fails the input at the offset of the field concerned; from then on
/// nothing more is read, numbers come back 0 and byte reads zero their target. The first
/// failure's offset is kept.
class PSDInput
{
public:
    PSDInput(FILE *pStream, uint64_t iFileSize, uint64_t iStart);

    uint64_t Position() const { return m_iPosition; }
    uint64_t Left() const { return m_iLimit - m_iPosition; }
    bool Failed() const { return m_bFailed; }
    uint64_t FailOffset() const { return m_iFailOffset; }
    void Fail(uint64_t iOffset);

    /// Fills the target with the next n bytes; false (target zeroed) when they do not fit.
    bool Read(void *pTarget, uint64_t iBytes);
    uint8_t U8();
    uint16_t U16();
    int16_t I16() { return int16_t(U16()); }
    uint32_t U32();
    int32_t I32() { return int32_t(U32()); }
    bool Skip(uint64_t iBytes);
    /// Moves to a position inside the current limit.
    bool SeekTo(uint64_t iPosition);
    /// True when the next four bytes fit and equal the code; nothing is consumed.
    bool NextIs(uint32_t iCode);

    /// Narrows the limit to the next n bytes while it lives (failing at the length field's
    /// offset when they are not there), then restores it. `Finish` moves to the section's
    /// end, skipping what the parser left.
    class Section
    {
    public:
        Section(PSDInput &cInput, uint64_t iLength, uint64_t iLengthFieldOffset);
        ~Section();
        Section(const Section &) = delete;
        Section &operator=(const Section &) = delete;
        uint64_t End() const { return m_iEnd; }
        void Finish();

    private:
        PSDInput &m_cInput;
        uint64_t m_iOuterLimit;
        uint64_t m_iEnd;
    };

private:
    bool Fits(uint64_t iBytes);

    FILE *m_pStream;
    uint64_t m_iPosition;
    uint64_t m_iLimit;
    bool m_bFailed = false;
    uint64_t m_iFailOffset = 0;
};

} // namespace orvt::libPSD::detail
