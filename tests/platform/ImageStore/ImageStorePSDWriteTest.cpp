// Writing layered documents through the concrete image, in the order the paint-channel
// export calls it; the merged image composited when none is given; Save; and writes that
// fail part way, which must never leave a document reported as saved.
#include "ImageStore/ImageStore.h"

#include "Error.h"
#include "libPSD.h"

#include "support/ExpectError.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <random>
#include <vector>

using namespace kalvex;
using orvt::libPSD::PSDFile;
using orvt::libPSD::PSDOpen;
using orvt::libPSD::PSDClose;
using orvt::libPSD::PSDGetLastError;
using orvt::libPSD::PSDErrNone;
using orvt::libPSD::PSDGetFileMeta;
using orvt::libPSD::PSDFileMeta;
using orvt::libPSD::PSDGetLayerMeta;
using orvt::libPSD::PSDLayerMeta;
using orvt::libPSD::FourCC;
using orvt::libPSD::PSDReadChannelImageData;
using orvt::libPSD::PSDReadCompositeImageData;
using orvt::libPSD::PSDBlendLayers;
using orvt::libPSD::LRect;
using orvt::libPSD::PSDBlendMultiply;
using orvt::libPSD::PSDBlendNormal;

namespace psd_export_test {

// The helpers below all take this size for granted. Width and height differ, so exchanging them
// cannot go unnoticed.
constexpr int s_iWidth = 6;
constexpr int s_iHeight = 4;

using ReadHandle = std::unique_ptr<PSDFile, void (*)(PSDFile *)>;

// An RGBA image of random pixels, alpha at least 1.
std::unique_ptr<ImageStore> RandomImage(unsigned iSeed)
{
    auto pImage = std::make_unique<ImageStore>();
    pImage->Create(s_iWidth, s_iHeight, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    // mt19937 yields the same sequence for a seed on every platform, and its output is used
    // directly rather than through a distribution, so each seed always names the same picture.
    std::mt19937 cRandom(iSeed);
    for (int iY = 0; iY < s_iHeight; ++iY)
    {
        auto *pRow = static_cast<uint8_t *>(pImage->Data(iY, true));
        // Every fourth byte is alpha, 1 + r % 255, which runs from 1 to 255 and so fits a byte
        // without wrapping: r = 254 gives 255, r = 255 gives 1.
        for (int i = 0; i < s_iWidth * 4; ++i)
            pRow[i] = i % 4 == 3 ? uint8_t(1 + cRandom() % 255) : uint8_t(cRandom());
    }
    return pImage;
}

// The image as red, green, blue and alpha planes in the document's row order.
std::vector<std::vector<uint8_t>> DocumentPlanes(const Image &cImage)
{
    std::vector<std::vector<uint8_t>> aPlanes(4, std::vector<uint8_t>(s_iWidth * s_iHeight));
    for (int iY = 0; iY < s_iHeight; ++iY)
    {
        // Document row 0 is image row 3. Pixel (2, 1) comes from image row 2, bytes 8 to 11, and
        // lands at index 1 * 6 + 2 = 8 of each plane.
        const auto *pRow = static_cast<const uint8_t *>(cImage.Data(s_iHeight - 1 - iY, true));
        for (int iX = 0; iX < s_iWidth; ++iX)
            for (int c = 0; c < 4; ++c)
                aPlanes[size_t(c)][size_t(iY * s_iWidth + iX)] = pRow[iX * 4 + c];
    }
    return aPlanes;
}

// What is handed to the writer together with what the file must then hold: m_iBlendMode goes in,
// m_pKey is the key expected back. The key must have exactly four characters, padded with blanks,
// because it is later viewed as a char[5] with its terminator.
struct ExportLayer
{
    const char *m_pName;
    float m_fOpacity;
    bool m_bVisible;
    bool m_bLocked;
    int m_iBlendMode;
    const char *m_pKey;
};

// The position is the layer index, and Export uses as many entries from the front as it is given
// images, so it can take four at most. Mode −1 is written as the normal key. Index 2 is the only
// invisible layer.
const ExportLayer s_aLayers[] = {{"<Kalvex Diffuse Background>", 1.0f, true, true, -1, "norm"},
                                 {"Dirt <00a1b2c3>", 0.5f, true, false, 3, "mul "},
                                 {"Hidden", 1.0f, false, false, 23, "hue "},
                                 {"<Kalvex Base Mesh>", 1.0f, true, true, -1, "norm"}};

// Writes the layers in the export's order; the merged image when one is given.
bool Export(const QString &sFile, const std::vector<std::unique_ptr<ImageStore>> &aLayers, ImageStore *pMerged)
{
    ImageStore cWriter;
    void *pFile = cWriter.OpenPSDFile(sFile, true);
    // With no handle there is nothing to close.
    if (!pFile)
        return false;
    const int iCount = int(aLayers.size());
    // The size, depth and layer count are set before any layer is described.
    EXPECT_TRUE(cWriter.SetPSDFileInfo(pFile, s_iWidth, s_iHeight, 4, 8, iCount, 1));
    // A PSD file holds the records of all layers ahead of any channel data, hence one pass for the
    // settings and a second for the pixels.
    for (int i = 0; i < iCount; ++i)
    {
        const ExportLayer &c = s_aLayers[i];
        cWriter.SavePSDLayerMeta(pFile, i, QString::fromUtf8(c.m_pName), c.m_fOpacity, c.m_bVisible, c.m_bLocked, 0, 0,
                                 c.m_iBlendMode);
    }
    // Each image writes its own pixels through the handle cWriter opened.
    for (int i = 0; i < iCount; ++i)
    {
        const ExportLayer &c = s_aLayers[i];
        aLayers[size_t(i)]->SavePSDLayer(pFile, i, QString::fromUtf8(c.m_pName), c.m_fOpacity, c.m_bVisible,
                                         c.m_bLocked, true, 0, 0);
    }
    // Index −1 stands for the merged image instead of a layer. When this step is left out, the
    // document gets a composite of its visible layers.
    if (pMerged)
        pMerged->SavePSDLayer(pFile, -1, QStringLiteral("<Kalvex Texture Composite>"), 1.0f, true, false, true, 0, 0);
    // Closing gives the verdict on the whole document, so this result must not be dropped.
    return cWriter.ClosePSDFile(pFile);
}

// A file that cannot be opened reads as empty, so comparing it with the bytes of a real document
// fails instead of stopping the test.
QByteArray Contents(const QString &sFile)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

} // namespace psd_export_test

using namespace psd_export_test;

TEST(ImageStorePSDWrite, ExportOrderWritesLayersSettingsPixelsAndMergedImage)
{
    QTemporaryDir cDir;
    std::vector<std::unique_ptr<ImageStore>> aLayers;
    for (unsigned i = 0; i < 4; ++i)
        aLayers.push_back(RandomImage(i));
    const std::unique_ptr<ImageStore> pMerged = RandomImage(99);
    const QString sFile = cDir.filePath(QStringLiteral("channel.psd"));
    ASSERT_TRUE(Export(sFile, aLayers, pMerged.get()));
    // The finished document must be alone in the directory, with no working file left beside it.
    EXPECT_EQ(QDir(cDir.path()).entryList(QDir::Files), QStringList({QStringLiteral("channel.psd")}));

    // The file is read back through the library directly, so a mistake shared by ImageStore's
    // reading and writing cannot cancel itself out. The handle closes itself even when an ASSERT
    // leaves the test early.
    const ReadHandle pFile(PSDOpen(sFile, false), &PSDClose);
    ASSERT_EQ(PSDGetLastError(pFile.get()), PSDErrNone);
    const PSDFileMeta &cMeta = *PSDGetFileMeta(pFile.get());
    EXPECT_EQ(cMeta.GetNbLayers(), 4u);
    EXPECT_EQ(cMeta.GetLayerState(), 1);
    for (unsigned i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const ExportLayer &c = s_aLayers[i];
        const PSDLayerMeta &cLayer = *PSDGetLayerMeta(pFile.get(), i);
        EXPECT_EQ(cLayer.getName(), QString::fromUtf8(c.m_pName));
        // The opacity is cut, not rounded: 0.5 * 255 = 127.5 is stored as 127.
        EXPECT_EQ(cLayer.opacity, int(c.m_fOpacity * 255.0f));
        EXPECT_EQ(cLayer.getVisibility(), c.m_bVisible);
        // FourCC takes a reference to a char[5], which the table's pointer is not; the cast is
        // valid because each key is a four-character literal plus its terminator.
        EXPECT_EQ(cLayer.blendKey, FourCC(*reinterpret_cast<const char(*)[5]>(c.m_pKey)));
        // A lock is written as an lspf block, looked for in first place. The emptiness test has to
        // come before the index, since a layer may have no blocks at all.
        const bool bLockBlock = !cLayer.additionalInfo.empty() && cLayer.additionalInfo[0].key == FourCC("lspf");
        EXPECT_EQ(bLockBlock, c.m_bLocked);
        const std::vector<std::vector<uint8_t>> aExpected = DocumentPlanes(*aLayers[i]);
        for (unsigned j = 0; j < 4; ++j)
        {
            std::vector<uint8_t> aPlane(s_iWidth * s_iHeight);
            ASSERT_TRUE(PSDReadChannelImageData(pFile.get(), i, j, aPlane.data(), aPlane.size()));
            // The plane is chosen by the channel's id and not by its position, so the order of
            // channels in the file does not matter: a negative id means alpha, plane 3, and 0 to 2
            // are the colours.
            const int iId = cLayer.channels[j].id;
            EXPECT_EQ(aPlane, aExpected[size_t(iId < 0 ? 3 : iId)]) << iId;
        }
    }
    // The composite is planar, 72 bytes for 24 pixels: red fills 0 to 23 and blue 48 to 71, the
    // two ranges compared below.
    std::vector<uint8_t> aComposite(3 * s_iWidth * s_iHeight);
    ASSERT_TRUE(PSDReadCompositeImageData(pFile.get(), s_iWidth, s_iHeight, aComposite.data(), aComposite.size()));
    const std::vector<std::vector<uint8_t>> aMerged = DocumentPlanes(*pMerged);
    EXPECT_EQ(std::vector<uint8_t>(aComposite.begin(), aComposite.begin() + s_iWidth * s_iHeight), aMerged[0]);
    EXPECT_EQ(std::vector<uint8_t>(aComposite.end() - s_iWidth * s_iHeight, aComposite.end()), aMerged[2]);

    // The layers load back into images as they were given.
    ImageStore cBack;
    void *pRead = cBack.OpenPSDFile(sFile, false);
    ASSERT_TRUE(cBack.LoadPSDLayer(pRead, 1, false, true));
    EXPECT_EQ(DocumentPlanes(cBack), DocumentPlanes(*aLayers[1]));
    cBack.ClosePSDFile(pRead);
}

// Three images take the first three table entries, so layer 2 is the hidden one and must leave no
// trace in the composite.
TEST(ImageStorePSDWrite, DocumentWithoutMergedImageGetsItsVisibleLayersComposited)
{
    QTemporaryDir cDir;
    std::vector<std::unique_ptr<ImageStore>> aLayers;
    for (unsigned i = 0; i < 3; ++i)
        aLayers.push_back(RandomImage(10 + i));
    const QString sFile = cDir.filePath(QStringLiteral("auto.psd"));
    ASSERT_TRUE(Export(sFile, aLayers, nullptr));

    // Expected: the visible layers 0 and 1 blended onto transparent black, in order.
    std::vector<uint8_t> aDocument(4 * s_iWidth * s_iHeight, 0);
    const size_t iPlane = s_iWidth * s_iHeight;
    // Four planes of 24 bytes in one buffer, starting at 0, 24, 48 and 72, so the colours can
    // later be compared as a single run.
    uint8_t *pRed = aDocument.data(), *pGreen = pRed + iPlane, *pBlue = pGreen + iPlane, *pAlpha = pBlue + iPlane;
    // Each pass blends onto the result of the one before, so layer 0 has to go first: multiplying
    // layer 1 needs something beneath it.
    for (unsigned i = 0; i < 2; ++i)
    {
        std::vector<std::vector<uint8_t>> aPlanes = DocumentPlanes(*aLayers[i]);
        PSDBlendLayers(aPlanes[0].data(), aPlanes[1].data(), aPlanes[2].data(), aPlanes[3].data(), s_aLayers[i].m_fOpacity,
                       LRect(0, 0, s_iWidth, s_iHeight), i == 1 ? PSDBlendMultiply : PSDBlendNormal, s_iWidth, s_iHeight,
                       pRed, pGreen, pBlue, pAlpha);
    }
    const ReadHandle pFile(PSDOpen(sFile, false), &PSDClose);
    std::vector<uint8_t> aComposite(3 * iPlane);
    ASSERT_TRUE(PSDReadCompositeImageData(pFile.get(), s_iWidth, s_iHeight, aComposite.data(), aComposite.size()));
    // Only the first 72 bytes are compared, which leaves out the alpha plane gathered during
    // blending.
    EXPECT_EQ(aComposite, std::vector<uint8_t>(aDocument.begin(), aDocument.begin() + ptrdiff_t(3 * iPlane)));
}

TEST(ImageStorePSDWrite, SaveWritesOneLayerWithItAsComposite)
{
    QTemporaryDir cDir;
    const std::unique_ptr<ImageStore> pImage = RandomImage(7);
    const QString sFile = cDir.filePath(QStringLiteral("one.psd"));
    pImage->Save(sFile, false, nullptr, 0.0f, 0.0f, false);
    ImageStore cLayer;
    void *pFile = cLayer.OpenPSDFile(sFile, false);
    int iLayers = 0;
    // Null is accepted for each value that is not wanted; only the layer count is asked for.
    ASSERT_TRUE(cLayer.GetPSDFileInfo(pFile, nullptr, nullptr, nullptr, nullptr, &iLayers, nullptr));
    EXPECT_EQ(iLayers, 1);
    ASSERT_TRUE(cLayer.LoadPSDLayer(pFile, 0, false, true));
    EXPECT_EQ(DocumentPlanes(cLayer), DocumentPlanes(*pImage));
    cLayer.ClosePSDFile(pFile);
    ImageStore cMerged;
    cMerged.Load(sFile, 0);
    ASSERT_EQ(cMerged.ChannelCount(), 3u);
    // Both images are in the image's row order, so no row is turned round. Only the strides
    // differ: green of pixel 2 is byte 7 of the merged row and byte 9 of the source row.
    for (int iY = 0; iY < s_iHeight; ++iY)
        for (int iX = 0; iX < s_iWidth; ++iX)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(static_cast<const uint8_t *>(cMerged.Data(iY, true))[iX * 3 + c],
                          static_cast<const uint8_t *>(pImage->Data(iY, true))[iX * 4 + c]);
}

// A good document is saved first, then every failing attempt aims at the same name. After each one
// the old bytes must still be there.
TEST(ImageStorePSDWrite, FailedWritesLeaveThePreviousFile)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("kept.psd"));
    RandomImage(1)->Save(sFile, false, nullptr, 0.0f, 0.0f, false);
    const QByteArray aPrevious = Contents(sFile);
    const qint64 iSize = aPrevious.size();

    // Writes cut short by the file size limit, at the header, the records, the channels and
    // the composite.
    const std::unique_ptr<ImageStore> pOther = RandomImage(2);
    // The limit applies to the whole process, so the old one is kept and put back after each
    // attempt.
    struct rlimit cOld;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &cOld), 0);
    // By default, exceeding the limit ends the process with SIGXFSZ. With the signal ignored the
    // write fails with an error instead, which is the path to be tested.
    const auto pOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t iLimit : {rlim_t(0), rlim_t(20), rlim_t(100), rlim_t(iSize / 2), rlim_t(iSize - 1)})
    {
        SCOPED_TRACE(iLimit);
        // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard
        // limit again.
        struct rlimit cLimit = {iLimit, cOld.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cLimit), 0);
        // Stays false both when nothing is raised and when the message is another one, so a silent
        // failure is caught too.
        bool bRaised = false;
        try
        {
            pOther->Save(sFile, false, nullptr, 0.0f, 0.0f, false);
        }
        catch (Error *pError)
        {
            // The message is compared before Discard, after which the error is not used again.
            bRaised = pError->Message() == QStringLiteral("Unable to save image file %1").arg(sFile);
            pError->Discard();
        }
        // Restored before any result is checked, so the limit cannot hinder output the test
        // framework itself writes to a file.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cOld), 0);
        EXPECT_TRUE(bRaised);
        EXPECT_EQ(Contents(sFile), aPrevious);
        EXPECT_EQ(QDir(cDir.path()).entryList(QDir::Files), QStringList({QStringLiteral("kept.psd")}));
    }
    std::signal(SIGXFSZ, pOldHandler);

    // A layout the writer refuses fails the document too.
    ImageStore cWriter;
    void *pFile = cWriter.OpenPSDFile(sFile, true);
    ASSERT_NE(pFile, nullptr);
    // No size limit is in force any more, so the failure comes from the refused 16 bit layout
    // alone. Closing must still report it, though no layer was ever written.
    EXPECT_FALSE(cWriter.SetPSDFileInfo(pFile, s_iWidth, s_iHeight, 4, 16, 1, 0));
    EXPECT_FALSE(cWriter.ClosePSDFile(pFile));
    EXPECT_EQ(Contents(sFile), aPrevious);
    // The folder does not exist and is not created, so opening for writing gives a null handle.
    EXPECT_EQ(cWriter.OpenPSDFile(cDir.filePath(QStringLiteral("missing/x.psd")), true), nullptr);
}

// ImageMagick reads what the export meant: a hidden locked layer stays hidden, names carry
// no filling, and the merged image's fourth channel is its transparency.
TEST(ImageStorePSDWrite, ImageMagickReadsHiddenLayersNamesAndMergedAlphaAsWritten)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("read.psd"));
    ImageStore cWriter;
    void *pFile = cWriter.OpenPSDFile(sFile, true);
    ASSERT_NE(pFile, nullptr);
    // The name ab takes three bytes with its length byte and is padded to four in the layer
    // record, so a filler byte counted into the name would show up here.
    const struct
    {
        const char *m_pName;
        bool m_bVisible;
        bool m_bLocked;
    } aLayers[] = {{"Kalvex Original Texture (do NOT modify)", false, true}, {"ab", true, false}, {"Paint", true, true}};
    ASSERT_TRUE(cWriter.SetPSDFileInfo(pFile, s_iWidth, s_iHeight, 4, 8, 3, 1));
    std::vector<std::unique_ptr<ImageStore>> aImages;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(cWriter.SavePSDLayerMeta(pFile, i, QString::fromLatin1(aLayers[i].m_pName), 1.0f, aLayers[i].m_bVisible,
                                             aLayers[i].m_bLocked, 0, 0, 0));
    for (int i = 0; i < 3; ++i)
    {
        // The images stay in aImages until after the document is closed, so the test does not
        // depend on when their pixels are consumed.
        aImages.push_back(RandomImage(unsigned(40 + i)));
        ASSERT_TRUE(aImages.back()->SavePSDLayer(pFile, i, QString::fromLatin1(aLayers[i].m_pName), 1.0f,
                                                 aLayers[i].m_bVisible, aLayers[i].m_bLocked, true, 0, 0));
    }
    // The document must be complete under its final name before another process reads it.
    ASSERT_TRUE(cWriter.ClosePSDFile(pFile));

    QProcess cIdentify;
    // Prints one line for each image in the file: its label, its compose method and whether it has
    // alpha.
    cIdentify.start(QStringLiteral(KALVEX_IDENTIFY), {QStringLiteral("-format"), QStringLiteral("%l|%[compose]|%A\n"), sFile});
    ASSERT_TRUE(cIdentify.waitForFinished(30000));
    // The merged image comes first and has no label, so its line starts with the bar. A hidden
    // layer shows as None. Trimming drops the last line break, which would otherwise add an empty
    // fifth entry.
    EXPECT_EQ(QString::fromLatin1(cIdentify.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')),
              QStringList({QStringLiteral("|Over|True"), QStringLiteral("Kalvex Original Texture (do NOT modify)|None|True"),
                           QStringLiteral("ab|Over|True"), QStringLiteral("Paint|Over|True")}));
}
