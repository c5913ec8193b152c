// The paint brush's dab image and programs: the colour and falloff passes over a 4096² 16-bit
// RGBA image at 1 and 8 threads, beside a plain loop in the same run that writes the same
// colour and falloff values into the same image on as many threads; and the build of the
// paint programs for one tool change (Paint Brush and Paint Erase alternating) on llvmpipe.
#include "Pigmentstroke/Pigmentstroke.h"
#include "Pigmentstroke/PigmentstrokeTools.h"
#include "Pigmentstroke/StampPasses.h"

#include "BenchSupport.h"
#include "BrushConfiguration.h"
#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "foundation/DataDirectory.h"
#include "support/ServiceFixture.h"
#include "support/gl/GLTestContext.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>
#include <omp.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

using namespace kalvex;
using Clock = std::chrono::steady_clock;

constexpr unsigned s_iSide = 4096;

std::unique_ptr<Image> NewDab()
{
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pImage->Create(s_iSide, s_iSide, 4, Image::e16integer, false, PixelDescriptor::eRGBA);
    return pImage;
}

/// The same values without the format dispatch and channel reads: the colour times the
/// falloff of the distance, written as 16-bit integers.
void PlainLoop(const BrushOperation &cBrush, Image &cImage, const Color &cColour)
{
    const int iSide = int(s_iSide);
    const float fRadius = float(iSide) * 0.5f;
    const float aColour[4] = {cColour.r, cColour.g, cColour.b, cColour.a};
    std::vector<uint16_t *> aRows(s_iSide);
    for (unsigned y = 0; y < s_iSide; ++y)
        aRows[y] = static_cast<uint16_t *>(cImage.Data(int(y), true));
#pragma omp parallel for schedule(static)
    for (int y = 0; y < iSide; ++y)
    {
        uint16_t *pPixel = aRows[size_t(y)];
        const int j = y - iSide / 2;
        for (int x = 0; x < iSide; ++x, pPixel += 4)
        {
            const int i = x - iSide / 2;
            const float d2 = float(i * i + j * j);
            const float f = d2 < fRadius * fRadius ? cBrush.FalloffValue(std::sqrt(d2) / fRadius) : 0.0f;
            for (int c = 0; c < 4; ++c)
                pPixel[c] = uint16_t(aColour[c] * f * 65535.0f);
        }
    }
}

// Argument: threads.
void BM_StampPasses(benchmark::State &cState)
{
    const int iThreads = int(cState.range(0));
    bench::QuietLog cLog;
    test::ServiceFixture cServices;
    Pigmentstroke cBrush;
    const Color cColour(0.8f, 0.6f, 0.4f, 1.0f);
    std::unique_ptr<Image> pImage = NewDab();
    const int iThreadsBefore = omp_get_max_threads();
    omp_set_num_threads(iThreads);
    double fPasses = 0.0;
    double fPlain = 0.0;
    for (auto _ : cState)
    {
        const auto cStart = Clock::now();
        stamppasses::ColourPass(*pImage, cColour);
        stamppasses::FalloffPass(cBrush, *pImage, false);
        const auto cMiddle = Clock::now();
        PlainLoop(cBrush, *pImage, cColour);
        fPasses += std::chrono::duration<double>(cMiddle - cStart).count();
        fPlain += std::chrono::duration<double>(Clock::now() - cMiddle).count();
    }
    omp_set_num_threads(iThreadsBefore);
    const double n = double(cState.iterations());
    cState.counters["passes_ms"] = fPasses / n * 1e3;
    cState.counters["plain_ms"] = fPlain / n * 1e3;
    cState.counters["passes_over_plain"] = fPasses / fPlain;
}
BENCHMARK(BM_StampPasses)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// One tool change that builds both paint programs.
void BM_PaintProgramBuild(benchmark::State &cState)
{
    bench::QuietLog cLog;
    test::GLTestContext cContext;
    if (!cContext.IsCurrent())
    {
        cState.SkipWithError("no OpenGL 4.5 compatibility context");
        return;
    }
    const QString sPrevious = detail::DataDirectory();
    detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
    test::ServiceFixture cServices;
    BrushConfiguration cPaint(Pigmentstroke::StaticClass(), PigmentstrokeTools::ID(0),
                              QString::fromLatin1(PigmentstrokeTools::Name(0)),
                              QString::fromLatin1(PigmentstrokeTools::Name(0)), BrushConfiguration::pcPaintTools, QString());
    BrushConfiguration cErase(Pigmentstroke::StaticClass(), PigmentstrokeTools::ID(4),
                              QString::fromLatin1(PigmentstrokeTools::Name(4)),
                              QString::fromLatin1(PigmentstrokeTools::Name(4)), BrushConfiguration::pcPaintTools, QString());
    {
        Pigmentstroke cBrush;
        bool bErase = false;
        for (auto _ : cState)
        {
            bErase = !bErase;
            cBrush.SetActiveConfiguration(bErase ? &cErase : &cPaint);
            cContext.GL().glFinish();
        }
        if (!cBrush.ProgramsUsable())
            cState.SkipWithError("the paint programs did not build");
    }
    BrushOperation::s_aConfigurationStates.remove(&cPaint);
    BrushOperation::s_aConfigurationStates.remove(&cErase);
    detail::SetDataDirectory(sPrevious);
}
BENCHMARK(BM_PaintProgramBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
