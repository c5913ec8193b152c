/*
 * Writes mesh levels as OBJ text through a stream laid over a file device. The constructor picks a
 * QSaveFile for writing and a plain QFile for reading. The write methods return no result, so
 * errors show only in Close, which flushes, checks and commits. Nothing may be written after a
 * successful or failed commit, as the stream is gone.
 */
#include "scene/LevelFileText.h"

#include "Error.h"
#include "foundation/ExactFloatText.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>

namespace kalvex {

LevelFileText::LevelFileText(const QString &sFileName, bool bWriting, int32_t) : LevelFile(sFileName)
{
    if (bWriting)
        m_pFile = std::make_unique<QSaveFile>(sFileName);
    else
        m_pFile = std::make_unique<QFile>(sFileName);
    if (!m_pFile->open(bWriting ? QIODevice::WriteOnly : QIODevice::ReadOnly))
        throw (new Error(QString(), Error::ecGeneral, "LevelFileText::LevelFileText", __FILE__, __LINE__))
            ->Format(tr("Unable to open file %1").arg(sFileName));
    m_pStream = std::make_unique<QTextStream>(m_pFile.get());
    // Numbers with a decimal point, whatever the user's locale.
    m_pStream->setLocale(QLocale::c());
}

LevelFileText::~LevelFileText()
{
    // The stream goes first; an uncommitted save file then removes its temporary.
    m_pStream.reset();
    m_pFile.reset();
}

void LevelFileText::WriteGroup(const QString &sName, int32_t iLevelIndex, int32_t, int32_t, int32_t, int32_t)
{
    *m_pStream << "g " << sName << "_" << iLevelIndex << "\n";
}

void LevelFileText::WriteVertex(const Vector &cPosition)
{
    // The shortest text of each float that reads back as the same float.
    *m_pStream << "v " << ExactFloat{cPosition.x} << " " << ExactFloat{cPosition.y} << " " << ExactFloat{cPosition.z} << "\n";
}

void LevelFileText::WriteTC(const TC &cCoordinate)
{
    *m_pStream << "vt " << ExactFloat{cCoordinate.u} << " " << ExactFloat{cCoordinate.v} << "\n";
}

void LevelFileText::WriteFace(const Store<int> &aVertices, const Store<int> *pTCs)
{
    // The first coordinate decides for the whole face: vertices 1 2 3 with coordinates 4 5 6 give
    // "f 1/4 2/5 3/6", but a leading -1 gives "f 1 2 3".
    const bool bTC = pTCs && pTCs->ItemCount() != 0 && (*pTCs)[0] != -1;
    *m_pStream << "f";
    for (uint32_t k = 0; k < aVertices.ItemCount(); ++k)
    {
        *m_pStream << " " << aVertices[k];
        if (bTC && k < pTCs->ItemCount())
            *m_pStream << "/" << (*pTCs)[k];
    }
    *m_pStream << "\n";
}

bool LevelFileText::ReadLevel(QString &, int32_t &, int32_t &, int32_t &, int32_t &, int32_t &)
{
    return false;
}

bool LevelFileText::Close()
{
    // A file opened for reading, or one already closed, has nothing to commit.
    auto *pSaveFile = dynamic_cast<QSaveFile *>(m_pFile.get());
    if (!pSaveFile)
        return true;
    // Buffered text must reach the device before the status can tell of a failed write.
    m_pStream->flush();
    // A bad status skips the commit, and releasing the save file then discards its temporary.
    const bool bWritten = m_pStream->status() == QTextStream::Ok && pSaveFile->commit();
    m_pStream.reset();
    m_pFile.reset();
    return bWritten;
}

} // namespace kalvex
