// One paint stroke: its start with the guards and the GL state reset, one dab per mouse move
// with the step down to coarser levels on dense meshes, and its end, which records the stroke
// as one undo step.
#include "Pigmentstroke.h"

#include "PaintGL.h"

#include "Shadercoat/CgProgram.h"

#include "BrushStencil.h"
#include "Error.h"
#include "Geometry.h"
#include "Interface.h"
#include "Kernel.h"
#include "Layer.h"
#include "Material.h"
#include "Preferences.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TexturePool.h"
#include "Transformation.h"

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>

namespace kalvex {

namespace {

using paintgl::CurrentGL;
using paintgl::GL;

/// Whether the mesh belongs to a geometry whose lowest level is being prepared for per-face
/// painting, which this brush does not paint.
bool IsBeingPreparedPerFace(const Mesh *pMesh)
{
    const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    const SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
    return pLowest && pLowest->PtexcanvasStatus() == 1;
}

Matrix LocalToWorld(const Mesh *pMesh)
{
    const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    const Transformation *pTransformation = pGeometry ? pGeometry->Transformation() : nullptr;
    return pTransformation ? pTransformation->LocalToWorldMatrix() : Matrix().SetIdentity();
}

/// The state every stroke starts from and the view gets back: all colour channels written,
/// no tile left attached to the stroke's frame buffer, no textures, coordinate, vertex or
/// normal arrays, blending, depth test, culling or lighting, identity matrices.
void ResetFixedFunctionState(GL &cGL, GLuint iStrokeFramebuffer)
{
    cGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only the stroke's own frame buffer holds a tile: the view draws into a frame buffer
    // object of its own, whose picture must stay attached.
    GLint iBound = 0;
    cGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iBound);
    if (iStrokeFramebuffer != 0 && GLuint(iBound) == iStrokeFramebuffer)
        cGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    for (int iUnit = 5; iUnit >= 0; --iUnit)
    {
        cGL.glActiveTexture(GLenum(GL_TEXTURE0 + iUnit));
        cGL.glClientActiveTexture(GLenum(GL_TEXTURE0 + iUnit));
        cGL.glDisable(GL_TEXTURE_2D);
        cGL.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        cGL.glBindTexture(GL_TEXTURE_2D, 0);
    }
    cGL.glDisableClientState(GL_VERTEX_ARRAY);
    cGL.glDisableClientState(GL_NORMAL_ARRAY);
    cGL.glDisable(GL_BLEND);
    cGL.glBlendFunc(GL_ONE, GL_ZERO);
    cGL.glMatrixMode(GL_PROJECTION);
    cGL.glLoadIdentity();
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glLoadIdentity();
}

} // namespace

void Pigmentstroke::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    if (IsBeingPreparedPerFace(pMesh))
    {
        Kernel()->Log(QStringLiteral("Pigmentstroke: stroke refused: the mesh is being set up for per-face painting\n"));
        return;
    }
    m_bStamp = IsMaskEnabled(mtStamp);
    m_bStencil = IsMaskEnabled(mtStencil);
    if (ContextFlushSwitch() && !m_pFlushContext)
        if (QOpenGLContext *pCurrent = QOpenGLContext::currentContext())
        {
            // A hidden surface with a context of its own, made current once and then the
            // previous context again, so that the driver flushes the paint of each dab.
            m_pFlushSurface = new QOffscreenSurface();
            m_pFlushSurface->setFormat(pCurrent->format());
            m_pFlushSurface->create();
            m_pFlushContext = new QOpenGLContext();
            m_pFlushContext->setFormat(pCurrent->format());
            m_pFlushContext->setShareContext(pCurrent);
            m_pFlushContext->create();
            QSurface *pSurface = pCurrent->surface();
            m_pFlushContext->makeCurrent(m_pFlushSurface);
            pCurrent->makeCurrent(pSurface);
        }
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);

    Scene *pScene = Kernel()->Scene();
    if (!pScene || !pScene->ActivePaintLayer())
    {
        Kernel()->Log(QStringLiteral("Pigmentstroke: stroke refused: there is no active paint layer\n"));
        Kernel()->Interface()->ShowNewPaintLayerDialog();
        return;
    }

    m_bFlooding = false;
    m_bBadUVShown = false;
    m_iUndoState = usNotRecorded;
    m_pCurrentLevel = dynamic_cast<SubdivisionLevel *>(pMesh);
    m_pMesh = m_pCurrentLevel;
    m_iDivisor = 1;

    CheckStencilRequirement();
    if (!m_pScene.Value())
    {
        m_pActiveCamera = pScene->ActiveCamera();
        m_pScene = pScene;
    }
    m_pActiveTexture = pScene->ActiveTexture();

    // Stencil and source come from the class registry, which raises when a class is missing:
    // the stroke is then refused and the GL state left as it was.
    try
    {
        if (m_pStencil && m_bStencil && m_eToolKind != tkClone && m_eToolKind != tkBlur)
            SetupStencil();
        if ((m_eToolKind == tkClone || m_eToolKind == tkBlur) &&
            (m_bSourceNeedsRefresh || !m_pSourceStencil || m_eToolKind == tkClone))
            CaptureSource();
    }
    catch (Error *pError)
    {
        Kernel()->Log(QStringLiteral("Pigmentstroke: stroke refused: %1\n").arg(pError->Message()));
        pError->Discard();
        m_pMesh = nullptr;
        m_pCurrentLevel = nullptr;
        return;
    }

    // Records left by a stroke that was never ended get their operations opened again.
    if (!IsUndoDisabled())
        for (Tile *pTile : m_aTiles)
        {
            if (pTile->m_pLayerTile)
                pTile->m_pLayerTile->BeginUndoableOperation();
            delete pTile->m_pSnapshot;
            pTile->m_pSnapshot = nullptr;
        }

    // Ctrl starts a clone stroke that picks the source: smoothing would trail the pick.
    if (m_eToolKind == tkClone && int(eModifier) == 2 && !m_bSmoothingChanged)
    {
        m_bSavedSmoothing = UsesStrokeSmoothing();
        m_bSmoothingChanged = true;
        SetStrokeSmoothing(false, StrokeSmoothingDistance());
    }
    if (m_eToolKind == tkBlur)
        SetBrushStrength(100.0f);
    m_bOverlappingTextures = pMesh && pMesh->AttributeValue(QStringLiteral("overlappingtextures")) == QLatin1String("true");

    if (GL *pGL = CurrentGL())
    {
        pGL->glGenFramebuffers(1, &m_iFramebuffer);
        pGL->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_iSavedFramebuffer);
        ResetFixedFunctionState(*pGL, m_iFramebuffer);
        pGL->glDisable(GL_DEPTH_TEST);
        pGL->glDisable(GL_CULL_FACE);
        pGL->glDisable(GL_LIGHTING);
    }
}

void Pigmentstroke::StepDown(unsigned iPickedFace)
{
    StepDownLevels();
    m_iStartFace = iPickedFace / m_iDivisor;
}

void Pigmentstroke::StepDownLevels()
{
    if (m_eToolKind == tkDryBrush)
    {
        const Preferences *pPreferences = Kernel()->Preferences();
        if (!pPreferences || !pPreferences->fastdrybrush.Value())
            return;
    }
    while (m_pCurrentLevel->FaceCount() > s_iMaxPaintFaces)
    {
        SubdivisionLevel *pBelow = m_pCurrentLevel->PrevLevel();
        if (!pBelow || !pBelow->PrevLevel() || pBelow->IsNSided())
            return;
        m_pCurrentLevel = pBelow;
        m_iDivisor *= pBelow->Type() == Topology::typeTriangle ? 3u : 4u;
        // The dry brush steps once per dab: the next dab goes on from the coarser level.
        if (m_eToolKind == tkDryBrush || pBelow->FaceCount() <= s_iMaxPaintFaces)
            return;
    }
}

void Pigmentstroke::AddPatch(const SurfacePoint *pPoint, const Vector &, float fRadius, float fFactor, float fStrength,
                             AxisAlignedBoundingBox &cDirty)
{
    Mesh *pPointMesh = pPoint ? pPoint->Mesh() : nullptr;
    if (!pPointMesh || IsBeingPreparedPerFace(pPointMesh))
        return;
    Scene *pScene = Kernel()->Scene();
    if (!pScene || !pPointMesh->Geometry() || pPointMesh->Geometry() != pScene->ActiveGeometry())
        return;
    if (CurrentTriggerType() != ttDefault)
        return;
    m_pPaintLayer = pScene->ActivePaintLayer();
    if (!m_pPaintLayer || m_pPaintLayer->Locked() || !m_pPaintLayer->Visible())
        return;

    m_iMirrorSide = CurrentSample().m_iSide != 0 ? 1 : 0;
    m_vNormalSum = Vector(0.0f, 0.0f, 0.0f);
    m_vPositionSum = Vector(0.0f, 0.0f, 0.0f);
    m_fWeightSum = 0.0f;
    m_pDirty = &cDirty;

    if (pPointMesh != m_pMesh.Value())
    {
        m_pCurrentLevel = dynamic_cast<SubdivisionLevel *>(pPointMesh);
        m_pMesh = m_pCurrentLevel;
        m_iDivisor = 1;
        if ((m_eToolKind == tkClone || m_eToolKind == tkBlur) && m_pSourceStencil)
            m_pSourceStencil->SetTransformation(LocalToWorld(pPointMesh));
        m_pActiveTexture = pScene->ActiveTexture();
    }
    if (!m_pCurrentLevel)
        return;

    StepDown(pPoint->FaceIndex());
    if (m_iCollectedVertices == 0)
    {
        m_aVertexEntries.assign(m_pCurrentLevel->VertexCount(), s_iNoEntry);
        ReserveDabBuffers();
    }

    m_pMaterial = pPointMesh->Geometry()->Material();
    if (!m_pMaterial || m_pMaterial->TextureCount() == 0)
        return;
    if (!m_pCurrentLevel->HasExpandedTCs())
        m_pCurrentLevel->CreateExpandedTCs();
    if (!m_pActiveTexture)
        m_pActiveTexture = pScene->ActiveTexture();
    if (!UpdateStampImage())
        return;

    cDirty = AxisAlignedBoundingBox(Vector(0.0f, 0.0f, 0.0f), Vector(-1.0f, -1.0f, -1.0f));
    if (m_bOverlappingTextures)
    {
        AxisAlignedBoundingBox cBox = pPointMesh->BoundingBox();
        cBox.Transform(LocalToWorld(pPointMesh));
        cDirty.Extend(cBox);
    }

    if (!m_pCurrentLevel->HasTC())
        return;
    m_vLocalCenter = pPoint->LocalPosition();
    m_vWorldCenter = pPoint->WorldPosition();
    SetDabRadius(fRadius);
    const float fBrushStrength = BrushStrength();
    m_fDabStrength = fFactor * (fBrushStrength > 0.0f ? fStrength / fBrushStrength : 1.0f);

    PlaceStamp(*pPoint);
    if (m_eToolKind == tkClone || m_eToolKind == tkBlur)
    {
        if (m_pSourceStencil)
            m_cProjection = m_iMirrorSide ? m_pSourceStencil->MirroredFinal() : m_pSourceStencil->Final();
    }
    else if (m_pStencil && m_bStencil)
        m_cProjection = MaskMatrix(mtStencil);
    if (!HandleCloneSource())
        return;

    if (!(m_fRadius > 0.0f))
        return;
    m_pCurrentLevel->ClearFaceTempStates();
    m_pCurrentLevel->EnumerateFaces(m_iStartFace, this, false);
    if (m_iCollectedVertices)
    {
        if (m_fWeightSum > 0.0001f)
            m_fPlaneOffset = (m_vNormalSum.Normalized() | m_vPositionSum) / m_fWeightSum;
        RenderDab();
    }
    if (m_pActiveTexture)
        m_pActiveTexture->SetContentChanged();
}

void Pigmentstroke::RestoreGLState()
{
    // The view draws with its own programs or none: the paint programs leave their stages.
    if (m_pVertexProgram)
        m_pVertexProgram->Unbind();
    if (m_pPaintProgram)
        m_pPaintProgram->Unbind();
    if (GL *pGL = CurrentGL())
    {
        ResetFixedFunctionState(*pGL, m_iFramebuffer);
        // The batches drew into tiles: the view gets its frame buffer and viewport back.
        if (m_bGLSetUp)
        {
            pGL->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_iSavedFramebuffer));
            pGL->glViewport(m_aSavedViewport[0], m_aSavedViewport[1], m_aSavedViewport[2], m_aSavedViewport[3]);
        }
    }
    m_bGLSetUp = false;
    m_bGLNeedsSetUp = true;
}

void Pigmentstroke::EndStroke()
{
    BrushOperation::EndStroke();
    if (m_bGLSetUp)
        RestoreGLState();
    if (GL *pGL = CurrentGL())
    {
        pGL->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_iSavedFramebuffer));
        if (m_iFramebuffer)
            pGL->glDeleteFramebuffers(1, &m_iFramebuffer);
    }
    m_iFramebuffer = 0;

    SubdivisionLevel *pLevel = m_pMesh.Value();
    if (!pLevel || IsBeingPreparedPerFace(pLevel))
        return;
    m_sOverlayIcon.clear();
    m_cOverlayOffset = QPoint();
    if (m_pStencil)
        m_pStencil->SetVisibility(m_fSavedStencilVisibility);
    Kernel()->DoOperation(this, false);
    // Closing the tiles' operations reads them back through a binding of their own.
    if (!m_aTiles.empty())
        if (GL *pGL = CurrentGL())
        {
            pGL->glActiveTexture(GL_TEXTURE0);
            pGL->glBindTexture(GL_TEXTURE_2D, 0);
        }
    DeleteTiles();
    if (m_bSmoothingChanged)
    {
        SetStrokeSmoothing(m_bSavedSmoothing, StrokeSmoothingDistance());
        m_bSmoothingChanged = false;
    }
    delete m_pFlushContext;
    m_pFlushContext = nullptr;
    delete m_pFlushSurface;
    m_pFlushSurface = nullptr;
}

Pigmentstroke::Tile *Pigmentstroke::TouchTile(Texture *pLayerTile, TexturePool *pLayerPool, Texture *pPaint)
{
    for (Tile *pTile : m_aTiles)
        if (pTile->m_pPaint == pPaint)
            return pTile;
    if (pLayerTile && !IsUndoDisabled() && !pLayerTile->BeginUndoableOperation())
    {
        // The paint still goes on the tile; it just cannot be undone.
        Kernel()->Log(QStringLiteral("Pigmentstroke: a tile touched by the stroke cannot be undone\n"));
        return nullptr;
    }
    auto *pTile = new Tile;
    pTile->m_aIndices.Resize(4096);
    pTile->m_pPaint = pTile->m_pSecond = pPaint;
    pTile->m_pLayerPool = pLayerPool;
    pTile->m_pLayerTile = pLayerTile;
    m_aTiles.push_back(pTile);
    if (UndoHackSwitch() && pPaint)
    {
        pPaint->AddToDirtyTile(0, 0);
        pPaint->AddToDirtyTile(int(pPaint->Width()), int(pPaint->Height()));
    }
    return pTile;
}

} // namespace kalvex
