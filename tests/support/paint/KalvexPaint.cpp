// kalvex-paint: paints an OBJ file with the paint tools, without a display.
//   kalvex-paint [--tools all|Name,...] [--tile N] [--ratio F] [--threads N] in.obj out-folder
// Loads the file into a default scene, loads the plug-ins through the plug-in loader, adds a
// paint layer of N × N texel tiles (1024 by default, filled with one colour) to the default
// material's "Diffuse" channel and strokes once with each chosen tool in the order given: the
// model's U range is cut into one band per tool, tool i strokes band i along V (from 0.3 to
// 0.7 of the V range) with twenty dabs, each placed by a ray along the normal of the face whose
// UV centre lies nearest the dab's UV point. The radius is F times the box diagonal (0.02 by
// default). Writes every tile as "tile_u<U>_v<V>.png" into the folder, prints
// "<tool>: <dabs> dabs, <texels> texels changed, <ms> ms" per tool and exits 0; a missing or
// unreadable file or a missing plug-in gives one line on standard error and exit code 1.
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Plugin.h"
#include "Preferences.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TexturePool.h"
#include "app/PluginLoader.h"
#include "foundation/DataDirectory.h"
#include "foundation/DocumentsFolder.h"
#include "foundation/Interactivity.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/MeshRendererChoice.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/RayCastPicker.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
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
const char *const s_aToolNames[] = {"Paint Brush", "Airbrush", "Pencil", "Paint Erase", "Dry Brush", "Dodge",
                                    "Burn",        "Contrast", "Sponge", "Hue",         "Hue Shift", "Invert"};

struct Options
{
    int m_iTile = 1024;
    int m_iThreads = 0;
    float m_fRatio = 0.02f;
    QString m_sInput;
    QString m_sFolder;
    QStringList m_aTools;
};

int Fail(const QString &sLine)
{
    std::fprintf(stderr, "kalvex-paint: %s\n", qPrintable(sLine));
    return 1;
}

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
            // Never handed to the run time unless it is a count it can start.
            const QString sCount = aArguments[++i];
            o.m_iThreads = sCount.toInt(&bNumber);
            if (!bNumber || o.m_iThreads < 1 || o.m_iThreads > 1024)
            {
                outError = QStringLiteral("--threads takes a number of threads from 1 to 1024, not \"%1\"").arg(sCount);
                return false;
            }
        }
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
                                  "in.obj out-folder");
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

/// The face whose UV centre lies nearest the point, or the face count when there is none.
unsigned FaceAtUV(const SubdivisionLevel &cLevel, float u, float v)
{
    const bool bQuads = cLevel.Type() == Topology::typeQuad;
    const unsigned n = bQuads ? 4 : 3;
    unsigned iBest = cLevel.FaceCount();
    float fBest = 1e30f;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        float cu = 0.0f, cv = 0.0f;
        for (unsigned k = 0; k < n; ++k)
        {
            const TC &t = bQuads ? cLevel.QuadVertexTC(f, k) : cLevel.TriangleVertexTC(f, k);
            cu += t.u / float(n);
            cv += t.v / float(n);
        }
        const float d = (cu - u) * (cu - u) + (cv - v) * (cv - v);
        if (d < fBest)
        {
            fBest = d;
            iBest = f;
        }
    }
    return iBest;
}

int Run(const Options &o)
{
    if (!QFileInfo(o.m_sInput).isReadable())
        return Fail(QStringLiteral("cannot read %1").arg(o.m_sInput));
    if (!QDir().mkpath(o.m_sFolder))
        return Fail(QStringLiteral("cannot make the folder %1").arg(o.m_sFolder));
    detail::SetNonInteractive(true);
    QTemporaryDir cDocuments;
    detail::SetDocumentsFolder(cDocuments.path());
    new Preferences(); // the kernel keeps it for the process
    // The paint programs and the mixer read their shader files beside the program.
    detail::SetDataDirectory(QCoreApplication::applicationDirPath());

    const QString sFolder = QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/Pigmentstroke.kvp")).exists()
                                ? QCoreApplication::applicationDirPath()
                                : QStringLiteral(KALVEX_PLUGIN_DIR);
    for (const char *pPlugin : {"Pigmentstroke", "Stratasheet", "StandardMaterial"})
        if (!QFileInfo(sFolder + QStringLiteral("/%1.kvp").arg(QLatin1String(pPlugin))).exists())
            return Fail(QStringLiteral("the plug-in %1.kvp is missing").arg(QLatin1String(pPlugin)));
    HiddenContext cContext;
    if (!cContext.Create())
        return Fail(QStringLiteral("no OpenGL context could be made"));
    try
    {
        detail::LoadPluginsFrom({sFolder + QLatin1Char('/')});
    }
    catch (Error *pError)
    {
        const QString sMessage = pError->Message();
        pError->Discard();
        return Fail(QStringLiteral("the plug-ins could not be loaded: %1").arg(sMessage));
    }
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_pInitialize)
            cPlugin.m_pInitialize();
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Pigmentstroke"));
    if (!pClass)
        return Fail(QStringLiteral("the paint plug-in did not register its brush"));
    detail::SetScreenSpacePickerClass(test::RayCastPicker::StaticClass());
    PaintInterface cInterface;
    detail::InterfaceServices *pPreviousInterface = detail::InterfaceServices::Install(&cInterface);

    auto *pScene = new XScene();
    detail::MakeSceneCurrent(pScene);
    pScene->CreateDefaultMaterial();
    pScene->CreateDefaultCameras();
    int iResult = 0;
    try
    {
        Scene::LoadData cData(true, -1, 0);
        if (!pScene->Import(o.m_sInput, cData, false, true) || pScene->GeometryCount() == 0)
            throw new Error(QStringLiteral("%1 holds no mesh that could be imported").arg(o.m_sInput), Error::ecGeneral,
                            nullptr, nullptr, 0);
        auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0));
        XSubdivisionLevel *pLevel = pGeometry ? pGeometry->GetHighestLevel() : nullptr;
        if (!pLevel || !pLevel->HasTC())
            throw new Error(QStringLiteral("%1 holds no mesh with texture coordinates").arg(o.m_sInput), Error::ecGeneral,
                            nullptr, nullptr, 0);
        pLevel->RecalculateNormals(true);
        Material *pMaterial = pScene->Material(0);
        auto *pChannel = pMaterial && pMaterial->TextureCount() > 0 ? dynamic_cast<LayerContainer *>(pMaterial->Texture(0))
                                                                     : nullptr;
        if (!pChannel)
            throw new Error(QStringLiteral("the default material has no \"Diffuse\" channel"), Error::ecGeneral, nullptr,
                            nullptr, 0);
        pGeometry->SetMaterial(pMaterial);
        cInterface.SetActiveGeometry(pGeometry);
        Layer *pLayer = pChannel->CreateLayer();
        auto *pPool = dynamic_cast<TexturePool *>(pLayer);
        if (!pPool)
            throw new Error(QStringLiteral("the \"Diffuse\" channel made no paint layer"), Error::ecGeneral, nullptr, nullptr, 0);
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
        const float fBand = (fHighU - fLowU) / float(o.m_aTools.size());
        for (int iTool = 0; iTool < o.m_aTools.size(); ++iTool)
        {
            BrushConfiguration *pTool = ToolConfiguration(pClass, o.m_aTools[iTool]);
            if (!pTool)
                throw new Error(QStringLiteral("the tool %1 is not registered").arg(o.m_aTools[iTool]), Error::ecGeneral,
                                nullptr, nullptr, 0);
            pBrush->SetActiveConfiguration(pTool);
            pBrush->SetBrushSize(fRadius);
            const std::vector<std::vector<uint8_t>> aBefore = ReadTiles(*pPool);
            unsigned iDabs = 0;
            const auto tStart = std::chrono::steady_clock::now();
            Kernel()->m_pActiveBrush = pBrush.get();
            pBrush->BeginStroke(pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
            for (int d = 0; d < 20; ++d)
            {
                const float u = fLowU + (float(iTool) + 0.5f) * fBand;
                const float v = fLowV + (0.3f + 0.4f * float(d) / 19.0f) * (fHighV - fLowV);
                const unsigned iFace = FaceAtUV(*pLevel, u, v);
                if (iFace >= pLevel->FaceCount())
                    continue;
                SurfacePoint cCentre;
                cCentre.Fill(pLevel, iFace, 0.5f, 0.5f);
                const Vector cNormal = cCentre.WorldNormal();
                const Vector a = cCentre.WorldPosition() + cNormal * (0.05f * fDiagonal);
                const Vector b = cCentre.WorldPosition() - cNormal * (0.05f * fDiagonal);
                SurfacePoint cHit;
                if (!cPicker.PickSegment(a, b, cHit) || cHit.Mesh() != pLevel)
                    continue;
                FillSample(*pBrush, cHit);
                AxisAlignedBoundingBox cDabBox;
                pBrush->MouseMove(0.0f, 0.0f, 0.0f, 0.0f, cDabBox);
                BrushOperation::CurrentSample().m_pSurfacePoint = nullptr;
                ++iDabs;
            }
            pBrush->EndStroke();
            Kernel()->m_pActiveBrush = nullptr;
            QOpenGLContext::currentContext()->functions()->glFinish();
            const double fMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count();
            const std::vector<std::vector<uint8_t>> aAfter = ReadTiles(*pPool);
            unsigned long long iChanged = 0;
            for (size_t t = 0; t < aAfter.size() && t < aBefore.size(); ++t)
                for (size_t i = 0; i + 3 < aAfter[t].size() && aBefore[t].size() == aAfter[t].size(); i += 4)
                    iChanged += std::memcmp(&aAfter[t][i], &aBefore[t][i], 4) != 0 ? 1u : 0u;
            std::printf("%s: %u dabs, %llu texels changed, %.0f ms\n", qPrintable(o.m_aTools[iTool]), iDabs, iChanged, fMs);
        }
        pBrush.reset();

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
                throw new Error(QStringLiteral("%1 could not be written").arg(sFile), Error::ecGeneral, nullptr, nullptr, 0);
        }
    }
    catch (Error *pError)
    {
        iResult = Fail(pError->Message());
        pError->Discard();
    }
    Kernel()->m_pActiveBrush = nullptr;
    cInterface.SetActivePaintLayer(nullptr);
    detail::MakeSceneCurrent(nullptr);
    delete pScene;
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
        return Fail(sError);
    return Run(o);
}
