#pragma once
// The binary level file (".bio"): the stream container, then
//   int32 level count (written when the file is made for writing, read when made for reading)
//   per level: name (stream text), level index, face type, face count, vertex count,
//              texture-coordinate count (int32 each); 12 bytes (x, y, z) per vertex; 8 bytes
//              (u, v) per coordinate; per face an int32 count and that many int32 vertex
//              references, then, when the coordinate count is not 0, the coordinate
//              references the same way.
// Writer and reader use this one header. Reading checks every count and reference list
// against the bytes left before anything is allocated; a count that cannot fit is reported as
// corruption of the file (the stream's `ReportCorruption`, naming file and position), and so
// is a position that is not finite. A face type of 1 means quads, any other triangles.
// Whether the references fit their levels, and whether the faces read match the header's
// count, is the importer's to check.
// Thread-safety: one file per object, on one thread.

#include "subdivision/LevelFile.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

class XStream;

class LevelFileBin : public LevelFile
{
    Q_DECLARE_TR_FUNCTIONS(LevelFileBin)

public:
    /// Opens the file for writing (and writes the level count) or for reading (and reads it).
    /// Raises "Unable to open file %1" (code 4) when it cannot be opened.
    LevelFileBin(const QString &sFileName, bool bWriting, int32_t iLevelCount);
    /// Completes and closes the file.
    ~LevelFileBin() override;

    void WriteGroup(const QString &sName, int32_t iLevelIndex, int32_t iFaceType, int32_t iFaceCount, int32_t iVertexCount,
                    int32_t iTCCount) override;
    void WriteVertex(const Vector &cPosition) override;
    void WriteTC(const TC &cCoordinate) override;
    void WriteFace(const Store<int> &aVertices, const Store<int> *pTCs) override;
    bool ReadLevel(QString &outName, int32_t &outLevelIndex, int32_t &outFaceType, int32_t &outFaceCount,
                   int32_t &outVertexCount, int32_t &outTCCount) override;
    void ReadVertex(Vector &outPosition) override;
    void ReadTC(TC &outCoordinate) override;
    void ReadFace(Store<int> &outVertices, Store<int> *pTCs) override;

    /// The level count written or read at the start.
    int32_t LevelCount() const { return m_iLevelCount; }
    /// Completes the file; false when a write failed (a full disk). A file being written goes
    /// through a temporary sibling, so a failed one leaves the previous file as it was.
    bool Close();
    /// Ends a file being written without completing it: the previous file stays as it was.
    void Discard();
    /// Raises the stream's corruption report at the current position, for a reader that found
    /// content the file cannot mean (a reference outside its level).
    [[noreturn]] void ReportCorruption();
    /// Reports corruption unless every byte of the file has been read.
    void RequireEnd();
    /// Where the next read starts, and going back there, for a reader that reads a part of
    /// the file twice.
    uint64_t Position() const;
    void SetPosition(uint64_t iPosition);
    /// Passes over the records of that many vertices and coordinates without reading them.
    void SkipPoints(int32_t iVertexCount, int32_t iTCCount);

private:
    void ReadList(Store<int> &outList);

    int32_t m_iLevelCount = 0;
    std::unique_ptr<XStream> m_pStream;
};

} // namespace kalvex
