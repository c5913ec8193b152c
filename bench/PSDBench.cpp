// Layered documents of 4096 × 4096 pixels and 10 RGBA layers: writing one run-length coded,
// reading every channel and the composite back (run-length and ZIP coded), and compositing
// the ten layers with PSDBlendLayers, each beside ImageMagick doing the same job (its wall
// time as a process: reading our files, and writing ten PNG layers into a document).
#include "libPSD.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace orvt::libPSD;

// Side of the square canvas in pixels; each layer covers the whole canvas, so this is also the
// side of each channel plane.
constexpr unsigned s_iSide = 4096;
constexpr unsigned s_iLayers = 10;
// Bytes in one 8-bit channel: 4096 × 4096 = 16,777,216. The cast comes before the multiplication,
// so this and the byte totals built from it are computed in size_t.
constexpr size_t s_iPlane = size_t(s_iSide) * s_iSide;

// The folder is made at the first call and removed with its contents at process exit, so a
// document written by one benchmark is still there for the next.
QTemporaryDir &Folder()
{
    static QTemporaryDir s_cFolder;
    return s_cFolder;
}

QString PathOf(const char *pName)
{
    return Folder().filePath(QString::fromLatin1(pName));
}

// Plane c of layer l: smooth gradients with noisy speckles, so that runs and literals mix.
const std::vector<uint8_t> &Plane(unsigned iLayer, unsigned iChannel)
{
    // The 40 slots are allocated at once and the outer vector is never resized, so references and
    // data pointers handed out earlier stay valid. Alpha of layer 2 lies in slot 2 * 4 + 3 = 11.
    static std::vector<std::vector<uint8_t>> s_aPlanes(s_iLayers * 4);
    std::vector<uint8_t> &aPlane = s_aPlanes[iLayer * 4 + iChannel];
    // An empty slot means the plane is not made yet. The first request pays for the generation,
    // later ones only for the lookup.
    if (aPlane.empty())
    {
        aPlane.resize(s_iPlane);
        // Seeding with the slot number gives each plane its own noise and the same noise in each
        // process, so timings and file sizes compare between runs.
        std::mt19937 cRandom(iLayer * 4 + iChannel);
        // About one pixel in eight is random. The rest hold a value that changes every 16 columns
        // and every 32 rows: x = 160, y = 64 in layer 1, channel 2 gives 10 + 2 + 20 + 120 = 152.
        // Runs therefore reach 16 pixels at most, bar chance matches, and speckles cut many of
        // them short.
        for (size_t y = 0; y < s_iSide; ++y)
            for (size_t x = 0; x < s_iSide; ++x)
                aPlane[y * s_iSide + x] = cRandom() % 8 == 0 ? uint8_t(cRandom())
                                                              : uint8_t((x / 16 + y / 32 + iLayer * 20 + iChannel * 60) & 0xFF);
    }
    return aPlane;
}

PSDFileMeta DocumentRecord()
{
    PSDFileMeta cMeta;
    cMeta.SetFileHeaderStruct(s_iSide, s_iSide, 8, 4);
    cMeta.SetXResolution(72.0f);
    cMeta.SetYResolution(72.0f);
    cMeta.SetResUnit(1);
    cMeta.SetNbLayers(s_iLayers);
    cMeta.Synch();
    return cMeta;
}

// Our writer, run-length coded; answers the pixel bytes written.
uint64_t WriteDocument(const QString &sPath)
{
    PSDFile *pFile = PSDOpen(sPath, true);
    PSDSetFileMeta(pFile, DocumentRecord());
    std::vector<PSDLayerMeta> aLayers(s_iLayers);
    // The records of all layers are set before the first channel is written.
    for (unsigned l = 0; l < s_iLayers; ++l)
    {
        aLayers[l].setName(QStringLiteral("Layer %1").arg(l));
        aLayers[l].setLayerRect(0, 0, int(s_iSide), int(s_iSide));
        aLayers[l].setNbChannel(4);
        aLayers[l].setChannelInfo(CompressionRLE, 4);
        PSDSetLayerMeta(pFile, l, aLayers[l]);
    }
    // The file's channel order puts alpha first: (c + 3) % 4 maps c = 0, 1, 2, 3 to planes 3, 0,
    // 1, 2.
    for (unsigned l = 0; l < s_iLayers; ++l)
        for (unsigned c = 0; c < 4; ++c)
            PSDWriteChannelImageData(pFile, l, c, Plane(l, (c + 3) % 4).data(), s_iPlane);
    // The first layer's planes serve as the composite, in red, green, blue, alpha order, so no
    // blending is timed with the writing.
    const uint8_t *aComposite[4] = {Plane(0, 0).data(), Plane(0, 1).data(), Plane(0, 2).data(), Plane(0, 3).data()};
    PSDWrite4ChanCompositeImageData(pFile, s_iSide, s_iSide, CompressionRLE, aComposite);
    PSDFlush(pFile);
    PSDClose(pFile);
    // Counts uncompressed bytes, ten layers and the composite with four planes each: 11 * 4 *
    // 16,777,216 = 738,197,504. The rate thus does not depend on how well the data packs.
    return uint64_t(s_iLayers + 1) * 4 * s_iPlane;
}

// The same document with ZIP-coded channels and composite, laid out by hand.
void WriteZipDocument(const QString &sPath)
{
    QByteArray aFile;
    // The format is big-endian: 0x1234 is appended as 0x12, 0x34. The low byte needs no mask
    // because the cast to char cuts it off.
    auto fU16 = [&](uint32_t v) { aFile.append(char(v >> 8)).append(char(v)); };
    auto fU32 = [&](uint32_t v) { fU16(v >> 16); fU16(v & 0xFFFF); };
    // Packs the given planes into one ZIP stream behind a two-byte compression code. A layer
    // channel passes one plane, the composite all four.
    auto fZip = [](const std::vector<const uint8_t *> &aPlanes) {
        std::vector<uint8_t> aRaw;
        for (const uint8_t *p : aPlanes)
            aRaw.insert(aRaw.end(), p, p + s_iPlane);
        // compressBound gives the largest size the stream can take, so the buffer always suffices.
        // compress2 then replaces iBound with the length really written, which the resize below
        // relies on.
        uLongf iBound = compressBound(uLong(aRaw.size()));
        QByteArray aOut(qsizetype(iBound) + 2, '\0');
        aOut[0] = 0;
        aOut[1] = 2;
        compress2(reinterpret_cast<Bytef *>(aOut.data() + 2), &iBound, aRaw.data(), uLong(aRaw.size()), 6);
        aOut.resize(qsizetype(iBound) + 2);
        return aOut;
    };
    // Compressed ahead of the records, because each record states the packed length of its
    // channels.
    std::vector<QByteArray> aChannels;
    for (unsigned l = 0; l < s_iLayers; ++l)
        for (unsigned c = 0; c < 4; ++c)
            aChannels.push_back(fZip({Plane(l, (c + 3) % 4).data()}));
    aFile.append("8BPS");
    fU16(1);
    aFile.append(6, '\0');
    fU16(4);
    fU32(s_iSide);
    fU32(s_iSide);
    fU16(8);
    fU16(3);
    fU32(0);
    fU32(0);
    QByteArray aInfo;
    // The layer count is a 16-bit number in aInfo, while fU16 writes to aFile; hence the two bytes
    // by hand. The high byte is fixed at zero.
    aInfo.append(char(0)).append(char(s_iLayers));
    for (unsigned l = 0; l < s_iLayers; ++l)
    {
        QByteArray aRecord;
        auto fR16 = [&](uint32_t v) { aRecord.append(char(v >> 8)).append(char(v)); };
        auto fR32 = [&](uint32_t v) { fR16(v >> 16); fR16(v & 0xFFFF); };
        // The rectangle goes in as top, left, bottom, right, followed by the channel count.
        fR32(0), fR32(0), fR32(s_iSide), fR32(s_iSide), fR16(4);
        // Channel ids run 0xFFFF (-1, transparency), 0, 1, 2, matching the plane order in
        // aChannels. Each length includes the two bytes of compression code that fZip put in
        // front.
        for (unsigned c = 0; c < 4; ++c)
            fR16(c == 0 ? 0xFFFF : c - 1), fR32(uint32_t(aChannels[l * 4 + c].size()));
        aRecord.append("8BIMnorm");
        aRecord.append(char(255)).append(char(0)).append(char(8)).append(char(0));
        // Twelve bytes of extra data follow: an empty mask block (4), empty blending ranges (4)
        // and the padded name (4).
        fR32(12), fR32(0), fR32(0);
        // The name is stored with its length in front: 3, then for example "L0 ". The trailing
        // space makes it four bytes, so no padding is needed. A single digit is enough for layers
        // 0 to 9.
        aRecord.append(char(3)).append("L").append(char('0' + l)).append(' ');
        aInfo.append(aRecord);
    }
    // Pixel data follows only after the last record, in the order of the records and their channel
    // lists.
    for (const QByteArray &aChannel : aChannels)
        aInfo.append(aChannel);
    // The layer block must have an even length; the padding byte is counted in both lengths below.
    if (aInfo.size() % 2)
        aInfo.append('\0');
    // The outer length covers the inner length field (4), the layer block and the empty global
    // mask length (4) written after it.
    fU32(uint32_t(aInfo.size() + 8));
    fU32(uint32_t(aInfo.size()));
    aFile.append(aInfo);
    fU32(0);
    // The composite has one compression code for all its planes, so the four go through fZip as a
    // single stream.
    aFile.append(fZip({Plane(0, 0).data(), Plane(0, 1).data(), Plane(0, 2).data(), Plane(0, 3).data()}));
    QFile cFile(sPath);
    cFile.open(QIODevice::WriteOnly);
    cFile.write(aFile);
}

// Every channel of every layer and the composite; answers the pixel bytes decoded.
uint64_t ReadDocument(const QString &sPath)
{
    PSDFile *pFile = PSDOpen(sPath, false);
    // Room for three planes: each channel read uses the first third, the composite read all of it.
    std::vector<uint8_t> aBuffer(s_iPlane * 3);
    uint64_t iBytes = 0;
    // The loops follow the counts found in the file, and only reads that succeed add to the total.
    // With all 40 channels and the three composite planes that is 43 * 16,777,216 = 721,420,288
    // bytes.
    for (unsigned l = 0; l < PSDGetFileMeta(pFile)->GetNbLayers(); ++l)
        for (unsigned c = 0; c < PSDGetLayerMeta(pFile, l)->channels.size(); ++c)
            if (PSDReadChannelImageData(pFile, l, c, aBuffer.data(), s_iPlane))
                iBytes += s_iPlane;
    if (PSDReadCompositeImageData(pFile, s_iSide, s_iSide, aBuffer.data(), aBuffer.size()))
        iBytes += 3 * s_iPlane;
    PSDClose(pFile);
    return iBytes;
}

// The time includes starting the process and is resolved to whole milliseconds. The wait has no
// time limit.
double ProcessSeconds(const QStringList &aArguments)
{
    QElapsedTimer cTimer;
    cTimer.start();
    QProcess cProcess;
    cProcess.start(QStringLiteral("/usr/bin/convert"), aArguments);
    cProcess.waitForFinished(-1);
    return cTimer.elapsed() / 1000.0;
}

void WriteRunLength(benchmark::State &cState)
{
    // The planes are made before the clock runs.
    for (unsigned l = 0; l < s_iLayers; ++l)
        for (unsigned c = 0; c < 4; ++c)
            benchmark::DoNotOptimize(Plane(l, c).data());
    uint64_t iBytes = 0;
    for (auto _ : cState)
        iBytes += WriteDocument(PathOf("rle.psd"));
    // The counter holds the total over all iterations; kIsRate divides it by the measured time.
    cState.counters["MB/s"] = benchmark::Counter(double(iBytes) / 1e6, benchmark::Counter::kIsRate);
    cState.counters["file MB"] = double(QFile(PathOf("rle.psd")).size()) / 1e6;
}
BENCHMARK(WriteRunLength)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void ReadRunLength(benchmark::State &cState)
{
    // Lets this benchmark run by itself under a filter. The file is written before the loop, so
    // its cost is not timed.
    if (!QFile::exists(PathOf("rle.psd")))
        WriteDocument(PathOf("rle.psd"));
    uint64_t iBytes = 0;
    for (auto _ : cState)
        iBytes += ReadDocument(PathOf("rle.psd"));
    cState.counters["MB/s"] = benchmark::Counter(double(iBytes) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(ReadRunLength)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void ReadZip(benchmark::State &cState)
{
    if (!QFile::exists(PathOf("zip.psd")))
        WriteZipDocument(PathOf("zip.psd"));
    uint64_t iBytes = 0;
    for (auto _ : cState)
        iBytes += ReadDocument(PathOf("zip.psd"));
    cState.counters["MB/s"] = benchmark::Counter(double(iBytes) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(ReadZip)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BlendTenLayers(benchmark::State &cState)
{
    std::vector<uint8_t> aDocument(s_iPlane * 4);
    std::vector<uint8_t> aAlpha(s_iPlane);
    uint64_t iPixels = 0;
    for (auto _ : cState)
    {
        // Each iteration starts from a fully transparent document; the clearing is part of the
        // measured time.
        std::memset(aDocument.data(), 0, aDocument.size());
        uint8_t *pRed = aDocument.data(), *pGreen = pRed + s_iPlane, *pBlue = pGreen + s_iPlane,
                *pDocumentAlpha = pBlue + s_iPlane;
        for (unsigned l = 0; l < s_iLayers; ++l)
        {
            // The blend gets a fresh copy of the alpha plane, so the shared one stays as generated
            // whatever happens to the buffer. The copy is kept off the clock.
            cState.PauseTiming();
            aAlpha = Plane(l, 3);
            cState.ResumeTiming();
            PSDBlendLayers(Plane(l, 0).data(), Plane(l, 1).data(), Plane(l, 2).data(), aAlpha.data(), 0.8f,
                           LRect(0, 0, int(s_iSide), int(s_iSide)), int(l % 15), s_iSide, s_iSide, pRed, pGreen, pBlue,
                           pDocumentAlpha);
            iPixels += s_iPlane;
        }
    }
    cState.counters["Mpix/s"] = benchmark::Counter(double(iPixels) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BlendTenLayers)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// ImageMagick beside us: reading our two files, and writing ten PNG layers into a document.
void ImageMagick(benchmark::State &cState)
{
    if (!QFile::exists(PathOf("rle.psd")))
        WriteDocument(PathOf("rle.psd"));
    if (!QFile::exists(PathOf("zip.psd")))
        WriteZipDocument(PathOf("zip.psd"));
    QStringList aPngs;
    for (unsigned l = 0; l < s_iLayers; ++l)
    {
        // Format_RGBA8888 stores bytes as red, green, blue, alpha on any platform, so plane c goes
        // to byte c of the pixel.
        QImage cLayer{int(s_iSide), int(s_iSide), QImage::Format_RGBA8888};
        for (unsigned y = 0; y < s_iSide; ++y)
        {
            uint8_t *pRow = cLayer.scanLine(int(y));
            for (unsigned x = 0; x < s_iSide; ++x)
                for (unsigned c = 0; c < 4; ++c)
                    pRow[x * 4 + c] = Plane(l, c)[y * s_iSide + x];
        }
        aPngs << PathOf("layer%1.png").arg(l);
        cLayer.save(aPngs.back());
    }
    for (auto _ : cState)
    {
        // The null: target decodes the file without writing an image.
        cState.counters["read rle s"] = ProcessSeconds({PathOf("rle.psd"), QStringLiteral("null:")});
        cState.counters["read zip s"] = ProcessSeconds({PathOf("zip.psd"), QStringLiteral("null:")});
        // The output path comes last, appended to a copy so that aPngs keeps only the inputs.
        cState.counters["write rle s"] = ProcessSeconds(QStringList(aPngs) << PathOf("im.psd"));
    }
    // The same byte count that WriteDocument returns, about 738.2 MB, applied to all three
    // commands.
    const double dBytes = double(s_iLayers + 1) * 4 * s_iPlane / 1e6;
    cState.counters["read rle MB/s"] = dBytes / cState.counters["read rle s"];
    cState.counters["read zip MB/s"] = dBytes / cState.counters["read zip s"];
    cState.counters["write rle MB/s"] = dBytes / cState.counters["write rle s"];
}
BENCHMARK(ImageMagick)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
