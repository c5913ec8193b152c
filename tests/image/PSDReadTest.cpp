// Reading layered documents: handles and errors, the records of a document, every
// compression at 8 and 16 bits against the fixtures' formula and against ImageMagick, the
// interleaving of planes, and damaged files.
#include "libPSD.h"

#include "support/PSDFixtures.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace orvt::libPSD;
using kalvex::test::PSDFixtureLayers;
using kalvex::test::PSDFixtureSample;

namespace psd_read_test {

using Handle = std::unique_ptr<PSDFile, void (*)(PSDFile *)>;

// Owns the reader's handle, so PSDClose runs when it goes out of scope, including when an ASSERT
// leaves the test early. A failed open still yields a handle carrying its error, so callers check
// PSDGetLastError and not the pointer.
Handle Open(const QString &sPath)
{
    return Handle(PSDOpen(sPath, false), &PSDClose);
}

// EXPECT does not stop the helper: if the file cannot be opened the test is marked failed and the
// caller goes on with an empty array.
QByteArray Bytes(const QString &sPath)
{
    QFile cFile(sPath);
    EXPECT_TRUE(cFile.open(QIODevice::ReadOnly)) << sPath.toStdString();
    return cFile.readAll();
}

// ASSERT returns from this helper only, not from the calling test. The file is closed when cFile
// goes out of scope, so the bytes are on disk before the caller opens the path again.
void Write(const QString &sPath, const QByteArray &aBytes)
{
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cFile.write(aBytes);
}

// Each byte passes through uint8_t first, because a plain char of 0x80 or more could be
// sign-extended and set the higher bits. The bytes 00 00 01 2C give 300. The caller must make sure
// that iAt + 3 is inside the array.
uint32_t BigEndian32(const QByteArray &aBytes, qsizetype iAt)
{
    return uint32_t(uint8_t(aBytes[iAt])) << 24 | uint32_t(uint8_t(aBytes[iAt + 1])) << 16 |
           uint32_t(uint8_t(aBytes[iAt + 2])) << 8 | uint32_t(uint8_t(aBytes[iAt + 3]));
}

// The raw samples ImageMagick extracts from the image ("file[i]"), 16-bit ones little-endian.
// Its merged image is taken as stored, without removing a white background behind alpha.
std::vector<int> ImageMagickPixels(const QString &sImage, int iDepth)
{
    QProcess cProcess;
    cProcess.start(QStringLiteral(KALVEX_CONVERT), {QStringLiteral("-define"), QStringLiteral("psd:alpha-unblend=off"),
                                                    sImage, QStringLiteral("-depth"), QString::number(iDepth),
                                                    QStringLiteral("-endian"), QStringLiteral("LSB"), QStringLiteral("rgba:-")});
    // Both checks are EXPECT because a function that returns a value cannot use ASSERT. After a
    // failed run the result is short or empty, which the size comparison of the layer test
    // catches.
    EXPECT_TRUE(cProcess.waitForFinished(30000));
    EXPECT_EQ(cProcess.exitCode(), 0) << cProcess.readAllStandardError().toStdString();
    const QByteArray aOut = cProcess.readAllStandardOutput();
    std::vector<int> aSamples;
    // Steps one sample at a time: 1 byte at depth 8, 2 bytes at depth 16, where the low byte comes
    // first, so 34 12 becomes 0x1234. The result is interleaved RGBA: channel c of pixel i is at i
    // * 4 + c.
    for (qsizetype i = 0; i < aOut.size(); i += iDepth / 8)
        aSamples.push_back(iDepth == 8 ? uint8_t(aOut[i]) : uint8_t(aOut[i]) | uint8_t(aOut[i + 1]) << 8);
    return aSamples;
}

// Every channel of the layer, decoded, by channel id (0, 1, 2 and −1 at index 3).
std::vector<std::vector<int>> LayerPlanes(PSDFile *pFile, unsigned iLayer)
{
    // The pointer is used unchecked, so iLayer must be below GetNbLayers().
    const PSDLayerMeta *pLayer = PSDGetLayerMeta(pFile, iLayer);
    const bool b16 = PSDGetFileMeta(pFile)->header.depth == 16;
    // A channel the layer does not have leaves its plane empty, which callers test with empty() to
    // tell an opaque layer from one with alpha.
    std::vector<std::vector<int>> aPlanes(4);
    for (unsigned i = 0; i < pLayer->channels.size(); ++i)
    {
        const int iId = pLayer->channels[i].id;
        // Every negative id goes to index 3, so a second negative id in the same layer would
        // replace the first. The helper suits layers with at most one.
        std::vector<int> &aPlane = aPlanes[size_t(iId < 0 ? 3 : iId)];
        if (b16)
        {
            // The element type has to match the document's depth, and the size passed to the
            // reader counts samples, not bytes.
            std::vector<uint16_t> aSamples(size_t(pLayer->area));
            EXPECT_TRUE(PSDReadChannelImageData(pFile, iLayer, i, aSamples.data(), aSamples.size()));
            aPlane.assign(aSamples.begin(), aSamples.end());
        }
        else
        {
            std::vector<uint8_t> aSamples(size_t(pLayer->area));
            EXPECT_TRUE(PSDReadChannelImageData(pFile, iLayer, i, aSamples.data(), aSamples.size()));
            aPlane.assign(aSamples.begin(), aSamples.end());
        }
    }
    return aPlanes;
}

class PSDRead : public testing::Test
{
protected:
    // The fixtures are generated once and shared by all tests of the suite, so a test must not
    // change them. Altered copies go to the scratch folder.
    static void SetUpTestSuite()
    {
        s_pFolder = new QTemporaryDir;
        kalvex::test::MakePSDFixtures(s_pFolder->path());
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder and the fixtures in it.
        delete s_pFolder;
        s_pFolder = nullptr;
    }
    static QString Fixture(const QString &sName) { return s_pFolder->filePath(sName); }
    QString Scratch(const QString &sName) const { return m_cScratch.filePath(sName); }

    static QTemporaryDir *s_pFolder;
    // GoogleTest builds a new PSDRead object for each test, so each starts with an empty scratch
    // folder and names such as "damaged.psd" cannot clash between tests.
    QTemporaryDir m_cScratch;
};
QTemporaryDir *PSDRead::s_pFolder = nullptr;

// These are the name suffixes of the fixture files, as in "rgba16_zippred.psd", so they must match
// what MakePSDFixtures writes.
const QStringList s_aCompressions = {QStringLiteral("raw"), QStringLiteral("rle"), QStringLiteral("zip"),
                                     QStringLiteral("zippred")};

} // namespace psd_read_test

using namespace psd_read_test;

TEST_F(PSDRead, NullMissingAndForeignFilesAnswerTheirErrors)
{
    // Every entry point has to accept a null handle: queries answer null, zero or PSDErrNoFile,
    // reads return false and closing does nothing.
    EXPECT_EQ(PSDGetLastError(nullptr), PSDErrNoFile);
    EXPECT_EQ(PSDGetFileMeta(nullptr), nullptr);
    EXPECT_EQ(PSDGetLayerMeta(nullptr, 0), nullptr);
    EXPECT_EQ(PSDGetErrorOffset(nullptr), 0u);
    PSDClose(nullptr);
    uint8_t aBuffer[4] = {1, 1, 1, 1};
    EXPECT_FALSE(PSDReadChannelImageData(nullptr, 0, 0, aBuffer, 4));
    EXPECT_FALSE(PSDReadCompositeImageData(nullptr, 1, 1, aBuffer, 4));

    const Handle pMissing = Open(Scratch(QStringLiteral("missing.psd")));
    ASSERT_NE(pMissing, nullptr);
    EXPECT_EQ(PSDGetLastError(pMissing.get()), PSDErrCannotOpen);
    EXPECT_FALSE(PSDReadCompositeImageData(pMissing.get(), 1, 1, aBuffer, 4));
    // A folder is no document either.
    EXPECT_EQ(PSDGetLastError(Open(m_cScratch.path()).get()), PSDErrCannotOpen);

    const Handle pVersion2 = Open(Fixture(QStringLiteral("version2.psd")));
    EXPECT_EQ(PSDGetLastError(pVersion2.get()), PSDErrNotPSD);
    // The metadata exists even after a rejected open and reports no layers, so callers may loop
    // over the layers without testing the error first.
    EXPECT_EQ(PSDGetFileMeta(pVersion2.get())->GetNbLayers(), 0u);
    EXPECT_FALSE(PSDReadCompositeImageData(pVersion2.get(), 7, 5, aBuffer, 4));

    // Any path opens, whatever its characters.
    const QString sUnusual = Scratch(QStringLiteral("Gr\u00fcn \u2603.psd"));
    // Copying a sound fixture leaves the name as the only difference. The three layers checked
    // below show that the content was read through that name too.
    ASSERT_TRUE(QFile::copy(Fixture(QStringLiteral("rgba8_raw.psd")), sUnusual));
    const Handle pUnusual = Open(sUnusual);
    EXPECT_EQ(PSDGetLastError(pUnusual.get()), PSDErrNone);
    EXPECT_EQ(PSDGetFileMeta(pUnusual.get())->GetNbLayers(), 3u);
}

TEST_F(PSDRead, DocumentWithoutLayersHasItsCompositeRightAfterTheSectionLength)
{
    const Handle pFile = Open(Fixture(QStringLiteral("nolayers.psd")));
    ASSERT_EQ(PSDGetLastError(pFile.get()), PSDErrNone);
    EXPECT_EQ(PSDGetFileMeta(pFile.get())->GetNbLayers(), 0u);
    EXPECT_EQ(PSDGetLayerMeta(pFile.get(), 0), nullptr);
    // Asking for a layer that does not exist sets an error, but that error does not block the
    // handle: the composite read below still succeeds. Corruption, by contrast, makes later reads
    // fail.
    EXPECT_EQ(PSDGetLastError(pFile.get()), PSDErrLayerIndex);
    // The composite is planar: three planes of 7 × 5 = 35 samples, one after the other. Index 52
    // is plane 1, sample 17, which is column 17 % 7 = 3 and row 17 / 7 = 2. The fixtures' formula
    // takes 9 in place of a layer index for the composite.
    std::vector<uint8_t> aPlanes(3 * 35);
    ASSERT_TRUE(PSDReadCompositeImageData(pFile.get(), 7, 5, aPlanes.data(), aPlanes.size()));
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 35; ++i)
            ASSERT_EQ(aPlanes[size_t(c * 35 + i)], PSDFixtureSample(9, c, i % 7, i / 7, 8)) << c << " " << i;
}

TEST_F(PSDRead, RecordsHoldHeaderResourcesAndLayerSettings)
{
    const Handle pFile = Open(Fixture(QStringLiteral("rgba8_rle.psd")));
    ASSERT_EQ(PSDGetLastError(pFile.get()), PSDErrNone);
    // The reference points into data owned by the handle, so it must not outlive pFile.
    const PSDFileMeta &cMeta = *PSDGetFileMeta(pFile.get());
    EXPECT_EQ(cMeta.header.columns, 7u);
    EXPECT_EQ(cMeta.header.rows, 5u);
    EXPECT_EQ(cMeta.header.channels, 4);
    EXPECT_EQ(cMeta.header.depth, 8);
    EXPECT_EQ(cMeta.header.colorMode, 3);
    // The count is stored as −3.
    EXPECT_EQ(cMeta.GetNbLayers(), 3u);
    EXPECT_EQ(cMeta.GetXResolution(), 72.0f);
    EXPECT_EQ(cMeta.GetResUnit(), 1);
    EXPECT_EQ(cMeta.GetLayerState(), 1);
    EXPECT_TRUE(cMeta.versionInfo.hasMergedData);
    EXPECT_EQ(cMeta.versionInfo.writerNameLength, 4u);
    // The name is kept as big-endian UTF-16, two bytes for each of its 4 characters. The explicit
    // length 8 is needed because the array would otherwise end at the first zero byte.
    EXPECT_EQ(cMeta.versionInfo.writerName, QByteArray("\0K\0v\0w\0r", 8));
    EXPECT_EQ(cMeta.versionInfo.readerNameLength, 3u);
    EXPECT_EQ(cMeta.versionInfo.fileVersion, 1u);
    // Every block is listed with its size rounded to even; parsed ones carry no bytes.
    const struct
    {
        // Block 1057 shows the rounding: version 4, merged flag 1, writer length 4 and name 8,
        // reader length 4 and name 6, file version 4 make 31 bytes, listed as 32.
        uint16_t m_iId;
        uint32_t m_iSize;
        std::vector<uint8_t> m_aData;
    } aBlocks[] = {{1005, 16, {}}, {1024, 2, {}}, {1057, 32, {}}, {4000, 4, {'x', 'y', 'z', 0}}};
    // The loop below indexes the list without a check, so a wrong count has to end the test here.
    ASSERT_EQ(cMeta.resources.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(cMeta.resources[i].id, aBlocks[i].m_iId);
        EXPECT_EQ(cMeta.resources[i].size, aBlocks[i].m_iSize);
        EXPECT_EQ(cMeta.resources[i].data, aBlocks[i].m_aData);
    }
    EXPECT_EQ(cMeta.resources[3].name, "ab");

    const struct
    {
        const char16_t *m_pName;
        // Keys are exactly four characters, padded with a space where the name is shorter, as in
        // "mul ".
        const char *m_pKey;
        int m_iOpacity;
        int m_iFlags;
    } aLayers[] = {{u"Background", "norm", 255, 0x08}, {u"\u00dcn\u00efcode \u2603", "mul ", 128, 0x0B},
                   {u"Gr\u00fcn", "diss", 200, 0x08}};
    for (unsigned i = 0; i < 3; ++i)
    {
        const PSDLayerMeta &cLayer = *PSDGetLayerMeta(pFile.get(), i);
        const kalvex::test::PSDFixtureLayer &cExpected = PSDFixtureLayers()[i];
        EXPECT_EQ(cLayer.getName(), QString::fromUtf16(aLayers[i].m_pName));
        // FourCC is given an array of five chars, four and the terminator, whereas the table holds
        // a pointer. The cast restores the array type, which is valid only as long as each key in
        // the table is a four-character literal.
        EXPECT_EQ(cLayer.blendKey, FourCC(*reinterpret_cast<const char(*)[5]>(aLayers[i].m_pKey)));
        EXPECT_EQ(cLayer.opacity, aLayers[i].m_iOpacity);
        EXPECT_EQ(cLayer.flags, aLayers[i].m_iFlags);
        EXPECT_EQ(cLayer.rect.top, cExpected.m_iTop);
        EXPECT_EQ(cLayer.rect.left, cExpected.m_iLeft);
        EXPECT_EQ(cLayer.rect.bottom, cExpected.m_iBottom);
        EXPECT_EQ(cLayer.rect.right, cExpected.m_iRight);
        // Comparing the sizes first keeps the loop below inside both lists.
        ASSERT_EQ(cLayer.channels.size(), cExpected.m_aChannelIds.size());
        for (size_t j = 0; j < cLayer.channels.size(); ++j)
            EXPECT_EQ(cLayer.channels[j].id, cExpected.m_aChannelIds[j]);
    }
    const PSDLayerMeta &cThird = *PSDGetLayerMeta(pFile.get(), 2);
    // Type, signature and key are the 12 data bytes of the "lsct" block, and the 4 data bytes of
    // "lyid" hold the layer id. These two blocks are the ones additionalInfoCount counts.
    EXPECT_EQ(cThird.sectionDividerType, 0u);
    EXPECT_EQ(cThird.sectionDividerSignature, FourCC("8BIM"));
    EXPECT_EQ(cThird.sectionDividerKey, FourCC("norm"));
    EXPECT_EQ(cThird.layerId, 42u);
    EXPECT_EQ(cThird.additionalInfoCount, 2u);
    EXPECT_EQ(cThird.maskDataLength, 20u);
    EXPECT_EQ(cThird.maskRect.bottom, 5);
    EXPECT_EQ(cThird.maskDefaultColor, 0xFF);
    // 40 bytes are five entries of 8 bytes, a source and a destination range each, while
    // blendingRangePairs holds four of them.
    EXPECT_EQ(cThird.blendingRangesLength, 40u);
    EXPECT_EQ(cThird.blendingRangePairs.size(), 4u);
    // Mask length field + 20 + ranges length field + 40 + name "Grün" (1 + 5 + 2 pad) + the
    // "lsct" (12 + 12) and "lyid" (12 + 4) blocks.
    EXPECT_EQ(cThird.extraDataLength, 4u + 20 + 4 + 40 + 8 + 24 + 16);
}

TEST_F(PSDRead, EveryCompressionAndDepthDecodesToTheSameSamples)
{
    // Eight files hold the same picture, and the expected value depends on the depth but not on
    // the compression, so a decoder that differs from the others shows up under its file name.
    for (const int iDepth : {8, 16})
        for (const QString &sCompression : s_aCompressions)
        {
            const QString sName = QStringLiteral("rgba%1_%2.psd").arg(iDepth).arg(sCompression);
            SCOPED_TRACE(sName.toStdString());
            const Handle pFile = Open(Fixture(sName));
            ASSERT_EQ(PSDGetLastError(pFile.get()), PSDErrNone);
            ASSERT_EQ(PSDGetFileMeta(pFile.get())->GetNbLayers(), 3u);
            for (unsigned iLayer = 0; iLayer < 3; ++iLayer)
            {
                const PSDLayerMeta &cLayer = *PSDGetLayerMeta(pFile.get(), iLayer);
                const std::vector<std::vector<int>> aPlanes = LayerPlanes(pFile.get(), iLayer);
                // Runs over the ids the fixture defines, not those the reader found, so a channel
                // the reader dropped would not go unnoticed. Id −1 goes to the formula as it is
                // but is looked up at plane index 3.
                for (const int iId : PSDFixtureLayers()[iLayer].m_aChannelIds)
                    for (int i = 0; i < cLayer.area; ++i)
                        ASSERT_EQ(aPlanes[size_t(iId < 0 ? 3 : iId)][size_t(i)],
                                  PSDFixtureSample(int(iLayer), iId, i % cLayer.width, i / cLayer.width, iDepth))
                            << "layer " << iLayer << " channel " << iId << " sample " << i;
            }
            // Composites are compared at 8 bits only, but there for all four compressions, the ZIP
            // ones included, which the ImageMagick test has to leave out.
            if (iDepth != 8)
                continue;
            std::vector<uint8_t> aComposite(3 * 35);
            ASSERT_TRUE(PSDReadCompositeImageData(pFile.get(), 7, 5, aComposite.data(), aComposite.size()));
            for (int c = 0; c < 3; ++c)
                for (int i = 0; i < 35; ++i)
                    ASSERT_EQ(aComposite[size_t(c * 35 + i)], PSDFixtureSample(9, c, i % 7, i / 7, 8)) << c << " " << i;
        }
}

TEST_F(PSDRead, ChannelReadsKeepInsideTheBufferAndTheirIndices)
{
    const Handle pFile = Open(Fixture(QStringLiteral("rgba8_rle.psd")));
    std::vector<uint8_t> aBuffer(40, 0xAB);
    EXPECT_EQ(PSDGetLayerMeta(pFile.get(), 3), nullptr);
    EXPECT_EQ(PSDGetLastError(pFile.get()), PSDErrLayerIndex);

    // A second handle is needed because the first now carries PSDErrLayerIndex. Here bad layer and
    // channel indices go to the read call, which returns false but leaves the error at PSDErrNone,
    // unlike PSDGetLayerMeta.
    const Handle pFresh = Open(Fixture(QStringLiteral("rgba8_rle.psd")));
    EXPECT_FALSE(PSDReadChannelImageData(pFresh.get(), 3, 0, aBuffer.data(), 35));
    EXPECT_FALSE(PSDReadChannelImageData(pFresh.get(), 2, 3, aBuffer.data(), 35));
    EXPECT_EQ(PSDGetLastError(pFresh.get()), PSDErrNone);
    // Refilled because the failed reads above may have written to the buffer. A read of zero
    // samples must then leave every byte as it was.
    std::fill(aBuffer.begin(), aBuffer.end(), 0xAB);
    EXPECT_FALSE(PSDReadChannelImageData(pFresh.get(), 0, 0, aBuffer.data(), 0));
    EXPECT_EQ(aBuffer, std::vector<uint8_t>(40, 0xAB));

    // A buffer of 3 samples gets 3; one of 36 gets the 35 and a zeroed last sample.
    ASSERT_TRUE(PSDReadChannelImageData(pFresh.get(), 0, 1, aBuffer.data(), 3));
    EXPECT_EQ(aBuffer[2], PSDFixtureSample(0, 0, 2, 0, 8));
    EXPECT_EQ(aBuffer[3], 0xAB);
    ASSERT_TRUE(PSDReadChannelImageData(pFresh.get(), 0, 1, aBuffer.data(), 36));
    // Sample 34 is the last of the 7 × 5 layer: column 6, row 4, as 4 × 7 + 6 = 34. The byte at 36
    // lies just past the requested count and serves as a guard.
    EXPECT_EQ(aBuffer[34], PSDFixtureSample(0, 0, 6, 4, 8));
    EXPECT_EQ(aBuffer[35], 0);
    EXPECT_EQ(aBuffer[36], 0xAB);

    // An unknown compression word reads as a failure, the error unchanged.
    QByteArray aBytes = Bytes(Fixture(QStringLiteral("rgba8_raw.psd")));
    // Finds the first channel of layer 0 by its content: compression word 0 for raw, followed by a
    // first row of seven samples of 0x40. If the fixtures' formula changes, this pattern has to
    // change with it.
    const qsizetype iFirstChannel = aBytes.indexOf(QByteArray("\0\0", 2) + QByteArray(7, '\x40'));
    ASSERT_GT(iFirstChannel, 0);
    // The compression word is big-endian, so setting its second byte turns 0 into 7.
    aBytes[iFirstChannel + 1] = 7;
    Write(Scratch(QStringLiteral("seven.psd")), aBytes);
    const Handle pSeven = Open(Scratch(QStringLiteral("seven.psd")));
    std::fill(aBuffer.begin(), aBuffer.end(), 0xAB);
    EXPECT_FALSE(PSDReadChannelImageData(pSeven.get(), 0, 0, aBuffer.data(), 35));
    // After this failure the first and last requested samples are zero and those between keep
    // their old content, so a caller must go by the return value and not by the buffer.
    EXPECT_EQ(aBuffer[0], 0);
    EXPECT_EQ(aBuffer[34], 0);
    EXPECT_EQ(aBuffer[1], 0xAB);
    EXPECT_EQ(PSDGetLastError(pSeven.get()), PSDErrNone);
    // As no error was recorded, the handle stays usable and the next channel still decodes.
    EXPECT_TRUE(PSDReadChannelImageData(pSeven.get(), 0, 1, aBuffer.data(), 35));
}

TEST_F(PSDRead, LayersAndCompositeAreWhatImageMagickExtracts)
{
    // Our fixtures, and layered files ImageMagick writes itself (run-length and raw).
    QStringList aFiles;
    for (const int iDepth : {8, 16})
        for (const QString &sCompression : s_aCompressions)
            aFiles << Fixture(QStringLiteral("rgba%1_%2.psd").arg(iDepth).arg(sCompression));
    // The layers differ in size, position and alpha, which covers layers smaller than the 7 × 5
    // canvas and offset from its corner. The seed makes the random content repeatable.
    const QStringList aLayers = {QStringLiteral("-size"), QStringLiteral("7x5"), QStringLiteral("xc:none"),
                                 QStringLiteral("-seed"), QStringLiteral("3"), QStringLiteral("+noise"),
                                 QStringLiteral("Random"), QStringLiteral("-alpha"), QStringLiteral("set"),
                                 QStringLiteral("("), QStringLiteral("-size"), QStringLiteral("4x3"),
                                 QStringLiteral("plasma:red-blue"), QStringLiteral("-alpha"), QStringLiteral("set"),
                                 QStringLiteral("-channel"), QStringLiteral("A"), QStringLiteral("-evaluate"),
                                 QStringLiteral("set"), QStringLiteral("60%"), QStringLiteral("+channel"),
                                 QStringLiteral("-repage"), QStringLiteral("+2+1"), QStringLiteral(")"),
                                 QStringLiteral("("), QStringLiteral("-size"), QStringLiteral("5x4"),
                                 QStringLiteral("gradient:red-green"), QStringLiteral("-repage"), QStringLiteral("+1+1"),
                                 QStringLiteral(")"), QStringLiteral("-depth"), QStringLiteral("8")};
    // The empty string stands for leaving out "-compress", so ImageMagick picks its own default
    // for PSD.
    for (const QString &sOption : {QString(), QStringLiteral("None")})
    {
        const QString sFile = Scratch(sOption.isEmpty() ? QStringLiteral("im_rle.psd") : QStringLiteral("im_raw.psd"));
        QStringList aArguments = aLayers;
        if (!sOption.isEmpty())
            aArguments << QStringLiteral("-compress") << sOption;
        QProcess cProcess;
        cProcess.start(QStringLiteral(KALVEX_CONVERT), aArguments << sFile);
        ASSERT_TRUE(cProcess.waitForFinished(30000));
        ASSERT_EQ(cProcess.exitCode(), 0) << cProcess.readAllStandardError().toStdString();
        aFiles << sFile;
    }
    for (const QString &sFile : aFiles)
    {
        SCOPED_TRACE(sFile.toStdString());
        const Handle pFile = Open(sFile);
        ASSERT_EQ(PSDGetLastError(pFile.get()), PSDErrNone);
        const PSDFileMeta &cMeta = *PSDGetFileMeta(pFile.get());
        const int iDepth = cMeta.header.depth;
        const int iMax = iDepth == 8 ? 255 : 65535;
        // Without this check a file read as having no layers would skip the loop and pass.
        ASSERT_GE(cMeta.GetNbLayers(), 1u);
        for (unsigned iLayer = 0; iLayer < cMeta.GetNbLayers(); ++iLayer)
        {
            const PSDLayerMeta &cLayer = *PSDGetLayerMeta(pFile.get(), iLayer);
            const std::vector<std::vector<int>> aPlanes = LayerPlanes(pFile.get(), iLayer);
            // ImageMagick numbers the merged image 0, so layer n of the reader is its image n + 1.
            const std::vector<int> aReference =
                ImageMagickPixels(QStringLiteral("%1[%2]").arg(sFile).arg(iLayer + 1), iDepth);
            // Four samples for each pixel of the layer's own rectangle, not of the canvas: a 4 × 3
            // layer gives 48.
            ASSERT_EQ(aReference.size(), size_t(cLayer.area) * 4) << iLayer;
            for (int i = 0; i < cLayer.area; ++i)
            {
                for (size_t c = 0; c < 3; ++c)
                    ASSERT_EQ(aPlanes[c][size_t(i)], aReference[size_t(i) * 4 + c]) << iLayer << " " << i << " " << c;
                // ImageMagick scales the layer's alpha by its opacity.
                const double dAlpha = aPlanes[3].empty() ? iMax : aPlanes[3][size_t(i)];
                // An alpha of 200 at opacity 128 gives 200 × 128 / 255 = 100.4. The tolerance of 1
                // absorbs whichever way ImageMagick rounds this.
                ASSERT_NEAR(dAlpha * cLayer.opacity / 255.0, aReference[size_t(i) * 4 + 3], 1.0) << iLayer << " " << i;
            }
        }
        // ImageMagick reads no ZIP-coded composite; ours decodes 8-bit planes.
        if (iDepth != 8 || sFile.contains(QStringLiteral("_zip")))
            continue;
        const int iPlane = int(cMeta.header.columns * cMeta.header.rows);
        std::vector<uint8_t> aComposite(size_t(iPlane) * 3);
        ASSERT_TRUE(PSDReadCompositeImageData(pFile.get(), cMeta.header.columns, cMeta.header.rows, aComposite.data(),
                                              aComposite.size()));
        const std::vector<int> aReference = ImageMagickPixels(sFile + QStringLiteral("[0]"), 8);
        for (int i = 0; i < iPlane; ++i)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(aComposite[size_t(c * iPlane + i)], aReference[size_t(i) * 4 + size_t(c)]) << i << " " << c;
    }
}

TEST(PSDInterleave, PlanesPackIntoWordsWithOptionalPremultiplying)
{
    const uint8_t aRed[] = {255, 100, 7};
    const uint8_t aGreen[] = {100, 255, 8};
    const uint8_t aBlue[] = {0, 1, 9};
    const uint8_t aAlpha[] = {128, 128, 0};
    uint32_t aOut[3] = {};
    PSDInterleaveImageData(3, aRed, aGreen, aBlue, aAlpha, aOut, true);
    // A word holds alpha in its top byte, then blue, green and red in the lowest. Pixel 0 has
    // alpha 128 = 0x80, blue 0, green 100 × 128 / 255 = 50 = 0x32 and red 128 = 0x80.
    EXPECT_EQ(aOut[0], 0x80003280u); // 255 → 128, 100 → 50
    EXPECT_EQ(aOut[1], 0x80008032u);
    // Alpha 0 clears the colour as well when premultiplying.
    EXPECT_EQ(aOut[2], 0x00000000u);
    PSDInterleaveImageData(3, aRed, aGreen, aBlue, aAlpha, aOut, false);
    EXPECT_EQ(aOut[0], 0x800064FFu);
    PSDInterleaveImageData(3, aRed, aGreen, aBlue, nullptr, aOut, true);
    // A null alpha plane means opaque, so premultiplying changes nothing: 0xFF, blue 0x01, green
    // 0xFF, red 100 = 0x64.
    EXPECT_EQ(aOut[1], 0xFF01FF64u);
    uint32_t aUntouched[3] = {1, 2, 3};
    PSDInterleaveImageData(3, aRed, nullptr, aBlue, aAlpha, aUntouched, false);
    // With a colour plane missing, nothing is written at all, in contrast to a missing alpha.
    EXPECT_EQ(aUntouched[0], 1u);

    // For every pair of bytes the premultiplied colour is the integer floor of c × a / 255.
    for (int c = 0; c < 256; ++c)
        for (int a = 0; a < 256; ++a)
        {
            const uint8_t iC = uint8_t(c);
            const uint8_t iA = uint8_t(a);
            uint32_t iWord = 0;
            PSDInterleaveImageData(1, &iC, &iC, &iC, &iA, &iWord, true);
            // The lowest byte is red. Floor and rounding part at pairs such as c = 1, a = 254: 254
            // / 255 must give 0, where rounding would give 1.
            ASSERT_EQ(iWord & 0xFFu, uint32_t(c * a / 255)) << c << " " << a;
        }

    const uint16_t aWhite[] = {0xFFFF};
    const uint16_t aHalf[] = {0x8000};
    uint32_t iWord = 0;
    PSDInterleaveImageData16(1, aWhite, aWhite, aWhite, aHalf, &iWord, true);
    // The 16-bit path does not match the 8-bit one to the last unit. Alpha 0x8000 keeps its high
    // byte 0x80, but white comes out as 0x7F, as it does for 0xFFFF × 0x8000 / 65536 = 0x7FFF with
    // its high byte taken.
    EXPECT_EQ(iWord, 0x807F7F7Fu);
    PSDInterleaveImageData16(1, aWhite, aHalf, aWhite, nullptr, &iWord, false);
    EXPECT_EQ(iWord, 0xFFFF80FFu);
}

TEST_F(PSDRead, DamagedFilesStopWithTheOffsetOfTheBrokenField)
{
    // Cut off anywhere: nothing read past the end, the damage reported by the open or by the
    // first read that meets it (files under 6 bytes are no documents at all).
    for (const QString &sName : {QStringLiteral("rgba8_rle.psd"), QStringLiteral("rgba8_zip.psd"),
                                 QStringLiteral("rgba16_zippred.psd"), QStringLiteral("rgba8_raw.psd")})
    {
        const QByteArray aWhole = Bytes(Fixture(sName));
        // Tries every proper prefix of the file, from empty to one byte short, so each field gets
        // cut at each of its bytes.
        for (qsizetype iLength = 0; iLength < aWhole.size(); ++iLength)
        {
            Write(Scratch(QStringLiteral("cut.psd")), aWhole.left(iLength));
            const Handle pFile = Open(Scratch(QStringLiteral("cut.psd")));
            const PSDFileMeta &cMeta = *PSDGetFileMeta(pFile.get());
            for (unsigned iLayer = 0; iLayer < cMeta.GetNbLayers(); ++iLayer)
                for (unsigned i = 0; i < PSDGetLayerMeta(pFile.get(), iLayer)->channels.size(); ++i)
                {
                    std::vector<uint16_t> aSamples(35);
                    // The result is ignored on purpose: whether a given channel survives depends
                    // on where the cut lies. What counts is the error left once everything has
                    // been read.
                    PSDReadChannelImageData(pFile.get(), iLayer, i, aSamples.data(), aSamples.size());
                }
            std::vector<uint8_t> aComposite(3 * 35);
            // The composite is the last section of the file, so a cut inside it is only met by
            // this read. Without it such a file would still report PSDErrNone.
            PSDReadCompositeImageData(pFile.get(), 7, 5, aComposite.data(), aComposite.size());
            // Signature (4 bytes) and version (2 bytes) are needed to recognise a document at all,
            // hence the limit of 6.
            const PSDError eExpected = iLength < 6 ? PSDErrNotPSD : PSDErrCorrupt;
            ASSERT_EQ(PSDGetLastError(pFile.get()), eExpected) << sName.toStdString() << " cut at " << iLength;
            if (eExpected == PSDErrCorrupt)
            {
                ASSERT_GT(PSDGetErrorOffset(pFile.get()), 0u);
                // Equality is allowed, as a field may begin exactly where the file was cut.
                ASSERT_LE(PSDGetErrorOffset(pFile.get()), uint64_t(iLength)) << iLength;
            }
        }
    }

    // Lengths beyond their section and a row table beyond its channel.
    const QByteArray aRle = Bytes(Fixture(QStringLiteral("rgba8_rle.psd")));
    // The header takes 26 bytes and the colour mode section just its 4-byte length, which relies
    // on that section being empty in this fixture. The resource length field is therefore at 30.
    const qsizetype iResourcesField = 26 + 4;
    const qsizetype iLayerSectionField = iResourcesField + 4 + qsizetype(BigEndian32(aRle, iResourcesField));
    // Skips the section length (4), the layer info length (4) and the layer count (2). With 100
    // bytes of resources the layer section field would be at 134 and the first record at 144.
    const qsizetype iFirstRecord = iLayerSectionField + 4 + 4 + 2;
    struct Case
    {
        const char *m_pWhat;
        // The place that is overwritten and the offset that is reported can differ. A bad
        // rectangle is reported at the start of its record, although its bottom is the field 8
        // bytes in, and an overlong channel at the layer info length, the limit it breaks.
        qsizetype m_iAt;
        QByteArray m_aBytes;
        qsizetype m_iOffset;
        bool m_bAtOpen;
    };
    // Where layer 0's channel data begins: behind the three records, whose lengths the
    // reader knows; found here by its first row count (2 bytes of a one-run row: 0x00 0x02).
    const Case aCases[] = {
        {"resource section beyond the file", iResourcesField, QByteArray("\x7f\0\0\0", 4), iResourcesField, true},
        {"layer section beyond the file", iLayerSectionField, QByteArray("\x7f\0\0\0", 4), iLayerSectionField, true},
        {"rectangle inside out", iFirstRecord + 8, QByteArray("\xff\xff\xff\xff", 4), iFirstRecord, true},
        {"channel longer than the layer info", iFirstRecord + 18 + 2, QByteArray("\x7f\0\0\0", 4),
         iLayerSectionField + 4, true},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        QByteArray aBytes = aRle;
        // Replaces as many bytes as it inserts, so all other positions in the file stay as
        // computed.
        aBytes.replace(c.m_iAt, c.m_aBytes.size(), c.m_aBytes);
        Write(Scratch(QStringLiteral("damaged.psd")), aBytes);
        const Handle pFile = Open(Scratch(QStringLiteral("damaged.psd")));
        EXPECT_EQ(PSDGetLastError(pFile.get()), PSDErrCorrupt);
        EXPECT_EQ(PSDGetErrorOffset(pFile.get()), uint64_t(c.m_iOffset));
        // After a corrupt open no layers are offered, not even those that could have been parsed.
        EXPECT_EQ(PSDGetFileMeta(pFile.get())->GetNbLayers(), 0u);
        std::vector<uint8_t> aComposite(3 * 35);
        EXPECT_FALSE(PSDReadCompositeImageData(pFile.get(), 7, 5, aComposite.data(), aComposite.size()));
    }

    // The first row count of layer 0's first channel raised beyond the channel's bytes.
    const Handle pGood = Open(Fixture(QStringLiteral("rgba8_rle.psd")));
    const uint32_t iFirstLength = PSDGetLayerMeta(pGood.get(), 0)->channels[0].dataLength;
    qsizetype iChannelStart = iFirstRecord;
    for (unsigned i = 0; i < 3; ++i)
    {
        const PSDLayerMeta &cLayer = *PSDGetLayerMeta(pGood.get(), i);
        // One record is the rectangle (16), channel count (2), 6 bytes for each channel, 12 from
        // signature to filler, the extra length field (4) and the extra data. Three channels and
        // 116 extra bytes make 168. Channel data follows the last record.
        iChannelStart += 16 + 2 + 6 * qsizetype(cLayer.channels.size()) + 12 + 4 + qsizetype(cLayer.extraDataLength);
    }
    QByteArray aBytes = aRle;
    // The 2 bytes skipped are the compression word. Behind it the run-length row table begins,
    // whose first count becomes 65535.
    aBytes.replace(iChannelStart + 2, 2, QByteArray("\xff\xff", 2));
    Write(Scratch(QStringLiteral("rows.psd")), aBytes);
    const Handle pRows = Open(Scratch(QStringLiteral("rows.psd")));
    // Opening does not look into the row tables, so this damage is found only by the read that
    // needs them.
    ASSERT_EQ(PSDGetLastError(pRows.get()), PSDErrNone);
    std::vector<uint8_t> aPlane(35, 0);
    EXPECT_FALSE(PSDReadChannelImageData(pRows.get(), 0, 0, aPlane.data(), aPlane.size()));
    EXPECT_EQ(PSDGetLastError(pRows.get()), PSDErrCorrupt);
    EXPECT_EQ(PSDGetErrorOffset(pRows.get()), uint64_t(iChannelStart + 2));
    // Damage is sticky: later reads of sound channels refuse too.
    EXPECT_FALSE(PSDReadChannelImageData(pRows.get(), 1, 0, aPlane.data(), aPlane.size()));
    // The channel is longer than its compression word, which confirms that the count overwritten
    // above lay inside it.
    EXPECT_GT(iFirstLength, 2u);
}
