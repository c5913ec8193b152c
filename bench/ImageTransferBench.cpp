// The base's pixel transfers on 8192² images: tile reads with conversion beside a memcpy of
// the same bytes, the QImage conversion beside Qt's own, and the grey copy on 1, 2 and 8
// threads.
#include "ImageStore/ImageStore.h"

#include <QtGui/QImage>

#include <benchmark/benchmark.h>

#include <omp.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using kalvex::Image;
using kalvex::ImageStore;
using kalvex::ImgTile;
using kalvex::PixelDescriptor;
using T = PixelDescriptor;

constexpr int s_iSize = 8192;
constexpr int64_t s_iPixels = int64_t(s_iSize) * s_iSize;

// One filled image per layout, made on first use and kept for the whole run.
ImageStore &SourceImage(unsigned iChannels, enum Image::Format eFormat, bool bTiled)
{
    static std::map<int, std::unique_ptr<ImageStore>> s_aImages;
    // The key packs the three parameters into one number, channels × 100 + format × 2 + tiled,
    // which stays unique while format × 2 + 1 is below 100. The reference to the map's slot makes
    // the assignment below store the image for later calls.
    std::unique_ptr<ImageStore> &pImage = s_aImages[int(iChannels) * 100 + int(eFormat) * 2 + int(bTiled)];
    if (!pImage)
    {
        pImage = std::make_unique<ImageStore>();
        pImage->Create(s_iSize, s_iSize, iChannels, eFormat, bTiled, PixelDescriptor::eRGBA);
        const float aColor[4] = {0.8f, 0.4f, 0.2f, 1.0f};
        const PixelDescriptor cFloat(4, T::eFloat);
        // Strips of 64 rows divide 8192 exactly, into 128 fills. Red grows from strip to strip: at
        // row 4096 it is 0.8 × 0.5 = 0.4, while the other channels stay constant.
        for (int iY = 0; iY < s_iSize; iY += 64)
        {
            const float aRow[4] = {aColor[0] * float(iY) / s_iSize, aColor[1], aColor[2], aColor[3]};
            // The descriptor marks the colour as four floats, so the same values can fill an image
            // of any channel count or format.
            pImage->fillTile(ImgTile(0, iY, s_iSize, 64), aRow, &cFloat);
        }
    }
    return *pImage;
}

// Shared body of the read benchmarks: the whole tiled image is read in one call into a buffer of
// the target layout. Image and buffer are made before the loop, so neither is part of the time.
void GetTile(benchmark::State &cState, unsigned iChannels, enum Image::Format eFormat, PixelDescriptor cTo)
{
    ImageStore &cImage = SourceImage(iChannels, eFormat, true);
    // Sized by the target pixel, not the source: 16 bytes per pixel for RGBA32F make 1 GiB, one
    // byte for grey makes 64 MiB.
    std::vector<unsigned char> aBuffer(size_t(s_iPixels) * size_t(cTo.PixelSize()));
    for (auto _ : cState)
    {
        cImage.getTile(0, 0, s_iSize, s_iSize, aBuffer.data(), &cTo);
        benchmark::ClobberMemory();
    }
    // The value is the work of one iteration; the library multiplies it by the iteration count and
    // divides by the time. At 50 ms per iteration, 67.1 million pixels give about 1342 Mpix/s.
    cState.counters["Mpix/s"] = benchmark::Counter(double(s_iPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void Rgba8ToRgba32f(benchmark::State &cState)
{
    GetTile(cState, 4, Image::e8integer, PixelDescriptor(4, T::eFloat));
}
BENCHMARK(Rgba8ToRgba32f)->Unit(benchmark::kMillisecond)->UseRealTime();

void Rgba32fToHalf(benchmark::State &cState)
{
    GetTile(cState, 4, Image::e32float, PixelDescriptor(4, T::eHalf));
}
BENCHMARK(Rgba32fToHalf)->Unit(benchmark::kMillisecond)->UseRealTime();

void HalfToRgba8(benchmark::State &cState)
{
    GetTile(cState, 4, Image::e16float, PixelDescriptor(4, T::eUChar));
}
BENCHMARK(HalfToRgba8)->Unit(benchmark::kMillisecond)->UseRealTime();

void Rgb16ToGrey8(benchmark::State &cState)
{
    GetTile(cState, 3, Image::e16integer, PixelDescriptor(1, T::eUChar));
}
BENCHMARK(Rgb16ToGrey8)->Unit(benchmark::kMillisecond)->UseRealTime();

void SetTileRgba32fIntoRgba8(benchmark::State &cState)
{
    // This is the cached image that Rgba8ToRgba32f reads too. The writes below stay in it, so
    // whatever uses it afterwards finds a uniform 0.5 instead of the red ramp.
    ImageStore &cImage = SourceImage(4, Image::e8integer, true);
    const PixelDescriptor cFloat(4, T::eFloat);
    std::vector<float> aBuffer(size_t(s_iPixels) * 4, 0.5f);
    for (auto _ : cState)
        cImage.setTile(0, 0, s_iSize, s_iSize, aBuffer.data(), &cFloat);
    cState.counters["Mpix/s"] = benchmark::Counter(double(s_iPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(SetTileRgba32fIntoRgba8)->Unit(benchmark::kMillisecond)->UseRealTime();

// memcpy of the bytes an RGBA8 → RGBA32F read moves (4 in, 16 out per pixel).
void MemcpyOfTheSameBytes(benchmark::State &cState)
{
    std::vector<unsigned char> aFrom(size_t(s_iPixels) * 4, 1);
    std::vector<unsigned char> aTo(size_t(s_iPixels) * 16);
    for (auto _ : cState)
    {
        // The target is four times the source, so the same 256 MiB are copied to four consecutive
        // places to write the full 1 GiB.
        for (int i = 0; i < 4; ++i)
            std::memcpy(aTo.data() + size_t(i) * aFrom.size(), aFrom.data(), aFrom.size());
        benchmark::ClobberMemory();
    }
    cState.counters["Mpix/s"] = benchmark::Counter(double(s_iPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(MemcpyOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void ToQImage(benchmark::State &cState)
{
    // Untiled sources here, cached apart from the tiled ones of the tile benchmarks. Argument 0
    // takes 8-bit integers and 1 takes 32-bit floats, the same order as in QtConvertToFormat, so
    // equal arguments can be compared.
    ImageStore &cImage = cState.range(0) == 0 ? SourceImage(4, Image::e8integer, false) : SourceImage(4, Image::e32float, false);
    // The returned image belongs to the caller. Deleting it in the loop keeps memory flat and
    // counts its release, as the converted image's destruction is counted in QtConvertToFormat.
    for (auto _ : cState)
        delete cImage.ConvertToQImage();
    cState.counters["Mpix/s"] = benchmark::Counter(double(s_iPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ToQImage)->Arg(0)->Arg(1)->ArgName("float")->Unit(benchmark::kMillisecond)->UseRealTime();

void QtConvertToFormat(benchmark::State &cState)
{
    QImage cSource(s_iSize, s_iSize, cState.range(0) == 0 ? QImage::Format_RGBA8888 : QImage::Format_RGBA32FPx4);
    cSource.fill(Qt::gray);
    for (auto _ : cState)
    {
        // Source and target formats differ in both cases, so Qt really converts; for an equal
        // format it would return a shared copy without touching the pixels.
        QImage cConverted = cSource.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        benchmark::DoNotOptimize(cConverted.constBits());
    }
    cState.counters["Mpix/s"] = benchmark::Counter(double(s_iPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(QtConvertToFormat)->Arg(0)->Arg(1)->ArgName("float")->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyLuminance(benchmark::State &cState)
{
    ImageStore &cSource = SourceImage(3, Image::e32float, true);
    ImageStore cGrey;
    cGrey.Create(s_iSize, s_iSize, 4, Image::e8integer, true, PixelDescriptor::eRGBA);
    cGrey.Clear(); // pages touched once, so the loop measures the copy and not the first faults
    // The thread count is a setting that outlives this function. It is saved here and put back
    // after the loop, so later OpenMP work does not inherit the count from this argument.
    const int iThreads = omp_get_max_threads();
    omp_set_num_threads(int(cState.range(0)));
    for (auto _ : cState)
        cGrey.CopyLuminance(cSource);
    omp_set_num_threads(iThreads);
    cState.counters["Mpix/s"] = benchmark::Counter(double(s_iPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
// Wall-clock time is essential here: by default the rate would rest on the main thread's CPU time,
// which leaves out the work of the other OpenMP threads.
BENCHMARK(CopyLuminance)->Arg(1)->Arg(2)->Arg(8)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
