/*
 * Fills a live paint channel with computed pixels and moves PSD documents in and out through the
 * program's image class. The fixture's constructor prepares the services, then MakeChannel builds
 * the layers and the panel; a test must check its result before using the layer and panel
 * pointers. FixtureWord supplies the pixels that FilledImage writes, and Words and TileWords read
 * pixels back in the same form, so an expected value can be recomputed at any position.
 * ReadDocument and WriteDocument exchange a Document, whose header values from reading are reused
 * in writing.
 */
#pragma once
// A paint channel of two UV tiles for the document exchange tests: a 64 × 64 base layer,
// "Dirt" (64 × 64) and "Rust" (32 × 32) with known pixels, on the shared OpenGL view that
// mixes the channel's composite; the documents go to a temporary folder.

#include "../layers/LayerPanelFixture.h"

#include "ImageStore/ImageStore.h"
#include "Texture.h"
#include "brush/Operations/OperationFactory.h"
#include "gui/layers/PSDChannelImages.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"
#include "support/LogCapture.h"
#include "support/gl/GLTestContext.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace kalvex::test {

// The unit square of one tile, flat in z: cell (1, 0) runs from (1, 0) to (2, 1).
inline AxisAlignedBoundingBox UVCell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

/// A pixel word of the fixture: premultiplied (no colour sample above alpha), different for
/// every layer, cell and position.
inline uint32_t FixtureWord(int iLayer, int u, unsigned x, unsigned y)
{
    // Alpha is 255 on every third diagonal and 128 to 227 elsewhere; the remainder by a + 1 keeps
    // each colour at or below it. For layer 1, cell 0, x 2, y 0: a is 128 + 14 = 142, r 58, g 30
    // and b 92, giving 0x8E5C1E3A.
    const uint32_t a = (x + y) % 3 == 0 ? 255u : 128u + ((x * 7 + y) % 100);
    const uint32_t r = (x * 4 + uint32_t(iLayer) * 50 + uint32_t(u) * 20) % (a + 1);
    const uint32_t g = (y * 4 + uint32_t(iLayer) * 30) % (a + 1);
    const uint32_t b = ((x ^ y) + uint32_t(iLayer) * 90) % (a + 1);
    return (a << 24) | (b << 16) | (g << 8) | r;
}

/// The words of an image, rows one after the other.
inline std::vector<uint32_t> Words(const Image &cImage)
{
    std::vector<uint32_t> aWords(size_t(cImage.Width()) * cImage.Height());
    for (unsigned y = 0; y < cImage.Height(); ++y)
        std::memcpy(aWords.data() + size_t(y) * cImage.Width(), cImage.Data(int(y), true), 4 * size_t(cImage.Width()));
    return aWords;
}

inline std::unique_ptr<Image> FilledImage(unsigned iSize, const std::function<uint32_t(unsigned, unsigned)> &fWord)
{
    std::unique_ptr<Image> pImage = GUI::NewExchangeImage();
    // Four 8 bit channels make one 32 bit word per pixel, which the row cast below relies on.
    pImage->Create(iSize, iSize, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    for (unsigned y = 0; y < iSize; ++y)
    {
        auto *pRow = static_cast<uint32_t *>(pImage->Data(int(y), true));
        for (unsigned x = 0; x < iSize; ++x)
            pRow[x] = fWord(x, y);
    }
    return pImage;
}

/// One layer of a document as read back.
struct DocumentLayer
{
    QString m_sName;
    int m_iBlendMode = 0;
    float m_fOpacity = 0.0f;
    bool m_bVisible = false;
    bool m_bLocked = false;
    // Shared so that a Document can be copied. Copies point to the same image: replacing the
    // pointer changes one copy, writing into the pixels changes them all.
    std::shared_ptr<Image> m_pPixels;
};

struct Document
{
    // Header values in the order GetPSDFileInfo returns them; index 4 is the number of layers.
    int m_aInfo[6] = {};
    std::vector<DocumentLayer> m_aLayers;
    // Stays false unless the header and every layer were read.
    bool m_bRead = false;
};

inline Document ReadDocument(const QString &sFile)
{
    Document cDocument;
    std::unique_ptr<Image> pReader = GUI::NewExchangeImage();
    void *pFile = pReader->OpenPSDFile(sFile, false);
    if (!pFile)
        return cDocument;
    int *p = cDocument.m_aInfo;
    if (pReader->GetPSDFileInfo(pFile, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]))
    {
        cDocument.m_bRead = true;
        for (int i = 0; i < p[4]; ++i)
        {
            DocumentLayer cLayer;
            bool bProtected = false;
            // After the first failure the remaining reads are skipped, but an entry is still added
            // for each layer, so the list keeps the length given in the header.
            cDocument.m_bRead = cDocument.m_bRead &&
                                pReader->GetPSDLayerMeta(pFile, i, cLayer.m_sName, cLayer.m_iBlendMode, cLayer.m_fOpacity,
                                                         cLayer.m_bVisible, cLayer.m_bLocked, bProtected);
            cLayer.m_pPixels = GUI::NewExchangeImage();
            cDocument.m_bRead = cDocument.m_bRead && cLayer.m_pPixels->LoadPSDLayer(pFile, i, false, true);
            // Trailing blanks are cut so that names compare equal to the plain layer names.
            while (cLayer.m_sName.endsWith(QLatin1Char(' ')))
                cLayer.m_sName.chop(1);
            cDocument.m_aLayers.push_back(std::move(cLayer));
        }
    }
    pReader->ClosePSDFile(pFile);
    return cDocument;
}

/// Writes the document again through the image's writer, as an editor that keeps every layer
/// would; the change may rename layers or replace their pixels.
inline bool WriteDocument(const QString &sFile, Document cDocument,
                          const std::function<void(int, DocumentLayer &)> &fChange = nullptr)
{
    // The document was taken by value, so renaming a layer here does not reach the caller's copy.
    if (fChange)
        for (size_t i = 0; i < cDocument.m_aLayers.size(); ++i)
            fChange(int(i), cDocument.m_aLayers[i]);
    std::unique_ptr<Image> pWriter = GUI::NewExchangeImage();
    void *pFile = pWriter->OpenPSDFile(sFile, true);
    if (!pFile)
        return false;
    const int *p = cDocument.m_aInfo;
    // The layer count comes from the list, not from the header that was read, so it always fits
    // the layers written below.
    bool bWritten = pWriter->SetPSDFileInfo(pFile, p[0], p[1], 4, 8, int(cDocument.m_aLayers.size()), p[5]);
    for (size_t i = 0; bWritten && i < cDocument.m_aLayers.size(); ++i)
    {
        const DocumentLayer &c = cDocument.m_aLayers[i];
        bWritten = pWriter->SavePSDLayerMeta(pFile, int(i), c.m_sName, c.m_fOpacity, c.m_bVisible, c.m_bLocked, 0, 0,
                                             c.m_iBlendMode);
    }
    // Pixels follow in a second pass, since a PSD file stores all layer records ahead of the
    // layers' image data.
    for (size_t i = 0; bWritten && i < cDocument.m_aLayers.size(); ++i)
    {
        const DocumentLayer &c = cDocument.m_aLayers[i];
        bWritten = c.m_pPixels->SavePSDLayer(pFile, int(i), c.m_sName, c.m_fOpacity, c.m_bVisible, c.m_bLocked, true, 0, 0);
    }
    // Closing comes first in the condition: the other way round, a failed write would skip it and
    // leave the file open.
    return pWriter->ClosePSDFile(pFile) && bWritten;
}

/// A command's standard output, or empty when it failed.
inline QByteArray CommandOutput(const QString &sProgram, const QStringList &aArguments)
{
    QProcess cProcess;
    cProcess.start(sProgram, aArguments);
    // Waits at most 60 seconds; a program that cannot be started fails here too.
    if (!cProcess.waitForFinished(60000) || cProcess.exitCode() != 0)
        return QByteArray();
    return cProcess.readAllStandardOutput();
}

class PSDChannelFixture : public LayerPanelFixture
{
protected:
    PSDChannelFixture()
    {
        // The volatile variable keeps this use of ImageStore's class from being optimised away.
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
        // Undo records find their material through the scene's list.
        Services().m_cScene.m_aMaterials.insert(0, &m_cMaterial);
        Kernel()->Preferences()->temppath.SetValue(m_cFolder.path(), Attribute::tfSilent);
        // The variable applies to the whole process, which is why the destructor removes it again.
        qputenv("KALVEX_NO_PSD_LAUNCH", "1");
    }
    ~PSDChannelFixture() override { qunsetenv("KALVEX_NO_PSD_LAUNCH"); }

    /// Builds the channel on the shared view; false (the test skipped or failed) without one.
    bool MakeChannel()
    {
        if (!SharedView())
            return false;
        MapTCs();
        m_pDiffuse = AddChannel(QStringLiteral("Diffuse"));
        m_pDirt = AddPaintLayer(*m_pDiffuse, QStringLiteral("Dirt"));
        m_pRust = AddPaintLayer(*m_pDiffuse, QStringLiteral("Rust"));
        m_pDirt->SetBlendMode(3);
        m_pRust->SetTransparency(0.5f);
        m_pRust->SetLocked(true);
        int iLayer = 0;
        // This order gives the base layer number 0, Dirt 1 and Rust 2, the numbers to pass to
        // FixtureWord for expected pixels.
        for (TextureSet *pLayer : {dynamic_cast<TextureSet *>(m_pDiffuse->BaseLayer()), m_pDirt, m_pRust})
        {
            const unsigned iSize = pLayer == m_pRust ? 32 : 64;
            pLayer->OwnPool()->SetFileName(QStringLiteral("<%1,black,transparent,8>").arg(iSize));
            for (const int u : {0, 1})
            {
                Texture *pTile = pLayer->Tile(UVCell(u, 0), false);
                // The fatal ASSERT macros need a function returning void, so a missing tile is
                // reported and then handled by returning false.
                EXPECT_TRUE(pTile);
                if (!pTile)
                    return false;
                // The image lives until the end of this statement, so the raw pointer is valid for
                // the call only.
                pTile->ReplaceWith(FilledImage(iSize, [&](unsigned x, unsigned y) { return FixtureWord(iLayer, u, x, y); }).get());
                pLayer->SetDirty(true);
            }
            ++iLayer;
        }
        for (const int u : {0, 1})
            EXPECT_TRUE(m_pDiffuse->Tile(UVCell(u, 0), false));
        // Dirt is made active before the panel exists, and the panel is then expected to settle on
        // Dirt's channel.
        Interface().SetActivePaintLayer(m_pDirt);
        m_pDiffuse->SetActiveLayer(m_pDirt);
        m_pPanel = NewPanel();
        m_pPanel->RebuildModel(0);
        m_pPanel->SwitchToSystem(1);
        EXPECT_EQ(m_pPanel->PaintChannel(), m_pDiffuse);
        return m_pDiffuse->TileCount() == 2;
    }

    /// Texture coordinates on every level, from the positions.
    void MapTCs()
    {
        // The loop ends at the first level that comes back null.
        for (unsigned i = 0; m_cGeometry.Level(i); ++i)
            MapTCsFromPositions(*m_cGeometry.Level(i), 0.25f);
    }
    QString File(const QString &sName) const { return QDir(m_cFolder.path()).filePath(sName); }
    /// The layer's tile pixels.
    static std::vector<uint32_t> TileWords(TextureSet &cLayer, int u)
    {
        std::unique_ptr<Image> pImage = GUI::NewExchangeImage();
        // Copying out as RGBA gives words that compare directly with FixtureWord.
        cLayer.Tile(UVCell(u, 0), false)->CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
        return Words(*pImage);
    }
    void Undo()
    {
        detail::UndoBuffers cBuffers{&Interface().Undo(), &Interface().Redo()};
        detail::ReplayOperations(cBuffers, Interface().Undo());
    }
    size_t StoredSteps()
    {
        size_t n = 0;
        for (const auto &c : Interface().m_aStores)
            n += c.m_bStored && !c.m_bChained ? 1 : 0;
        return n;
    }

    QTemporaryDir m_cFolder;
    // These pointers are null until MakeChannel has run.
    TextureChannel *m_pDiffuse = nullptr;
    TextureSet *m_pDirt = nullptr;
    TextureSet *m_pRust = nullptr;
    GUI::CombinedLayerDialog *m_pPanel = nullptr;
};

} // namespace kalvex::test
