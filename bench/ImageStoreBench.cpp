// The concrete image's storage: creating and freeing a 16384² RGBA8 image, row access from
// eight threads, the cost of a version plus one painted row, and a full page walk beside a
// plain memcpy of the same bytes.
#include "ImageStore/ImageStore.h"

#include "foundation/MemoryAccount.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using kalvex::Image;
using kalvex::ImageStore;
using kalvex::ImgTile;
using kalvex::PixelDescriptor;

// The pixels come to 1 GiB (16384 × 16384 × 4 bytes), the figure to hold the registered bytes
// against. Both layouts run, argument 0 untiled and 1 tiled.
void CreateAndFree(benchmark::State &cState)
{
    const bool bTiled = cState.range(0) != 0;
    uint64_t iRegistered = 0;
    for (auto _ : cState)
    {
        const uint64_t iBefore = kalvex::detail::RegisteredMemoryTotal();
        auto pImage = std::make_unique<ImageStore>();
        pImage->Create(16384, 16384, 4, Image::e8integer, bTiled, PixelDescriptor::eRGBA);
        // Read while the image is still alive; after the reset below, the difference would no
        // longer show what it holds.
        iRegistered = kalvex::detail::RegisteredMemoryTotal() - iBefore;
        // Freed explicitly inside the timed loop, so the result covers creation and release
        // together.
        pImage.reset();
    }
    cState.counters["bytes registered"] = double(iRegistered);
}
BENCHMARK(CreateAndFree)->Arg(0)->Arg(1)->ArgName("tiled")->Unit(benchmark::kMillisecond)->UseRealTime();

// Created by the first caller and never deleted. The initialisation of a function-local static is
// thread-safe, which DataOfRow needs because its eight threads may arrive here together.
// NewVersionAndOneRow works on the same image, so changes made there persist.
ImageStore &SharedImage()
{
    static ImageStore *s_pImage = [] {
        auto *pImage = new ImageStore();
        pImage->Create(16384, 16384, 4, Image::e8integer, true, PixelDescriptor::eRGBA);
        return pImage;
    }();
    return *s_pImage;
}

void DataOfRow(benchmark::State &cState)
{
    ImageStore &cImage = SharedImage();
    // Spreads the threads evenly over the height: 8 × 2048 = 16384, so thread 3 starts at row
    // 6144.
    int iRow = cState.thread_index() * 2048;
    for (auto _ : cState)
    {
        benchmark::DoNotOptimize(cImage.Data(iRow, true));
        // The mask wraps row 16383 back to 0. It works only because the height is a power of two,
        // and must change with it.
        iRow = (iRow + 1) & 16383;
    }
}
BENCHMARK(DataOfRow)->Threads(8)->UseRealTime();

void NewVersionAndOneRow(benchmark::State &cState)
{
    ImageStore &cImage = SharedImage();
    const unsigned char aRed[4] = {255, 0, 0, 255};
    uint64_t iCopied = 0;
    for (auto _ : cState)
    {
        const uint64_t iBefore = kalvex::detail::RegisteredMemoryTotal();
        cImage.NewVersion();
        cImage.fillTile(ImgTile(0, 5000, 16384, 1), aRed, nullptr);
        // Growth of registered memory over the new version and the painted row. The row itself is
        // 65,536 bytes (16384 × 4); growth beyond that is the price of versioning. The value must
        // be read before the purge.
        iCopied = kalvex::detail::RegisteredMemoryTotal() - iBefore;
        cState.PauseTiming();
        // Without the purge each iteration would leave another version behind, and memory would
        // grow with the iteration count. It is kept out of the timing.
        cImage.PurgeAllButCurrentVersion();
        cState.ResumeTiming();
    }
    cState.counters["bytes copied"] = double(iCopied);
}
BENCHMARK(NewVersionAndOneRow)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr int s_iWalkSize = 8192;

ImageStore &WalkImage()
{
    static ImageStore *s_pImage = [] {
        auto *pImage = new ImageStore();
        pImage->Create(s_iWalkSize, s_iWalkSize, 4, Image::e8integer, true, PixelDescriptor::eRGBA);
        const unsigned char aGrey[4] = {128, 128, 128, 255};
        // Painting the whole image before the walk means that PageWalk reads pixels that have been
        // written.
        pImage->fillTile(pImage->getBounds(), aGrey, nullptr);
        return pImage;
    }();
    return *s_pImage;
}

void PageWalk(benchmark::State &cState)
{
    ImageStore &cImage = WalkImage();
    std::vector<unsigned char> aTarget(size_t(s_iWalkSize) * s_iWalkSize * 4);
    for (auto _ : cState)
    {
        // The iterator comes back as a raw pointer and is owned here, with a new one for each
        // walk, so its creation and deletion are timed too.
        std::unique_ptr<kalvex::ImgPageIterator> pPages(cImage.getPageIterator(cImage.getBounds()));
        // next() comes before any use of the page's fields. Each page is copied as a full-width
        // strip without gaps between rows: one at y = 64 with height 64 goes to byte offset
        // 2,097,152 and moves as many bytes. Pages narrower than the image would need a copy row
        // by row.
        while (pPages->next())
            std::memcpy(aTarget.data() + size_t(pPages->y) * s_iWalkSize * 4, pPages->dataPtr(),
                        size_t(pPages->height) * s_iWalkSize * 4);
        benchmark::ClobberMemory();
    }
    cState.SetBytesProcessed(int64_t(cState.iterations()) * int64_t(aTarget.size()));
}
BENCHMARK(PageWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

void PlainMemcpy(benchmark::State &cState)
{
    // Both vectors are filled on construction, so their memory has been touched before timing and
    // the loop measures copying alone.
    std::vector<unsigned char> aSource(size_t(s_iWalkSize) * s_iWalkSize * 4, 128);
    std::vector<unsigned char> aTarget(aSource.size());
    for (auto _ : cState)
    {
        std::memcpy(aTarget.data(), aSource.data(), aSource.size());
        benchmark::ClobberMemory();
    }
    cState.SetBytesProcessed(int64_t(cState.iterations()) * int64_t(aTarget.size()));
}
BENCHMARK(PlainMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
