// Flooding a whole level through the stencil: every visible face collected at once, without a
// stamp or a brush radius, drawn with the view's depth so that only what the view sees gets
// the stencil, and recorded as one undo step.
#include "Pigmentstroke.h"

#include "PaintGL.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "TexturePool.h"
#include "ViewPort.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kalvex {

namespace {

using paintgl::CurrentGL;
using paintgl::GL;

/// The tolerance without a depth picture to measure.
constexpr float s_fDefaultDepthTolerance = 0.0001f;

/// The depth values of the view's depth texture, as many as the texture itself holds.
std::vector<float> ViewDepths()
{
    ViewPort *pView = Kernel()->ViewPort();
    const Texture *pDepth = pView ? pView->ViewPortState().m_pDepth : nullptr;
    GL *pGL = CurrentGL();
    if (!pDepth || !pDepth->OpenGLName() || !pGL)
        return {};
    GLint iPrevious = 0;
    pGL->glGetIntegerv(GL_TEXTURE_BINDING_2D, &iPrevious);
    pGL->glBindTexture(GL_TEXTURE_2D, pDepth->OpenGLName());
    // The texture's own size, never the view's: a resized view must not overrun the buffer.
    GLint iWidth = 0, iHeight = 0;
    pGL->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &iWidth);
    pGL->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &iHeight);
    std::vector<float> aDepths;
    if (iWidth > 0 && iHeight > 0)
    {
        aDepths.resize(size_t(iWidth) * size_t(iHeight));
        pGL->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        pGL->glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, aDepths.data());
    }
    pGL->glBindTexture(GL_TEXTURE_2D, GLuint(iPrevious));
    return aDepths;
}

} // namespace

float Pigmentstroke::DepthTolerance(const float *pDepths, size_t iCount)
{
    // The pass runs over every pixel of the view: selects instead of branches, in lanes of a
    // fixed count that the compiler keeps in vector registers. The lowest counts drawn depths
    // above 0, the highest any below 1 (NaNs count as none).
    constexpr size_t s_iLanes = 16;
    std::array<float, s_iLanes> aLowest, aHighest;
    aLowest.fill(1.0f);
    aHighest.fill(0.0f);
    const auto Take = [](float &fLow, float &fHigh, float f) {
        const float fDrawn = f > 0.0f && f < 1.0f ? f : 1.0f;
        const float fBelowOne = f < 1.0f ? f : 0.0f;
        fLow = fLow < fDrawn ? fLow : fDrawn;
        fHigh = fHigh > fBelowOne ? fHigh : fBelowOne;
    };
    size_t i = 0;
    for (; i + s_iLanes <= iCount; i += s_iLanes)
        for (size_t k = 0; k < s_iLanes; ++k)
            Take(aLowest[k], aHighest[k], pDepths[i + k]);
    for (; i < iCount; ++i)
        Take(aLowest[0], aHighest[0], pDepths[i]);
    float fLowest = *std::min_element(aLowest.begin(), aLowest.end());
    float fHighest = *std::max_element(aHighest.begin(), aHighest.end());
    // Nothing drawn: the whole depth range counts.
    if (fLowest == 1.0f)
        fLowest = 0.0f;
    if (fHighest == 0.0f)
        fHighest = 1.0f;
    const float fRange = fHighest - fLowest;
    return fRange >= 0.001f ? fRange * 0.001f : 0.000001f;
}

void Pigmentstroke::Flood(Mesh *pMesh, float fStrength, bool bFacing)
{
    m_bFlooding = true;
    // Each flood is an undo step of its own: a brush that floods again (one geometry after
    // the other) must not take its next recording for the undo of the previous one.
    m_iUndoState = usNotRecorded;
    m_pDirty = nullptr;
    m_bGLNeedsSetUp = true;
    Kernel()->Log(QStringLiteral("Pigmentstroke::Flood\n"));
    SetActiveConfiguration(ActiveConfiguration());
    m_bStamp = IsMaskEnabled(mtStamp);
    // A flood paints the stencil: without one enabled it would paint whatever image the
    // stencil object last held.
    const bool bStencilEnabled = IsMaskEnabled(mtStencil);
    m_bStencil = true;
    if (!m_pStencil || !bStencilEnabled || m_eToolKind == tkClone || m_eToolKind == tkBlur)
    {
        Kernel()->Log(QStringLiteral("Pigmentstroke::Flood -- ERROR -- not UsingStencil\n"));
        Kernel()->SetStatus(Kernel::stError, tr("Flood painting needs a stencil. Please select a stencil."));
        return;
    }
    auto *pLevel = dynamic_cast<SubdivisionLevel *>(pMesh);
    if (!pLevel)
        return;

    GL *pGL = CurrentGL();
    if (pGL)
    {
        pGL->glGenFramebuffers(1, &m_iFramebuffer);
        pGL->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_iSavedFramebuffer);
        RestoreGLState();
        pGL->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_iSavedFramebuffer));
    }
    Scene *pScene = Kernel()->Scene();
    if (!m_pActiveTexture && pScene)
        m_pActiveTexture = pScene->ActiveTexture();
    m_pCurrentLevel = pLevel;
    m_pMesh = pLevel;
    m_iDivisor = 1;
    if (!pLevel->HasExpandedTCs())
        pLevel->CreateExpandedTCs();
    SetupStencil();
    // The stencil coordinates of the flood's vertices come through the stencil's own matrix,
    // never the one the last dab left (none before the first dab, a source's after Clone).
    m_cProjection = m_cDabProjection;
    DeleteDabStamp();
    SetDabRadius(BrushSize());
    m_fLocalRadius = m_pOpacityTexture ? -2.0f : -1.0f;
    // A flood is one full-pressure dab: the strength of the last stroke's dab (none before the
    // first stroke) must not decide it.
    m_fDabStrength = 1.0f;
    m_aVertexEntries.assign(pLevel->VertexCount(), s_iNoEntry);
    ReserveDabBuffers();
    pLevel->ClearFaceTempStates();
    const std::vector<float> aDepths = ViewDepths();
    m_fDepthTolerance = aDepths.empty() ? s_fDefaultDepthTolerance : DepthTolerance(aDepths.data(), aDepths.size());
    BrushOperation::Flood(pMesh, fStrength, bFacing);

    for (unsigned iFace = 0; iFace < pLevel->FaceCount(); ++iFace)
        if (Tester(pLevel, iFace))
            Operator(pLevel, iFace);
    if (m_iCollectedVertices)
        RenderDab();

    if (pGL)
    {
        RestoreGLState();
        pGL->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_iSavedFramebuffer));
        if (m_iFramebuffer)
            pGL->glDeleteFramebuffers(1, &m_iFramebuffer);
    }
    m_iFramebuffer = 0;
    const Geometry *pGeometry = pLevel->Geometry();
    const SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
    if (m_pMesh.Value() && !(pLowest && pLowest->PtexcanvasStatus() == 1))
        Kernel()->DoOperation(this, false);
    DeleteTiles();
    if (m_pActiveTexture)
        m_pActiveTexture->SetContentChanged();
}

} // namespace kalvex
