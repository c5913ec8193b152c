#pragma once
// The text level file: the level file's writing operations as OBJ lines ("g", "v", "vt", "f").
// Written through a temporary sibling that replaces the file only when `Close` finds every
// line written; text level files are never read back.
// Thread-safety: one file per object, on one thread.

#include "subdivision/LevelFile.h"

#include <QtCore/QCoreApplication>

#include <memory>

class QFileDevice;
class QTextStream;

namespace kalvex {

class LevelFileText : public LevelFile
{
    Q_DECLARE_TR_FUNCTIONS(LevelFileText)

public:
    /// Opens the file for writing or reading; the level count is not used. Raises "Unable to
    /// open file %1" (code 4) when it cannot be opened.
    LevelFileText(const QString &sFileName, bool bWriting, int32_t iLevelCount);
    /// Without `Close` a file being written is dropped and the previous one stays.
    ~LevelFileText() override;

    /// "g <name>_<level index>"; the type and counts are not written.
    void WriteGroup(const QString &sName, int32_t iLevelIndex, int32_t iFaceType, int32_t iFaceCount, int32_t iVertexCount,
                    int32_t iTCCount) override;
    void WriteVertex(const Vector &cPosition) override;
    void WriteTC(const TC &cCoordinate) override;
    /// "f" and the references; with coordinates (the first not −1) each as "vertex/coordinate".
    void WriteFace(const Store<int> &aVertices, const Store<int> *pTCs) override;
    /// Text level files are not read: always false.
    bool ReadLevel(QString &outName, int32_t &outLevelIndex, int32_t &outFaceType, int32_t &outFaceCount,
                   int32_t &outVertexCount, int32_t &outTCCount) override;

    /// Completes the file; false when a write failed (a full disk) and the previous file stays.
    bool Close();

private:
    std::unique_ptr<QFileDevice> m_pFile;
    std::unique_ptr<QTextStream> m_pStream;
};

} // namespace kalvex
