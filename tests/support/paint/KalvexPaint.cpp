// kalvex-paint: paints an OBJ file with the paint tools, without a display.
//   kalvex-paint [--tools all|Name,...] [--tile N] [--ratio F] [--threads N] [--flood] [--buffer]
//                [--correct H,S,V] in.obj out-folder
// Loads the file into a default scene, loads the plug-ins through the plug-in loader, adds a
// paint layer of N × N texel tiles (1024 by default, filled with one colour) to the default
// material's "Diffuse" channel and strokes once with each chosen tool in the order given: the
// model's U range is cut into one band per tool, tool i strokes band i along V (from 0.3 to
// 0.7 of the V range) with twenty dabs, each placed by a ray along the surface normal at the
// point whose texture coordinate is the dab's UV point. The radius is F times the box diagonal (0.02 by
// default); contrast 5 and hue shift 90° for the tools that use them. The scene's camera looks at
// the model from the front (+z) through a square view; Projection paints a checker picture from
// the camera's stencil. Clone first Ctrl-clicks the middle of the first band, then strokes its
// own; Clone and Blur paint from the view's picture, which the command draws itself (the level
// with its layer). Blur strokes over the first band (its line ends "(over the first band)");
// without an image filter it prints "Blur: skipped (no image filter)".
// --flood then floods the model through Projection with the checker against the view's depth;
// --buffer paints every stroke through the layer's paint buffer. --correct then corrects the
// layer's colours by a hue shift H (−180 … 180), a saturation S and a value V change (−100 …
// 100) as "Adjust Color..." does, and prints "Color correction: <texels> texels changed, <ms> ms".
// Writes every tile as
// "tile_u<U>_v<V>.png" into the folder, prints "<tool>: <dabs> dabs, <texels> texels changed,
// <ms> ms" per tool (and "Flood: <texels> texels changed, <ms> ms") and exits 0; a missing or
// unreadable file or a missing plug-in gives one line on standard error and exit code 1.
#include "AttributeFloatRange.h"
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Image.h"
#include "ImageFilter.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Operation.h"
#include "Preferences.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TexturePool.h"
#include "foundation/DataDirectory.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/MeshRendererChoice.h"
#include "render/Stencil.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/HeadlessCommand.h"
#include "support/paint/HeadlessPaintRender.h"
#include "support/paint/HeadlessPaintView.h"
#include "support/RayCastPicker.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QSurfaceFormat>

#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

/// The tools this command strokes with, in their default order.
const char *const s_aToolNames[] = {"Paint Brush", "Projection", "Airbrush", "Pencil",   "Paint Erase",
                                    "Clone",       "Dry Brush",  "Blur",     "Dodge",    "Burn",
                                    "Contrast",    "Sponge",     "Hue",      "Hue Shift", "Invert"};

struct Options
{
    int m_iTile = 1024;
    int m_iThreads = 0;
    float m_fRatio = 0.02f;
    bool m_bFlood = false;
    bool m_bCorrect = false;
    float m_aCorrection[3] = {0.0f, 0.0f, 0.0f}; ///< hue, saturation, value
    bool m_bBuffer = false;
    QString m_sInput;
    QString m_sFolder;
    QStringList m_aTools;
};

/// The tool's name as this command knows it (spaces and case ignored), or an empty text.
QString ToolByName(const QString &sName)
{
    for (const char *pName : s_aToolNames)
        if (QString::fromLatin1(pName).remove(QLatin1Char(' ')).compare(QString(sName).remove(QLatin1Char(' ')),
                                                                        Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(pName);
    return QString();
}

bool ParseOptions(const QStringList &aArguments, Options &o, QString &outError)
{
    QStringList aFiles;
    for (int i = 1; i < aArguments.size(); ++i)
    {
        const QString &s = aArguments[i];
        const bool bValue = i + 1 < aArguments.size();
        bool bNumber = true;
        if (s == QLatin1String("--tile") && bValue)
            o.m_iTile = aArguments[++i].toInt(&bNumber);
        else if (s == QLatin1String("--ratio") && bValue)
            o.m_fRatio = aArguments[++i].toFloat(&bNumber);
        else if (s == QLatin1String("--threads") && bValue)
        {
            if (!test::ParseThreadCount(aArguments[++i], o.m_iThreads, outError))
                return false;
        }
        else if (s == QLatin1String("--flood"))
            o.m_bFlood = true;
        else if (s == QLatin1String("--correct") && bValue)
        {
            const QStringList aValues = aArguments[++i].split(QLatin1Char(','));
            const float aLimits[3] = {180.0f, 100.0f, 100.0f};
            bNumber = aValues.size() == 3;
            for (int k = 0; bNumber && k < 3; ++k)
            {
                o.m_aCorrection[k] = aValues[k].toFloat(&bNumber);
                bNumber = bNumber && std::fabs(o.m_aCorrection[k]) <= aLimits[k];
            }
            o.m_bCorrect = true;
        }
        else if (s == QLatin1String("--buffer"))
            o.m_bBuffer = true;
        else if (s == QLatin1String("--tools") && bValue)
        {
            const QString sTools = aArguments[++i];
            if (sTools != QLatin1String("all"))
                for (const QString &sName : sTools.split(QLatin1Char(','), Qt::SkipEmptyParts))
                {
                    const QString sTool = ToolByName(sName.trimmed());
                    if (sTool.isEmpty())
                    {
                        outError = QStringLiteral("unknown tool \"%1\"").arg(sName);
                        return false;
                    }
                    if (!o.m_aTools.contains(sTool))
                        o.m_aTools << sTool;
                }
        }
        else if (s.startsWith(QLatin1String("--")))
        {
            outError = QStringLiteral("unknown option %1").arg(s);
            return false;
        }
        else
            aFiles << s;
        if (!bNumber || o.m_iTile < 16 || o.m_iTile > 16384 || (o.m_iTile & (o.m_iTile - 1)) != 0 ||
            !(o.m_fRatio > 0.0f) || o.m_fRatio > 1.0f)
        {
            outError = QStringLiteral("bad value for %1").arg(s);
            return false;
        }
    }
    if (aFiles.size() != 2)
    {
        outError = QStringLiteral("usage: kalvex-paint [--tools all|Name,...] [--tile N] [--ratio F] [--threads N] "
                                  "[--flood] [--buffer] [--correct H,S,V] in.obj out-folder");
        return false;
    }
    o.m_sInput = aFiles[0];
    o.m_sFolder = aFiles[1];
    if (o.m_aTools.isEmpty())
        for (const char *pName : s_aToolNames)
            o.m_aTools << QString::fromLatin1(pName);
    return true;
}

/// The active geometry and paint layer as this command sets them; the rest of the interface does nothing.
class PaintInterface : public detail::InterfaceServices
{
public:
    void SetActivePaintLayer(Layer *pLayer) override { m_pLayer = pLayer; }
    Layer *ActivePaintLayer() const override { return m_pLayer; }
    void SetActiveGeometry(Geometry *pGeometry) override { m_pGeometry = pGeometry; }
    Geometry *ActiveGeometry() const override { return m_pGeometry; }

private:
    Layer *m_pLayer = nullptr;
    Geometry *m_pGeometry = nullptr;
};

/// A hidden OpenGL context made current for the whole run.
struct HiddenContext
{
    bool Create()
    {
        QSurfaceFormat cFormat;
        // No version asked for: the driver then gives its highest compatibility profile.
        cFormat.setRenderableType(QSurfaceFormat::OpenGL);
        cFormat.setDepthBufferSize(24);
        cFormat.setStencilBufferSize(8);
        m_cSurface.setFormat(cFormat);
        m_cSurface.create();
        m_cContext.setFormat(cFormat);
        return m_cContext.create() && m_cContext.makeCurrent(&m_cSurface);
    }
    QOffscreenSurface m_cSurface;
    QOpenGLContext m_cContext;
};

/// The paint tool's configuration with the name, or null.
BrushConfiguration *ToolConfiguration(const ClassDesc *pClass, const QString &sName)
{
    for (unsigned i = 0; i < BrushOperation::ConfigurationCount(); ++i)
    {
        BrushConfiguration *p = BrushOperation::Configuration(i);
        if (p && p->OperationClass() == pClass && p->Name() == sName)
            return p;
    }
    return nullptr;
}

/// The stroke sample of a mouse dab at the hit: the brush's size and full strength.
void FillSample(const BrushOperation &cBrush, const SurfacePoint &cHit)
{
    BrushOperation::StrokeSample &cSample = BrushOperation::CurrentSample();
    cSample.m_pSurfacePoint = &cHit;
    cSample.m_cPosition = cHit.WorldPosition();
    cSample.m_fSize = cBrush.BrushSize();
    cSample.m_fRawStrength = 1.0f;
    cSample.m_fStrengthFactor = cBrush.BrushStrength();
    cSample.m_iSide = 0;
    cSample.m_bMirrored = false;
}

/// The texels of every tile of the pool, tile after tile, as RGBA bytes (rows from v's low end).
std::vector<std::vector<uint8_t>> ReadTiles(TexturePool &cPool)
{
    std::vector<std::vector<uint8_t>> aTiles;
    QOpenGLFunctions *pGL = QOpenGLContext::currentContext()->functions();
    for (unsigned i = 0; i < cPool.TileCount(); ++i)
    {
        Texture *pTile = cPool.Tile(cPool.TileArea(i), true);
        std::vector<uint8_t> aTexels;
        if (pTile && pTile->OpenGLName())
        {
            const unsigned w = pTile->Width(), h = pTile->Height();
            aTexels.resize(size_t(w) * h * 4);
            GLuint iFramebuffer = 0;
            GLint iPrevious = 0;
            pGL->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iPrevious);
            pGL->glGenFramebuffers(1, &iFramebuffer);
            pGL->glBindFramebuffer(GL_FRAMEBUFFER, iFramebuffer);
            pGL->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pTile->OpenGLName(), 0);
            pGL->glPixelStorei(GL_PACK_ALIGNMENT, 1);
            pGL->glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_RGBA, GL_UNSIGNED_BYTE, aTexels.data());
            pGL->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(iPrevious));
            pGL->glDeleteFramebuffers(1, &iFramebuffer);
        }
        aTiles.push_back(std::move(aTexels));
    }
    return aTiles;
}

/// The point of the level whose texture coordinate is (u, v): its face and the face's own
/// coordinates for `SurfacePoint::Fill`; false where no face holds the coordinate.
bool PointAtUV(const SubdivisionLevel &cLevel, float u, float v, unsigned &outFace, float &outS, float &outT)
{
    const bool bQuads = cLevel.Type() == Topology::typeQuad;
    constexpr float e = 1e-5f;
    auto UV = [](const TC &t) { return Vector(t.u, t.v, 0.0f); };
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        Vector p(u, v, 0.0f);
        if (bQuads)
        {
            // (s, t) over the corners 0 → 1 and 0 → 3, as the face's bilinear point has them.
            p.Relocate2DQuad(UV(cLevel.QuadVertexTC(f, 0)), UV(cLevel.QuadVertexTC(f, 1)), UV(cLevel.QuadVertexTC(f, 3)),
                             UV(cLevel.QuadVertexTC(f, 2)));
            if (!(p.x >= -e && p.x <= 1.0f + e && p.y >= -e && p.y <= 1.0f + e))
                continue;
        }
        else
        {
            const Vector t0 = UV(cLevel.TriangleVertexTC(f, 0));
            p = p - t0;
            p.Relocate2D(UV(cLevel.TriangleVertexTC(f, 1)) - t0, UV(cLevel.TriangleVertexTC(f, 2)) - t0);
            if (!(p.x >= -e && p.y >= -e && p.x + p.y <= 1.0f + e))
                continue;
        }
        outFace = f;
        outS = std::clamp(p.x, 0.0f, 1.0f);
        outT = std::clamp(p.y, 0.0f, 1.0f);
        return true;
    }
    return false;
}

int Run(const Options &o)
{
    // Made first so that it is still current while the command's scene deletes its textures.
    HiddenContext cContext;
    // Before the preferences, which log the folders they make.
    if (!QFileInfo(o.m_sInput).isReadable())
        return test::Fail("kalvex-paint", QStringLiteral("cannot read %1").arg(o.m_sInput));
    test::HeadlessCommand cCommand("kalvex-paint");
    if (!QDir().mkpath(o.m_sFolder))
        return cCommand.Fail(QStringLiteral("cannot make the folder %1").arg(o.m_sFolder));
    // The paint programs and the mixer read their shader files beside the program.
    detail::SetDataDirectory(QCoreApplication::applicationDirPath());
    if (!cContext.Create())
        return cCommand.Fail(QStringLiteral("no OpenGL context could be made"));
    const QString sPlugins = cCommand.LoadPlugins(
        QStringLiteral(KALVEX_PLUGIN_DIR), {QStringLiteral("Pigmentstroke"), QStringLiteral("Stratasheet"), QStringLiteral("StandardMaterial")});
    if (!sPlugins.isEmpty())
        return cCommand.Fail(sPlugins);
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Pigmentstroke"));
    if (!pClass)
        return cCommand.Fail(QStringLiteral("the paint plug-in did not register its brush"));
    detail::SetScreenSpacePickerClass(test::RayCastPicker::StaticClass());
    PaintInterface cInterface;
    test::HeadlessPaintView cView;
    if (o.m_bBuffer)
    {
        // Before the layer is made active, which connects its buffer to the strokes.
        Preferences *pPreferences = Kernel()->Preferences();
        auto *pSwitch = pPreferences ? dynamic_cast<AttributeInstance<bool> *>(
                                           pPreferences->AttributeByID(QStringLiteral("Enable paint buffer")))
                                     : nullptr;
        if (!pSwitch)
            return cCommand.Fail(QStringLiteral("the layer plug-in registered no \"Enable paint buffer\""));
        pSwitch->SetValue(true, Attribute::tfSilent);
        // The buffer's resolution follows the graphics memory, which the program's start-up
        // check hands the kernel (512 MiB where the driver does not tell).
        if (Kernel()->TotalVideoMemory() <= 0)
            detail::SetTotalVideoMemory(512LL << 20);
    }
    detail::InterfaceServices *pPreviousInterface = detail::InterfaceServices::Install(&cInterface);

    int iResult = 0;
    try
    {
        XGeometry *pGeometry = cCommand.ImportScene(o.m_sInput);
        XScene *pScene = cCommand.Scene();
        XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
        if (!pLevel || !pLevel->HasTC())
            test::Raise(QStringLiteral("%1 holds no mesh with texture coordinates").arg(o.m_sInput));
        pLevel->RecalculateNormals(true);
        Material *pMaterial = pScene->Material(0);
        auto *pChannel = pMaterial && pMaterial->TextureCount() > 0 ? dynamic_cast<LayerContainer *>(pMaterial->Texture(0))
                                                                     : nullptr;
        if (!pChannel)
            test::Raise(QStringLiteral("the default material has no \"Diffuse\" channel"));
        pGeometry->SetMaterial(pMaterial);
        cInterface.SetActiveGeometry(pGeometry);
        Layer *pLayer = pChannel->CreateLayer();
        auto *pPool = dynamic_cast<TexturePool *>(pLayer);
        if (!pPool)
            test::Raise(QStringLiteral("the \"Diffuse\" channel made no paint layer"));
        pPool->SetFileName(QStringLiteral("<%1,(0.6;0.4;0.3),opaque,8>").arg(o.m_iTile));
        pChannel->SetActiveLayer(pLayer);
        cInterface.SetActivePaintLayer(pLayer);

        // The UV range, and the tiles under it made before painting.
        float fLowU = 1e30f, fLowV = 1e30f, fHighU = -1e30f, fHighV = -1e30f;
        for (unsigned t = 0; t < pLevel->TCCount(); ++t)
        {
            fLowU = std::min(fLowU, pLevel->VertexTC(t).u);
            fLowV = std::min(fLowV, pLevel->VertexTC(t).v);
            fHighU = std::max(fHighU, pLevel->VertexTC(t).u);
            fHighV = std::max(fHighV, pLevel->VertexTC(t).v);
        }
        for (int u = int(std::floor(fLowU)); u < std::max(int(std::ceil(fHighU)), int(std::floor(fLowU)) + 1); ++u)
            for (int v = int(std::floor(fLowV)); v < std::max(int(std::ceil(fHighV)), int(std::floor(fLowV)) + 1); ++v)
                pPool->Tile(AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f)),
                            true);

        std::unique_ptr<BrushOperation> pBrush(dynamic_cast<BrushOperation *>(pClass->CreateInstances(1)));
        if (o.m_iThreads > 0)
            omp_set_num_threads(o.m_iThreads);
        test::RayCastPicker cPicker;
        const AxisAlignedBoundingBox cBox = pLevel->BoundingBox();
        const float fDiagonal =
            std::sqrt(cBox.XSize() * cBox.XSize() + cBox.YSize() * cBox.YSize() + cBox.ZSize() * cBox.ZSize());
        const float fRadius = o.m_fRatio * fDiagonal;
        AxisAlignedBoundingBox cWorldBox = cBox;
        cWorldBox.Transform(test::HeadlessPaintRender::LocalToWorld(*pLevel));
        XCamera *pCamera = cView.AimAt(*pScene, cWorldBox);
        Stencil *pStencil = pCamera ? cView.LoadCheckerStencil(*pCamera, o.m_sFolder) : nullptr;
        if (!pStencil)
            test::Raise(QStringLiteral("the checker stencil could not be loaded"));
        test::HeadlessPaintRender cRender(*pLevel, *pPool, *pCamera, test::HeadlessPaintView::s_iSide);
        cView.SetViewPort(cRender.View());

        // One dab at (u, v) of the UV range, placed by a ray along the surface normal; false
        // where the point has no face or the ray misses the level.
        const auto Dab = [&](float u, float v) {
            unsigned iFace = 0;
            float s = 0.0f, t = 0.0f;
            if (!PointAtUV(*pLevel, fLowU + u * (fHighU - fLowU), fLowV + v * (fHighV - fLowV), iFace, s, t))
                return false;
            SurfacePoint cCentre;
            cCentre.Fill(pLevel, iFace, s, t);
            const Vector cNormal = cCentre.WorldNormal();
            const Vector a = cCentre.WorldPosition() + cNormal * (0.05f * fDiagonal);
            const Vector b = cCentre.WorldPosition() - cNormal * (0.05f * fDiagonal);
            SurfacePoint cHit;
            if (!cPicker.PickSegment(a, b, cHit) || cHit.Mesh() != pLevel)
                return false;
            FillSample(*pBrush, cHit);
            AxisAlignedBoundingBox cDabBox;
            pBrush->MouseMove(0.0f, 0.0f, 0.0f, 0.0f, cDabBox);
            BrushOperation::CurrentSample().m_pSurfacePoint = nullptr;
            return true;
        };
        const auto Activate = [&](const QString &sTool) {
            BrushConfiguration *pTool = ToolConfiguration(pClass, sTool);
            if (!pTool)
                test::Raise(QStringLiteral("the tool %1 is not registered").arg(sTool));
            pBrush->SetActiveConfiguration(pTool);
            pBrush->SetBrushSize(fRadius);
            // Contrast and hue shift at their defaults leave every texel as it is.
            for (const auto &[pKey, fValue] : {std::pair("contrast", 5.0f), std::pair("hueShift", 90.0f)})
                if (auto *pSetting = dynamic_cast<AttributeFloatRange *>(pBrush->AttributeByID(QLatin1String(pKey))))
                    pSetting->SetValue(fValue, Attribute::tfSilent);
        };
        const auto Changed = [](const std::vector<std::vector<uint8_t>> &aBefore, const std::vector<std::vector<uint8_t>> &aAfter) {
            unsigned long long iChanged = 0;
            for (size_t t = 0; t < aAfter.size() && t < aBefore.size(); ++t)
                for (size_t i = 0; i + 3 < aAfter[t].size() && aBefore[t].size() == aAfter[t].size(); i += 4)
                    iChanged += std::memcmp(&aAfter[t][i], &aBefore[t][i], 4) != 0 ? 1u : 0u;
            return iChanged;
        };
        const auto Milliseconds = [](std::chrono::steady_clock::time_point tStart) {
            QOpenGLContext::currentContext()->functions()->glFinish();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count();
        };

        for (int iTool = 0; iTool < o.m_aTools.size(); ++iTool)
        {
            const QString &sTool = o.m_aTools[iTool];
            if (sTool == QLatin1String("Blur") &&
                Kernel()->PreferredDescendant(ImageFilter::StaticClass()) == ImageFilter::StaticClass())
            {
                std::printf("Blur: skipped (no image filter)\n");
                continue;
            }
            Activate(sTool);
            const bool bProjection = sTool == QLatin1String("Projection");
            test::HeadlessPaintView::ShowStencil(*pStencil, bProjection);
            const std::vector<std::vector<uint8_t>> aBefore = ReadTiles(*pPool);
            unsigned iDabs = 0;
            const auto tStart = std::chrono::steady_clock::now();
            Kernel()->m_pActiveBrush = pBrush.get();
            // Blur has nothing to blur in its own band: it strokes over the first band's paint.
            const bool bOverFirst = sTool == QLatin1String("Blur") && iTool > 0;
            const float u = (float(bOverFirst ? 0 : iTool) + 0.5f) / float(o.m_aTools.size());
            if (sTool == QLatin1String("Clone"))
            {
                // The source: the middle of the first band, Ctrl-clicked.
                pBrush->BeginStroke(pLevel, BrushOperation::Modifier(2), BrushOperation::ttDefault);
                Dab(0.5f / float(o.m_aTools.size()), 0.5f);
                pBrush->EndStroke();
            }
            pBrush->BeginStroke(pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
            for (int d = 0; d < 20; ++d)
                iDabs += Dab(u, 0.3f + 0.4f * float(d) / 19.0f) ? 1u : 0u;
            pBrush->EndStroke();
            Kernel()->m_pActiveBrush = nullptr;
            test::HeadlessPaintView::ShowStencil(*pStencil, false);
            const double fMs = Milliseconds(tStart);
            std::printf("%s: %u dabs, %llu texels changed, %.0f ms%s\n", qPrintable(sTool), iDabs,
                        Changed(aBefore, ReadTiles(*pPool)), fMs, bOverFirst ? " (over the first band)" : "");
        }
        if (o.m_bFlood)
        {
            Activate(QStringLiteral("Projection"));
            test::HeadlessPaintView::ShowStencil(*pStencil, true);
            cRender.RenderDepth();
            const std::vector<std::vector<uint8_t>> aBefore = ReadTiles(*pPool);
            const auto tStart = std::chrono::steady_clock::now();
            Kernel()->m_pActiveBrush = pBrush.get();
            // As the interface floods: inside a stroke of its own.
            pBrush->BeginStroke(pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
            pBrush->Flood(pLevel, 1.0f, false);
            pBrush->EndStroke();
            Kernel()->m_pActiveBrush = nullptr;
            test::HeadlessPaintView::ShowStencil(*pStencil, false);
            const double fMs = Milliseconds(tStart);
            std::printf("Flood: %llu texels changed, %.0f ms\n", Changed(aBefore, ReadTiles(*pPool)), fMs);
        }
        pBrush.reset();
        if (o.m_bCorrect)
        {
            // The corrector finds the active geometry's active paint layer when it is made.
            const ClassDesc *pCorrectorClass = ClassDesc::ByName(QStringLiteral("ColorCorrector"));
            std::unique_ptr<Node> pCorrector(pCorrectorClass ? pCorrectorClass->CreateInstances(1) : nullptr);
            auto *pOperation = dynamic_cast<Operation *>(pCorrector.get());
            if (!pOperation)
                test::Raise(QStringLiteral("the colour correction plug-in did not register \"ColorCorrector\""));
            const char *const aKeys[3] = {"Hue", "Saturation", "Value"};
            for (int k = 0; k < 3; ++k)
                if (auto *pSetting = dynamic_cast<AttributeFloatRange *>(pCorrector->AttributeByID(QLatin1String(aKeys[k]))))
                    pSetting->SetValue(o.m_aCorrection[k], Attribute::tfSilent);
            const std::vector<std::vector<uint8_t>> aBefore = ReadTiles(*pPool);
            const auto tStart = std::chrono::steady_clock::now();
            Kernel()->DoOperation(pOperation, false);
            const double fMs = Milliseconds(tStart);
            std::printf("Color correction: %llu texels changed, %.0f ms\n", Changed(aBefore, ReadTiles(*pPool)), fMs);
        }

        // What the camera sees of the painted model, over white.
        {
            std::unique_ptr<Image> pView(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
            cRender.RenderFrame(test::HeadlessPaintView::s_iSide, test::HeadlessPaintView::s_iSide, *pView, false);
            QImage cView(test::HeadlessPaintView::s_iSide, test::HeadlessPaintView::s_iSide, QImage::Format_RGBA8888);
            cView.fill(Qt::white);
            for (int y = 0; y < cView.height(); ++y)
                if (const auto *pRow = static_cast<const uint8_t *>(pView->Data(y, false)))
                    for (int x = 0; x < cView.width(); ++x)
                        if (pRow[4 * x + 3] != 0)
                            std::memcpy(cView.scanLine(y) + 4 * x, pRow + 4 * x, 4);
            const QString sFile = QDir(o.m_sFolder).filePath(QStringLiteral("view.png"));
            if (!cView.mirrored().save(sFile, "PNG"))
                test::Raise(QStringLiteral("%1 could not be written").arg(sFile));
        }

        const std::vector<std::vector<uint8_t>> aTiles = ReadTiles(*pPool);
        for (unsigned i = 0; i < aTiles.size(); ++i)
        {
            Texture *pTile = pPool->Tile(i);
            const AxisAlignedBoundingBox cArea = pPool->TileArea(i);
            if (!pTile || aTiles[i].empty())
                continue;
            // Rows are stored from v's low end; the picture shows v upward.
            QImage cImage(aTiles[i].data(), int(pTile->Width()), int(pTile->Height()), int(pTile->Width()) * 4,
                          QImage::Format_RGBA8888);
            const QString sFile = QDir(o.m_sFolder).filePath(
                QStringLiteral("tile_u%1_v%2.png").arg(int(std::floor(cArea.low.x))).arg(int(std::floor(cArea.low.y))));
            if (!cImage.mirrored().save(sFile, "PNG"))
                test::Raise(QStringLiteral("%1 could not be written").arg(sFile));
        }
    }
    catch (Error *pError)
    {
        iResult = cCommand.Fail(pError->Message());
        pError->Discard();
    }
    Kernel()->m_pActiveBrush = nullptr;
    cInterface.SetActivePaintLayer(nullptr);
    detail::InterfaceServices::Install(pPreviousInterface);
    return iResult;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication cApplication(argc, argv);
    Options o;
    QString sError;
    if (!ParseOptions(QCoreApplication::arguments(), o, sError))
        return test::Fail("kalvex-paint", sError);
    return Run(o);
}
