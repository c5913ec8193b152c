// Layered documents through the concrete image: the handle, document and layer settings,
// layer pixels in the image's row order, the merged image, and damaged files.
#include "ImageStore/ImageStore.h"

#include "Error.h"
#include "libPSD.h"

#include "support/ExpectError.h"
#include "support/PSDFixtures.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex;
using kalvex::test::PSDFixtureLayers;
using kalvex::test::PSDFixtureSample;

namespace {

// Each test runs on a fresh fixture object, so it gets its own temporary directory, filled before
// the body starts and removed with everything in it afterwards. Tests can therefore write altered
// documents such as pass.psd or cut.psd beside the generated ones without touching another test's
// input.
class ImageStorePSDRead : public testing::Test
{
protected:
    void SetUp() override { kalvex::test::MakePSDFixtures(m_cDir.path()); }
    // Joins the name to the directory without looking whether the file exists, so it serves for
    // missing.psd and for files still to be written.
    QString File(const QString &sName) const { return m_cDir.filePath(sName); }
    QTemporaryDir m_cDir;
};

// Takes the row in the image's own order; callers holding a document row must turn it round first.
// 8 and 16 bit samples both come back as int, so one comparison serves both depths.
int PSDSample(const Image &cImage, int iX, int iY, int iChannel)
{
    // The 16 bit branch has a fixed stride of four channels, so it holds for RGBA layers only; the
    // test that uses it asserts ChannelCount() == 4 first. Channel 1 of pixel 2 is element 2 * 4 +
    // 1 = 9, counted in 16 bit units.
    if (cImage.getDescriptor().pixel.type == PixelDescriptor::eUShort)
        return static_cast<const uint16_t *>(cImage.Data(iY, true))[iX * 4 + iChannel];
    // The stride follows the image, because this branch reads both four-channel layers and
    // three-channel merged images: channel 1 of pixel 2 is byte 9 in the first and byte 7 in the
    // second.
    return static_cast<const uint8_t *>(cImage.Data(iY, true))[iX * int(cImage.ChannelCount()) + iChannel];
}

} // namespace

TEST_F(ImageStorePSDRead, DocumentAndLayerSettings)
{
    ImageStore cImage;
    // Opening for reading reports a missing file by a null handle; Load raises an Error for the
    // same file.
    EXPECT_EQ(cImage.OpenPSDFile(File(QStringLiteral("missing.psd")), false), nullptr);
    void *pFile = cImage.OpenPSDFile(File(QStringLiteral("rgba8_rle.psd")), false);
    ASSERT_NE(pFile, nullptr);
    int aInfo[6] = {};
    ASSERT_TRUE(cImage.GetPSDFileInfo(pFile, &aInfo[0], &aInfo[1], &aInfo[2], &aInfo[3], &aInfo[4], &aInfo[5]));
    // Comparing the six values as one vector makes a failure print them all together.
    EXPECT_EQ(std::vector<int>(aInfo, aInfo + 6), (std::vector<int>{7, 5, 4, 8, 3, 1}));
    // Indexed by layer. The opacities are spelled as a byte over 255.0f because the check below is
    // exact float equality, so 128 must go through the same division and not be rounded to 0.5.
    const struct
    {
        const char16_t *m_pName;
        int m_iBlend;
        float m_fOpacity;
        bool m_bVisible;
        bool m_bProtected;
    } aLayers[] = {{u"Background", 0, 1.0f, true, false},
                   {u"\u00dcn\u00efcode \u2603", 3, 128 / 255.0f, false, true},
                   {u"Gr\u00fcn", 1, 200 / 255.0f, true, false}};
    for (int i = 0; i < 3; ++i)
    {
        QString sName;
        // −2 is neither a mode in the table nor the −1 of an unknown key, and bLocked starts true
        // where false is expected, so an output the call leaves unwritten fails the checks.
        int iBlend = -2;
        float fOpacity = 0;
        bool bVisible = false, bLocked = true, bProtected = false;
        ASSERT_TRUE(cImage.GetPSDLayerMeta(pFile, i, sName, iBlend, fOpacity, bVisible, bLocked, bProtected));
        EXPECT_EQ(sName, QString::fromUtf16(aLayers[i].m_pName));
        EXPECT_EQ(iBlend, aLayers[i].m_iBlend);
        EXPECT_EQ(fOpacity, aLayers[i].m_fOpacity);
        EXPECT_EQ(bVisible, aLayers[i].m_bVisible);
        // Locked and protected are separate outputs: layer 1 is protected and must still read as
        // not locked.
        EXPECT_FALSE(bLocked);
        EXPECT_EQ(bProtected, aLayers[i].m_bProtected);
    }
    QString sName;
    int iBlend;
    float fOpacity;
    bool b1, b2, b3;
    // Index 3 is one past the last of the three layers. It is refused by the return value alone,
    // and the handle can still be closed normally.
    EXPECT_FALSE(cImage.GetPSDLayerMeta(pFile, 3, sName, iBlend, fOpacity, b1, b2, b3));
    EXPECT_TRUE(cImage.ClosePSDFile(pFile));

    // A key the paint mixer has not ("pass", pass through) reads as −1.
    QFile cFile(File(QStringLiteral("rgba8_raw.psd")));
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    QByteArray aBytes = cFile.readAll();
    // Both strings are eight bytes long, so every length and offset in the document stays valid.
    // Including the 8BIM signature keeps the match to a tagged key rather than four stray bytes of
    // pixel data.
    aBytes.replace("8BIMdiss", "8BIMpass");
    QFile cPass(File(QStringLiteral("pass.psd")));
    ASSERT_TRUE(cPass.open(QIODevice::WriteOnly));
    cPass.write(aBytes);
    // Closing flushes the buffered bytes; the document is opened again by name on the next line.
    cPass.close();
    pFile = cImage.OpenPSDFile(cPass.fileName(), false);
    // Layer 2 is the one whose key was replaced; it read as mode 1 in the table above. The unknown
    // key does not fail the call, only the mode tells of it.
    ASSERT_TRUE(cImage.GetPSDLayerMeta(pFile, 2, sName, iBlend, fOpacity, b1, b2, b3));
    EXPECT_EQ(iBlend, -1);
    cImage.ClosePSDFile(pFile);
}

TEST_F(ImageStorePSDRead, LayersLoadAtDocumentSizeInsideTheirRectangles)
{
    for (const int iDepth : {8, 16})
    {
        ImageStore cImage;
        void *pFile = cImage.OpenPSDFile(File(QStringLiteral("rgba%1_zip.psd").arg(iDepth)), false);
        // Full opacity at the document's depth, expected where a layer has no alpha channel of its
        // own.
        const int iOpaque = iDepth == 8 ? 255 : 65535;
        for (int iLayer = 0; iLayer < 3; ++iLayer)
        {
            SCOPED_TRACE(testing::Message() << iDepth << " bits, layer " << iLayer);
            // One image takes all three layers in turn, so each load must replace every pixel of
            // the layer before it, including those outside the new layer's rectangle.
            ASSERT_TRUE(cImage.LoadPSDLayer(pFile, iLayer, false, true));
            // The bounds are the document's 7 by 5, however small the layer's rectangle is.
            ASSERT_EQ(cImage.getBounds(), ImgTile(0, 0, 7, 5));
            ASSERT_EQ(cImage.ChannelCount(), 4u);
            EXPECT_EQ(cImage.Format(), iDepth == 8 ? Image::e8integer : Image::e16integer);
            const kalvex::test::PSDFixtureLayer &cLayer = PSDFixtureLayers()[size_t(iLayer)];
            // A layer with four channel ids brings its own alpha; one with three must come out
            // opaque inside its rectangle.
            const bool bAlpha = cLayer.m_aChannelIds.size() == 4;
            for (int iY = 0; iY < 5; ++iY)
                for (int iX = 0; iX < 7; ++iX)
                {
                    // The document's top row is the image's last.
                    const bool bInside = iY >= cLayer.m_iTop && iY < cLayer.m_iBottom && iX >= cLayer.m_iLeft &&
                                         iX < cLayer.m_iRight;
                    for (int c = 0; c < 4; ++c)
                    {
                        // The file numbers transparency −1 while the image keeps it as channel 3;
                        // colours 0 to 2 have the same number in both.
                        const int iId = c == 3 ? -1 : c;
                        // Outside the rectangle all four channels are 0, even for a layer without
                        // alpha. Inside, samples count from the layer's corner: with a left edge
                        // of 2, document column 3 is sample column 1.
                        const int iExpected = !bInside ? 0
                                              : (c == 3 && !bAlpha)
                                                  ? iOpaque
                                                  : PSDFixtureSample(iLayer, iId, iX - cLayer.m_iLeft, iY - cLayer.m_iTop, iDepth);
                        ASSERT_EQ(PSDSample(cImage, iX, 4 - iY, c), iExpected) << iX << " " << iY << " " << c;
                    }
                }
        }
        // A refused index must leave the image as the last good load made it, which the bounds
        // check after it confirms.
        EXPECT_FALSE(cImage.LoadPSDLayer(pFile, 3, false, true));
        EXPECT_EQ(cImage.getBounds(), ImgTile(0, 0, 7, 5));
        cImage.ClosePSDFile(pFile);
    }
}

TEST_F(ImageStorePSDRead, LoadGivesTheMergedImage)
{
    // Splitting at the separator that was passed in tests for a whole list entry, so a longer
    // pattern that merely contains *.psd would not satisfy it.
    EXPECT_TRUE(ImageStore().SupportedExtensions(false, false, false, false, QStringLiteral(" ")).split(' ').contains(
        QStringLiteral("*.psd")));
    ImageStore cImage;
    cImage.Load(File(QStringLiteral("rgba8_rle.psd")), 0);
    ASSERT_EQ(cImage.getBounds(), ImgTile(0, 0, 7, 5));
    // The merged image has three channels although the document's header counts four; only layers
    // load with alpha here.
    ASSERT_EQ(cImage.ChannelCount(), 3u);
    // Index 9 selects the fixture's samples for the merged image, as 0 to 2 do for the layers.
    // Document row 0 is read from image row 4.
    for (int iY = 0; iY < 5; ++iY)
        for (int iX = 0; iX < 7; ++iX)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(PSDSample(cImage, iX, 4 - iY, c), PSDFixtureSample(9, c, iX, iY, 8)) << iX << " " << iY;

    // The 16 bit limit concerns the merged image alone: layers of that depth load in the test
    // above.
    const QString s16 = File(QStringLiteral("rgba16_raw.psd"));
    test::ExpectError([&] { cImage.Load(s16, 0); }, QStringLiteral("Unsupported PSD file %1 (depth 16)").arg(s16));
    const QString sMissing = File(QStringLiteral("missing.psd"));
    test::ExpectError([&] { cImage.Load(sMissing, 0); }, QStringLiteral("Unable to load image file %1").arg(sMissing));

    // Cut in its layer section: the offset is that of the section's length field, which
    // promises more than the file holds.
    QFile cWhole(File(QStringLiteral("rgba8_raw.psd")));
    ASSERT_TRUE(cWhole.open(QIODevice::ReadOnly));
    const QByteArray aBytes = cWhole.readAll();
    // The header takes 26 bytes and the colour mode section that follows is just its four-byte
    // length, zero for RGB, so the image resources start at 30.
    const int iResources = 26 + 4;
    // The resource length is big-endian and only its low two bytes are read, which suffices below
    // 65536 bytes. Low bytes 1 and 2 give 258, putting the layer section at 30 + 4 + 258 = 292.
    // The casts keep bytes above 127 from turning negative where char is signed.
    const int iLayerSection = iResources + 4 + (uint8_t(aBytes[iResources + 2]) << 8 | uint8_t(aBytes[iResources + 3]));
    const QString sCut = File(QStringLiteral("cut.psd"));
    QFile cCut(sCut);
    ASSERT_TRUE(cCut.open(QIODevice::WriteOnly));
    // Forty bytes from the start of the section leave its length field whole and readable while
    // the data it announces is cut off.
    cCut.write(aBytes.left(iLayerSection + 40));
    cCut.close();
    test::ExpectError([&] { cImage.Load(sCut, 0); },
                      QStringLiteral("Corrupt PSD file %1 at %2").arg(sCut).arg(iLayerSection));
    // The image keeps what it had.
    EXPECT_EQ(cImage.getBounds(), ImgTile(0, 0, 7, 5));
}

namespace {

// Failures are recorded with EXPECT and do not stop the caller, which goes on with whatever output
// there was. Callers that read pixels therefore assert the size of the result before indexing it.
QByteArray RunTool(const QString &sProgram, const QStringList &aArguments)
{
    QProcess cProcess;
    cProcess.start(sProgram, aArguments);
    // False both when the program cannot be started and when it runs longer than 30 seconds.
    EXPECT_TRUE(cProcess.waitForFinished(30000)) << sProgram.toStdString();
    EXPECT_EQ(cProcess.exitCode(), 0) << cProcess.readAllStandardError().toStdString();
    // QProcess keeps the two output channels apart by default, so warnings on standard error
    // cannot mix with the binary pixels.
    return cProcess.readAllStandardOutput();
}

} // namespace

// Documents in other colour modes, written by ImageMagick: the merged image and the layer
// carry ImageMagick's own reading of the file as RGB.
TEST_F(ImageStorePSDRead, GreyBitmapAndCMYKDocumentsLoadAsImageMagickReadsThem)
{
    const QString sConvert = QStringLiteral(KALVEX_CONVERT);
    // A gradient with a few dark points, so every mode gets distinct values.
    const QStringList aPicture = {QStringLiteral("-size"), QStringLiteral("13x6"),
                                  QStringLiteral("gradient:rgb(250,120,30)-rgb(20,90,200)"), QStringLiteral("-fill"),
                                  QStringLiteral("rgb(5,60,110)"), QStringLiteral("-draw"), QStringLiteral("point 3,1 point 9,4")};
    const struct
    {
        const char *m_pName;
        QStringList m_aMode;
        bool m_bLayer; // ImageMagick writes a layer the layer reader can take
    } aCases[] = {
        {"grey", {QStringLiteral("-colorspace"), QStringLiteral("Gray"), QStringLiteral("-depth"), QStringLiteral("8")}, true},
        {"cmyk", {QStringLiteral("-colorspace"), QStringLiteral("CMYK"), QStringLiteral("-depth"), QStringLiteral("8")}, true},
        {"bitmap", {QStringLiteral("-monochrome"), QStringLiteral("-depth"), QStringLiteral("1")}, false},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const QString sFile = File(QString::fromLatin1(c.m_pName) + QStringLiteral(".psd"));
        // The mode's options follow the picture's, so the conversion applies to the gradient with
        // its points already drawn.
        RunTool(sConvert, aPicture + c.m_aMode + QStringList{sFile});
        // [0] selects the merged image. The rgb: output is bare interleaved bytes without a
        // header, top row first, so byte (iY * 13 + iX) * 3 + ch is a sample in document order.
        const QByteArray aExpected =
            RunTool(sConvert, {sFile + QStringLiteral("[0]"), QStringLiteral("-colorspace"), QStringLiteral("sRGB"),
                               QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
        ASSERT_EQ(aExpected.size(), 13 * 6 * 3);
        ImageStore cImage;
        cImage.Load(sFile, 0);
        ASSERT_EQ(cImage.getBounds(), ImgTile(0, 0, 13, 6));
        ASSERT_EQ(cImage.ChannelCount(), 3u);
        // Counts green and blue samples that differ from the red of their pixel. Without such a
        // count the CMYK case could pass on a picture that had lost its colour.
        int iDistinct = 0;
        for (int iY = 0; iY < 6; ++iY)
            for (int iX = 0; iX < 13; ++iX)
                for (int ch = 0; ch < 3; ++ch)
                {
                    const int iExpected = uint8_t(aExpected[(iY * 13 + iX) * 3 + ch]);
                    ASSERT_EQ(PSDSample(cImage, iX, 5 - iY, ch), iExpected) << iX << " " << iY << " " << ch;
                    iDistinct += ch > 0 && iExpected != uint8_t(aExpected[(iY * 13 + iX) * 3]);
                }
        // Colour documents keep their colours apart, grey ones have none.
        EXPECT_EQ(iDistinct > 0, QLatin1String(c.m_pName) == QLatin1String("cmyk"));

        // A second image reads the layer, so its pixels cannot be left over from the merged image
        // loaded above.
        ImageStore cLayer;
        void *pFile = cLayer.OpenPSDFile(sFile, false);
        ASSERT_NE(pFile, nullptr);
        // The bitmap document opens, but its layer must be refused; only its merged image is
        // compared.
        ASSERT_EQ(cLayer.LoadPSDLayer(pFile, 0, false, true), c.m_bLayer);
        cLayer.ClosePSDFile(pFile);
        if (!c.m_bLayer)
            continue;
        // The document was written from a single picture, so its layer must match the same
        // expected bytes as the merged image.
        for (int iY = 0; iY < 6; ++iY)
            for (int iX = 0; iX < 13; ++iX)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(PSDSample(cLayer, iX, 5 - iY, ch), uint8_t(aExpected[(iY * 13 + iX) * 3 + ch]))
                        << iX << " " << iY << " " << ch;
    }

    // Colour modes without a reading here are refused by name; a header with fewer channels
    // than its mode's colours is damaged.
    const QString sIndexed = File(QStringLiteral("indexed.psd"));
    RunTool(sConvert, aPicture + QStringList{QStringLiteral("-type"), QStringLiteral("Palette"), sIndexed});
    ImageStore cImage;
    test::ExpectError([&] { cImage.Load(sIndexed, 0); },
                      QStringLiteral("Unsupported PSD file %1 (indexed colour)").arg(sIndexed));
    QFile cRGB(File(QStringLiteral("rgba8_raw.psd")));
    ASSERT_TRUE(cRGB.open(QIODevice::ReadOnly));
    QByteArray aBytes = cRGB.readAll();
    // Byte 13 is the low half of the big-endian channel count at offset 12, whose high half stays
    // 0. The error below names offset 12, the start of the field, not the byte changed here.
    aBytes[13] = 2; // two channels for RGB
    const QString sShort = File(QStringLiteral("short.psd"));
    QFile cShort(sShort);
    ASSERT_TRUE(cShort.open(QIODevice::WriteOnly));
    cShort.write(aBytes);
    cShort.close();
    test::ExpectError([&] { cImage.Load(sShort, 0); }, QStringLiteral("Corrupt PSD file %1 at 12").arg(sShort));
}

// Layers of CMYK documents, written by ImageMagick with and without transparency and as a
// stack of differently coloured layers: each layer reads as ImageMagick reads it as RGB.
TEST_F(ImageStorePSDRead, CMYKLayersLoadAsImageMagickReadsThem)
{
    const QString sConvert = QStringLiteral(KALVEX_CONVERT);
    const QStringList aCMYK = {QStringLiteral("-colorspace"), QStringLiteral("CMYK"), QStringLiteral("-depth"), QStringLiteral("8")};
    const struct
    {
        const char *m_pName;
        QStringList m_aPicture;
        int m_iLayers;
    } aCases[] = {
        {"cyan", {QStringLiteral("-size"), QStringLiteral("4x3"), QStringLiteral("xc:cyan")}, 1},
        {"transparent cyan", {QStringLiteral("-size"), QStringLiteral("4x3"), QStringLiteral("xc:rgba(0,255,255,0.5)")}, 1},
        // Of a list of pictures ImageMagick writes the first as the merged image and the rest
        // as the layers.
        {"red over a gradient",
         {QStringLiteral("-size"), QStringLiteral("4x3"), QStringLiteral("xc:cyan"), QStringLiteral("xc:red"),
          QStringLiteral("gradient:rgb(250,120,30)-rgb(20,90,200)")},
         2},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const QString sFile = File(QStringLiteral("layers.psd"));
        // All cases share one file name and a failed RunTool does not end the test, so without the
        // removal a case could read the document of the one before.
        QFile::remove(sFile);
        RunTool(sConvert, c.m_aPicture + aCMYK + QStringList{sFile});
        ImageStore cDocument;
        void *pFile = cDocument.OpenPSDFile(sFile, false);
        ASSERT_NE(pFile, nullptr);
        for (int iLayer = 0; iLayer < c.m_iLayers; ++iLayer)
        {
            SCOPED_TRACE(iLayer);
            // ImageMagick's image 0 is the merged one; its layers follow.
            const QByteArray aExpected = RunTool(sConvert, {sFile + QStringLiteral("[%1]").arg(iLayer + 1), QStringLiteral("-colorspace"),
                                                            QStringLiteral("sRGB"), QStringLiteral("-depth"), QStringLiteral("8"),
                                                            QStringLiteral("rgb:-")});
            // 36 bytes, three colours for each of 12 pixels. The rgb: form carries no alpha, so a
            // transparent layer is compared by its colours alone.
            ASSERT_EQ(aExpected.size(), 4 * 3 * 3);
            ImageStore cLayer;
            // The handle was opened through cDocument and is used by another image here: the
            // document belongs to the handle, not to the image that opened it. A new image for
            // each layer rules out leftover pixels.
            ASSERT_TRUE(cLayer.LoadPSDLayer(pFile, iLayer, false, true));
            for (int iY = 0; iY < 3; ++iY)
                for (int iX = 0; iX < 4; ++iX)
                    for (int ch = 0; ch < 3; ++ch)
                        ASSERT_EQ(PSDSample(cLayer, iX, 2 - iY, ch), uint8_t(aExpected[(iY * 4 + iX) * 3 + ch]))
                            << iX << " " << iY << " " << ch;
        }
        cDocument.ClosePSDFile(pFile);
    }
}
