// The two freezes of the layer panel: from a paint layer on a level of 1M quads (4M corners)
// with one 2048² tile, and the weights from a sculpt layer of 4M records. Beside each, a plain
// loop that reads the same corners and samples the same image, or reads the same records.
// Prints ms and million corners (records) per second, and the ratio to the plain loop.

#include "gui/layers/CombinedLayerDialog.h"

#include "Color.h"
#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "MeshFreezer.h"
#include "Texture.h"
#include "gui/GuiApplication.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"
#include "support/paint/ActiveGeometryInterface.h"
#include "support/paint/PaintTestMaterial.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace kalvex;
using namespace kalvex::test;

// 1000 × 1000 quads with 4 corners each give the 4,000,000 corners of the paint figures. The count
// printed follows this constant, but the "4M corners" label in Ratios is fixed text and has to be
// changed by hand with it.
constexpr unsigned s_iSide = 1000;     // 1000 × 1000 quads
constexpr unsigned s_iTile = 2048;
// The shift makes this 4,194,304, a binary 4M, whereas the paint side counts a decimal 4,000,000.
// The rates use the exact counts.
constexpr uint32_t s_iRecords = 4u << 20; // 4M sculpt records

/// The freezer of the benchmark: takes the weights and drops them, so that the figures are
/// the freeze's own.
class DroppingFreezer : public MeshFreezer
{
public:
    // The store arrives by value and dies on return. Handing its pointer to DoNotOptimize makes
    // the compiler treat the weights as used.
    void Freeze(Mesh *, Store<float> aAmounts, bool) override { benchmark::DoNotOptimize(aAmounts.Items()); }
};

/// A 2048² tile of a colour gradient.
class GradientTile : public Texture
{
public:
    void CopyTo(Image *pTarget, bool, const ImgTile *, PixelDescriptor::MemoryChannelOrder) override
    {
        // The image is created and filled again on every call, and the requested channel order is
        // ignored in favour of RGBA. BM_PaintPlainLoop calls this inside its timed work, so
        // filling 2048 × 2048 pixels is part of its figure.
        pTarget->Create(s_iTile, s_iTile, 3, Image::e8integer, false, PixelDescriptor::eRGBA);
        for (unsigned y = 0; y < s_iTile; ++y)
            for (unsigned x = 0; x < s_iTile; ++x)
                pTarget->SetColorAt(x, y, Color(float(x) / s_iTile, float(y) / s_iTile, 0.5f, 1.0f));
    }
};

// Both bases have a say in the class and the name, so RuntimeClass and SetName settle on the
// TexturePool side. Tile answers every box with the same image, which is public so that the plain
// loop can sample it directly.
class GradientLayer : public Layer, public TexturePool
{
public:
    const ClassDesc *RuntimeClass() const override { return TexturePool::StaticClass(); }
    void SetName(const QString &sName) override { TexturePool::SetName(sName); }
    Texture *Tile(const AxisAlignedBoundingBox &, bool) override { return &m_cTile; }
    GradientTile m_cTile;
};

// The layer is borrowed, not owned, and stays null until PaintScene sets it.
class PaintInterface : public ActiveGeometryInterface
{
public:
    Layer *ActivePaintLayer() const override { return m_pPaintLayer; }
    Layer *m_pPaintLayer = nullptr;
};

// Installs itself as the scene services on construction and puts the previous ones back on
// destruction, so nested instances must end in reverse order. Index 0 gives the one geometry,
// which is borrowed; other indices give null.
class OneGeometryScene : public detail::SceneServices
{
public:
    OneGeometryScene() : m_pBefore(Install(this)) {}
    ~OneGeometryScene() override { Install(m_pBefore); }
    Geometry *GeometryAt(int iIndex) const override { return iIndex == 0 ? m_pGeometry : nullptr; }
    Geometry *m_pGeometry = nullptr;

private:
    SceneServices *m_pBefore;
};

/// The level with a texture coordinate per corner spread over the unit square.
struct PaintScene
{
    PaintScene()
    {
        GuiApplication();
        // Initialising a volatile pointer counts as a side effect, so the compiler must keep this
        // reference to ImageStore although the variable is never read.
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        // Describes DroppingFreezer as a class under MeshFreezer, with a factory for its
        // instances. It runs once, because PaintScene exists only as the static in ThePaintScene.
        new ClassDesc(MeshFreezer::StaticClass(), MeshFreezer::StaticClass(), QStringLiteral("DroppingFreezer"),
                      QStringLiteral("Dropping Freezer"), &CreateInstancesOf<DroppingFreezer>, 1000, 0);
        m_pGeometry = std::make_unique<XGeometry>();
        m_pGeometry->AddLevel(MakeLevel(Grid(s_iSide, s_iSide)).release(), false);
        XSubdivisionLevel &cLevel = *m_pGeometry->GetLowestLevel();
        // Four coordinates per face, so no two corners share one. The coordinates and the index
        // component are set up before the loop below writes to them.
        cLevel.SetTCCount(4 * cLevel.FaceCount());
        cLevel.AddFaceComponent(Topology::compTCI);
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                const Vector &p = cLevel.QuadVertexPosition(f, k);
                // Corner k of face f owns coordinate 4f + k: face 2, corner 3 uses number 11.
                // Dividing by 1001 keeps the result under 1, as a position of 1000 gives about
                // 0.999.
                cLevel.VertexTC(4 * f + k) = TC(p.x / (s_iSide + 1.0f), p.y / (s_iSide + 1.0f));
                cLevel.SetQuadTCI(f, k, 4 * f + k);
            }
        m_pGeometry->SetMaterial(&m_cMaterial);
        // OnFreezeFromPaint takes no arguments, so the geometry, its material and the paint layer
        // are put in place here, before a panel is made.
        m_cInterface.SetActiveGeometry(m_pGeometry.get());
        m_cInterface.m_pPaintLayer = &m_cLayer;
        m_cScene.m_pGeometry = m_pGeometry.get();
    }
    PaintInterface m_cInterface;
    OneGeometryScene m_cScene;
    PaintTestMaterial m_cMaterial;
    GradientLayer m_cLayer;
    // Declared last and therefore destroyed first, while the material and the other members it was
    // connected to still exist.
    std::unique_ptr<XGeometry> m_pGeometry;
};

// Built on the first call and kept until the program ends, so both paint benchmarks work on the
// same level and tile, and the set-up is paid once.
PaintScene &ThePaintScene()
{
    static PaintScene s_cScene;
    return s_cScene;
}

// Mean milliseconds by benchmark name. It must stay above s_cRatios: statics are destroyed in
// reverse order, and the destructor of Ratios still reads this map.
std::map<std::string, double> s_aMilliseconds;

// Does its work in the destructor, so the comparison is printed at program exit, after the
// benchmarks have filled the map.
struct Ratios
{
    ~Ratios()
    {
        const auto Print = [](const char *pWhat, const char *pFreeze, const char *pPlain, double fItems) {
            // With a filter on the command line one of a pair may not have run. Without this test,
            // operator[] would insert a 0 and the divisions below would use it.
            if (!s_aMilliseconds.count(pFreeze) || !s_aMilliseconds.count(pPlain))
                return;
            const double f = s_aMilliseconds[pFreeze], p = s_aMilliseconds[pPlain];
            // Items per millisecond divided by 1000 are millions per second: 4,000,000 corners in
            // 50 ms are 80,000 per ms, or 80 M/s. A ratio above 1 means that the freeze is slower
            // than the plain loop.
            std::printf("%s: freeze %.1f ms (%.1f M/s), plain loop %.1f ms (%.1f M/s), ratio %.2f\n", pWhat, f,
                        fItems / f / 1000.0, p, fItems / p / 1000.0, f / p);
        };
        // The keys must match the names passed to Measure letter for letter; otherwise the line is
        // silently left out.
        Print("paint freeze, 4M corners", "paint", "paint plain", 4.0 * s_iSide * s_iSide);
        Print("sculpt freeze, 4M records", "sculpt", "sculpt plain", double(s_iRecords));
    }
} s_cRatios;

// Times only fWork with its own clock and stores the mean per iteration. The library may call a
// benchmark several times with growing iteration counts; each call overwrites the entry, so the
// last one counts.
template <class Work>
void Measure(benchmark::State &cState, const char *pName, Work fWork)
{
    std::chrono::steady_clock::duration cTotal{};
    for (auto _ : cState)
    {
        const auto cStart = std::chrono::steady_clock::now();
        fWork();
        cTotal += std::chrono::steady_clock::now() - cStart;
    }
    s_aMilliseconds[pName] = std::chrono::duration<double, std::milli>(cTotal).count() / double(cState.iterations());
}

void BM_PaintFreeze(benchmark::State &cState)
{
    // Called for its effect: the scene must be installed before the panel is constructed. Both
    // steps stay outside the timing.
    ThePaintScene();
    GUI::CombinedLayerDialog cPanel;
    cPanel.SwitchToSystem(0);
    Measure(cState, "paint", [&] { cPanel.OnFreezeFromPaint(); });
}

void BM_PaintPlainLoop(benchmark::State &cState)
{
    PaintScene &c = ThePaintScene();
    const XSubdivisionLevel &cLevel = *c.m_pGeometry->GetLowestLevel();
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    Measure(cState, "paint plain", [&] {
        c.m_cLayer.m_cTile.CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
        // Allocated and zeroed in each run, within the timing. Corners that share a vertex add to
        // the same entry, and the sum is not divided by their number.
        std::vector<float> aSum(cLevel.VertexCount(), 0.0f);
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                const TC &t = cLevel.QuadVertexTC(f, k);
                aSum[cLevel.QuadIndex(f, k)] += pImage->ValueAt(t.u, t.v, 0u) + pImage->ValueAt(t.u, t.v, 1u) +
                                                pImage->ValueAt(t.u, t.v, 2u);
            }
        benchmark::DoNotOptimize(aSum.data());
    });
}

// Built once on first use and never freed; both sculpt benchmarks read the same records.
LayerLevel &Records()
{
    static LayerLevel *s_pData = [] {
        auto *pData = new LayerLevel;
        pData->SetVertexCount(s_iRecords);
        for (uint32_t r = 0; r < s_iRecords; ++r)
        {
            // Record r belongs to vertex r, so s_iRecords weights are enough and writes run
            // straight through memory. The lengths cycle from 0 to 0.999: record 2500 gets 0.5.
            pData->m_aRecords[r].m_iVertex = r;
            pData->m_aRecords[r].m_vDelta = Vector(0.0f, 0.0f, float(r % 1000) / 1000.0f);
        }
        return pData;
    }();
    return *s_pData;
}

void BM_SculptFreezeWeights(benchmark::State &cState)
{
    const LayerLevel &cData = Records();
    Store<float> aWeights;
    aWeights.SetItemCount(s_iRecords, false);
    Measure(cState, "sculpt", [&] {
        // Clearing is timed here and in the plain loop alike, so it weighs on both sides of the
        // ratio. The allocation above is not timed.
        std::fill_n(aWeights.Items(), s_iRecords, 0.0f);
        GUI::CombinedLayerDialog::FreezeWeights(cData, 0.8f, 0.5f, aWeights);
        benchmark::DoNotOptimize(aWeights.Items());
    });
}

void BM_SculptPlainLoop(benchmark::State &cState)
{
    const LayerLevel &cData = Records();
    Store<float> aWeights;
    aWeights.SetItemCount(s_iRecords, false);
    Measure(cState, "sculpt plain", [&] {
        std::fill_n(aWeights.Items(), s_iRecords, 0.0f);
        const LayerLevel::VertexData *p = cData.m_aRecords.Items();
        for (uint32_t r = 0; r < s_iRecords; ++r)
            aWeights[p[r].m_iVertex] = p[r].m_vDelta.Length();
        benchmark::DoNotOptimize(aWeights.Items());
    });
}

// The unit affects only the library's own table; Measure keeps its milliseconds separately.
BENCHMARK(BM_PaintFreeze)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SculptFreezeWeights)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SculptPlainLoop)->Unit(benchmark::kMillisecond);

} // namespace
