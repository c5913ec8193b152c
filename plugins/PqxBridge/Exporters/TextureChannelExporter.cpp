/*
 * Exports a paint channel one UV tile at a time. SetArea has to come first, because Export,
 * Texture and SetTexture all work on the entry of m_aTiles whose area holds the current one.
 * Export adds a missing entry and then runs the base class's channel export, which calls back into
 * ExportPoolTexture for the pools and into SetTexture for the results. ExportPoolTexture settles
 * the folder and path, saves the tile's pixels and ties the file to a new SDK file texture.
 */
#include "TextureChannelExporter.h"

#include "ExportableTile.h"
#include "PqxExportOptions.h"
#include "PqxExportPreferences.h"
#include "TextureFileNames.h"
#include "TileSuffix.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Texture.h"
#include "TexturePool.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxFileTexture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace kalvex {
namespace {

/// The folder the image files of this export go to, ending in "/".
QString TextureFolder(PqxExportOptions &cContext)
{
    const bool bEmbed = PqxExportPreferences::EmbedTextures();
    QString sFolder = bEmbed ? cContext.TemporaryFolder(true) + QLatin1Char('/') : Kernel()->ProjectFilesDirectory();
    // The temporary folder stands while embedding. Otherwise the project's folder is kept only if
    // textures are referenced and that folder is known; an export to "out/a.pqx" without
    // referencing goes to the absolute form of "out/a.pqx-files/".
    if (!bEmbed && (!PqxExportPreferences::ReferenceTextures() || sFolder.isEmpty()))
        sFolder = QFileInfo(cContext.m_sExportPath + QStringLiteral("-files")).absoluteFilePath() + QLatin1Char('/');
    sFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A saved scene whose paint never went to its files folder has none yet either.
    if (!bEmbed)
        QDir().mkpath(sFolder);
    return sFolder;
}

/// Copies the tile into a new image and saves it to the path.
void SaveTile(kalvex::Texture &cTile, const QString &sPath)
{
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    // ExportPoolTexture catches this error and treats it as a failed save.
    if (!pImage)
        throw new Error(QStringLiteral("no image class"), Error::ecGeneral, "SaveTile", __FILE__, __LINE__);
    cTile.CopyTo(pImage.get(), true, nullptr, PixelDescriptor::eRGBA);
    pImage->Save(sPath, true, nullptr, 0.0f, 0.0f, false);
}

} // namespace

void TextureChannelExporter::SetArea(const AxisAlignedBoundingBox &cArea)
{
    m_cArea = WholeTileArea(cArea);
}

// Tests both corners of m_cArea against the stored areas and gives null for a tile not exported
// yet. The pointer leads into the vector, so it holds only until the next append.
TextureChannelExporter::TileTextures *TextureChannelExporter::CurrentTile()
{
    for (TileTextures &cTile : m_aTiles)
        if (cTile.m_cArea.IsContaining(m_cArea.low) && cTile.m_cArea.IsContaining(m_cArea.high))
            return &cTile;
    return nullptr;
}

pqxsdk_2012_0::KPqxObject *TextureChannelExporter::Export(Node *pChannel, PqxExportOptions *pContext)
{
    TileTextures *pTile = CurrentTile();
    if (!pTile)
    {
        // The entry goes in before the export, since SetTexture drops a texture whose tile has
        // none. It stays even if nothing was exported, so a later call at this tile gives null
        // without trying again.
        m_aTiles.append(TileTextures{{}, WholeTileArea(m_cArea)});
        DoExport(pChannel, pContext);
        // Fetched after the append and the export, as the vector may have moved its elements.
        pTile = &m_aTiles.last();
    }
    // The map is sorted by name: with "bump" and "diffuse" the result is the texture of "bump",
    // which is null if that one was registered as null.
    return pTile->m_aTextures.empty() ? nullptr : pTile->m_aTextures.begin()->second;
}

pqxsdk_2012_0::KPqxTexture *TextureChannelExporter::Texture(const QString &sOutputName)
{
    const TileTextures *pTile = CurrentTile();
    if (!pTile)
        return nullptr;
    const auto it = pTile->m_aTextures.find(sOutputName);
    return it == pTile->m_aTextures.end() ? nullptr : it->second;
}

void TextureChannelExporter::SetTexture(const QString &sOutputName, pqxsdk_2012_0::KPqxTexture *pTexture)
{
    if (TileTextures *pTile = CurrentTile())
        pTile->m_aTextures[sOutputName] = pTexture;
}

std::unique_ptr<Image> TextureChannelExporter::FlattenLayers(const std::vector<Layer *> &aLayers,
                                                            PqxExportOptions &cContext,
                                                            const AxisAlignedBoundingBox &cTileArea)
{
    // The base class asks for the channel's tiles in turn. A tile elsewhere is spared the
    // compositing, and ExportFlattened passes over images of width 0.
    if (cTileArea.IsTouching(m_cArea))
        return TextureChannelExporterBase::FlattenLayers(aLayers, cContext, cTileArea);
    return std::unique_ptr<Image>(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
}

QString TextureChannelExporter::PoolFilePath(const QString &sFolder, TexturePool &cPool, const QString &sMaterial,
                                             int iTileFormat, bool bMultiTile) const
{
    QString sFile = cPool.FileName();
    // A name with "<" is a description and not a path. It supplies just the extension further
    // down, and the file name is generated as for an empty name.
    if (!sFile.isEmpty() && !sFile.contains(QLatin1Char('<')))
    {
        // Keeps the tiles of one pool from overwriting each other's file.
        if (bMultiTile)
            sFile = InsertTileSuffix(sFile, m_cArea);
        sFile.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The pool's own folder counts only for textures that are referenced and not embedded:
        // with a single tile, "C:\maps\skin.png" then gives "C:/maps/skin.png", and otherwise
        // "skin.png" inside sFolder.
        if (!PqxExportPreferences::ReferenceTextures() || PqxExportPreferences::EmbedTextures())
            return sFolder + FileNamePart(sFile.section(QLatin1Char('/'), -1));
        return sFile.contains(QLatin1Char('/')) ? sFile : sFolder + FileNamePart(sFile);
    }
    // Without a name the pixel format decides: material "Skin", pool "Layer 1" and format 3 give
    // "Skin_Layer 1.exr".
    const QString sExtension = sFile.isEmpty() ? FormatExtension(iTileFormat) : DescriptionExtension(sFile);
    QString sName = QStringLiteral("%1_%2.%3").arg(FileNamePart(sMaterial), FileNamePart(cPool.Name()), sExtension);
    if (bMultiTile)
        sName = InsertTileSuffix(sName, m_cArea);
    return sFolder + sName;
}

pqxsdk_2012_0::KPqxFileTexture *TextureChannelExporter::ExportPoolTexture(TexturePool *pChannel, TexturePool *pPool,
                                                                          PqxExportOptions &cContext)
{
    const Material *pMaterial = pChannel ? pChannel->GetMaterial() : nullptr;
    if (!pPool || !pMaterial || !dynamic_cast<LayerContainer *>(pChannel) || !cContext.m_pScene)
        return nullptr;
    const bool bMultiTile = pChannel->TileCount() >= 2;
    // The class name is qualified because the member function Texture hides it in here.
    kalvex::Texture *pTile = pPool->Tile(m_cArea, true);
    // A layer never painted or loaded in the area (an untouched base layer among them) has
    // nothing to write: it is passed over as the flattening passes it over, not a failure.
    if (pTile && !ExportableTile(*pTile, m_cArea, pPool->Name()))
        return nullptr;
    const QString sMaterial = pMaterial->Name();

    QString sName = pPool->Name();
    // The prefix is not doubled: for the material "Skin", "Layer 1" becomes "Skin_Layer 1" while
    // "Skin_base" stays as it is.
    if (!sName.startsWith(sMaterial + QLatin1Char('_')))
        sName = QStringLiteral("%1_%2").arg(sMaterial, sName);
    if (bMultiTile)
        sName += TileSuffix(m_cArea.low.x, m_cArea.low.y);
    auto *pFile = pqxsdk_2012_0::KPqxFileTexture::Create(cContext.m_pScene, sName.toUtf8().constData());
    if (!pFile)
        return nullptr;
    pFile->UVSet.Set(pqxsdk_2012_0::KString("uvSet1"));
    pFile->Translation.Set(pqxsdk_2012_0::pqxDouble3{{double(m_cArea.low.x), double(m_cArea.low.y), 0.0}});

    // Made absolute before anything is tested or written, so that the file written is the one
    // the texture names also for a relative file name of the pool.
    const QString sPath = AbsoluteTexturePath(
        PoolFilePath(TextureFolder(cContext), *pPool, sMaterial, pTile ? int(pTile->Format()) : 0, bMultiTile));
    const bool bReference = PqxExportPreferences::ReferenceTextures();
    // A referenced file already on disk is taken as it stands, even when the pool has no tile
    // here.
    if (!(bReference && QFileInfo::exists(sPath)))
    {
        // Listed before the save, so that a file left behind by a failed save is on the list too.
        if (PqxExportPreferences::EmbedTextures())
            cContext.m_aTemporaryFiles << sPath;
        // Stays false for a missing tile, an Error or another exception, so that they all end in
        // the one failure branch below.
        bool bSaved = false;
        try
        {
            if (pTile)
            {
                SaveTile(*pTile, sPath);
                bSaved = true;
            }
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
        catch (...)
        {
        }
        if (!bSaved)
        {
            Kernel()->Log(QCoreApplication::translate("NodeExporter", "Failed to save texture: %1").arg(sPath) +
                          QLatin1Char('\n'));
            cContext.m_bProblems = true;
            // A file texture without a file would stand in the exported file pointing nowhere.
            pFile->Destroy();
            return nullptr;
        }
    }
    pFile->SetFileName(sPath.toUtf8().constData());
    return pFile;
}

} // namespace kalvex
