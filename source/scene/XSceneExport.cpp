// Exporting the scene's geometry: every level as OBJ text with a thumbnail beside it, and
// chosen levels into text or binary level files.
#include "scene/XScene.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Preferences.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "scene/LevelFileText.h"
#include "subdivision/LevelFileBin.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include <algorithm>
#include <limits>
#include <memory>

namespace kalvex {
namespace {

constexpr int s_iExportThumbnailSize = 128;

/// The levels of the export, geometries by index and levels from the lowest; with bSelectedOnly
/// only geometries and levels with selected faces.
QList<XSubdivisionLevel *> ExportedLevels(const XScene &cScene, bool bSelectedOnly)
{
    QList<XSubdivisionLevel *> aLevels;
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
    {
        const auto *pGeometry = dynamic_cast<const XGeometry *>(cScene.Geometry(i));
        if (!pGeometry || (bSelectedOnly && !pGeometry->HasSelectedFaces()))
            continue;
        for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
            if (!bSelectedOnly || pLevel->SelectedFaceCount() != 0)
                aLevels.append(pLevel);
    }
    return aLevels;
}

/// "<base up to the last dot>_thumb.jpg" in the folder of the OBJ file.
QString ThumbnailFileName(const QString &sObjFile)
{
    const QFileInfo cInfo(sObjFile);
    QString sName = cInfo.fileName();
    const qsizetype iDot = sName.lastIndexOf(QLatin1Char('.'));
    if (iDot >= 0)
        sName.truncate(iDot);
    return cInfo.dir().filePath(sName + QStringLiteral("_thumb.jpg"));
}

/// Writes the picture through a temporary sibling; false when it could not be written.
bool SaveThumbnail(const QImage &cImage, const QString &sFileName)
{
    if (cImage.isNull())
        return false;
    QSaveFile cFile(sFileName);
    if (!cFile.open(QIODevice::WriteOnly))
        return false;
    QImageWriter cWriter(&cFile, QFileInfo(sFileName).suffix().toLatin1());
    return cWriter.write(cImage) && cFile.commit();
}

/// A level file of the export: text for the suffix "obj", binary otherwise. A file that is not
/// finished is dropped when this goes, so an export that failed leaves earlier files alone.
class ExportLevelFile
{
public:
    ExportLevelFile(const QString &sFileName, bool bText, int32_t iLevelCount)
    {
        if (bText)
            m_pText = std::make_unique<LevelFileText>(sFileName, true, iLevelCount);
        else
            m_pBinary = std::make_unique<LevelFileBin>(sFileName, true, iLevelCount);
    }
    ~ExportLevelFile()
    {
        if (m_pBinary)
            m_pBinary->Discard();
    }
    ExportLevelFile(const ExportLevelFile &) = delete;
    ExportLevelFile &operator=(const ExportLevelFile &) = delete;

    LevelFile &File() { return m_pText ? static_cast<LevelFile &>(*m_pText) : *m_pBinary; }
    /// Completes the file; false when a write failed.
    bool Finish()
    {
        const bool bDone = m_pText ? m_pText->Close() : m_pBinary->Close();
        m_pText.reset();
        m_pBinary.reset();
        return bDone;
    }

private:
    std::unique_ptr<LevelFileText> m_pText;
    std::unique_ptr<LevelFileBin> m_pBinary;
};

/// The level's geometry name as part of a file name: a separator in it (the name may come from
/// an imported file) must not send the file into another folder.
QString LevelGeometryName(const XSubdivisionLevel &cLevel)
{
    const kalvex::Geometry *pGeometry = cLevel.Geometry();
    QString sName = pGeometry ? pGeometry->Name(nullptr) : QString();
    sName.replace(QLatin1Char('/'), QLatin1Char('_'));
    sName.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return sName;
}

} // namespace

bool XScene::Export(const QString &sRequestedName, bool bSelectedOnly)
{
    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    const QList<XSubdivisionLevel *> aLevels = ExportedLevels(*this, bSelectedOnly);
    // A file without faces is no export: none is written, and the user learns why.
    if (aLevels.isEmpty())
    {
        cServices.MessageBox(Kernel::mtWarning, ApplicationTitle(),
                             bSelectedOnly ? tr("Nothing to export to %1: no faces are selected.").arg(sRequestedName)
                                           : tr("Nothing to export to %1: the scene holds no geometry.").arg(sRequestedName));
        return false;
    }
    const QString sFileName = Kernel()->TriggerFileEvent(FileEventNotifier::ftWriteOpen, sRequestedName);
    utils::LogFile::Log(QStringLiteral("Exporting faces to file %1\n").arg(sFileName));
    QSaveFile cFile(sFileName);
    if (!cFile.open(QIODevice::WriteOnly))
        return false;
    cServices.SetStatus(tr("exporting..."), Kernel::stNormal);
    const float fFactor = ExportUnitFactor();

    int64_t iTotal = 0;
    for (const XSubdivisionLevel *pLevel : aLevels)
        iTotal += int64_t(pLevel->TCCount()) + pLevel->FaceCount() + pLevel->VertexCount();
    const int iProgressTotal = int(std::min<int64_t>(iTotal, std::numeric_limits<int>::max()));
    uint32_t iVertexBase = 0;
    uint32_t iTCBase = 0;
    int iProgress = 0;
    for (XSubdivisionLevel *pLevel : aLevels)
        pLevel->ExportOBJToDevice(&cFile, iVertexBase, iTCBase, iProgress, iProgressTotal, bSelectedOnly, true, fFactor);

    // A full disk must not pass as an export: the previous file then stays as it was.
    const bool bWritten = cFile.error() == QFileDevice::NoError && cFile.commit();
    Kernel()->TriggerFileEvent(FileEventNotifier::ftWriteClosed, sFileName);
    if (!bWritten)
    {
        utils::LogFile::Log(QStringLiteral("Exporting faces to file %1 failed: %2\n").arg(sFileName, cFile.errorString()));
        return false;
    }

    const kalvex::Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences || pPreferences->objthumbnail.Value())
    {
        QImage cThumbnail;
        MakeThumbnail(cThumbnail, s_iExportThumbnailSize);
        SaveThumbnail(cThumbnail, ThumbnailFileName(sFileName));
    }
    cServices.SetStatus(tr("done."), Kernel::stNormal);
    return true;
}

bool XScene::ExportLevels(const QString &sFileName, bool bOneFilePerLevel, bool bTCs, const QList<SubdivisionLevel *> &aLevels)
{
    utils::LogFile::Log(QStringLiteral("Exporting levels to file %1\n").arg(sFileName));
    const QFileInfo cInfo(sFileName);
    const bool bText = cInfo.suffix().toLower() == QStringLiteral("obj");
    std::unique_ptr<ExportLevelFile> pSingle;
    if (!bOneFilePerLevel)
        pSingle = std::make_unique<ExportLevelFile>(sFileName, bText, int32_t(aLevels.size()));
    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    cServices.SetStatus(tr("exporting..."), Kernel::stNormal);
    const float fFactor = ExportUnitFactor();
    uint32_t iVertexBase = 0;
    uint32_t iTCBase = 0;

    for (SubdivisionLevel *pAny : aLevels)
    {
        auto *pLevel = dynamic_cast<XSubdivisionLevel *>(pAny);
        if (!pLevel)
            continue;
        if (!bOneFilePerLevel)
        {
            pLevel->ExportToLevelFile(pSingle->File(), iVertexBase, iTCBase, bTCs, fFactor);
            continue;
        }
        const QString sLevelFile = QStringLiteral("%1/%2_%3_%4.%5")
                                       .arg(cInfo.absolutePath(), cInfo.baseName(), LevelGeometryName(*pLevel),
                                            QString::number(pLevel->Index()), cInfo.completeSuffix());
        ExportLevelFile cFile(sLevelFile, bText, 1);
        iVertexBase = 0;
        iTCBase = 0;
        pLevel->ExportToLevelFile(cFile.File(), iVertexBase, iTCBase, bTCs, fFactor);
        if (!cFile.Finish())
        {
            utils::LogFile::Log(QStringLiteral("Exporting levels to file %1 failed\n").arg(sLevelFile));
            return false;
        }
    }
    if (pSingle && !pSingle->Finish())
    {
        utils::LogFile::Log(QStringLiteral("Exporting levels to file %1 failed\n").arg(sFileName));
        return false;
    }
    cServices.SetStatus(tr("done."), Kernel::stNormal);
    return true;
}

} // namespace kalvex
