// Saving one tile of a paint layer to a temporary image file and restoring it from there.
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/PaintLayerTileFile.h"

#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LogFile.h"
#include "Material.h"
#include "Preferences.h"
#include "Texture.h"
#include "TexturePool.h"

#include <QtCore/QFile>

#include <memory>

namespace Operations {

namespace {

std::unique_ptr<kalvex::Image> NewTileImage()
{
    return std::unique_ptr<kalvex::Image>(
        dynamic_cast<kalvex::Image *>(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
}

} // namespace

// Needs m_pMaterial to be set, since its name goes into the file name. When the layer has no such
// tile or no image can be created, the kind stays kindSaveTile, so the record does not turn into a
// restore without a file behind it.
void PaintLayerOperation::SaveTile()
{
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(m_pLayer);
    kalvex::Texture *pTile = pPool ? pPool->Tile(m_cTileArea, false) : nullptr;
    std::unique_ptr<kalvex::Image> pImage = NewTileImage();
    if (!pTile || !pImage)
        return;
    pTile->CopyTo(pImage.get(), false, nullptr, kalvex::PixelDescriptor::eRGBA);
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    const QString sFolder = pPreferences ? pPreferences->temppath.Value() : QString();
    // The name is built after the copy because the extension follows from the image's format. It
    // is kept in the record, where RestoreTile looks for it.
    m_sFileName = TileFileName(sFolder, m_pMaterial->Name(), m_pLayer->Name(), m_sName, TileFileExtension(pImage->Format()));
    pImage->Save(m_sFileName, false, nullptr, 0.0f, 0.0f, false);
    pPool->SetDirty(true);
    m_iKind = kindRestoreTile;
}

// Restoring uses up the temporary file, and the kind goes back to kindSaveTile on every path, even
// when the file is missing. The next run therefore writes the tile again under a newly chosen
// name.
void PaintLayerOperation::RestoreTile()
{
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(m_pLayer);
    if (!QFile::exists(m_sFileName))
        kalvex::utils::LogFile::Log(QStringLiteral("Restore Layer Tile from temp file -- FILE NOT FOUND!\n"));
    else if (pPool)
    {
        std::unique_ptr<kalvex::Image> pImage = NewTileImage();
        if (pImage)
        {
            pImage->Load(m_sFileName, 0);
            if (kalvex::Texture *pTile = pPool->Tile(m_cTileArea, false))
                pTile->ReplaceWith(pImage.get());
            pPool->SetDirty(true);
            QFile::remove(m_sFileName);
        }
    }
    m_iKind = kindSaveTile;
}

} // namespace Operations
