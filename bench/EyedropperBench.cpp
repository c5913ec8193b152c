// The eye-dropper: one pick over a live paint tile once the tile has been copied, and the copy
// of a 4096 × 4096 tile (8-bit RGBA, as the paint channels hold it) beside a memcpy of its
// bytes.
#include "Colorsip/SipPick.h"

#include "Camera.h"
#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Material.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TexturePool.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/paint/MaterialGeometry.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace kalvex;
using namespace kalvex::colorsip;

std::unique_ptr<Image> NewImage(unsigned iSize)
{
    static bench::QuietLog s_cLog;
    [[maybe_unused]] const ClassDesc *volatile pClass = ImageStore::StaticClass();
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pImage->Create(iSize, iSize, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    return pImage;
}

/// A paint tile held in memory: its copy is the one a texture kept in memory makes (a target
/// of the same layout, then the pixels).
class MemoryTile : public Texture
{
public:
    explicit MemoryTile(unsigned iSize) : m_pImage(NewImage(iSize))
    {
        for (int y = 0; y < m_pImage->ySize(); ++y)
            std::memset(m_pImage->Data(y, false), (y * 7) & 0xff, RowBytes());
    }
    void CopyTo(Image *pTarget, bool bTiled, const ImgTile *, PixelDescriptor::MemoryChannelOrder) override
    {
        pTarget->Create(unsigned(m_pImage->xSize()), unsigned(m_pImage->ySize()), unsigned(m_pImage->cSize()),
                        m_pImage->Format(), bTiled, PixelDescriptor::eRGBA);
        pTarget->copyTile(m_pImage->getBounds(), *m_pImage, 0, 0);
    }
    size_t RowBytes() const { return size_t(m_pImage->xSize()) * 4; }
    size_t Bytes() const { return RowBytes() * size_t(m_pImage->ySize()); }
    std::unique_ptr<Image> m_pImage;
};

class OnePool : public TexturePool
{
public:
    explicit OnePool(Texture *pTile) : m_pTile(pTile) {}
    QString Name() override { return QStringLiteral("Diffuse"); }
    unsigned RenderMode() const override { return 1; }
    kalvex::Texture *Tile(const AxisAlignedBoundingBox &, bool) override { return m_pTile; }
    Texture *m_pTile;
};

class LiveMaterial : public Material
{
public:
    unsigned TextureCount() const override { return 1; }
    TexturePool *Texture(unsigned i) const override { return i == 0 ? m_pPool : nullptr; }
    bool IsTextureTileLive(const AxisAlignedBoundingBox &) override { return true; }
    TexturePool *m_pPool = nullptr;
};

using test::MaterialGeometry;

/// One quad over the texture cell (0, 0)–(1, 1).
class OneQuadLevel : public XSubdivisionLevel
{
public:
    explicit OneQuadLevel(MaterialGeometry &cGeometry) : XSubdivisionLevel(1, 4, 0, 0, true), m_pGeometry(&cGeometry)
    {
        const Vector aCorners[4] = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)};
        SetTCCount(4);
        XMesh::AddFaceComponent(compTCI);
        for (unsigned k = 0; k < 4; ++k)
        {
            SetVertexPosition(k, aCorners[k]);
            SetQuadIndex(0, k, k);
            VertexTC(k) = TC(aCorners[k].x, aCorners[k].y);
            SetQuadTCI(0, k, k);
        }
    }
    kalvex::Geometry *Geometry() const override { return m_pGeometry; }
    MaterialGeometry *m_pGeometry;
};

/// A camera that always hits the quad at the same place, nearer than any image plane.
class FixedHitCamera : public Camera
{
public:
    bool Pick(float, float, SurfacePoint &outPoint) override
    {
        outPoint.Fill(m_pMesh, 0, 0.25f, 0.75f);
        return true;
    }
    Vector Project(const Vector &) const override { return Vector(0, 0, 0.5f); }
    float Near() const override { return 1.f; }
    float Far() const override { return 101.f; }
    Mesh *m_pMesh = nullptr;
};

// One pick over a 1024 × 1024 live tile, the tile copied before the timing starts.
void PickInLiveTile(benchmark::State &cState)
{
    MemoryTile cTile(1024);
    OnePool cPool(&cTile);
    LiveMaterial cMaterial;
    cMaterial.m_pPool = &cPool;
    MaterialGeometry cGeometry;
    cGeometry.m_pMaterial = &cMaterial;
    OneQuadLevel cQuad(cGeometry);
    FixedHitCamera cCamera;
    cCamera.m_pMesh = &cQuad;
    SipScene cScene;
    cScene.m_pCamera = &cCamera;
    cScene.m_iWidth = 256;
    cScene.m_iHeight = 256;
    SipTileCopy cCopy;
    Color cColour;
    PickSipColour(cScene, 0.5f, 0.5f, cCopy, cColour);
    for (auto _ : cState)
    {
        PickSipColour(cScene, 0.5f, 0.5f, cCopy, cColour);
        benchmark::DoNotOptimize(cColour);
    }
    cState.counters["copies"] = double(cCopy.CopyCount());
}
BENCHMARK(PickInLiveTile)->Unit(benchmark::kMicrosecond);

// The copy the dropper makes of a 4096 × 4096 tile whose content changed.
void CopyTile4096(benchmark::State &cState)
{
    MemoryTile cTile(4096);
    SipTileCopy cCopy;
    for (auto _ : cState)
    {
        cCopy.Forget();
        benchmark::DoNotOptimize(cCopy.Copy(cTile));
    }
    cState.SetBytesProcessed(int64_t(cState.iterations()) * int64_t(cTile.Bytes()));
}
BENCHMARK(CopyTile4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes with memcpy, row by row, into a buffer written once before the timing starts.
void CopyTile4096Memcpy(benchmark::State &cState)
{
    MemoryTile cTile(4096);
    std::vector<unsigned char> aTarget(cTile.Bytes(), 0);
    for (auto _ : cState)
    {
        for (int y = 0; y < cTile.m_pImage->ySize(); ++y)
            std::memcpy(aTarget.data() + size_t(y) * cTile.RowBytes(), cTile.m_pImage->Data(y, false), cTile.RowBytes());
        benchmark::ClobberMemory();
    }
    cState.SetBytesProcessed(int64_t(cState.iterations()) * int64_t(cTile.Bytes()));
}
BENCHMARK(CopyTile4096Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
