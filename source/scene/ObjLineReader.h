#pragma once
// The lines of an OBJ file, streamed through one buffer of 65,536 bytes so that files of any
// size are read without holding them. A line ends at a line feed or a carriage return (so a
// CR LF pair yields an empty line between, which readers skip); its end is replaced by a zero
// byte, on which the number readers stop. A final line without a line end is a line too, and
// a line longer than the buffer grows the buffer for as long as it needs. A line that ends in
// a backslash goes on in the next one (the backslash and the line end read as blanks), and a
// UTF-8 byte-order mark at the start of the file is skipped.
// Thread-safety: one reader per file, on one thread.

#include <QtCore/QIODevice>

#include <cstdint>
#include <vector>

namespace kalvex::detail {

/// What a line holds, by its first bytes; both passes classify alike. A vertex line is "v"
/// and a blank or tab; texture coordinates and normals are "vt" and "vn"; faces and groups
/// are lines that begin with 'f' and 'g'. Everything else (comments, objects, materials,
/// smoothing groups, lines, and empty lines) is skipped.
enum class ObjLineKind
{
    Other,
    Vertex,
    TC,
    Normal,
    Face,
    Group
};

inline ObjLineKind ClassifyObjLine(const char *pLine)
{
    switch (pLine[0])
    {
    case 'v':
        if (pLine[1] == ' ' || pLine[1] == '\t')
            return ObjLineKind::Vertex;
        if (pLine[1] == 't')
            return ObjLineKind::TC;
        if (pLine[1] == 'n')
            return ObjLineKind::Normal;
        return ObjLineKind::Other;
    case 'f':
        return ObjLineKind::Face;
    case 'g':
        return ObjLineKind::Group;
    default:
        return ObjLineKind::Other;
    }
}

/// Whether a line is blank or an OBJ statement, by its first word: those the reader takes
/// (checked to be followed by a blank or the end), comments and the statements it skips.
bool IsObjStatement(const char *pLine);

/// Whether a line of the kind given is no OBJ statement; the kinds read are checked only
/// where their first letter may begin another word.
inline bool IsForeignObjLine(const char *pLine, ObjLineKind eKind)
{
    const bool bWordMayDiffer = eKind == ObjLineKind::Other || ((eKind == ObjLineKind::Face || eKind == ObjLineKind::Group) &&
                                                               pLine[1] != 0 && pLine[1] != ' ' && pLine[1] != '\t');
    return bWordMayDiffer && !IsObjStatement(pLine);
}

class ObjLineReader
{
public:
    static constexpr int64_t s_iBufferSize = 65536;

    /// Reads the first buffer from the device's current position.
    explicit ObjLineReader(QIODevice &cDevice);
    ObjLineReader(const ObjLineReader &) = delete;
    ObjLineReader &operator=(const ObjLineReader &) = delete;

    /// The next line, ending in a zero byte, and its length; false after the last line.
    /// The text stays valid until the next call.
    bool NextLine(const char *&outLine, size_t &outLength);
    /// Back to the start of the file with the first buffer read again.
    void Rewind();
    /// Bytes taken from the file so far.
    int64_t FilePosition() const { return m_iFilePosition; }
    /// The file offset of the line NextLine gave last.
    int64_t LineOffset() const { return m_iLineOffset; }
    /// Whether reading the device failed (as against ending).
    bool ReadFailed() const { return m_bReadFailed; }
    /// Whether a line ending in a backslash was joined to the next one since the start.
    bool JoinedLines() const { return m_bJoined; }
    /// The bytes of the first buffer, before the first line is taken.
    const char *Data() const { return m_aBuffer.data(); }
    size_t ValidBytes() const { return m_iValid; }

private:
    /// Moves the unread rest to the front and reads behind it (growing the buffer when the rest
    /// fills it); false when nothing was added.
    bool Refill();
    /// Steps over a UTF-8 byte-order mark when the buffer holds the file's first bytes.
    void SkipByteOrderMark();

    QIODevice &m_cDevice;
    std::vector<char> m_aBuffer; ///< capacity + 1: room for the zero byte after a final line
    size_t m_iValid = 0;         ///< valid bytes from the front
    size_t m_iLineStart = 0;     ///< start of the line being scanned
    size_t m_iScanned = 0;       ///< where the scan for its end goes on
    int64_t m_iFilePosition = 0;
    int64_t m_iLineOffset = 0;
    bool m_bEnd = false;
    bool m_bReadFailed = false;
    bool m_bJoined = false;
};

} // namespace kalvex::detail
