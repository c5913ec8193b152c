// The pure parts of the channel exchange: tile file names, the layer-name checksum and its
// pixel checksum against an independent reading, and the conversions to the document size.
#include "gui/layers/PSDChannelImages.h"

#include "ImageStore/ImageStore.h"
#include "Kernel.h"

#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kalvex::test {
namespace {

// The concrete image is linked, not loaded: naming its class keeps it registered.
[[maybe_unused]] const ClassDesc *const s_pImageClass = ImageStore::StaticClass();

// The words are taken as rows of iWidth, top row first, so aWords must hold at least iWidth *
// iHeight of them; the size is not checked here. The highest byte of a word is the pixel's alpha,
// channel 3 of the image.
std::unique_ptr<Image> ImageOfWords(unsigned iWidth, unsigned iHeight, const std::vector<uint32_t> &aWords)
{
    std::unique_ptr<Image> pImage = GUI::NewExchangeImage();
    pImage->Create(iWidth, iHeight, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    // The row's address is asked for anew at each row, so nothing here relies on the image keeping
    // its rows next to each other.
    for (unsigned y = 0; y < iHeight; ++y)
        std::memcpy(pImage->Data(int(y), true), aWords.data() + size_t(y) * iWidth, 4 * size_t(iWidth));
    return pImage;
}

TEST(PSDChannelNames, TileFilesAndLayerNameChecksums)
{
    // Tiles count from 0 but their names count from 1, while negative ones keep their number: 1
    // becomes u2, -1 stays u-1, and no name holds a 0. Tile (0, 0) keeps the plain path. The
    // suffix goes before the last dot of the file name alone, so the dot in the folder "a.b" does
    // not attract it.
    struct FileCase
    {
        const char *m_pPath;
        int u, v;
        const char *m_pFile;
    };
    for (const FileCase &c : std::vector<FileCase>{{"/tmp/skin.psd", 0, 0, "/tmp/skin.psd"},
                                                   {"/tmp/skin.psd", 1, 0, "/tmp/skin_u2_v1.psd"},
                                                   {"/tmp/skin.psd", -1, 0, "/tmp/skin_u-1_v1.psd"},
                                                   {"/tmp/skin.psd", 2, -3, "/tmp/skin_u3_v-3.psd"},
                                                   {"/tmp/skin", 1, 0, "/tmp/skin_u2_v1"},
                                                   {"/tmp/a.b/skin", 1, 1, "/tmp/a.b/skin_u2_v2"},
                                                   {"skin.old.psd", 0, 1, "skin.old_u1_v2.psd"}})
        EXPECT_EQ(GUI::PSDTileFileName(QString::fromUtf8(c.m_pPath), c.u, c.v), QString::fromUtf8(c.m_pFile))
            << c.m_pPath << " " << c.u << " " << c.v;

    // A name without a checksum gives -1. The 64-bit type keeps that apart from 0xffffffff, which
    // is a valid checksum. Brackets at the end that hold no hex number, as in "Dirt <zz>", read as
    // 0 and are still cut off, whereas a name that is nothing but brackets stays whole.
    struct NameCase
    {
        const char *m_pName;
        int64_t m_iChecksum;
        const char *m_pReduced;
    };
    for (const NameCase &c : std::vector<NameCase>{{"Dirt <00a1b2c3>", 0xa1b2c3, "Dirt"},
                                                   {"<Kalvex Base Mesh>", -1, "<Kalvex Base Mesh>"},
                                                   {"Dirt", -1, "Dirt"},
                                                   {"Dirt <zz>", 0, "Dirt"},
                                                   {"Rust <ffffffff>", 0xffffffff, "Rust"},
                                                   {"Haut ü <0000002a>", 42, "Haut ü"}})
    {
        const QString sName = QString::fromUtf8(c.m_pName);
        EXPECT_EQ(GUI::LayerNameChecksum(sName), c.m_iChecksum) << c.m_pName;
        EXPECT_EQ(GUI::LayerNameWithoutChecksum(sName), QString::fromUtf8(c.m_pReduced)) << c.m_pName;
    }
    // The text is padded to eight digits with leading zeros.
    EXPECT_EQ(GUI::ChecksumText(0xa1b2c3), QStringLiteral("00a1b2c3"));
}

TEST(PSDChannelChecksum, EqualsAnIndependentReadingOverRandomPixels)
{
    // A fixed seed gives the same pixels in each run, so a failing case can be repeated.
    QRandomGenerator cRandom(149);
    struct Case
    {
        unsigned m_iWidth, m_iHeight;
        bool m_bRoundTrip;
        std::vector<uint32_t> m_aWords;
    };
    std::vector<Case> aCases;
    for (const bool bRoundTrip : {false, true})
        for (const unsigned iSize : {1u, 5u, 17u})
        {
            // The height differs from the width (1 x 3, 5 x 7, 17 x 19), so an exchange of rows
            // and columns can't pass unseen.
            Case c{iSize, iSize + 2, bRoundTrip, {}};
            for (unsigned k = 0; k < c.m_iWidth * c.m_iHeight; ++k)
            {
                // In turn: an empty pixel, an opaque one, a partly covered one (1 to 254) and one
                // with an arbitrary alpha. Purely random alphas would seldom hit 0 and 255, where
                // the conversion behaves differently. Even the smallest case, with three pixels,
                // gets the first three kinds.
                const uint32_t aAlphas[4] = {0, 255, 1 + cRandom.bounded(254u), cRandom.bounded(256u)};
                c.m_aWords.push_back((aAlphas[k % 4] << 24) | (cRandom.generate() & 0xFFFFFFu));
            }
            aCases.push_back(std::move(c));
        }
    QString sInput;
    for (const Case &c : aCases)
    {
        // One line per case: width, height, the round-trip flag as 0 or 1, then the pixels in
        // decimal. A 1 x 3 case thus has six fields.
        QStringList aFields{QString::number(c.m_iWidth), QString::number(c.m_iHeight), QString::number(int(c.m_bRoundTrip))};
        for (const uint32_t w : c.m_aWords)
            aFields << QString::number(w);
        sInput += aFields.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    QProcess cOracle;
    cOracle.start(QStringLiteral("python3"), {QStringLiteral(KALVEX_PSD_CHECKSUM_ORACLE)});
    ASSERT_TRUE(cOracle.waitForStarted());
    cOracle.write(sInput.toLatin1());
    // The closed channel is the end of the input for the script; a script that reads up to the end
    // would otherwise wait until the timeout.
    cOracle.closeWriteChannel();
    ASSERT_TRUE(cOracle.waitForFinished(60000));
    ASSERT_EQ(cOracle.exitCode(), 0) << cOracle.readAllStandardError().toStdString();
    const QStringList aLines = QString::fromLatin1(cOracle.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The answers are matched to the cases by position alone, so their number must agree before
    // aLines is indexed below.
    ASSERT_EQ(aLines.size(), qsizetype(aCases.size()));

    for (size_t n = 0; n < aCases.size(); ++n)
    {
        const Case &c = aCases[n];
        const QStringList aExpected = aLines[qsizetype(n)].split(QLatin1Char(' '));
        // An answer is the image checksum followed by one canonical word per pixel, four fields
        // for a 1 x 3 case. Hence the k + 1 in the loop below.
        ASSERT_EQ(aExpected.size(), qsizetype(c.m_aWords.size() + 1));
        std::unique_ptr<Image> pImage = ImageOfWords(c.m_iWidth, c.m_iHeight, c.m_aWords);
        EXPECT_EQ(GUI::ImageChecksum(*pImage, c.m_bRoundTrip), aExpected[0].toUInt()) << "case " << n;
        for (size_t k = 0; k < c.m_aWords.size(); ++k)
            ASSERT_EQ(GUI::CanonicalPremultiplied(c.m_aWords[k]), aExpected[qsizetype(k) + 1].toUInt())
                << "word " << std::hex << c.m_aWords[k];
    }
    // Opaque and empty pixels keep their colour; the lowest bit of a sample never counts.
    EXPECT_EQ(GUI::CanonicalPremultiplied(0xFF123456u), 0xFF123456u);
    // With the lowest bits masked off, 0xFF123457 becomes 0xFF123456 & 0xFEFEFEFE, and both
    // 0x80010101 and 0x81000000 become 0x80000000. The round trip is off because a changed alpha
    // could also change the canonical colours.
    EXPECT_EQ(GUI::ImageChecksum(*ImageOfWords(2, 1, {0xFF123456u, 0x80010101u}), false),
              GUI::ImageChecksum(*ImageOfWords(2, 1, {0xFF123457u, 0x81000000u}), false));
}

// The checksum one word after the other with the per-word canonical form, as the definition
// reads; the image checksum gathers words in lanes and makes them canonical in groups.
uint32_t StepByStepChecksum(unsigned iWidth, unsigned iHeight, const std::vector<uint32_t> &aWords, bool bRoundTrip)
{
    uint32_t iValue = 0;
    for (unsigned i = 0; i < iHeight; ++i)
        for (unsigned j = 0; j < iWidth; ++j)
        {
            const uint32_t x = aWords[size_t(i) * iWidth + j];
            // Rotating right by one before each word makes the order count, and the column and row
            // are mixed in as well. For the 2 x 1 image 0xFF123456, 0x80010101 without round trip,
            // the first step gives 0xFE123456; the second rotates that to 0x7F091A2B, then mixes
            // in 0x80000000 and column 1, giving 0xFF091A2A.
            iValue = ((iValue >> 1) | (iValue << 31)) ^ ((bRoundTrip ? GUI::CanonicalPremultiplied(x) : x) & 0xFEFEFEFEu) ^ j ^ i;
        }
    return iValue;
}

TEST(PSDChannelChecksum, EqualsTheStepByStepChecksumForEveryAlphaSampleAndRowLength)
{
    // Rows of 257 words over 256 rows hold every alpha with every sample in each channel (each
    // channel a different permutation of the samples); the short rows end inside a lane group.
    QRandomGenerator cRandom(7);
    for (const unsigned iWidth : {1u, 3u, 8u, 13u, 257u})
    {
        // 257 * 256 words are 65792, enough for the 65536 pairs of alpha and sample; the last 256
        // words start again at alpha 0. Since a row is one word longer than the run of samples,
        // each row begins one sample later than the row above.
        const unsigned iHeight = iWidth == 257 ? 256 : 9;
        std::vector<uint32_t> aWords(size_t(iWidth) * iHeight);
        for (size_t k = 0; k < aWords.size(); ++k)
        {
            const uint32_t a = (k >> 8) & 0xFFu, c = k & 0xFFu;
            // For k = 258, a is 1 and c is 2, which gives 0x0102FD0F. The factor 7 is odd, so 7 *
            // c + a still meets each of the 256 values once while c runs through its range.
            aWords[k] = iWidth == 257 ? (a << 24) | (c << 16) | ((255 - c) << 8) | ((7 * c + a) & 0xFFu) : cRandom.generate();
        }
        std::unique_ptr<Image> pImage = ImageOfWords(iWidth, iHeight, aWords);
        for (const bool bRoundTrip : {false, true})
            EXPECT_EQ(GUI::ImageChecksum(*pImage, bRoundTrip), StepByStepChecksum(iWidth, iHeight, aWords, bRoundTrip))
                << iWidth << " wide, round trip " << bRoundTrip;
    }
}

TEST(PSDChannelConversion, CopiesScalesOrClearsToTheDocumentSize)
{
    std::vector<uint32_t> aWords(16);
    for (size_t k = 0; k < aWords.size(); ++k)
        aWords[k] = 0xFF000000u | uint32_t(k * 0x030201u);
    std::unique_ptr<Image> pSource = ImageOfWords(4, 4, aWords);

    uint32_t iChecksum = 0;
    std::unique_ptr<Image> pSame = GUI::ConvertAndChecksum(pSource.get(), &iChecksum, 4, 4);
    ASSERT_TRUE(pSame);
    // 16 bytes are one row of four pixels, here the last one.
    EXPECT_EQ(std::memcmp(pSame->Data(3, true), pSource->Data(3, true), 16), 0);
    // The checksum handed out is the one with the round trip, not that of the raw words.
    EXPECT_EQ(iChecksum, GUI::ImageChecksum(*pSource, true));

    std::unique_ptr<Image> pLarger = GUI::ConvertAndChecksum(pSource.get(), nullptr, 8, 6);
    ASSERT_TRUE(pLarger);
    EXPECT_EQ(pLarger->Width(), 8u);
    EXPECT_EQ(pLarger->Height(), 6u);
    EXPECT_EQ(pLarger->ChannelCount(), 4u);
    EXPECT_EQ(pLarger->Format(), Image::e8integer);
    EXPECT_NEAR(pLarger->ValueAt(0u, 0u, 3u), 1.0f, 1e-6f);

    std::unique_ptr<Image> pEmpty = GUI::NewExchangeImage();
    // An image that was never created counts as an empty source and gives a cleared picture of the
    // wanted size, while a null source, below, gives no picture at all.
    std::unique_ptr<Image> pCleared = GUI::ConvertAndChecksum(pEmpty.get(), &iChecksum, 3, 2);
    ASSERT_TRUE(pCleared);
    EXPECT_EQ(pCleared->Width(), 3u);
    EXPECT_EQ(pCleared->ValueAt(2u, 1u, 3u), 0.0f);
    EXPECT_EQ(GUI::ConvertAndChecksum(nullptr, nullptr, 3, 2), nullptr);

    // Into a target of another size the source is scaled; of the same size copied exactly.
    std::unique_ptr<Image> pTarget = GUI::NewExchangeImage();
    pTarget->Create(2, 2, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    GUI::FitImageInto(*pTarget, *pSource);
    EXPECT_NEAR(pTarget->ValueAt(1u, 1u, 3u), 1.0f, 1e-6f);
    // The top left quarter of the source holds the pixels 0, 1, 4 and 5, the bottom right one 10,
    // 11, 14 and 15, so the order of brightness must survive the scaling.
    EXPECT_GT(pTarget->ValueAt(1u, 1u, 0u), pTarget->ValueAt(0u, 0u, 0u));
    std::unique_ptr<Image> pExact = GUI::NewExchangeImage();
    pExact->Create(4, 4, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    GUI::FitImageInto(*pExact, *pSource);
    EXPECT_EQ(std::memcmp(pExact->Data(2, true), pSource->Data(2, true), 16), 0);
}

} // namespace
} // namespace kalvex::test
