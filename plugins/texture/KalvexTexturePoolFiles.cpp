// The pool's tile files: names from the pool's file name, loading from a file, its
// alternative or a texture description, and writing the tiles.
#include "KalvexTexturePool.h"

#include "GLHooks.h"
#include "TileFileNames.h"

#include "Error.h"
#include "Kernel.h"
#include "SceneSideFiles.h"
#include "Texture.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <limits>
#include <memory>

namespace kalvex {

namespace {

// A whole-numbered position truncated toward zero; a stored area can hold anything, so values
// beyond the range of int stop at its ends and NaN counts as 0.
int Truncated(double f)
{
    if (!(f == f))
        return 0;
    return int(std::clamp(f, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// A tile's whole-numbered UV position: its area's minimum, truncated toward zero.
int PositionU(const KalvexTexturePool::TileStruct &cTile)
{
    return Truncated(cTile.area.low.x);
}

int PositionV(const KalvexTexturePool::TileStruct &cTile)
{
    return Truncated(cTile.area.low.y);
}

// A file problem goes to the status line, as an error, and to the log.
void ReportFileProblem(const QString &sText)
{
    Kernel()->SetStatus(Kernel::stError, sText);
    Kernel()->Log(sText);
}

// Whether the tile has pixels, on the card or in memory: a tile whose file was not found
// never received any (location 0).
bool HasPixels(const Texture *pTexture)
{
    return pTexture && pTexture->Location() != 0;
}

} // namespace

QString KalvexTexturePool::TileFileName(int u, int v, bool bAlternative)
{
    return texture::TileFileNameOf({m_sFileName, TileCount(), m_iUCount, m_iVCount}, u, v, bAlternative);
}

void KalvexTexturePool::SetFileName(const QString &sFileName)
{
    DropTiles();
    m_sFileName = texture::WithoutTileSuffix(sFileName);
    m_bStoredName = false;
    m_bStoredNameRefused = false;
    m_sMissingImageFile.clear();
}

QString KalvexTexturePool::TilePath(int u, int v, bool bAlternative, const QString &sFolder)
{
    if (!m_bStoredName)
        return texture::InFolder(TileFileName(u, v, bAlternative), sFolder);
    const QString sBase = StoredPath(sFolder);
    return sBase.isEmpty() ? QString() : texture::TileFileNameOf({sBase, TileCount(), m_iUCount, m_iVCount}, u, v, bAlternative);
}

QString KalvexTexturePool::StoredPath(const QString &sFolder) const
{
    if (m_bStoredNameRefused || sFolder.isEmpty())
        return QString();
    QString sBase = m_sFileName;
    sBase.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return sFolder + sBase;
}

bool KalvexTexturePool::LoadTileTexture(TileStruct &cTile)
{
    return LoadTileTextureIn(cTile, Kernel()->ProjectFilesDirectory());
}

bool KalvexTexturePool::LoadTileTextureIn(TileStruct &cTile, const QString &sFolder)
{
    if (!cTile.texture)
        cTile.texture = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
    const int u = PositionU(cTile);
    const int v = PositionV(cTile);
    const QString sName = TileFileName(u, v, false);
    if (sName.isEmpty())
        return false;

    if (sName.contains(QLatin1Char('<')))
    {
        const texture::TextureDescription cDescription = texture::ParseTextureDescription(sName);
        // Without a context the card's limit is unknown (0); the image class then refuses
        // what memory cannot hold.
        const GLint iLimit = texture::LimitOf(GL_MAX_TEXTURE_SIZE);
        if (cDescription.size <= 0 || (iLimit > 0 && cDescription.size > iLimit))
        {
            ReportFileProblem(tr("Invalid texture description %1").arg(sName));
            return false;
        }
        cTile.texture->Create(unsigned(cDescription.size), unsigned(cDescription.size), 4, cDescription.format, cDescription.colour);
        return true;
    }

    if (m_bStoredNameRefused)
    {
        m_sMissingImageFile = m_sFileName;
        return false;
    }
    const QString sFirst = TilePath(u, v, false, sFolder);
    const QString sAlternative = TilePath(u, v, true, sFolder);
    // Tiles of a plain name without extension were once all written to that name itself.
    const bool bBareName = !m_sFileName.contains(QLatin1Char('%')) && !QFileInfo(m_sFileName).fileName().contains(QLatin1Char('.'));
    const QString sBare = m_bStoredName ? StoredPath(sFolder) : texture::InFolder(m_sFileName, sFolder);
    // A stored name whose file is reached through a link out of the folder is refused as a
    // whole: the link may have been planted to make the scene read another file.
    if (m_bStoredName)
        for (const QString &sPath : {sFirst, sAlternative, sBare})
            if (!sPath.isEmpty() && !LiesInsideFolder(sPath, sFolder))
            {
                m_bStoredNameRefused = true;
                m_sMissingImageFile = m_sFileName;
                return false;
            }
    if (!sFirst.isEmpty() && cTile.texture->CreateFromFile(sFirst))
        return true;
    if (sAlternative != sFirst && cTile.texture->CreateFromFile(sAlternative))
        return true;
    if (bBareName && sBare != sFirst && sBare != sAlternative && cTile.texture->CreateFromFile(sBare))
        return true;
    // Without a files folder a stored name is looked for nowhere.
    m_sMissingImageFile = sFirst.isEmpty() ? m_sFileName : sFirst;
    ReportFileProblem(tr("Failed to load texture files both %1 and %2.\n").arg(sFirst, sAlternative));
    return false;
}

bool KalvexTexturePool::ReadMissingTiles()
{
    // Each load that fails for a file names it again; a tile without pixels for another cause
    // (an empty name, a texture description) refers to no file.
    m_sMissingImageFile.clear();
    const QString sFolder = m_bStoredName ? m_sStoredFolder : Kernel()->ProjectFilesDirectory();
    for (TileStruct &cTile : m_aTiles)
        if (!HasPixels(cTile.texture))
        {
            try
            {
                LoadTileTextureIn(cTile, sFolder);
            }
            catch (Error *pError)
            {
                pError->Report(QString());
            }
        }
    return !m_sMissingImageFile.isEmpty();
}

void KalvexTexturePool::Save(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool bForce)
{
    SaveInternal(sFileName, sFormat, pMaterial, bForce, true, true);
}

void KalvexTexturePool::Export(const QString &sFileName, const QString &sFormat, Material *pMaterial)
{
    SaveInternal(sFileName, sFormat, pMaterial, true, false, false);
}

void KalvexTexturePool::SaveInternal(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool bForce,
                                     bool bClearDirty, bool bKeepName)
{
    const QString sRemembered = m_sFileName;
    // A save reads again the tiles whose images were not found when the scene was read: a file
    // that has come back is written with the others. While one is still missing the pool keeps
    // the name that refers to it, so that the scene saved keeps the reference, unless that name
    // was refused, which refers to nothing.
    const bool bKeepReference = bKeepName && ReadMissingTiles() && !m_bStoredNameRefused;
    const bool bRememberedStored = m_bStoredName;
    const bool bRememberedRefused = m_bStoredNameRefused;
    if (!sFileName.isEmpty() && !bKeepReference)
    {
        if (sFileName != m_sFileName)
            bForce = true;
        // The name given is the session's own: it may name any file.
        m_sFileName = sFileName;
        m_bStoredName = false;
        m_bStoredNameRefused = false;
    }
    Kernel()->ProgressStart(tr("Saving textures..."), TileCount());
    const QString sFolder = Kernel()->ProjectFilesDirectory();
    for (TileStruct &cTile : m_aTiles)
    {
        if (HasPixels(cTile.texture) && (bForce || cTile.texture->IsDirty()))
        {
            const QString sPath = TilePath(PositionU(cTile), PositionV(cTile), false, sFolder);
            // A tile counts as saved only once its file is written: one that failed stays
            // dirty, so that the next save tries it again. A refused name has no path.
            if (!sPath.isEmpty() && SaveTile(cTile, sPath, sFormat, pMaterial) && bClearDirty)
                cTile.texture->SetDirty(false);
        }
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();
    if (!bKeepName)
    {
        m_sFileName = sRemembered;
        m_bStoredName = bRememberedStored;
        m_bStoredNameRefused = bRememberedRefused;
    }
}

bool KalvexTexturePool::SaveTile(TileStruct &cTile, const QString &sPath, const QString &sFormat, Material *pMaterial)
{
    const float fU = float(PositionU(cTile));
    const float fV = float(PositionV(cTile));
    try
    {
        Image *pImage = const_cast<Image *>(cTile.texture->AsImage());
        if (!pImage)
            throw new Error(tr("The tile has no pixels"), Error::ecGeneral, "KalvexTexturePool::SaveInternal",
                            "KalvexTexturePool", 0);
        const enum Image::Format eFormat = texture::SaveFormatOf(pImage->Format(), sFormat, sPath);
        if (eFormat == pImage->Format())
        {
            pImage->Save(sPath, true, pMaterial, fU, fV, false);
            return true;
        }
        // One converted copy of this tile at a time, deleted once written.
        std::unique_ptr<Image> pConverted(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        pConverted->Create(unsigned(pImage->xSize()), unsigned(pImage->ySize()), unsigned(pImage->cSize()), eFormat, false,
                           PixelDescriptor::eRGBA);
        pConverted->copyTile(0, 0, pImage->xSize(), pImage->ySize(), *pImage, 0, 0);
        pConverted->Save(sPath, true, pMaterial, fU, fV, false);
        return true;
    }
    catch (Error *pError)
    {
        pError->Discard();
        ReportFileProblem(tr("Failed to save texture file %1.\n").arg(sPath));
        return false;
    }
}

} // namespace kalvex
