#pragma once
// A file of mesh levels as plain geometry: one header per level (name, level index, face type,
// face count, vertex count, texture-coordinate count), then its positions, its texture
// coordinates and its faces. Face references are 1-based and count over all levels of the
// file; a texture-coordinate reference of −1 means none. A level writes itself through the
// writing operations (`XSubdivisionLevel::ExportToLevelFile`); an importer reads a binary file
// back through the reading operations in the file's order.
//
// The operations keep their slot order, which derived writers rely on. The base writes and
// reads nothing; `ReadLevel` has no base body.
// Thread-safety: one file per object, on one thread.

#include "Store.h"
#include "TC.h"
#include "Vector.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex {

class LevelFile
{
public:
    explicit LevelFile(const QString &sFileName) : m_sFileName(sFileName) {}
    LevelFile(const LevelFile &) = delete;
    LevelFile &operator=(const LevelFile &) = delete;
    virtual ~LevelFile();                                                              // slot 0

    /// The header of the next level.
    virtual void WriteGroup(const QString &sName, int32_t iLevelIndex, int32_t iFaceType, int32_t iFaceCount,
                            int32_t iVertexCount, int32_t iTCCount);                   // slot 1
    virtual void WriteVertex(const Vector &cPosition);                                 // slot 2
    virtual void WriteTC(const TC &cCoordinate);                                       // slot 3
    /// One face: its vertex references and, when the level writes coordinates, theirs.
    virtual void WriteFace(const Store<int> &aVertices, const Store<int> *pTCs);       // slot 4
    /// The header of the next level; false when no header could be read.
    virtual bool ReadLevel(QString &outName, int32_t &outLevelIndex, int32_t &outFaceType, int32_t &outFaceCount,
                           int32_t &outVertexCount, int32_t &outTCCount) = 0;          // slot 5
    virtual void ReadVertex(Vector &outPosition);                                      // slot 6
    virtual void ReadTC(TC &outCoordinate);                                            // slot 7
    /// One face record; the coordinate list only when pTCs is given (the header's
    /// coordinate count is not 0).
    virtual void ReadFace(Store<int> &outVertices, Store<int> *pTCs);                  // slot 8

    const QString &FileName() const { return m_sFileName; }

protected:
    QString m_sFileName;
};

} // namespace kalvex
