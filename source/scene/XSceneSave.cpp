// Saving the scene into a scene file.
#include "scene/XScene.h"

#include "ScriptWriter.h"
#include "ApplicationResources.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Stream.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/StreamHooks.h"
#include "objectmodel/XStream.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace kalvex {

bool XScene::Save(const QString &sFileName)
{
    return SaveFile(sFileName, true, QString());
}

uint64_t XScene::ExpectedSaveSize() const
{
    uint64_t iBytes = 0;
    for (unsigned i = 0; i < GeometryCount(); ++i)
        if (const auto *pGeometry = dynamic_cast<const XGeometry *>(Geometry(i)))
            if (const XSubdivisionLevel *pLowest = pGeometry->GetLowestLevel())
                iBytes += pLowest->MemoryEstimate();
    return iBytes;
}

bool XScene::SaveFile(const QString &sFileName, bool bSceneFile, const QString &sOutputFileName)
{
    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    m_sFileName = sFileName;
    cServices.SetStatus(tr("saving..."), Kernel::stNormal);
    ScriptWriter::SaveKvx(sFileName);
    const QString sOutput = sOutputFileName.isEmpty() ? sFileName : sOutputFileName;
    // The stream takes its size hint in KiB.
    const uint64_t iKiB = (ExpectedSaveSize() + 1023) / 1024;
    const int iSizeHint = int(std::min<uint64_t>(iKiB, uint64_t(std::numeric_limits<int>::max())));

    std::unique_ptr<Stream> pStream(dynamic_cast<Stream *>(Kernel()->CreateClassInstance(Stream::StaticClass())));
    auto *pFile = dynamic_cast<XStream *>(pStream.get());
    // The file is written beside the target and replaces it only once complete, so a failed
    // save never costs the previous file.
    if (pFile)
        pFile->m_bSafeSave = true;
    if (pStream)
        pStream->Open(sOutput, true, iSizeHint, true);
    if (!pStream || !pStream->IsValid())
    {
        cServices.MessageBox(Kernel::mtCritical, kalvex::ApplicationTitle(), tr("Cannot open file for output!"));
        detail::ResetHeldModifier();
        return false;
    }
    utils::LogFile::Log(QStringLiteral("Saving to file %1, version %2\n").arg(sFileName).arg(pStream->Version()));
    if (pFile)
        pFile->m_bSceneFile = bSceneFile;

    bool bClosed = false;
    try
    {
        pStream->WritePointer(this);
        if (!pStream->IsOlderThan(12))
        {
            const char aEnd[2] = {0, 0};
            pStream->Write(aEnd, sizeof(aEnd));
        }
        // Closing writes the nodes and the tables; a node that failed or a short write is an error.
        bClosed = pStream->Close();
    }
    catch (...)
    {
        // The error goes to the caller; the unfinished file must not replace the previous one.
        pStream->SetError(true);
        throw;
    }
    const bool bError = !bClosed || (pFile && pFile->m_bError);
    pStream.reset();
    if (bError)
    {
        cServices.SetStatus(tr("save error"), Kernel::stNormal);
        return false;
    }
    m_bDirty = false;
    cServices.SetStatus(tr("ready"), Kernel::stNormal);
    return true;
}

} // namespace kalvex
