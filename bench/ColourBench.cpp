// The colour value type's conversions beside QColor's, in the same run: the spectrum frame's
// 300 × 300 picture made with setHsl and toQColor per pixel against QColor::fromHslF, and HSV
// set-and-get round trips against QColor::fromHsvF with getHsvF. The counter "vs_qcolor" is our
// time divided by QColor's (below 1: faster). Then the colour ring's repaint into an image after
// a resize, after a hue change and with nothing to rebuild, beside drawing one cached pixmap of
// the same size (the floor), and a spectrum frame made and painted once. Then the blend widget's
// picture rebuilt at 400 × 300 after a corner change, the picture page painting a 4096 × 4096
// picture scaled into 400 × 300 (first and later paints, and with the magnifier), and one move
// of the screen colour grab over a mesh whose paint tile is 4096 × 4096: the first move copies
// the tile (beside a plain memcpy of its bytes), later moves read the kept copy. Last the
// palette files: a 256-entry text palette loaded (beside reading its lines alone) and saved, a
// 256-record colour-swatch file loaded, and the 16 × 16 colour well painted at 250 × 250 beside
// one fillRect of the same area. And the palette window's swatch file of 10,000 colours
// written and read (beside a bare XML token pass, the floor), and 1,000 swatches laid out
// again after a resize.
#include "AttributeInstance.h"
#include "Camera.h"
#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "Material.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TexturePool.h"
#include "gui/brushes/Swatches.h"
#include "gui/brushes/colour/Colour.h"
#include "gui/brushes/colour/ColourPick.h"
#include "gui/brushes/colour/HorizPicker.h"
#include "gui/brushes/colour/SquarePicker.h"
#include "gui/brushes/colour/PaletteFiles.h"
#include "gui/brushes/colour/QorvtColor.h"
#include "gui/brushes/colour/QorvtColorBlendWidget.h"
#include "gui/brushes/colour/QorvtColorHistoryWidget.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "gui/brushes/colour/QorvtColorRingWidget.h"
#include "gui/brushes/colour/QorvtColorSpectrumFrame.h"
#include "gui/brushes/colour/QorvtColorWell.h"
#include "gui/brushes/colour/QorvtImageWidget.h"
#include "subdivision/XSubdivisionLevel.h"

#include "ImageStore/ImageStore.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QBuffer>
#include <QtCore/QDataStream>
#include <QtCore/QMimeData>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QMouseEvent>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int s_iSide = 300;

template <typename MakePixel>
qint64 PaintSpectrum(QImage &cImage, MakePixel fMake)
{
    QElapsedTimer cTimer;
    cTimer.start();
    for (int y = 0; y < s_iSide; ++y)
    {
        auto *pLine = reinterpret_cast<QRgb *>(cImage.scanLine(y));
        for (int x = 0; x < s_iSide; ++x)
            pLine[x] = fMake(float(x) / s_iSide, 1.f - float(y) / s_iSide).rgba();
    }
    return cTimer.nsecsElapsed();
}

void BM_SpectrumPicture(benchmark::State &cState)
{
    QImage cImage(s_iSide, s_iSide, QImage::Format_ARGB32);
    qint64 iOurs = 0, iQt = 0;
    for (auto _ : cState)
    {
        iOurs += PaintSpectrum(cImage, [](float h, float l) {
            QorvtColor c;
            c.setHsl(h, 1.f, l);
            return c.toQColor();
        });
        benchmark::DoNotOptimize(cImage.constBits());
        iQt += PaintSpectrum(cImage, [](float h, float l) { return QColor::fromHslF(h, 1.f, l); });
        benchmark::DoNotOptimize(cImage.constBits());
    }
    const double fPixels = double(cState.iterations()) * s_iSide * s_iSide;
    cState.counters["ns_per_pixel"] = double(iOurs) / fPixels;
    cState.counters["qcolor_ns_per_pixel"] = double(iQt) / fPixels;
    cState.counters["vs_qcolor"] = double(iOurs) / double(iQt);
}
BENCHMARK(BM_SpectrumPicture)->Unit(benchmark::kMillisecond);

void BM_HsvRoundTrips(benchmark::State &cState)
{
    constexpr int s_iTrips = 1 << 16;
    qint64 iOurs = 0, iQt = 0;
    float fSum = 0.f;
    for (auto _ : cState)
    {
        QElapsedTimer cTimer;
        cTimer.start();
        for (int i = 0; i < s_iTrips; ++i)
        {
            QorvtColor c;
            c.set(QorvtColor::HSV, float(i % 360), 0.75f, 0.5f, 1.f);
            float h, s, v, a;
            c.get(QorvtColor::HSV, &h, &s, &v, &a);
            fSum += h;
        }
        iOurs += cTimer.nsecsElapsed();
        cTimer.restart();
        for (int i = 0; i < s_iTrips; ++i)
        {
            const QColor c = QColor::fromHsvF(float(i % 360) / 360.f, 0.75f, 0.5f, 1.f);
            float h, s, v, a;
            c.getHsvF(&h, &s, &v, &a);
            fSum += h;
        }
        iQt += cTimer.nsecsElapsed();
    }
    benchmark::DoNotOptimize(fSum);
    const double fTrips = double(cState.iterations()) * s_iTrips;
    cState.counters["trips_per_s"] = fTrips / (double(iOurs) * 1e-9);
    cState.counters["qcolor_trips_per_s"] = fTrips / (double(iQt) * 1e-9);
    cState.counters["vs_qcolor"] = double(iOurs) / double(iQt);
}
BENCHMARK(BM_HsvRoundTrips)->Unit(benchmark::kMillisecond);

QApplication &BenchApplication()
{
    static int s_iArgc = 1;
    static char s_aName[] = "bench_colour";
    static char *s_aArgv[] = {s_aName, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the pointing device that synthetic mouse events create would be torn
    // down after the GUI's own data at exit.
    static QApplication *s_pApplication = new QApplication(s_iArgc, s_aArgv);
    return *s_pApplication;
}

enum RingCase
{
    AfterResize,
    AfterHueChange,
    NothingToRebuild
};

/// One repaint of a ring of the given side per iteration; a resize alternates the height by one
/// pixel, a hue change alternates between red and green.
void BM_RingRepaint(benchmark::State &cState)
{
    BenchApplication();
    const int iSide = int(cState.range(0));
    const auto eCase = RingCase(cState.range(1));
    QorvtColorRingWidget cRing;
    cRing.resize(iSide, iSide);
    QImage cCanvas(iSide, iSide, QImage::Format_ARGB32_Premultiplied);
    cRing.render(&cCanvas);
    const QorvtColor aHues[] = {QorvtColor(1.f, 0.f, 0.f, 1.f), QorvtColor(0.f, 1.f, 0.f, 1.f)};
    int i = 0;
    for (auto _ : cState)
    {
        ++i;
        if (eCase == AfterResize)
            cRing.resize(iSide, iSide - (i & 1));
        else if (eCase == AfterHueChange)
            cRing.colorChanging(aHues[i & 1]);
        cRing.render(&cCanvas);
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
    cState.counters["ring_builds"] = cRing.ringBuildCount();
    cState.counters["square_builds"] = cRing.squareBuildCount();
}
BENCHMARK(BM_RingRepaint)
    ->ArgNames({"side", "case"})
    ->ArgsProduct({{180, 400}, {AfterResize, AfterHueChange, NothingToRebuild}})
    ->Unit(benchmark::kMicrosecond);

/// The floor of a repaint: one cached pixmap of the ring's size drawn into the same image.
void BM_RingPixmapFloor(benchmark::State &cState)
{
    BenchApplication();
    const int iSide = int(cState.range(0));
    QPixmap cCached(iSide, iSide);
    cCached.fill(Qt::darkGray);
    QImage cCanvas(iSide, iSide, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : cState)
    {
        QPainter cPainter(&cCanvas);
        cPainter.drawPixmap(0, 0, cCached);
        cPainter.end();
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
}
BENCHMARK(BM_RingPixmapFloor)->ArgName("side")->Arg(180)->Arg(400)->Unit(benchmark::kMicrosecond);

/// A 300 × 300 spectrum frame made (its picture computed) and painted once.
void BM_SpectrumFrameFirstPaint(benchmark::State &cState)
{
    BenchApplication();
    QImage cCanvas(300, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : cState)
    {
        QorvtColorSpectrumFrame cFrame;
        cFrame.resize(300, 300);
        cFrame.render(&cCanvas);
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
}
BENCHMARK(BM_SpectrumFrameFirstPaint)->Unit(benchmark::kMillisecond);

/// The blend picture rebuilt after a corner change: a right click alternately puts red and
/// green into the top-left corner of a 400 × 300 blend widget.
void BM_BlendRebuildAfterCornerChange(benchmark::State &cState)
{
    BenchApplication();
    QorvtColorBlendWidget cBlend;
    cBlend.resize(400, 300);
    QImage cCanvas(400, 300, QImage::Format_ARGB32_Premultiplied);
    cBlend.render(&cCanvas);
    const QPointF cCorner = QRectF(cBlend.cornerRect(1)).center();
    const QorvtColor aColours[] = {QorvtColor(1.f, 0.f, 0.f, 1.f), QorvtColor(0.f, 1.f, 0.f, 1.f)};
    int i = 0;
    for (auto _ : cState)
    {
        cBlend.newColor(aColours[++i & 1]);
        QMouseEvent cRelease(QEvent::MouseButtonRelease, cCorner, cCorner, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&cBlend, &cRelease);
        benchmark::DoNotOptimize(cBlend.corner(1));
    }
}
BENCHMARK(BM_BlendRebuildAfterCornerChange)->Unit(benchmark::kMicrosecond);

QImage LargePicture()
{
    QImage cPicture(4096, 4096, QImage::Format_ARGB32);
    for (int y = 0; y < cPicture.height(); ++y)
    {
        auto *pLine = reinterpret_cast<QRgb *>(cPicture.scanLine(y));
        for (int x = 0; x < cPicture.width(); ++x)
            pLine[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return cPicture;
}

enum PictureCase
{
    FirstPaint,
    LaterPaint,
    MagnifierPaint
};

/// The picture page's picture (4096 × 4096) painted into 400 × 300: given and painted once,
/// painted again, and painted while a fine pick shows the magnifier.
void BM_PicturePaint(benchmark::State &cState)
{
    BenchApplication();
    const auto eCase = PictureCase(cState.range(0));
    static const QImage s_cPicture = LargePicture();
    QMimeData cData;
    cData.setImageData(s_cPicture);
    QImage cCanvas(400, 300, QImage::Format_ARGB32_Premultiplied);
    QorvtImageWidget cWidget;
    cWidget.resize(400, 300);
    cWidget.setImageFromMime(&cData);
    cWidget.render(&cCanvas);
    if (eCase == MagnifierPaint)
    {
        const QPointF cAt(200, 150);
        QMouseEvent cPress(QEvent::MouseButtonPress, cAt, cAt, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&cWidget, &cPress);
    }
    for (auto _ : cState)
    {
        if (eCase == FirstPaint)
        {
            cState.PauseTiming();
            QorvtImageWidget cFresh;
            cFresh.resize(400, 300);
            cState.ResumeTiming();
            cFresh.setImageFromMime(&cData);
            cFresh.render(&cCanvas);
        }
        else
            cWidget.render(&cCanvas);
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
}
BENCHMARK(BM_PicturePaint)
    ->ArgName("case")
    ->Arg(FirstPaint)
    ->Arg(LaterPaint)
    ->Arg(MagnifierPaint)
    ->Unit(benchmark::kMillisecond);

constexpr unsigned s_iTile = 4096;

/// A paint tile of 4096 × 4096 RGBA bytes that copies itself row by row into the image given.
class LargeTile : public kalvex::Texture
{
public:
    LargeTile() : m_aBytes(std::size_t(s_iTile) * s_iTile * 4, 0x80) {}
    void CopyTo(kalvex::Image *pTarget, bool, const kalvex::ImgTile *, kalvex::PixelDescriptor::MemoryChannelOrder) override
    {
        pTarget->Create(s_iTile, s_iTile, 4, kalvex::Image::e8integer, false, kalvex::PixelDescriptor::eRGBA);
        for (unsigned y = 0; y < s_iTile; ++y)
            std::memcpy(pTarget->Data(int(y), true), m_aBytes.data() + std::size_t(y) * s_iTile * 4, s_iTile * 4);
    }
    std::vector<unsigned char> m_aBytes;
};

class DiffusePool : public kalvex::TexturePool
{
public:
    QString Name() override { return QStringLiteral("Diffuse"); }
    kalvex::Texture *Tile(const kalvex::AxisAlignedBoundingBox &, bool) override { return &m_cTile; }
    LargeTile m_cTile;
};

class OnePoolMaterial : public kalvex::Material
{
public:
    unsigned TextureCount() const override { return 1; }
    kalvex::TexturePool *Texture(unsigned) const override { return m_pPool; }
    kalvex::TexturePool *m_pPool = nullptr;
};

class MaterialGeometry : public kalvex::Geometry
{
public:
    kalvex::Material *Material() const override { return m_pMaterial; }
    kalvex::Material *m_pMaterial = nullptr;
};

class TriangleLevel : public XSubdivisionLevel
{
public:
    explicit TriangleLevel(kalvex::Geometry *pGeometry) : XSubdivisionLevel(1, 3, 0, 3, false), m_pGeometry(pGeometry)
    {
        const kalvex::Vector aCorners[3] = {kalvex::Vector(0, 0, 0), kalvex::Vector(1, 0, 0), kalvex::Vector(0, 1, 0)};
        SetTCCount(3);
        XMesh::AddFaceComponent(compTCI);
        for (unsigned k = 0; k < 3; ++k)
        {
            SetVertexPosition(k, aCorners[k]);
            SetTriangleIndex(0, k, k);
            SetTriangleTCI(0, k, k);
            VertexTC(k) = kalvex::TC(aCorners[k].x, aCorners[k].y);
        }
    }
    kalvex::Geometry *Geometry() const override { return m_pGeometry; }
    kalvex::Geometry *m_pGeometry;
};

/// Always hits the triangle at one point.
class HitCamera : public kalvex::Camera
{
public:
    bool Pick(float, float, kalvex::SurfacePoint &outPoint) override
    {
        outPoint.m_pMesh = m_pMesh;
        outPoint.m_iFace = 0;
        outPoint.m_cLocalPosition = kalvex::Vector(0.25f, 0.25f, 0.f);
        return true;
    }
    kalvex::Mesh *m_pMesh = nullptr;
};

enum MoveCase
{
    FirstMove,
    LaterMove
};

/// One move of the screen colour grab over the mesh: the first of a grab copies the tile, the
/// later ones read the copy kept for the rest of the grab.
void BM_GrabMove(benchmark::State &cState)
{
    BenchApplication();
    [[maybe_unused]] const kalvex::ClassDesc *volatile pImageClass = kalvex::ImageStore::StaticClass();
    const auto eCase = MoveCase(cState.range(0));
    DiffusePool cPool;
    OnePoolMaterial cMaterial;
    cMaterial.m_pPool = &cPool;
    MaterialGeometry cGeometry;
    cGeometry.m_pMaterial = &cMaterial;
    TriangleLevel cLevel(&cGeometry);
    HitCamera cCamera;
    cCamera.m_pMesh = &cLevel;
    kalvex::colour::PickScene cScene;
    cScene.m_cInView = QPoint(100, 100);
    cScene.m_cViewSize = QSize(400, 300);
    cScene.m_pCamera = &cCamera;
    cScene.m_sChannel = QStringLiteral("Diffuse");
    auto pCopies = std::make_unique<kalvex::colour::PickTextureCopies>();
    QorvtColor cColour;
    kalvex::colour::PickColour(cScene, *pCopies, cColour);
    for (auto _ : cState)
    {
        if (eCase == FirstMove)
        {
            cState.PauseTiming();
            pCopies = std::make_unique<kalvex::colour::PickTextureCopies>();
            cState.ResumeTiming();
        }
        kalvex::colour::PickColour(cScene, *pCopies, cColour);
        benchmark::DoNotOptimize(cColour);
    }
}
BENCHMARK(BM_GrabMove)->ArgName("case")->Arg(FirstMove)->Arg(LaterMove)->Unit(benchmark::kMicrosecond);

/// The floor of a first move: the tile's bytes copied once with memcpy, into memory touched
/// before (fresh 0) or into a new allocation, whose pages the copy first brings in (fresh 1),
/// as a first move's copy does.
void BM_TileMemcpy(benchmark::State &cState)
{
    const bool bFresh = cState.range(0) != 0;
    const std::vector<unsigned char> aSource(std::size_t(s_iTile) * s_iTile * 4, 0x80);
    std::unique_ptr<unsigned char[]> pTarget(new unsigned char[aSource.size()]);
    std::memset(pTarget.get(), 0, aSource.size());
    for (auto _ : cState)
    {
        if (bFresh)
        {
            cState.PauseTiming();
            pTarget.reset();
            pTarget.reset(new unsigned char[aSource.size()]);
            cState.ResumeTiming();
        }
        std::memcpy(pTarget.get(), aSource.data(), aSource.size());
        benchmark::DoNotOptimize(pTarget.get());
    }
}
BENCHMARK(BM_TileMemcpy)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

QByteArray TextPaletteBytes()
{
    QorvtPaletteData cPalette;
    for (int i = 0; i < 256; ++i)
        cPalette.colours[std::size_t(i)] = QorvtColor(float(i) / 255.f, 0.5f, 1.f - float(i) / 255.f, 1.f);
    QByteArray aBytes;
    QBuffer cBuffer(&aBytes);
    cBuffer.open(QIODevice::WriteOnly);
    kalvex::colour::WriteTextPalette(cBuffer, &cPalette);
    return aBytes;
}

void BM_TextPaletteLoad(benchmark::State &cState)
{
    QByteArray aBytes = TextPaletteBytes();
    for (auto _ : cState)
    {
        QBuffer cBuffer(&aBytes);
        cBuffer.open(QIODevice::ReadOnly | QIODevice::Text);
        QorvtPaletteData cPalette;
        kalvex::colour::ReadTextPalette(cBuffer, cPalette);
        benchmark::DoNotOptimize(cPalette.colours[255]);
    }
}
BENCHMARK(BM_TextPaletteLoad)->Unit(benchmark::kMicrosecond);

/// The floor of a load: the same file's lines read with readLine alone.
void BM_TextPaletteReadLines(benchmark::State &cState)
{
    QByteArray aBytes = TextPaletteBytes();
    for (auto _ : cState)
    {
        QBuffer cBuffer(&aBytes);
        cBuffer.open(QIODevice::ReadOnly | QIODevice::Text);
        QTextStream cStream(&cBuffer);
        int iLength = 0;
        while (!cStream.atEnd())
            iLength += int(cStream.readLine().size());
        benchmark::DoNotOptimize(iLength);
    }
}
BENCHMARK(BM_TextPaletteReadLines)->Unit(benchmark::kMicrosecond);

void BM_TextPaletteSave(benchmark::State &cState)
{
    QorvtPaletteData cPalette;
    for (auto _ : cState)
    {
        QByteArray aBytes;
        QBuffer cBuffer(&aBytes);
        cBuffer.open(QIODevice::WriteOnly);
        kalvex::colour::WriteTextPalette(cBuffer, &cPalette);
        benchmark::DoNotOptimize(aBytes.data());
    }
}
BENCHMARK(BM_TextPaletteSave)->Unit(benchmark::kMicrosecond);

void BM_SwatchFileLoad(benchmark::State &cState)
{
    QByteArray aBytes;
    {
        QDataStream cStream(&aBytes, QIODevice::WriteOnly);
        cStream << quint16(1) << quint16(256);
        for (int i = 0; i < 256; ++i)
            cStream << quint16(i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : 7) << quint16(i * 255) << quint16(40000) << quint16(30000)
                    << quint16(0);
    }
    for (auto _ : cState)
    {
        QBuffer cBuffer(&aBytes);
        cBuffer.open(QIODevice::ReadOnly);
        QorvtPaletteData cPalette;
        kalvex::colour::ReadAcoPalette(cBuffer, cPalette);
        benchmark::DoNotOptimize(cPalette.colours[255]);
    }
}
BENCHMARK(BM_SwatchFileLoad)->Unit(benchmark::kMicrosecond);

/// The 16 × 16 well painted at 250 × 250 (fill 0), beside one fillRect of that area (fill 1).
void BM_WellPaint(benchmark::State &cState)
{
    BenchApplication();
    const bool bFloor = cState.range(0) != 0;
    QorvtPaletteData cPalette;
    QorvtColorWell cWell(nullptr, 16, 16, cPalette.colours.data());
    cWell.resize(250, 250);
    QImage cCanvas(250, 250, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : cState)
    {
        if (bFloor)
        {
            QPainter cPainter(&cCanvas);
            cPainter.fillRect(0, 0, 250, 250, Qt::darkGray);
        }
        else
            cWell.render(&cCanvas);
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
}
BENCHMARK(BM_WellPaint)->ArgName("fill")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

Colour ClassicColour(QColor c, int iKind0, int iKind1, int iKind2)
{
    Colour cColour;
    cColour.color = c;
    cColour.setAxes(iKind0, iKind0 == Colour::Hue ? 359 : 255, iKind1, 255, iKind2, iKind2 == Colour::Hue ? 359 : 255);
    cColour.syncFromHsv();
    return cColour;
}

/// The classic square's 255 × 255 picture rebuilt after each change of the strip's hue.
void BM_ClassicSquarePicture(benchmark::State &cState)
{
    BenchApplication();
    SquarePicker cSquare;
    cSquare.resize(cSquare.sizeHint());
    QImage cCanvas(cSquare.size(), QImage::Format_ARGB32_Premultiplied);
    const Colour aColours[] = {ClassicColour(QColor::fromHsv(10, 200, 200), Colour::Saturation, Colour::Value, Colour::Hue),
                               ClassicColour(QColor::fromHsv(200, 200, 200), Colour::Saturation, Colour::Value, Colour::Hue)};
    int i = 0;
    for (auto _ : cState)
    {
        cSquare.setC(aColours[++i & 1]);
        cSquare.render(&cCanvas);
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
}
BENCHMARK(BM_ClassicSquarePicture)->Unit(benchmark::kMicrosecond);

/// The classic strip's picture rebuilt after each change of the colour under a value strip.
void BM_ClassicStripPicture(benchmark::State &cState)
{
    BenchApplication();
    HorizPicker cStrip;
    cStrip.resize(265, 25);
    QImage cCanvas(cStrip.size(), QImage::Format_ARGB32_Premultiplied);
    const Colour aColours[] = {ClassicColour(QColor::fromHsv(10, 200, 200), Colour::Hue, Colour::Saturation, Colour::Value),
                               ClassicColour(QColor::fromHsv(200, 200, 100), Colour::Hue, Colour::Saturation, Colour::Value)};
    int i = 0;
    for (auto _ : cState)
    {
        cStrip.setC(aColours[++i & 1]);
        cStrip.render(&cCanvas);
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
}
BENCHMARK(BM_ClassicStripPicture)->Unit(benchmark::kMicrosecond);

/// One drag step in the classic square (pick, then paint the two marker boxes) against a full
/// repaint from the cached picture (case 1).
void BM_ClassicSquareDrag(benchmark::State &cState)
{
    BenchApplication();
    const bool bFullRepaint = cState.range(0) == 1;
    SquarePicker cSquare;
    cSquare.resize(cSquare.sizeHint());
    cSquare.setC(ClassicColour(QColor::fromHsv(10, 200, 200), Colour::Saturation, Colour::Value, Colour::Hue));
    QImage cCanvas(cSquare.size(), QImage::Format_ARGB32_Premultiplied);
    cSquare.render(&cCanvas);
    const QPoint aPoints[] = {QPoint(100, 100), QPoint(104, 98)};
    const auto Box = [](QPoint p) { return QRect(p - QPoint(9, 9), QSize(20, 20)); };
    int i = 0;
    for (auto _ : cState)
    {
        if (bFullRepaint)
            cSquare.render(&cCanvas);
        else
        {
            const QPoint cOld = cSquare.markerPos();
            cSquare.pick(aPoints[++i & 1]);
            cSquare.render(&cCanvas, QPoint(), QRegion(Box(cOld)) | Box(cSquare.markerPos()));
        }
        benchmark::DoNotOptimize(cCanvas.constBits());
    }
}
BENCHMARK(BM_ClassicSquareDrag)->ArgName("full_repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// The palette window's swatch file of 10,000 colours: writing it, and reading it into a new
/// swatch area (pictures made), beside a plain QXmlStreamReader pass over the same file that
/// builds nothing (the floor).
const QString &SwatchFile()
{
    static QTemporaryDir s_cDir;
    static const QString s_sPath = s_cDir.filePath(QStringLiteral("swatches.xml"));
    return s_sPath;
}

Swatches &TenThousandSwatches()
{
    static Swatches *s_pSwatches = [] {
        auto *pSwatches = new Swatches();
        for (int i = 0; i < 10000; ++i)
        {
            Colour c;
            c.name = QStringLiteral("colour %1").arg(i);
            c.format = i % 3;
            c.color = QColor(i % 256, (i / 256) % 256, 77);
            c.syncFromRgb();
            pSwatches->setC(c);
        }
        return pSwatches;
    }();
    return *s_pSwatches;
}

void BM_SwatchFileWrite(benchmark::State &cState)
{
    BenchApplication();
    Swatches &cSwatches = TenThousandSwatches();
    for (auto _ : cState)
        cSwatches.writeSwatches(SwatchFile());
    cState.SetItemsProcessed(cState.iterations() * 10000);
}
BENCHMARK(BM_SwatchFileWrite)->Unit(benchmark::kMillisecond);

void BM_SwatchFileRead(benchmark::State &cState)
{
    BenchApplication();
    TenThousandSwatches().writeSwatches(SwatchFile());
    for (auto _ : cState)
    {
        cState.PauseTiming();
        auto pSwatches = std::make_unique<Swatches>();
        cState.ResumeTiming();
        pSwatches->loadSwatches(SwatchFile());
        benchmark::DoNotOptimize(pSwatches->colours().size());
        cState.PauseTiming();
        pSwatches.reset(); // the area's end is not the reading's cost
        cState.ResumeTiming();
    }
    cState.SetItemsProcessed(cState.iterations() * 10000);
}
BENCHMARK(BM_SwatchFileRead)->Unit(benchmark::kMillisecond);

void BM_SwatchFileReadFloor(benchmark::State &cState)
{
    BenchApplication();
    TenThousandSwatches().writeSwatches(SwatchFile());
    for (auto _ : cState)
    {
        QFile cFile(SwatchFile());
        cFile.open(QIODevice::ReadOnly | QIODevice::Text);
        QXmlStreamReader cReader(&cFile);
        int iTokens = 0;
        while (!cReader.atEnd())
        {
            cReader.readNext();
            ++iTokens;
        }
        benchmark::DoNotOptimize(iTokens);
    }
    cState.SetItemsProcessed(cState.iterations() * 10000);
}
BENCHMARK(BM_SwatchFileReadFloor)->Unit(benchmark::kMillisecond);

/// 1,000 swatches laid out again after a resize.
void BM_SwatchLayoutAfterResize(benchmark::State &cState)
{
    BenchApplication();
    Swatches cSwatches;
    for (int i = 0; i < 1000; ++i)
    {
        Colour c;
        c.color = QColor(i % 256, 0, 0);
        cSwatches.setC(c);
    }
    cSwatches.show(); // a hidden widget gets its resize only when shown
    int iHeight = 150;
    for (auto _ : cState)
    {
        iHeight = iHeight == 150 ? 250 : 150;
        cSwatches.resize(600, iHeight);
    }
}
BENCHMARK(BM_SwatchLayoutAfterResize)->Unit(benchmark::kMillisecond);

/// The picker with its widgets, aimed at a text attribute of a node, its settings in a
/// temporary folder.
struct PickerScene
{
    struct Target : kalvex::Node
    {
        Target() { SetName(QStringLiteral("BenchTarget")); }
        kalvex::AttributeInstance<QString> m_sColour{this, QStringLiteral("paintcolor")};
    };

    PickerScene()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_cFolder.path());
        m_cPicker.setupPicker();
        m_cPicker.SetTarget(QStringLiteral("paintcolor"), m_cTarget.Name(), m_cTarget.RuntimeClass()->Name());
        m_pRing = m_cPicker.findChild<QorvtColorRingWidget *>();
        for (int i = 0; i < m_cPicker.colorWheelTabs()->count(); ++i)
            Add(m_cPicker.colorWheelTabs()->widget(i));
        for (int i = 0; i < m_cPicker.numericTabs()->count(); ++i)
            Add(m_cPicker.numericTabs()->widget(i));
        Add(m_cPicker.historyWidget());
    }
    void Add(QWidget *pPage)
    {
        if (pPage->size().isEmpty())
            pPage->resize(pPage->sizeHint().expandedTo(QSize(180, 180)));
        m_aPages.emplace_back(pPage, QImage(pPage->size(), QImage::Format_ARGB32_Premultiplied));
    }
    void RepaintPages()
    {
        for (auto &[pPage, cImage] : m_aPages)
        {
            pPage->render(&cImage);
            benchmark::DoNotOptimize(cImage.constBits());
        }
    }

    bool m_bApplication = (BenchApplication(), true);
    QTemporaryDir m_cFolder;
    Target m_cTarget;
    QorvtColorPicker m_cPicker;
    QorvtColorRingWidget *m_pRing = nullptr;
    std::vector<std::pair<QWidget *, QImage>> m_aPages;
};

/// One drag step on the ring relayed through the dialog until every page has repainted.
void BM_PickerInteractiveEdit(benchmark::State &cState)
{
    PickerScene cScene;
    const QorvtColor aColours[] = {QorvtColor(1.f, 0.2f, 0.f, 1.f), QorvtColor(0.f, 0.4f, 1.f, 1.f)};
    int i = 0;
    for (auto _ : cState)
    {
        emit cScene.m_pRing->interactiveEdit(aColours[++i & 1]);
        cScene.RepaintPages();
    }
    cState.counters["pages"] = double(cScene.m_aPages.size());
}
BENCHMARK(BM_PickerInteractiveEdit)->Unit(benchmark::kMicrosecond);

/// One settled colour of the ring: every page takes it and the target's attribute is written.
void BM_PickerSettledColour(benchmark::State &cState)
{
    PickerScene cScene;
    const QorvtColor aColours[] = {QorvtColor(1.f, 0.2f, 0.f, 1.f), QorvtColor(0.f, 0.4f, 1.f, 1.f)};
    int i = 0;
    for (auto _ : cState)
        emit cScene.m_pRing->colorChanged(aColours[++i & 1]);
    if (cScene.m_cTarget.m_sColour.Value().isEmpty())
        cState.SkipWithError("the target was not written");
}
BENCHMARK(BM_PickerSettledColour)->Unit(benchmark::kMicrosecond);

} // namespace
