#pragma once
// The reader of OBJ text files, built for files of millions of faces. It streams the file
// twice through one 64 KiB buffer: the scan counts the meshes ("blocks": a block ends at the
// first "v" line after a face line) with their faces, vertices and texture coordinates and
// numbers the vertices that faces use; then every level is made at its final size; the fill
// pass writes positions, coordinates and faces into them and turns named groups into
// selection sets. Besides the levels it holds one 32-bit entry per "v" line, one record per
// block, the corners of one face line and one entry per vertex that a block copies from an
// earlier one. The scan marks the used vertices in one bit per "v" line, so that the entries
// are allocated once, at their exact count, when it ends.
//
// Faces of four corners throughout a block make a quad level, anything else a triangle level
// in which a polygon is a fan of triangles, all but the first marked as fake triangles.
// A face may use a vertex of an earlier block: the block's level gets its own copy of it,
// numbered after the block's own vertices in the order the faces first use them. Negative
// indices count back from the "v" lines read so far in the whole file. Indices that name no
// vertex read before the face are replaced by the block's first vertex and logged.
// Escape (the progress state's cancel request) ends either pass with no level left.
// A large file of one mesh is scanned on all threads: each chunk of s_iFillChunk bytes counts
// its lines and marks the vertices its faces use on its own, and the counts are summed in file
// order; a file that turns out to hold more than one mesh or a joined line is scanned in one
// pass instead. A large file of one mesh whose faces use only its own vertices is filled on
// all threads: the scan notes its counts at the first line of every chunk, and each chunk of
// lines is read and filled from there on its own. A chunk that meets an index naming no
// vertex (which the serial fill logs in the file's order), or a file that changed since the
// scan, makes the serial fill run instead.
// Thread-safety: GUI thread only.

#include "Store.h"
#include "scene/Importer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QFile;

namespace kalvex::detail {
class ObjImportProgress;
class ObjLineReader;
} // namespace kalvex::detail

/// One mesh of the file: the ranges of its lines and what its level gets.
struct ObjBlock
{
    uint32_t m_iFirstVertex;     ///< compacted vertex indices: first, end
    uint32_t m_iEndVertex;
    uint32_t m_iFirstNormal;     ///< "vn" lines: first, end (counted only)
    uint32_t m_iEndNormal;
    uint32_t m_iFirstTC;         ///< "vt" lines: first, end
    uint32_t m_iEndTC;
    uint32_t m_iFaceCount;       ///< faces of the level: face lines (quads) or sum of corners − 2
    uint32_t m_iFaceLines;
    uint32_t m_iFirstEntry;      ///< the block's first "v" line in the vertex list
    uint32_t m_iCopies;          ///< vertices of earlier blocks that its faces use
    bool m_bQuads;               ///< every face line has 4 corners
    char m_aName[64];            ///< up to 63 bytes and a zero
    XSubdivisionLevel *m_pLevel; ///< null for a block without faces
};

class ObjImporter : public Importer
{
    Q_DECLARE_TR_FUNCTIONS(ObjImporter)

public:
    /// Opens the file under the name that the file event of type 2 returns; logs "Object not
    /// found" when it cannot be opened (the import then returns nothing).
    explicit ObjImporter(const QString &sFileName);
    /// Closes the file and sends the file event of type 3.
    ~ObjImporter() override;

    /// The levels in file order, or none after a failure or a cancel. The option is unused.
    QList<XSubdivisionLevel *> Import(int32_t iOption) override;

    /// Why an import made no level, for the caller's message.
    enum class Failure
    {
        None,        ///< levels were made, or the file's statements make none (points only)
        NotOpened,   ///< the file could not be opened
        Empty,       ///< no byte but blanks and line ends
        NotObj,      ///< no level, and a line that is no OBJ statement (FailureLine)
        ReadFailed,  ///< reading the file failed part way
        OutOfMemory, ///< memory ran out
        Cancelled    ///< Escape ended the import
    };
    Failure LastFailure() const { return m_eFailure; }
    /// The 1-based number of the first line that is no OBJ statement, with NotObj; else 0.
    int64_t FailureLine() const { return m_iFailureLine; }
    /// Face lines left out because a word on them is no corner ("f 1 2 x 4"), and the line
    /// numbers of the first of them (at most s_iNamedSkippedFaces), after an import.
    uint64_t SkippedFaceCount() const { return m_iSkippedFaces; }
    const std::vector<int64_t> &SkippedFaceLines() const { return m_aSkippedLines; }
    static constexpr size_t s_iNamedSkippedFaces = 10;
    /// Bytes of the file from one count the scan notes for the parallel fill to the next (about
    /// that many in the serial scan), and of a chunk of the parallel scan.
    static constexpr int64_t s_iFillChunk = int64_t(1) << 19;
    /// Files from this size on may be scanned and filled in parallel.
    static constexpr int64_t s_iParallelFillBytes = 8 * s_iFillChunk;

private:
    /// Vertex indices of a face keep 30 bits, and four corners per face must fit 32 bits of corners.
    static constexpr uint32_t s_iMaxObjVertexLines = 1u << 30;
    static constexpr uint64_t s_iMaxObjBlockFaces = 1u << 30;

    bool IsReadableText();
    /// Sets the failure of an import that made no level from a scan that completed.
    void ExplainNoLevel();
    /// The 1-based line number of a file offset.
    int64_t LineAt(int64_t iOffset) const;
    bool Scan();
    struct ScanChunk;
    struct ScanThread;
    /// The scan over chunks of lines on all threads, when the file is large: true when it
    /// scanned the whole file; false with nothing changed when the file is one for the serial
    /// scan. Sets outCancelled when Escape ended it.
    bool ScanInParallel(kalvex::detail::ObjImportProgress &cProgress, bool &outCancelled);
    /// Scans the lines that start in chunk iChunk of the file into cChunk.
    static void ScanLines(int iHandle, int64_t iFileSize, int iChunk, ScanThread &cThread, ScanChunk &cChunk);
    /// Counts and marks what one line at the file offset holds.
    static void ScanLine(const char *pLine, size_t iLength, int64_t iOffset, ScanThread &cThread, ScanChunk &cChunk);
    /// Sums the chunks' counts and marks into the scan's results; false when the file is one
    /// for the serial scan.
    bool MergeScanChunks(const std::vector<ScanChunk> &aChunks, const std::vector<ScanThread> &aThreads, int64_t iFileSize);
    /// Copies the name of a group line (up to 63 bytes) into aName, unless it has none:
    /// whether it had one.
    static bool TakeGroupName(const char *pLine, size_t iLength, char (&aName)[64]);
    void OpenBlock();
    void CloseBlock();
    /// Sizes the vertex list to the "v" lines and numbers the marked ones; drops the marks.
    void NumberVertices();
    void LogScan() const;
    /// False when memory ran out (nothing is left made then).
    bool CreateLevels();
    bool Fill();
    void DeleteLevels();

    struct FillState;
    /// Fills what one line holds.
    void FillLine(const char *pLine, size_t iLength, FillState &cState);
    /// The fill over chunks of lines on all threads, when the file allows it, moving the
    /// fill's progress: true when it filled every line; false with nothing changed that the
    /// serial fill would not write again. Sets outCancelled when Escape ended it (no level is
    /// left then).
    bool FillInParallel(kalvex::detail::ObjImportProgress &cProgress, bool &outCancelled);
    /// Whether the file is one for `FillInParallel`.
    bool FillsInParallel() const;
    void FillVertex(const char *pLine, FillState &cState);
    void FillTC(const char *pLine, FillState &cState);
    void FillGroup(const char *pLine, size_t iLength, FillState &cState);
    void FillFace(const char *pLine, FillState &cState);
    /// The level's vertex of a face corner (an own vertex or the copy of an earlier block's),
    /// its first vertex (logged) when the index names no vertex read before.
    uint32_t ResolveVertex(int64_t iIndex, const ObjBlock &cBlock, FillState &cState);
    uint32_t ResolveTC(int64_t iIndex, const ObjBlock &cBlock, FillState &cState);
    /// Reads the corners of a face line into the corner list; returns their count. Sets
    /// m_bCornerJunk when the corners end at a word that is neither a corner nor a comment.
    uint32_t ReadCorners(const char *p);
    /// The same into the list given: 3 entries per corner (vertex, coordinate, normal).
    static uint32_t ReadCornersInto(const char *p, kalvex::Store<int32_t> &aCorners, bool &outJunk);
    /// Records that the last block uses the earlier block's vertex on "v" line iLine.
    void AddCopy(uint32_t iLine);

    /// A vertex of an earlier block that a later block's level holds a copy of.
    struct ObjCopy
    {
        uint32_t m_iLine;  ///< its "v" line
        uint32_t m_iBlock; ///< the block holding the copy
        uint32_t m_iCopy;  ///< the copy's number among the block's copies
    };
    static uint64_t CopyKey(uint32_t iBlock, uint32_t iLine) { return uint64_t(iBlock) << 32 | iLine; }

    QString m_sFileName;
    std::unique_ptr<QFile> m_pFile;
    int64_t m_iFileSize = 0;
    std::unique_ptr<kalvex::detail::ObjLineReader> m_pReader;
    kalvex::Store<ObjBlock> m_aBlocks{"objimport meshlist"};
    kalvex::Store<int32_t> m_aVertexList{"objimport vertexlist"}; ///< 1 per "v" line: compacted index or −1
    kalvex::Store<uint32_t> m_aVertexMarks{"objimport vertexmarks"}; ///< scan only: 1 bit per "v" line, set when used
    kalvex::Store<int32_t> m_aCorners{"objimport corners"};       ///< 3 per corner: vertex, coordinate, normal
    std::unordered_map<uint64_t, uint32_t> m_mCopies; ///< CopyKey → the copy's number
    std::vector<ObjCopy> m_aCopies;                   ///< fill pass: the copies in line order
    uint32_t m_iVertexLines = 0;
    uint32_t m_iTCLines = 0;
    uint32_t m_iNormalLines = 0;
    uint32_t m_iGroupLines = 0;
    uint32_t m_iVerticesNumbered = 0; ///< compacted vertex indices given out
    bool m_bFaceSinceVertex = false;  ///< a face line came after the last "v" line
    uint64_t m_iReplaced = 0;         ///< invalid indices replaced in the fill pass
    bool m_bHasText = false;          ///< a line holds more than blanks
    int64_t m_iForeignOffset = -1;    ///< file offset of the first line that is no OBJ statement
    Failure m_eFailure = Failure::None;
    int64_t m_iFailureLine = 0;
    bool m_bCornerJunk = false;            ///< the last face line read held a word that is no corner
    uint64_t m_iSkippedFaces = 0;          ///< face lines left out for such a word
    std::vector<int64_t> m_aSkippedOffsets; ///< scan: file offsets of the first of them
    std::vector<int64_t> m_aSkippedLines;   ///< their line numbers, once the import is done

    /// The counts at the start of a line where a chunk of the parallel fill begins.
    struct FillMark
    {
        int64_t m_iOffset;        ///< the line's file offset
        uint32_t m_iVertexLine;   ///< "v" lines before it
        uint32_t m_iTCLine;       ///< "vt" lines before it
        uint32_t m_iFaceLine;     ///< face lines of 3 corners or more before it
        uint32_t m_iFanTriangles; ///< the sum of their corners − 2
    };
    std::vector<FillMark> m_aFillMarks;
    int64_t m_iScannedEnd = 0;   ///< the bytes the scan took
    bool m_bJoinedLines = false; ///< the scan met a line that ends in a backslash
};
