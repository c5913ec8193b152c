// The pool's tile files: names from the pool's file name, loading from a file, its
// alternative or a texture description, and writing the tiles.
#include "KalvexTexturePool.h"

#include "GLHooks.h"
#include "TileFileNames.h"

#include "Error.h"
#include "Kernel.h"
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

} // namespace

QString KalvexTexturePool::TileFileName(int u, int v, bool bAlternative)
{
    return texture::TileFileNameOf({m_sFileName, TileCount(), m_iUCount, m_iVCount}, u, v, bAlternative);
}

void KalvexTexturePool::SetFileName(const QString &sFileName)
{
    DropTiles();
    m_sFileName = texture::WithoutTileSuffix(sFileName);
}

bool KalvexTexturePool::LoadTileTexture(TileStruct &cTile)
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

    const QString sFolder = Kernel()->ProjectFilesDirectory();
    const QString sFirst = texture::InFolder(sName, sFolder);
    if (cTile.texture->CreateFromFile(sFirst))
        return true;
    const QString sAlternative = texture::InFolder(TileFileName(u, v, true), sFolder);
    if (sAlternative != sFirst && cTile.texture->CreateFromFile(sAlternative))
        return true;
    // Tiles of a plain name without extension were once all written to that name itself.
    const bool bBareName = !m_sFileName.contains(QLatin1Char('%')) && !QFileInfo(m_sFileName).fileName().contains(QLatin1Char('.'));
    const QString sBare = texture::InFolder(m_sFileName, sFolder);
    if (bBareName && sBare != sFirst && sBare != sAlternative && cTile.texture->CreateFromFile(sBare))
        return true;
    ReportFileProblem(tr("Failed to load texture files both %1 and %2.\n").arg(sFirst, sAlternative));
    return false;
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
    if (!sFileName.isEmpty())
    {
        if (sFileName != m_sFileName)
            bForce = true;
        m_sFileName = sFileName;
    }
    Kernel()->ProgressStart(tr("Saving textures..."), TileCount());
    const QString sFolder = Kernel()->ProjectFilesDirectory();
    for (TileStruct &cTile : m_aTiles)
    {
        if (cTile.texture && (bForce || cTile.texture->IsDirty()))
        {
            const QString sPath = texture::InFolder(TileFileName(PositionU(cTile), PositionV(cTile), false), sFolder);
            // A tile counts as saved only once its file is written: one that failed stays
            // dirty, so that the next save tries it again.
            if (SaveTile(cTile, sPath, sFormat, pMaterial) && bClearDirty)
                cTile.texture->SetDirty(false);
        }
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();
    if (!bKeepName)
        m_sFileName = sRemembered;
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
