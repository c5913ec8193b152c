// Opening, the import's course and the levels' making and clean-up; the two passes are in
// ObjImporterScan.cpp and ObjImporterFill.cpp.
#include "scene/ObjImporter.h"

#include "Error.h"
#include "FileEventNotifier.h"
#include "Kernel.h"
#include "scene/ObjLineReader.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstring>

using kalvex::Error;
using kalvex::FileEventNotifier;

// Opening and the close event use the name that the read-open event returns, not the one passed
// in. A null m_pReader is the mark of a failed open.
ObjImporter::ObjImporter(const QString &sFileName)
{
    m_sFileName = kalvex::Kernel()->TriggerFileEvent(FileEventNotifier::ftReadOpen, sFileName);
    m_pFile = std::make_unique<QFile>(m_sFileName);
    if (!m_pFile->open(QIODevice::ReadOnly))
    {
        kalvex::Kernel()->Log(QStringLiteral("Object not found <%1>, Current Folder <%2> ")
                                  .arg(sFileName, QDir::currentPath().left(512)));
        m_eFailure = Failure::NotOpened;
        return;
    }
    m_iFileSize = m_pFile->size();
    m_pReader = std::make_unique<kalvex::detail::ObjLineReader>(*m_pFile);
}

ObjImporter::~ObjImporter()
{
    // The reader was built on a reference to *m_pFile, so it goes before the file does.
    m_pReader.reset();
    m_pFile->close();
    m_pFile.reset();
    kalvex::Kernel()->TriggerFileEvent(FileEventNotifier::ftReadClosed, m_sFileName);
}

// The order is fixed: the scan sizes the blocks, CreateLevels allocates from those sizes and Fill
// writes into the levels. A step that returns false has left no level behind, so levels are
// deleted here only after a thrown Error.
QList<XSubdivisionLevel *> ObjImporter::Import(int32_t)
{
    // Returns before m_eFailure is reset, so NotOpened from the constructor survives the call.
    if (!m_pReader)
        return {};
    m_eFailure = Failure::None;
    m_iFailureLine = 0;
    try
    {
        if (!IsReadableText())
        {
            m_eFailure = Failure::NotObj;
            m_iFailureLine = 1;
            return {};
        }
        if (!Scan() || !CreateLevels() || !Fill())
        {
            // None after a false result is taken as the user's cancel; CreateLevels and Fill set
            // their own failure codes before they return.
            if (m_eFailure == Failure::None)
                m_eFailure = Failure::Cancelled;
            return {};
        }
    }
    catch (Error *pError)
    {
        // The levels go first, whatever the error; only out-of-memory is consumed here, other
        // codes travel on to the caller.
        DeleteLevels();
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        m_eFailure = Failure::OutOfMemory;
        return {};
    }
    QList<XSubdivisionLevel *> aLevels;
    for (const ObjBlock &cBlock : m_aBlocks)
        if (cBlock.m_pLevel)
            aLevels.append(cBlock.m_pLevel);
    if (aLevels.isEmpty())
        ExplainNoLevel();
    // LineAt seeks and reads m_pFile, so it runs once the passes are done with it.
    for (const int64_t iOffset : m_aSkippedOffsets)
    {
        m_aSkippedLines.push_back(LineAt(iOffset));
        kalvex::Kernel()->Log(QStringLiteral("Line %1 of %2: a face word is no vertex index; the face is skipped\n")
                                  .arg(m_aSkippedLines.back())
                                  .arg(m_sFileName));
    }
    return aLevels;
}

// Blank text wins over a foreign line. When neither applies the failure stays None: valid
// statements that make no mesh.
void ObjImporter::ExplainNoLevel()
{
    if (!m_bHasText)
        m_eFailure = Failure::Empty;
    else if (m_iForeignOffset >= 0)
    {
        m_eFailure = Failure::NotObj;
        m_iFailureLine = LineAt(m_iForeignOffset);
    }
}

int64_t ObjImporter::LineAt(int64_t iOffset) const
{
    // Line feeds count lines; a file of carriage returns alone counts those.
    if (!m_pFile->seek(0))
        return 0;
    const QByteArray aBytes = m_pFile->read(iOffset);
    const qsizetype iFeeds = aBytes.count('\n');
    return 1 + (iFeeds > 0 || !aBytes.contains('\r') ? iFeeds : aBytes.count('\r'));
}

bool ObjImporter::IsReadableText()
{
    // Text of 16-bit characters reads as lines that are neither vertices nor faces, and a
    // binary file as noise: both are refused rather than imported as an empty or broken mesh.
    const char *pData = m_pReader->Data();
    const size_t iBytes = m_pReader->ValidBytes();
    const bool bByteOrderMark = iBytes >= 2 && ((uint8_t(pData[0]) == 0xFE && uint8_t(pData[1]) == 0xFF) ||
                                                (uint8_t(pData[0]) == 0xFF && uint8_t(pData[1]) == 0xFE));
    // A zero byte also gives away 16-bit text that has no byte order mark.
    if (!bByteOrderMark && std::memchr(pData, 0, iBytes) == nullptr)
        return true;
    kalvex::Kernel()->Log(QStringLiteral("File <%1> is not text of 8-bit characters, nothing imported\n").arg(m_sFileName));
    return false;
}

bool ObjImporter::CreateLevels()
{
    kalvex::Kernel()->Log(QStringLiteral(" Creating objects\n"));
    for (uint32_t i = 0; i < m_aBlocks.ItemCount(); ++i)
    {
        ObjBlock &cBlock = m_aBlocks[i];
        // Own vertices come first, copies after them: 8 own and 2 copied give 10, the copies at 8
        // and 9. FillVertex and ResolveVertex rely on this layout.
        const uint32_t iVertexCount = cBlock.m_iEndVertex - cBlock.m_iFirstVertex + cBlock.m_iCopies;
        if (cBlock.m_iFaceCount == 0 || iVertexCount == 0)
        {
            // Points without faces (or faces whose every corner is invalid) make no mesh.
            kalvex::Kernel()->Log(QStringLiteral("\tMesh %1 (%2) has no faces, no object created\n")
                                      .arg(i)
                                      .arg(QString::fromUtf8(cBlock.m_aName)));
            continue;
        }
        try
        {
            cBlock.m_pLevel = new XSubdivisionLevel(cBlock.m_iFaceCount, iVertexCount, 0, cBlock.m_iEndTC - cBlock.m_iFirstTC,
                                                    cBlock.m_bQuads);
        }
        catch (Error *pError)
        {
            // An error thrown on from here is caught again in Import, whose second DeleteLevels
            // finds null pointers.
            DeleteLevels();
            if (pError->Code() != Error::ecOutOfMemory)
                throw;
            pError->Discard();
            m_eFailure = Failure::OutOfMemory;
            return false;
        }
        // Counts lines, not stored faces: in a triangle block a line of five corners adds 1 here
        // and 3 to m_iFaceCount.
        cBlock.m_pLevel->m_iGenericFaceCount = cBlock.m_iFaceLines;
        cBlock.m_pLevel->SetName(QString::fromUtf8(cBlock.m_aName));
    }
    return true;
}

void ObjImporter::DeleteLevels()
{
    // The levels leave the selection sets of the fill pass first: a set must not keep a
    // deleted mesh.
    auto *pScene = dynamic_cast<kalvex::XScene *>(kalvex::Kernel()->Scene());
    for (ObjBlock &cBlock : m_aBlocks)
    {
        if (pScene && cBlock.m_pLevel)
            pScene->RemoveMeshFromSelectionSets(cBlock.m_pLevel);
        delete cBlock.m_pLevel;
        cBlock.m_pLevel = nullptr;
    }
}
