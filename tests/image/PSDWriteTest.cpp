// Writing layered documents: the exact bytes of a small document, names and locks, errors,
// the run-length coder, round trips through our reader and ImageMagick, and failing devices.
#include "libPSD.h"

#include "image/libPSD/PSDDecoders.h"
#include "image/libPSD/PackBitsEncoder.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace orvt::libPSD;

namespace psd_write_test {

using WriterHandle = std::unique_ptr<PSDFile, void (*)(PSDFile *)>;

// The deleter closes the document when the handle leaves its scope. Tests that look at the file
// earlier must call PSDFlush first, because the writer is still open at that point.
WriterHandle OpenForWriting(const QString &sPath)
{
    return WriterHandle(PSDOpen(sPath, true), &PSDClose);
}

// A failed open is recorded as a test failure but does not stop the caller, which then gets an
// empty array.
QByteArray FileBytes(const QString &sPath)
{
    QFile cFile(sPath);
    EXPECT_TRUE(cFile.open(QIODevice::ReadOnly));
    return cFile.readAll();
}

// Big-endian numbers and raw bytes, appended.
struct ByteImage
{
    // The cast keeps the low 8 bits, which is why U16 can pass its value unmasked: 0x1234 becomes
    // 12 34. Each call returns the object so that fields can be chained in file order.
    ByteImage &U8(int v) { m_a.append(char(v)); return *this; }
    ByteImage &U16(int v) { return U8(v >> 8).U8(v); }
    ByteImage &U32(uint32_t v) { return U16(int(v >> 16)).U16(int(v & 0xFFFF)); }
    // The append stops at the first zero byte, so zeros and length-prefixed names go through Raw
    // instead.
    ByteImage &Text(const char *p) { m_a.append(p); return *this; }
    ByteImage &Raw(const std::vector<int> &a) { for (int v : a) U8(v); return *this; }
    QByteArray m_a;
};

// Every document made here carries the same two resource blocks, resolution and layer state, 42
// bytes together, and the offsets in the tests below count on that. Synch comes last because it
// builds the blocks from the values set before it. Sizes are passed on as given, so a test can ask
// for a width that PSDSetFileMeta refuses.
PSDFileMeta Document(unsigned iWidth, unsigned iHeight, uint16_t iChannels, unsigned iLayers)
{
    PSDFileMeta cMeta;
    cMeta.SetFileHeaderStruct(iWidth, iHeight, 8, iChannels);
    cMeta.SetXResolution(72.0f);
    cMeta.SetYResolution(72.0f);
    cMeta.SetResUnit(1);
    cMeta.SetLayerState(0);
    cMeta.SetNbLayers(iLayers);
    cMeta.Synch();
    return cMeta;
}

// The rectangle is given as top, left, bottom, right. Rectangle and channel count must be set
// before setChannelInfo, which takes the data lengths from the area and builds the list for that
// count.
PSDLayerMeta Layer(const QString &sName, int iTop, int iLeft, int iBottom, int iRight, uint16_t iChannels,
                   CompressionMethod eMethod)
{
    PSDLayerMeta cLayer;
    cLayer.setName(sName);
    cLayer.setLayerRect(iTop, iLeft, iBottom, iRight);
    cLayer.setNbChannel(iChannels);
    cLayer.setChannelInfo(eMethod, iChannels);
    return cLayer;
}

// Each test gets its own fixture object and so its own folder, which is removed with its contents
// at the end. Handles are locals of the test body and close before that happens.
class PSDWrite : public testing::Test
{
protected:
    // This builds a path and creates nothing, so a name with a folder that does not exist gives a
    // path that cannot be opened for writing.
    QString File(const char *pName) const { return m_cDir.filePath(QString::fromLatin1(pName)); }
    QTemporaryDir m_cDir;
};

} // namespace psd_write_test

using namespace psd_write_test;

TEST_F(PSDWrite, SmallDocumentHasItsExactBytes)
{
    const WriterHandle pFile = OpenForWriting(File("layer.psd"));
    // The calls follow the order of the file: document data, layer records, channel data,
    // composite, and a flush before the bytes are read.
    ASSERT_TRUE(PSDSetFileMeta(pFile.get(), Document(2, 2, 4, 1)));
    PSDLayerMeta cLayer = Layer(QStringLiteral("Layer"), 0, 0, 2, 2, 4, CompressionRaw);
    PSDSetLayerMeta(pFile.get(), 0, cLayer);
    // PSDSetLayerMeta fills this field in the caller's record: 4 bytes for an empty mask, 4 for
    // empty blending ranges, and 8 for the name, which is 1 + 5 bytes filled up to a multiple of
    // 4.
    EXPECT_EQ(cLayer.extraDataLength, 16u);
    // Planes go in the order of the channel list, so the first one is alpha (id -1), followed by
    // red, green and blue.
    const uint8_t aPlanes[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    for (unsigned i = 0; i < 4; ++i)
        ASSERT_TRUE(PSDWriteChannelImageData(pFile.get(), 0, i, aPlanes[i], 4));
    // The composite wants red, green, blue and then alpha, so the first layer plane moves to the
    // end.
    const uint8_t *aComposite[4] = {aPlanes[1], aPlanes[2], aPlanes[3], aPlanes[0]};
    ASSERT_TRUE(PSDWrite4ChanCompositeImageData(pFile.get(), 2, 2, CompressionRaw, aComposite));
    ASSERT_TRUE(PSDFlush(pFile.get()));

    ByteImage cExpected;
    cExpected.Text("8BPS").U16(1).Raw({0, 0, 0, 0, 0, 0}).U16(4).U32(2).U32(2).U16(8).U16(3);
    cExpected.U32(0);                                     // colour mode data
    cExpected.U32(42)                                     // resources: 28 + 14
        .Text("8BIM").U16(1005).U16(0).U32(16).U32(72 << 16).U16(1).U16(1).U32(72 << 16).U16(1).U16(1)
        .Text("8BIM").U16(1024).U16(0).U32(2).U16(0);
    cExpected.U32(108).U32(100).U16(0xFFFF);              // 6 + 74 + 24 + 4, 2 + 74 + 24; −1: merged alpha
    // Rectangle and channel count take 18 bytes, four channel entries 24, signature to extra
    // length 16, and the extra data 16, together 74.
    cExpected.U32(0).U32(0).U32(2).U32(2).U16(4);         // record: 74 bytes
    // Each length is 6: the 2-byte compression word and 2 × 2 samples.
    for (const int iId : {0xFFFF, 0, 1, 2})
        cExpected.U16(iId).U32(6);
    // After the blend key come opacity 255, clipping 0, flags 0x28 and a filler byte. Then follow
    // the extra length, the empty mask and blending ranges, and the name with its length byte and
    // two filling zeros.
    cExpected.Text("8BIMnorm").Raw({255, 0, 0x28, 0}).U32(16).U32(0).U32(0).Raw({5, 'L', 'a', 'y', 'e', 'r', 0, 0});
    for (const auto &aPlane : aPlanes)
        cExpected.U16(0).Raw({aPlane[0], aPlane[1], aPlane[2], aPlane[3]});
    cExpected.U32(0);                                     // global layer mask information
    cExpected.U16(0);                                     // composite, raw
    for (const uint8_t *pPlane : aComposite)
        cExpected.Raw({pPlane[0], pPlane[1], pPlane[2], pPlane[3]});
    // Both sides are compared as hex text, so a mismatch prints readable bytes.
    EXPECT_EQ(FileBytes(File("layer.psd")).toHex(' '), cExpected.m_a.toHex(' '));
}

TEST_F(PSDWrite, NamesAndLocksInTheLayerRecord)
{
    // The name field is a length byte, the UTF-8 bytes and zeros up to a multiple of 4. The length
    // counts bytes, not characters: the last name has four characters but five bytes, so it takes
    // 1 + 5 + 2 = 8, while "abc" fits in 4 with no filling.
    const struct
    {
        const char *m_pName;
        bool m_bLocked;
        std::vector<int> m_aNameBytes;
    } aCases[] = {
        {"", false, {0, 0, 0, 0}},
        {"ab", false, {2, 'a', 'b', 0}},
        {"abc", true, {3, 'a', 'b', 'c'}},
        {"Gr\xc3\xbcn", false, {5, 'G', 'r', 0xC3, 0xBC, 'n', 0, 0}},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const WriterHandle pFile = OpenForWriting(File("names.psd"));
        ASSERT_TRUE(PSDSetFileMeta(pFile.get(), Document(1, 1, 3, 2)));
        PSDLayerMeta cLayer = Layer(QString::fromUtf8(c.m_pName), 0, 0, 1, 1, 3, CompressionRaw);
        cLayer.setLocked(c.m_bLocked);
        cLayer.setVisibility(false);
        cLayer.setTransparencyProtected(true);
        // The size after this flush is the offset at which the first layer record will start,
        // because the section lengths and the layer count are already in the file.
        ASSERT_TRUE(PSDFlush(pFile.get()));
        const qint64 iRecord = QFileInfo(File("names.psd")).size();
        PSDSetLayerMeta(pFile.get(), 0, cLayer);
        // The same record again is stored but not written twice.
        PSDSetLayerMeta(pFile.get(), 1, cLayer);
        ASSERT_TRUE(PSDFlush(pFile.get()));
        const QByteArray aFile = FileBytes(File("names.psd"));
        const int iName = int(c.m_aNameBytes.size());
        const int iLock = c.m_bLocked ? 16 : 0;
        // 18 bytes hold rectangle and channel count, 3 × 6 the channel entries, and 24 run from
        // the blend signature to the two empty lengths. A locked layer adds a 16-byte block:
        // signature, key, length and a 4-byte value.
        ASSERT_EQ(aFile.size() - iRecord, 18 + 3 * 6 + 24 + iName + iLock);
        EXPECT_TRUE(cLayer.written);
        EXPECT_EQ(cLayer.extraDataLength, uint32_t(8 + iName + iLock));
        // Locking keeps the hidden bit.
        EXPECT_EQ(cLayer.flags, c.m_bLocked ? 0x2A : 0x2B);
        // Past the 18 + 18 bytes of rectangle, count and channel entries lie 8 bytes of signature
        // and key, then opacity and clipping. From the flags it is 14 bytes to the name: flags and
        // filler 2, extra length 4, mask 4, ranges 4.
        const qsizetype iFlags = iRecord + 18 + 18 + 8 + 2;
        EXPECT_EQ(uint8_t(aFile[iFlags]), c.m_bLocked ? 0x2A : 0x2B);
        EXPECT_EQ(aFile.mid(iFlags + 14, iName), ByteImage().Raw(c.m_aNameBytes).m_a);
        // The lock block is the last part of the record, and nothing is written after it yet, so
        // it must be the final 16 bytes of the file.
        if (c.m_bLocked)
        {
            EXPECT_EQ(aFile.right(16), ByteImage().Text("8BIMlspf").U32(4).U32(0x80000000u).m_a);
        }
        EXPECT_NE(PSDGetLayerMeta(pFile.get(), 1), nullptr);
    }
}

TEST_F(PSDWrite, RefusalsWriteNothing)
{
    const uint8_t aPlane[4] = {};
    // A null handle is answered with false. PSDSetLayerMeta returns nothing, so its refusal shows
    // in the record, whose written mark stays unset; the same record can therefore serve for the
    // next refusal too.
    EXPECT_FALSE(PSDSetFileMeta(nullptr, Document(2, 2, 3, 1)));
    EXPECT_FALSE(PSDWriteChannelImageData(nullptr, 0, 0, aPlane, 4));
    EXPECT_FALSE(PSDWriteCompositeImageData(nullptr, 1, 1, CompressionRaw, aPlane, 4));
    EXPECT_FALSE(PSDFlush(nullptr));
    PSDLayerMeta cLayer = Layer(QStringLiteral("a"), 0, 0, 2, 2, 3, CompressionRaw);
    PSDSetLayerMeta(nullptr, 0, cLayer);
    EXPECT_FALSE(cLayer.written);

    // No stream: the folder does not exist.
    const WriterHandle pNoStream = OpenForWriting(File("missing/x.psd"));
    EXPECT_EQ(PSDGetLastError(pNoStream.get()), PSDErrCannotOpen);
    EXPECT_FALSE(PSDSetFileMeta(pNoStream.get(), Document(2, 2, 3, 1)));
    PSDSetLayerMeta(pNoStream.get(), 0, cLayer);
    EXPECT_FALSE(cLayer.written);

    // Each case runs on a fresh document and makes its own preparations; just the last call in it
    // is expected to be refused. PSDErrNone marks refusals that return false without recording an
    // error, so a caller has to look at the result and not just at PSDGetLastError.
    struct Case
    {
        const char *m_pWhat;
        std::function<bool(PSDFile *)> m_fCall;
        PSDError m_eError;
    };
    const Case aCases[] = {
        {"signature", [](PSDFile *p) { PSDFileMeta c = Document(2, 2, 3, 1); c.header.signature = FourCC("8BPX");
                                       return PSDSetFileMeta(p, c); }, PSDErrBadHeader},
        {"width above 30000", [](PSDFile *p) { return PSDSetFileMeta(p, Document(30001, 2, 3, 1)); }, PSDErrBadHeader},
        {"layer index at the stored count", [&](PSDFile *p) { PSDSetFileMeta(p, Document(2, 2, 3, 1)); 
             return PSDWriteChannelImageData(p, 1, 0, aPlane, 4); }, PSDErrLayerIndex},
        {"stored index without a record", [&](PSDFile *p) { PSDSetFileMeta(p, Document(2, 2, 3, 2));
             return PSDWriteChannelImageData(p, 1, 0, aPlane, 4); }, PSDErrNoLayer},
        {"channel index beyond the list", [&](PSDFile *p) { PSDSetFileMeta(p, Document(2, 2, 3, 1));
             PSDLayerMeta c = Layer(QStringLiteral("a"), 0, 0, 2, 2, 3, CompressionRaw); PSDSetLayerMeta(p, 0, c);
             // Three channels have the indexes 0 to 2, so 3 is the first one refused.
             return PSDWriteChannelImageData(p, 0, 3, aPlane, 4); }, PSDErrChannelIndex},
        {"channel buffer below width × height", [&](PSDFile *p) { PSDSetFileMeta(p, Document(2, 2, 3, 1));
             PSDLayerMeta c = Layer(QStringLiteral("a"), 0, 0, 2, 2, 3, CompressionRaw); PSDSetLayerMeta(p, 0, c);
             return PSDWriteChannelImageData(p, 0, 0, aPlane, 3); }, PSDErrNone},
        {"composite buffer below three planes", [&](PSDFile *p) { PSDSetFileMeta(p, Document(2, 2, 3, 1));
             // Three planes of 2 × 2 samples need 12 bytes; 11 is one short.
             return PSDWriteCompositeImageData(p, 2, 2, CompressionRaw, aPlane, 11); }, PSDErrNone},
        {"composite plane missing", [&](PSDFile *p) { PSDSetFileMeta(p, Document(2, 2, 4, 1));
             const uint8_t *a[4] = {aPlane, aPlane, nullptr, aPlane};
             return PSDWrite4ChanCompositeImageData(p, 2, 2, CompressionRaw, a); }, PSDErrNone},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        const WriterHandle pFile = OpenForWriting(File("refused.psd"));
        ASSERT_TRUE(PSDFlush(pFile.get()));
        const qint64 iBefore = FileBytes(File("refused.psd")).size();
        EXPECT_FALSE(c.m_fCall(pFile.get()));
        EXPECT_EQ(PSDGetLastError(pFile.get()), c.m_eError);
        PSDFlush(pFile.get());
        // Only what came before the refused call is in the file.
        const qint64 iAfter = FileBytes(File("refused.psd")).size();
        // A refused header must leave the file as it was. The other cases may have written their
        // preparations, at most 150 bytes up to the end of one layer record named "a". Where such
        // a record exists, channel data written on top of it would exceed the limit.
        if (c.m_eError == PSDErrBadHeader)
            EXPECT_EQ(iAfter, iBefore);
        else
            EXPECT_LE(iAfter, 26 + 4 + 4 + 42 + 10 + 18 + 18 + 24 + 4);
    }
}

TEST_F(PSDWrite, ChannelsAndCompositesAreRawOrRunLengthCoded)
{
    const WriterHandle pFile = OpenForWriting(File("coded.psd"));
    ASSERT_TRUE(PSDSetFileMeta(pFile.get(), Document(3, 2, 3, 1)));
    // The record asks for ZIP, but the bytes checked below carry compression word 1, so the writer
    // codes such a layer by run lengths.
    PSDLayerMeta cLayer = Layer(QStringLiteral("z"), 0, 0, 2, 3, 3, CompressionZIP);
    PSDSetLayerMeta(pFile.get(), 0, cLayer);
    ASSERT_TRUE(PSDFlush(pFile.get()));
    // Everything up to the end of the layer record is in the file now, so this size is where the
    // first channel begins.
    const qint64 iChannels = FileBytes(File("coded.psd")).size();
    // Three planes of two rows with three samples each: a run and a literal row, two rows of
    // zeros, and two alternating rows.
    const uint8_t aPlanes[18] = {7, 7, 7, 1, 2, 3, 0, 0, 0, 0, 0, 0, 9, 8, 9, 8, 9, 8};
    for (unsigned i = 0; i < 3; ++i)
        ASSERT_TRUE(PSDWriteChannelImageData(pFile.get(), 0, i, aPlanes + 6 * i, 6));
    ASSERT_TRUE(PSDFlush(pFile.get()));
    QByteArray aFile = FileBytes(File("coded.psd"));
    // Word 1, two row counts, the rows "FE 07" (a run of 3) and "02 01 02 03" (3 literals).
    EXPECT_EQ(aFile.mid(iChannels, 12), ByteImage().U16(1).U16(2).U16(4).Raw({0xFE, 7, 2, 1, 2, 3}).m_a);
    // The last channel also completes the layer section, including the empty global mask length,
    // so the composite's compression word starts exactly here.
    const qint64 iComposite = aFile.size();
    ASSERT_TRUE(PSDWriteCompositeImageData(pFile.get(), 3, 2, CompressionRaw, aPlanes, 18));
    ASSERT_TRUE(PSDFlush(pFile.get()));
    aFile = FileBytes(File("coded.psd"));
    EXPECT_EQ(aFile.mid(iComposite), ByteImage().U16(0).m_a + QByteArray(reinterpret_cast<const char *>(aPlanes), 18));

    const WriterHandle pRle = OpenForWriting(File("rle.psd"));
    // With no layers the composite may follow the document data directly, without records or
    // channels in between.
    ASSERT_TRUE(PSDSetFileMeta(pRle.get(), Document(3, 2, 3, 0)));
    ASSERT_TRUE(PSDFlush(pRle.get()));
    const qint64 iStart = FileBytes(File("rle.psd")).size();
    ASSERT_TRUE(PSDWriteCompositeImageData(pRle.get(), 3, 2, CompressionRLE, aPlanes, 18));
    ASSERT_TRUE(PSDFlush(pRle.get()));
    // Word 1, a table of 3 planes × 2 rows, then the coded rows plane by plane.
    EXPECT_EQ(FileBytes(File("rle.psd")).mid(iStart),
              ByteImage().U16(1).U16(2).U16(4).U16(2).U16(2).U16(4).U16(4)
                  .Raw({0xFE, 7, 2, 1, 2, 3, 0xFE, 0, 0xFE, 0, 2, 9, 8, 9, 2, 8, 9, 8}).m_a);
}

TEST(PackBits, RowsCodeToTheirExactBytesAndDecodeBack)
{
    // A header byte h up to 127 is followed by h + 1 literals; one above 128 repeats the next byte
    // 257 - h times. An odd result gets 0x80, which decodes to nothing, as a filler. In the second
    // row the pair stays inside the literals, while the third row is split into runs. The 130
    // equal bytes need two runs, 0x81 for 128 and 0xFF for 2.
    const struct
    {
        std::vector<uint8_t> m_aRow;
        std::vector<uint8_t> m_aCoded;
    } aCases[] = {
        {{0x41, 0x42}, {0x01, 0x41, 0x42, 0x80}},
        {{0x41, 0x42, 0x42, 0x41}, {0x03, 0x41, 0x42, 0x42, 0x41, 0x80}},
        {{0x41, 0x42, 0x42, 0x43, 0x43}, {0x00, 0x41, 0xFF, 0x42, 0xFF, 0x43}},
        {std::vector<uint8_t>(130, 0x41), {0x81, 0x41, 0xFF, 0x41}},
        {{0x41}, {0x00, 0x41}},
        {{}, {}},
    };
    for (const auto &c : aCases)
    {
        std::vector<uint8_t> aOut(2 * c.m_aRow.size() + 2);
        const size_t iBytes = orvt::libPSD::detail::PackBitsRow(c.m_aRow.data(), c.m_aRow.size(), aOut.data(), aOut.size());
        EXPECT_EQ(std::vector<uint8_t>(aOut.begin(), aOut.begin() + ptrdiff_t(iBytes)), c.m_aCoded);
    }
    // Random rows of runs and literals, of every length class up to several blocks.
    std::mt19937 cRandom(27);
    for (int iRow = 0; iRow < 3000; ++iRow)
    {
        const size_t n = size_t(cRandom() % 700);
        std::vector<uint8_t> aRow;
        while (aRow.size() < n)
        {
            // With just four values, single draws often equal their neighbour, which gives short
            // runs of two or three beside the long ones drawn below.
            const uint8_t iByte = uint8_t(cRandom() % 4);
            const size_t iRun = cRandom() % 3 == 0 ? 1 + cRandom() % 200 : 1;
            // The run is cut at the space left, so the row ends at exactly n bytes.
            aRow.insert(aRow.end(), std::min(iRun, n - aRow.size()), iByte);
        }
        std::vector<uint8_t> aCoded(2 * n + 2);
        const size_t iBytes = orvt::libPSD::detail::PackBitsRow(aRow.data(), n, aCoded.data(), aCoded.size());
        // Zero bytes is the right answer for an empty row and for no other.
        ASSERT_TRUE(iBytes > 0 || n == 0);
        ASSERT_EQ(iBytes % 2, 0u);
        // The extra byte keeps the buffer from being empty when n is 0; the resize below drops it
        // before the comparison.
        std::vector<uint8_t> aBack(n + 1, 0xEE);
        ASSERT_EQ(orvt::libPSD::detail::UnpackBits(aCoded.data(), iBytes, aBack.data(), n), n);
        aBack.resize(n);
        ASSERT_EQ(aBack, aRow) << iRow;
    }
}

TEST_F(PSDWrite, WrittenDocumentsReadBackHereAndInImageMagick)
{
    // Three layers: a full RGBA one, a 3 × 3 raw RGB one (its layer info would be odd
    // without the pad byte) and a run-length coded one partly outside the document.
    const unsigned iWidth = 9, iHeight = 6;
    struct LayerCase
    {
        const char *m_pName;
        int m_iTop, m_iLeft, m_iBottom, m_iRight;
        uint16_t m_iChannels;
        CompressionMethod m_eMethod;
    };
    const LayerCase aLayers[] = {{"Back", 0, 0, 6, 9, 4, CompressionRLE},
                                 {"abc", 1, 2, 4, 5, 3, CompressionRaw},
                                 {"Edge", 3, 6, 8, 11, 4, CompressionRLE}};
    std::mt19937 cRandom(28);
    std::vector<std::vector<std::vector<uint8_t>>> aPixels;
    const WriterHandle pFile = OpenForWriting(File("round.psd"));
    ASSERT_TRUE(PSDSetFileMeta(pFile.get(), Document(iWidth, iHeight, 3, 3)));
    std::vector<PSDLayerMeta> aRecords;
    // The file holds all layer records ahead of the channel data, so the records are set in one
    // loop and the samples follow in a second one, layer by layer in channel-list order.
    for (const LayerCase &c : aLayers)
    {
        aRecords.push_back(Layer(QString::fromLatin1(c.m_pName), c.m_iTop, c.m_iLeft, c.m_iBottom, c.m_iRight,
                                 c.m_iChannels, c.m_eMethod));
        aRecords.back().setBlendingType(PSDBlendScreen);
        PSDSetLayerMeta(pFile.get(), unsigned(aRecords.size() - 1), aRecords.back());
    }
    for (size_t iLayer = 0; iLayer < 3; ++iLayer)
    {
        const PSDLayerMeta &cRecord = aRecords[iLayer];
        aPixels.emplace_back();
        for (unsigned i = 0; i < cRecord.channels.size(); ++i)
        {
            std::vector<uint8_t> aPlane(size_t(cRecord.area));
            // About half of the samples are 200 and the others are random, so the coder meets both
            // kinds of block within a row.
            for (uint8_t &v : aPlane)
                v = cRandom() % 2 ? uint8_t(cRandom()) : 200; // runs and literals
            // Alpha is kept in 128..255, so no pixel of a layer is fully transparent.
            if (cRecord.channels[i].id == -1)
                for (uint8_t &v : aPlane)
                    v = uint8_t(128 | v);
            ASSERT_TRUE(PSDWriteChannelImageData(pFile.get(), unsigned(iLayer), i, aPlane.data(), aPlane.size()));
            aPixels.back().push_back(aPlane);
        }
    }
    // The composite is planar: three planes of 9 × 6 samples, one after the other, 162 bytes.
    std::vector<uint8_t> aComposite(iWidth * iHeight * 3);
    for (uint8_t &v : aComposite)
        v = uint8_t(cRandom());
    ASSERT_TRUE(PSDWriteCompositeImageData(pFile.get(), iWidth, iHeight, CompressionRLE, aComposite.data(),
                                           aComposite.size()));
    ASSERT_TRUE(PSDFlush(pFile.get()));

    // The writer's handle is still open here; the flush above is what makes the file complete for
    // a second handle and for the programs started below.
    const WriterHandle pRead(PSDOpen(File("round.psd"), false), &PSDClose);
    ASSERT_EQ(PSDGetLastError(pRead.get()), PSDErrNone);
    ASSERT_EQ(PSDGetFileMeta(pRead.get())->GetNbLayers(), 3u);
    EXPECT_EQ(PSDGetFileMeta(pRead.get())->GetXResolution(), 72.0f);
    for (unsigned iLayer = 0; iLayer < 3; ++iLayer)
    {
        const PSDLayerMeta &cRead = *PSDGetLayerMeta(pRead.get(), iLayer);
        const LayerCase &c = aLayers[iLayer];
        // Names come back as written: the filling of their Pascal string is not part of them.
        EXPECT_EQ(cRead.getName(), QString::fromLatin1(c.m_pName));
        EXPECT_EQ(cRead.rect.top, c.m_iTop);
        EXPECT_EQ(cRead.rect.right, c.m_iRight);
        EXPECT_EQ(cRead.getBlendingType(), PSDBlendScreen);
        ASSERT_EQ(cRead.channels.size(), c.m_iChannels);
        for (unsigned i = 0; i < c.m_iChannels; ++i)
        {
            std::vector<uint8_t> aPlane(size_t(cRead.area));
            ASSERT_TRUE(PSDReadChannelImageData(pRead.get(), iLayer, i, aPlane.data(), aPlane.size()));
            EXPECT_EQ(aPlane, aPixels[iLayer][i]) << iLayer << " " << i;
        }
    }
    std::vector<uint8_t> aBack(aComposite.size());
    ASSERT_TRUE(PSDReadCompositeImageData(pRead.get(), iWidth, iHeight, aBack.data(), aBack.size()));
    EXPECT_EQ(aBack, aComposite);

    // ImageMagick: three layers with their sizes and names, and our samples.
    QProcess cIdentify;
    // One line is printed for each image. The first is the composite, which has no label, so its
    // line ends in a space; trimming the output does not remove it because a line break follows.
    cIdentify.start(QStringLiteral(KALVEX_IDENTIFY),
                    {QStringLiteral("-format"), QStringLiteral("%w %h %l\n"), File("round.psd")});
    ASSERT_TRUE(cIdentify.waitForFinished(30000));
    const QStringList aLines = QString::fromLatin1(cIdentify.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    EXPECT_EQ(aLines, QStringList({QStringLiteral("9 6 "), QStringLiteral("9 6 Back"), QStringLiteral("3 3 abc"),
                                   QStringLiteral("5 5 Edge")}));
    for (unsigned iLayer = 0; iLayer < 3; ++iLayer)
    {
        QProcess cConvert;
        // Image 0 is the composite, hence the layer index plus one.
        cConvert.start(QStringLiteral(KALVEX_CONVERT), {QStringLiteral("%1[%2]").arg(File("round.psd")).arg(iLayer + 1),
                                                        QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")});
        ASSERT_TRUE(cConvert.waitForFinished(30000));
        const QByteArray aOut = cConvert.readAllStandardOutput();
        const PSDLayerMeta &cRecord = aRecords[iLayer];
        ASSERT_EQ(aOut.size(), cRecord.area * 4) << iLayer;
        for (unsigned i = 0; i < cRecord.channels.size(); ++i)
        {
            const int iId = cRecord.channels[i].id;
            // The output is interleaved RGBA while our planes are separate: id -1 goes to byte 3
            // of a pixel, and ids 0 to 2 are their own offsets. Green of pixel 2 is therefore byte
            // 2 × 4 + 1 = 9. The RGB layer has no id -1, so its alpha output is not compared.
            const int iOffset = iId == -1 ? 3 : iId;
            for (int p = 0; p < cRecord.area; ++p)
                ASSERT_EQ(uint8_t(aOut[p * 4 + iOffset]), aPixels[iLayer][i][size_t(p)]) << iLayer << " " << i << " " << p;
        }
    }
}

TEST_F(PSDWrite, FullDeviceIsNeverReportedAsWritten)
{
    // This Linux device opens normally but fails each write for lack of space, so errors arise
    // after a successful open.
    const WriterHandle pFile = OpenForWriting(QStringLiteral("/dev/full"));
    ASSERT_EQ(PSDGetLastError(pFile.get()), PSDErrNone);
    // Buffering may delay the failure, so the test does not say which call has to report it, just
    // that at least one does. In the lines below the call stands to the left of &&, so it still
    // runs after an earlier refusal.
    bool bAllAccepted = PSDSetFileMeta(pFile.get(), Document(64, 64, 3, 1));
    PSDLayerMeta cLayer = Layer(QStringLiteral("a"), 0, 0, 64, 64, 3, CompressionRLE);
    PSDSetLayerMeta(pFile.get(), 0, cLayer);
    std::vector<uint8_t> aPlane(64 * 64, 5);
    for (unsigned i = 0; i < 3; ++i)
        bAllAccepted = PSDWriteChannelImageData(pFile.get(), 0, i, aPlane.data(), aPlane.size()) && bAllAccepted;
    std::vector<uint8_t> aComposite(3 * 64 * 64, 1);
    bAllAccepted = PSDWriteCompositeImageData(pFile.get(), 64, 64, CompressionRaw, aComposite.data(), aComposite.size()) &&
                   bAllAccepted;
    bAllAccepted = PSDFlush(pFile.get()) && bAllAccepted;
    EXPECT_FALSE(bAllAccepted);
    EXPECT_EQ(PSDGetLastError(pFile.get()), PSDErrWriteFailed);
    // Sticky: every later writer refuses.
    EXPECT_FALSE(PSDWriteChannelImageData(pFile.get(), 0, 0, aPlane.data(), aPlane.size()));
    EXPECT_FALSE(PSDFlush(pFile.get()));
}

TEST_F(PSDWrite, OddLayerInfoIsPaddedToEvenForOtherReaders)
{
    // One 3 × 3 raw RGB layer named "abc": 2 + a record of 18 + 18 + 24 + 4 + three channels
    // of 2 + 9 = 99 bytes, padded to 100.
    const WriterHandle pFile = OpenForWriting(File("odd.psd"));
    ASSERT_TRUE(PSDSetFileMeta(pFile.get(), Document(3, 3, 3, 1)));
    PSDLayerMeta cLayer = Layer(QStringLiteral("abc"), 0, 0, 3, 3, 3, CompressionRaw);
    PSDSetLayerMeta(pFile.get(), 0, cLayer);
    const uint8_t aPlanes[27] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                 255, 0, 255, 0, 255, 0, 255, 0, 255};
    for (unsigned i = 0; i < 3; ++i)
        ASSERT_TRUE(PSDWriteChannelImageData(pFile.get(), 0, i, aPlanes + 9 * i, 9));
    ASSERT_TRUE(PSDWriteCompositeImageData(pFile.get(), 3, 3, CompressionRaw, aPlanes, 27));
    ASSERT_TRUE(PSDFlush(pFile.get()));
    const QByteArray aFile = FileBytes(File("odd.psd"));
    // Header 26, the empty colour mode length 4, the resource length 4 and the resources 42 put
    // the layer section at byte 76.
    const qsizetype iSection = 26 + 4 + 4 + 42;
    // The outer length covers the inner length field, the padded 100 bytes and the empty global
    // mask length, 108 in total. The pad byte is counted in the inner length as well.
    EXPECT_EQ(aFile.mid(iSection, 8), ByteImage().U32(100 + 4 + 4).U32(100).m_a);

    QProcess cConvert;
    cConvert.start(QStringLiteral(KALVEX_CONVERT),
                   {File("odd.psd") + QStringLiteral("[1]"), QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
    ASSERT_TRUE(cConvert.waitForFinished(30000));
    ASSERT_EQ(cConvert.exitCode(), 0) << cConvert.readAllStandardError().toStdString();
    const QByteArray aOut = cConvert.readAllStandardOutput();
    ASSERT_EQ(aOut.size(), 27);
    // The output interleaves the channels, the planes do not: for p = 1 and c = 2, output byte 5
    // must equal aPlanes[19], which is 0.
    for (int p = 0; p < 9; ++p)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(uint8_t(aOut[p * 3 + c]), aPlanes[c * 9 + p]) << p << " " << c;
}
