// The detection run: the scene drawn once more into a small buffer of tile identifiers and
// texture footprints, read back into a histogram of the tiles the view shows.
#include "Patchstat.h"

#include "PatchstatPreferences.h"
#include "Shadercoat/CgProgram.h"

#include "Block.h"
#include "BrushOperation.h"
#include "Camera.h"
#include "CurrentGLFunctions.h"
#include "Geometry.h"
#include "Kernel.h"
#include "MeshRenderer.h"
#include "MirrorConfiguration.h"
#include "RenderTarget.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "Transformation.h"
#include "ViewPort.h"

#include <QtCore/QScopeGuard>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kalvex {

namespace {

/// The OpenGL state the run changes, saved at construction and given back at destruction:
/// viewport, enables, shading, polygon mode, masks, clear values and both matrices.
class SavedGLState
{
public:
    explicit SavedGLState(QOpenGLFunctions_4_5_Compatibility &gl) : m_gl(gl)
    {
        // The attribute stack keeps the matrix mode (transform bit) but not the matrices
        // themselves, so the projection and modelview matrices go onto their own stacks.
        m_gl.glPushAttrib(GL_VIEWPORT_BIT | GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT |
                          GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT | GL_TEXTURE_BIT | GL_TRANSFORM_BIT);
        m_gl.glMatrixMode(GL_PROJECTION);
        m_gl.glPushMatrix();
        m_gl.glMatrixMode(GL_MODELVIEW);
        m_gl.glPushMatrix();
    }
    ~SavedGLState()
    {
        // Popping the matrices switches the matrix mode, so the attributes come last:
        // `glPopAttrib` then brings back the mode that was set before the run.
        m_gl.glMatrixMode(GL_PROJECTION);
        m_gl.glPopMatrix();
        m_gl.glMatrixMode(GL_MODELVIEW);
        m_gl.glPopMatrix();
        m_gl.glPopAttrib();
    }
    SavedGLState(const SavedGLState &) = delete;
    SavedGLState &operator=(const SavedGLState &) = delete;

private:
    QOpenGLFunctions_4_5_Compatibility &m_gl;
};

/// The camera's placement, put back when the placement goes out of scope.
class CameraPlacement
{
public:
    explicit CameraPlacement(Camera &cCamera)
        : m_cCamera(cCamera), m_cForward(cCamera.Forward()), m_cUp(cCamera.Up()), m_cRight(cCamera.Right()),
          m_cPosition(cCamera.Position())
    {
    }
    ~CameraPlacement() { Restore(); }
    CameraPlacement(const CameraPlacement &) = delete;
    CameraPlacement &operator=(const CameraPlacement &) = delete;

    /// Places the camera as seen through the mirror.
    void Mirror(const Matrix &cMirror)
    {
        // Directions are transformed with 0 and the position with 1, so that a shift in the mirror
        // moves the camera but does not bend its axes. The input is the saved placement and not
        // the camera's current one, so a second call gives the same mirrored view instead of
        // mirroring back.
        m_cCamera.SetForwardUpRight(cMirror.Transform(m_cForward, 0.0f), cMirror.Transform(m_cUp, 0.0f),
                                    cMirror.Transform(m_cRight, 0.0f));
        m_cCamera.SetPosition(cMirror.Transform(m_cPosition, 1.0f));
    }
    void Restore()
    {
        m_cCamera.SetForwardUpRight(m_cForward, m_cUp, m_cRight);
        m_cCamera.SetPosition(m_cPosition);
    }

private:
    Camera &m_cCamera;
    Vector m_cForward, m_cUp, m_cRight, m_cPosition;
};

// The placement is that of the geometry owning the active level, which need not be the argument.
// Without a level, an owner or a transformation the identity is returned, so the geometry is drawn
// where its vertices are.
Matrix LocalToWorld(Geometry &cGeometry)
{
    Matrix cMatrix;
    cMatrix.SetIdentity();
    SubdivisionLevel *pLevel = cGeometry.ActiveLevel();
    Geometry *pOwner = pLevel ? pLevel->Geometry() : nullptr;
    if (Transformation *pPlacement = pOwner ? pOwner->Transformation() : nullptr)
        cMatrix = pPlacement->LocalToWorldMatrix();
    return cMatrix;
}

// Starts a pass with the camera's plain projection. `glClear` obeys the colour mask, depth mask
// and scissor test, so these must be set before the call.
void ClearBuffer(QOpenGLFunctions_4_5_Compatibility &gl, Camera &cCamera)
{
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDisable(GL_CULL_FACE);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(cCamera.Matrix(false));
}

// Reads from the active render target, so it must run before the target is restored. A pixel takes
// 16 bytes, which every pack alignment OpenGL allows (1, 2, 4, 8) divides, so the rows carry no
// padding.
std::vector<float> ReadBuffer(QOpenGLFunctions_4_5_Compatibility &gl, int w, int h)
{
    std::vector<float> aPixels(size_t(w) * size_t(h) * 4, 0.0f);
    gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, aPixels.data());
    return aPixels;
}

// Sorts in descending order: counts 5 and 900 give 1, which puts 900 first. The counts are
// compared and not subtracted, because an unsigned difference such as 5 − 900 would wrap round.
int CompareByCount(const void *pA, const void *pB)
{
    const uint32_t a = static_cast<const HistogramEntry *>(pA)->m_iCount;
    const uint32_t b = static_cast<const HistogramEntry *>(pB)->m_iCount;
    return a > b ? -1 : a < b ? 1 : 0;
}

} // namespace

void Patchstat::PrepareTextureAndShaders()
{
    if (!m_pColorTexture)
    {
        // The word `class` is needed because the function `Kernel()` hides the type of the same
        // name.
        class Kernel *pKernel = Kernel();
        m_pColorTexture = dynamic_cast<Texture *>(pKernel->CreateClassInstance(Texture::StaticClass()));
        m_pDepthTexture = dynamic_cast<Texture *>(pKernel->CreateClassInstance(Texture::StaticClass()));
        m_pRenderTarget = dynamic_cast<RenderTarget *>(pKernel->CreateClassInstance(RenderTarget::StaticClass()));
    }
    if (!m_pVertexProgram)
    {
        m_pVertexProgram = new CgProgram(QStringLiteral("Shaders/TileIDVertex.bin"), 0);
        m_pFragmentProgram = new CgProgram(QStringLiteral("Shaders/TileIDFragment.bin"), 1);
    }
    m_pVertexProgram->Bind();
    m_pFragmentProgram->Bind();
}

bool Patchstat::DetectVisibleTiles(TileTable &outTable, Store<HistogramEntry> &outHistogram)
{
    class Kernel *pKernel = Kernel();
    Scene *pScene = pKernel->Scene();
    BrushOperation *pBrush = pKernel->m_pActiveBrush.Value();
    Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    ViewPort *pView = pKernel->ViewPort();
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    // Tested before anything is changed: a nested call leaves here without clearing the flag of
    // the run that is under way. A missing scene shows up as a null camera.
    if (m_bBusy || !pBrush || !pCamera || !pView || !pGL)
        return false;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    m_bBusy = true;
    // The guards act also when an `Error` leaves the run.
    const auto cNotBusy = qScopeGuard([this] { m_bBusy = false; });
    const SavedGLState cSavedState(gl);

    PrepareTextureAndShaders();
    const auto cUnbind = qScopeGuard([this] {
        m_pVertexProgram->Unbind();
        m_pFragmentProgram->Unbind();
    });
    // The casts in `PrepareTextureAndShaders` give null for an object of another type. Returning
    // here still unbinds the programs and restores the state, as the guards above already exist.
    if (!m_pColorTexture || !m_pDepthTexture || !m_pRenderTarget)
        return false;

    // The buffer is the view divided by 2^shift: 1 at accuracy 1, 8 at 0.4, 32 at 0. The
    // setting is a float (0.4 is stored a little above it), so the product is rounded to
    // a millionth before it is cut to a whole number.
    const double fAccuracy = PatchstatPreferences::Accuracy();
    const int iShift = std::clamp(int(std::floor((1.0 - fAccuracy) * 5.0 + 1e-6)), 0, 5);
    const float fFactor = float(1 << iShift);
    // A view of 1920 × 1080 with factor 8 gives a buffer of 240 × 135. A side shorter than the
    // factor, such as 31 pixels at factor 32, gives 0 and ends the run below.
    const int h = int(std::floor(float(pView->Height()) / fFactor));
    const int w = int(std::floor(float(pView->Width()) / fFactor));
    if (w <= 0 || h <= 0)
        return false;
    // 32-bit floats hold every identifier exactly; 16-bit ones stop at 2048.
    m_pColorTexture->Create(unsigned(w), unsigned(h), 4, Image::e32float);
    m_pDepthTexture->Create(unsigned(w), unsigned(h), 1, Image::eDepth6);
    m_pRenderTarget->SetSize(0, 0);
    m_pRenderTarget->Attach(m_pColorTexture, RenderTarget::slColor0);
    m_pRenderTarget->Attach(m_pDepthTexture, RenderTarget::slDepth);
    m_pRenderTarget->Activate();
    // Declared last, so it acts first: the target is restored, then the programs are unbound, the
    // OpenGL state is popped and the busy flag falls.
    const auto cRestoreTarget = qScopeGuard([this] { m_pRenderTarget->Restore(); });

    gl.glViewport(0, 0, w, h);
    gl.glShadeModel(GL_SMOOTH);
    gl.glDisable(GL_LIGHTING);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.glDisable(GL_TEXTURE_2D);
    // A scissor box left on would also cut `glClear`, and blending would mix the identifiers of
    // two tiles into the number of a third.
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glDisable(GL_BLEND);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glDepthMask(GL_TRUE);
    // A pixel that no tile covers keeps red 0, the identifier of the placeholder, which
    // `LoadTiles` passes over.
    gl.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    ClearBuffer(gl, *pCamera);

    outTable = BuildTileTable();
    // The camera's plain matrix: its pixel-space form scales by the view's size over the
    // active target's, which would magnify the scene in a buffer smaller than the view.
    const Matrix cViewProjection = pCamera->Matrix(false);
    // The level and the renderer are used without a null check, because the table lists draws only
    // for geometries that have both.
    auto Draw = [&](const TileDraw &cDraw, const Matrix &cPlacement) {
        MeshRenderer *pRenderer = cDraw.m_pGeometry->ActiveLevel()->Renderer(1.0f);
        m_pVertexProgram->SetMatrixParameter(QStringLiteral("mTransformation"), cPlacement);
        m_pFragmentProgram->SetScalarParameter(QStringLiteral("vTileID"), float(cDraw.m_iTileID));
        pRenderer->Render(nullptr, true, pCamera, cDraw.m_cArea);
    };
    for (const TileDraw &cDraw : outTable.m_aDraws)
    {
        const Matrix cLocalToWorld = LocalToWorld(*cDraw.m_pGeometry);
        // The modelview matrix holds the geometry's placement alone; the camera's part is in the
        // projection matrix that `ClearBuffer` loaded.
        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadMatrixf(cLocalToWorld);
        Draw(cDraw, cLocalToWorld * cViewProjection);
    }

    const uint32_t iEntries = outTable.m_aTiles.ItemCount();
    outHistogram.Clear();
    // Entry i must stand at position i while pixels are added, since the red value is used as the
    // position. The detail starts at 100 and is blended down: at conservativeness 0.5 a first
    // footprint of 0.01 gives 50.005, a second one 25.0075.
    for (uint32_t i = 0; i < iEntries; ++i)
        outHistogram.Add(HistogramEntry{i, 0, 100.0f});
    const float fConservativeness = PatchstatPreferences::Conservativeness();
    {
        const std::vector<float> aPixels = ReadBuffer(gl, w, h);
        AccumulateHistogram(aPixels.data(), size_t(w) * size_t(h), outHistogram, fConservativeness, false);
    }

    // Tangent mirroring (mode 7) is handled by the loader through the mirror table.
    const MirrorConfiguration &cMirror = pBrush->MirrorConfig();
    if (cMirror.MirrorMode() != 0 && cMirror.MirrorMode() != 7)
    {
        // Without this second clear the pixels of the first pass would be counted again and its
        // depths would hide mirrored tiles. The mirrored counts add to the same histogram, so a
        // tile seen both ways sums its pixels.
        ClearBuffer(gl, *pCamera);
        const Matrix cReflection = cMirror.TransformationMatrix(pView->CursorSurfacePoint(false), false);
        CameraPlacement cPlacement(*pCamera);
        cPlacement.Mirror(cReflection);
        gl.glMatrixMode(GL_PROJECTION);
        gl.glLoadMatrixf(pCamera->Matrix(false));
        // The camera stands in its mirrored place only while its matrix is taken or a tile is
        // drawn. If a draw throws, the destructor of `cPlacement` puts it back.
        cPlacement.Restore();
        for (const TileDraw &cDraw : outTable.m_aDraws)
        {
            const Matrix cLocalToWorld = LocalToWorld(*cDraw.m_pGeometry);
            gl.glMatrixMode(GL_MODELVIEW);
            gl.glLoadMatrixf(cReflection * cLocalToWorld);
            cPlacement.Mirror(cReflection);
            Draw(cDraw, cLocalToWorld * pCamera->Matrix(false));
            cPlacement.Restore();
        }
        const std::vector<float> aPixels = ReadBuffer(gl, w, h);
        // A mirrored pass keeps the smaller footprint instead of blending: a detail of 0.5 becomes
        // 0.2 for a footprint of 0.2 and stays 0.5 for one of 2.
        AccumulateHistogram(aPixels.data(), size_t(w) * size_t(h), outHistogram, fConservativeness, true);
    }

    // Sorting comes after the last accumulation, as it breaks the match of position and
    // identifier; from here on only `m_iTileID` leads to the tile.
    if (outHistogram.ItemCount() > 1)
        QuickSort(&outHistogram[0], outHistogram.ItemCount(), sizeof(HistogramEntry), &CompareByCount);
    return true;
}

void Patchstat::RedrawBuffer()
{
    TileTable cTable;
    Store<HistogramEntry> aHistogram(true, "tile histogram");
    // When the loading starts, the detection has already given back the render target, the OpenGL
    // state and the busy flag.
    if (DetectVisibleTiles(cTable, aHistogram))
        LoadTiles(cTable.m_aTiles, aHistogram);
}

} // namespace kalvex
