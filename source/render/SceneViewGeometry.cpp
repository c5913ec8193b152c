// The scene view's geometry passes: levels with their materials and wireframes, the grid and
// the mirror plane.
#include "render/SceneView.h"

#include "CurrentGLFunctions.h"
#include "Error.h"
#include "FrustumSelector.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Material.h"
#include "MeshRenderer.h"
#include "Preferences.h"
#include "Scene.h"
#include "Transformation.h"
#include "TransformationPalette.h"
#include "objectmodel/MeshRendererChoice.h"
#include "render/FixedFunctionStateScope.h"
#include "render/RenderCounters.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

// The passes run in the order listed here. Opaque geometry goes first so that the blended passes
// mix with finished colours behind them.
enum class GeometryPass
{
    Opaque,
    BackFaces,
    FrontFaces
};

/// The scene's last material: the oldest below the scene in the node list.
kalvex::Material *LastSceneMaterial(const Scene &cScene)
{
    // The walk covers the whole node list and keeps overwriting the result, so the last match
    // wins. Only direct children of the scene count. Null is returned when there are none.
    kalvex::Material *pLast = nullptr;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (auto *pMaterial = dynamic_cast<kalvex::Material *>(pNode))
            if (auto *pTree = dynamic_cast<TreeNode *>(pMaterial); pTree && pTree->Parent() == &cScene)
                pLast = pMaterial;
    return pLast;
}

// Falls back to the given default when there are no preferences, when no attribute has that name,
// or when the attribute holds something other than a colour.
kalvex::Color PreferenceColor(const QString &sName, const kalvex::Color &cDefault)
{
    Preferences *pPreferences = Kernel()->Preferences();
    auto *pAttribute = pPreferences ? dynamic_cast<AttributeInstance<kalvex::Color> *>(pPreferences->AttributeByName(sName)) : nullptr;
    return pAttribute ? pAttribute->Value() : cDefault;
}

// The renderer class is looked up at run time, so the result can be null and callers must test it.
// A created node that turns out not to be a MeshRenderer is deleted here, as nobody else would
// hold it.
MeshRenderer *NewRenderer()
{
    const ClassDesc *pClass = detail::MeshRendererClass();
    Node *pNode = pClass ? pClass->CreateInstances(1) : nullptr;
    auto *pRenderer = dynamic_cast<MeshRenderer *>(pNode);
    if (!pRenderer)
        delete pNode;
    return pRenderer;
}

/// The level's wireframe renderer of the wire level (0 the outline, 1 the detail), null when none.
MeshRenderer *WireRenderer(XSubdivisionLevel &cLevel, unsigned iWhich)
{
    // iFound counts wireframe renderers only, because the increment sits behind the WireFrameMode
    // test. With children shaded, wire, wire and iWhich 1, index 1 raises iFound to 1 and index 2
    // is returned. The loop ends at the first index that yields no renderer.
    unsigned iFound = 0;
    for (unsigned i = 0;; ++i)
    {
        auto *pRenderer = dynamic_cast<MeshRenderer *>(cLevel.ChildByClass(MeshRenderer::StaticClass(), i));
        if (!pRenderer)
            return nullptr;
        if (pRenderer->WireFrameMode() && iFound++ == iWhich)
            return pRenderer;
    }
}

} // namespace

void SceneView::DrawGeometry()
{
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    Scene *pScene = Kernel()->Scene();
    Preferences *pPreferences = Kernel()->Preferences();
    // The counter runs on across frames, so its value is kept here and subtracted at the end to
    // get this frame's share.
    const uint64_t iPolygonsBefore = detail::s_cRenderCounters.m_iRenderedPolygons;
    if (pScene)
        pScene->m_eRender.Trigger();
    if (m_fClock)
        UpdateFrameRate(m_fClock());

    // DrawGrid reads the preferences without testing them, so this flag is also what keeps it from
    // being called with none.
    const bool bGrid = m_bShowGrid && pPreferences && pPreferences->gridsize.Value() > 0;
    if (bGrid)
        DrawGrid(false);

    // Both matrices are saved because DrawMirrorPlane multiplies into the modelview matrix and
    // DrawLevel replaces it. The pops after the passes give the second DrawGrid call the same
    // matrices as the first.
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    // Values 1 to 3 and 4 to 6 each stand for x, y and z; the second group follows the active
    // geometry's full transformation. Any other value draws no plane.
    if (m_iMirrorAxis >= 1 && m_iMirrorAxis <= 6)
        DrawMirrorPlane();
    gl.glEnable(GL_DEPTH_TEST);
    if (m_pRenderTarget)
        SetDrawBuffers(3);

    const bool bCull = pPreferences && pPreferences->cull.Value();
    if (pScene && m_bShowGeometry)
    {
        for (GeometryPass ePass : {GeometryPass::Opaque, GeometryPass::BackFaces, GeometryPass::FrontFaces})
        {
            // With culling on, back faces are not to be seen, so the pass that draws only them is
            // dropped.
            if (ePass == GeometryPass::BackFaces && bCull)
                continue;
            if (ePass != GeometryPass::Opaque)
            {
                gl.glEnable(GL_BLEND);
                gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            // Culling the front faces leaves only the back ones, which are blended first so that
            // the front faces drawn in the next pass land over them.
            if (ePass == GeometryPass::BackFaces)
            {
                gl.glEnable(GL_CULL_FACE);
                gl.glCullFace(GL_FRONT);
            }
            for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
            {
                auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(g));
                if (!pGeometry || !pGeometry->Visible())
                    continue;
                // Handing a geometry no material when the scene has none would change nothing
                // but still tell its renderers that the whole mesh changed, every frame.
                if (ePass == GeometryPass::Opaque && !pGeometry->Material())
                    if (kalvex::Material *pSceneMaterial = LastSceneMaterial(*pScene))
                    {
                        pGeometry->SetMaterial(pSceneMaterial);
                        detail::LayerPanelServices::Current().RebuildLayerLists();
                    }
                const kalvex::Material *pMaterial = pGeometry->Material();
                // A geometry with no material counts as opaque, and only a value of exactly 1 does
                // otherwise. At 0.5 bOpaque is false, which differs from true in the opaque pass
                // and skips it, but matches in the two blended passes.
                const bool bOpaque = !pMaterial || pMaterial->Transparency() == 1.0f;
                if (bOpaque != (ePass == GeometryPass::Opaque))
                    continue;
                // Levels are tested one by one from the lowest up, so several levels of one
                // geometry can be drawn in a frame. A level whose faces are all hidden is left
                // out.
                for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
                    if (pLevel->m_iHiddenFaceCount < pLevel->FaceCount() && pLevel->Visible())
                        DrawLevel(*pLevel, false);
            }
            if (ePass == GeometryPass::BackFaces)
            {
                gl.glCullFace(GL_BACK);
                if (!bCull)
                    gl.glDisable(GL_CULL_FACE);
            }
        }
    }
    // The blended passes switch blending on without switching it off, so it is ended here for
    // whatever is drawn next.
    gl.glDisable(GL_BLEND);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();

    if (bGrid)
        DrawGrid(true);
    Kernel()->m_eSceneRendered.Trigger();
    m_iFramePolygons = detail::s_cRenderCounters.m_iRenderedPolygons - iPolygonsBefore;
}

void SceneView::DrawLevel(SubdivisionLevel &cLevel, bool bRenderFlag)
{
    auto *pLevel = dynamic_cast<XSubdivisionLevel *>(&cLevel);
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pLevel || !pGL || !m_pCamera)
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    kalvex::Geometry *pGeometry = pLevel->Geometry();
    if (!pGeometry)
        return;
    const Transformation *pTransformation = pGeometry->Transformation();
    // Without a transformation, local and world space coincide and the view matrix alone is
    // enough.
    kalvex::Matrix cModelView = m_pCamera->ViewMatrix();
    if (pTransformation)
    {
        // The left factor applies first: a vertex goes from local to world space, then to view
        // space. Swapping the operands would move the object in the camera's space instead.
        cModelView = pTransformation->LocalToWorldMatrix() * m_pCamera->ViewMatrix();
        const Vector cScale = pTransformation->Scale();
        // Fixed-function lighting takes normals through the modelview matrix, so a scale would
        // change their length and with it the brightness. The flag is cleared again at the end of
        // the method.
        if (cScale.x != 1.0f || cScale.y != 1.0f || cScale.z != 1.0f)
            gl.glEnable(GL_NORMALIZE);
    }
    gl.glMatrixMode(GL_MODELVIEW);
    // The matrix is loaded without a push. The wireframes and edge highlights below rely on it
    // staying in place, and DrawGeometry pops it after the passes.
    gl.glLoadMatrixf(cModelView);

    const ScreenRect &cRegion = m_pCamera->RedrawRegion();
    Octree::FrustumSelector cSelector;
    // The inverse takes clip space back to world space, from which the selector gets the frustum
    // of the redraw region. MoveInto then brings that frustum into the geometry's own space, where
    // the mesh's positions are.
    kalvex::Matrix cClipToWorld = m_pCamera->WorldToClipMatrix();
    cClipToWorld.Invert();
    cSelector.SetFrustumFromView(cClipToWorld, m_pCamera->Orthographic(), m_pCamera->Position(),
                                 cRegion.x0, cRegion.y0, cRegion.x1, cRegion.y1, 0.0f);
    cSelector.MoveInto(pTransformation);

    Preferences *pPreferences = Kernel()->Preferences();
    const bool bWireOnShaded = pPreferences && pPreferences->wireonshaded.Value();
    // The wire renderers are made the first time they are needed and kept as children of the
    // level, where WireRenderer finds them on later frames. A wirelevel of 0 makes one for the
    // outline; a higher one adds a second for the detail.
    if (bWireOnShaded && !WireRenderer(*pLevel, 0))
    {
        for (int i = 0; i < (pPreferences->wirelevel.Value() > 0 ? 2 : 1); ++i)
            if (MeshRenderer *pWire = NewRenderer())
            {
                pWire->SetMesh(pLevel);
                pWire->SetWireFrameMode(true);
                pWire->SetColorMode(false);
                pWire->SetTextureCoordinateMode(false);
                pWire->SetTangentMode(false);
                pLevel->AddChild(pWire, false);
            }
    }

    if (MeshRenderer *pRenderer = pLevel->Renderer(1.0f))
    {
        // An override takes precedence over the geometry's own material. With neither, the
        // renderer keeps the tangent and texture coordinate modes it already has.
        const kalvex::Material *pMaterial = pGeometry->MaterialOverride() ? pGeometry->MaterialOverride() : pGeometry->Material();
        if (pMaterial)
        {
            const bool bTangents = pMaterial->IsTNBNeeded();
            // Tangents follow the direction of the texture coordinates, so needing them means
            // needing both.
            bool bTC = pMaterial->IsTCNeeded() || bTangents;
            if (bTC && !pLevel->HasTC())
            {
                try
                {
                    pLevel->RecreateUVs(false);
                }
                catch (Error *pError)
                {
                    // Errors are thrown as pointers and must be discarded by whoever catches them.
                    // The frame goes on: the level is still drawn, just without texture
                    // coordinates.
                    pError->Discard();
                    detail::ApplicationServices::Current().SetStatus(
                        QObject::tr("Not enough free memory to paint at this level. Try painting on a lower level."), 2);
                    Kernel()->Log(QStringLiteral("UV creation failed during rendering\n"));
                }
            }
            // Asked again because RecreateUVs may have failed. Both modes are then turned off, so
            // the renderer is not asked for data the level lacks.
            const bool bHasTC = pLevel->HasTC();
            pRenderer->SetTangentMode(bTangents && bHasTC);
            pRenderer->SetTextureCoordinateMode(bTC && bHasTC);
        }
        pRenderer->SetFacetedMode(!m_bSmoothShading);
        pRenderer->Render(&cSelector, bRenderFlag, nullptr, AxisAlignedBoundingBox());
        if (!bRenderFlag)
            DrawSelectionHighlight(*pLevel);
    }

    if (bWireOnShaded)
        DrawWireframes(*pLevel);

    // The hidden count is capped at the face count, as the unsigned subtraction would otherwise
    // wrap to a huge number. With 600 faces and 700 hidden the result is 0.
    const unsigned iVisible = pLevel->FaceCount() - std::min(pLevel->m_iHiddenFaceCount, pLevel->FaceCount());
    // A quad counts as two triangles, so 500 visible quads add 1000.
    const unsigned iTriangles = pLevel->Type() == Topology::typeQuad ? 2 * iVisible : iVisible;
    m_iPolygons += int(iTriangles);
    m_iPrimitiveCount += iTriangles;
    if (pGeometry->ActiveLevel() == pLevel)
        DrawPickedEdges(*pLevel);
    DrawProblemEdges(*pLevel);
    gl.glDisable(GL_NORMALIZE);
}

namespace {

/// The two edges of the face at the corner, as lines 5 pixels wide: the one leaving the
/// corner in the first colour, the one arriving at it in the second.
void DrawCornerEdges(QOpenGLFunctions_4_5_Compatibility &gl, const SubdivisionLevel &cLevel, unsigned iFace, unsigned iCorner,
                     const kalvex::Color &cLeaving, const kalvex::Color &cArriving)
{
    const bool bQuads = cLevel.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    // The index wraps around the face. For corner 3 of a quad, the next is 4 % 4 = 0 and the
    // previous, 3 + 4 - 1 = 6, gives 6 % 4 = 2. Adding iCorners - 1 instead of subtracting 1 keeps
    // the unsigned value from going below zero at corner 0.
    auto Position = [&](unsigned k) {
        return cLevel.VertexPosition(bQuads ? cLevel.QuadIndex(iFace, k % iCorners) : cLevel.TriangleIndex(iFace, k % iCorners));
    };
    const Vector a = Position(iCorner), b = Position(iCorner + 1), c = Position(iCorner + iCorners - 1);
    // Only colours and vertices are issued, so the caller must already be between
    // glBegin(GL_LINES) and glEnd.
    gl.glColor3f(cLeaving.r, cLeaving.g, cLeaving.b);
    gl.glVertex3f(a.x, a.y, a.z);
    gl.glVertex3f(b.x, b.y, b.z);
    gl.glColor3f(cArriving.r, cArriving.g, cArriving.b);
    gl.glVertex3f(c.x, c.y, c.z);
    gl.glVertex3f(a.x, a.y, a.z);
}

} // namespace

void SceneView::DrawPickedEdges(SubdivisionLevel &cLevel)
{
    const Node *pLevel = nullptr;
    unsigned iFace = 0, iCorner = 0;
    // The highlighted corner may belong to another level, so the level is compared before the face
    // index is measured against this one's face count.
    if (!detail::InterfaceServices::Current().HighlightedCorner(pLevel, iFace, iCorner) || pLevel != &cLevel ||
        iFace >= cLevel.FaceCount())
        return;
    if (iCorner >= (cLevel.Type() == Topology::typeQuad ? 4u : 3u))
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    gl.glDisable(GL_LIGHTING);
    gl.glLineWidth(5.0f);
    gl.glBegin(GL_LINES);
    DrawCornerEdges(gl, cLevel, iFace, iCorner, kalvex::Color(1.0f, 0.0f, 0.3f, 1.0f), kalvex::Color(1.0f, 0.5f, 0.3f, 1.0f));
    gl.glEnd();
    gl.glLineWidth(1.0f);
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void SceneView::DrawProblemEdges(SubdivisionLevel &cLevel)
{
    auto *pGeometry = dynamic_cast<XGeometry *>(cLevel.Geometry());
    // Problem edges are drawn on the lowest level only, whichever level is active.
    if (!pGeometry || !pGeometry->m_bProblemHighlight || pGeometry->GetLowestLevel() != &cLevel)
        return;
    // The three lists are read as parallel arrays, so the shortest sets the count. Lengths 5, 5
    // and 4 give 4 edges pairs, and no index runs past an end.
    const unsigned iCount = std::min({pGeometry->m_aProblemVertices.ItemCount(), pGeometry->m_aProblemFaces.ItemCount(),
                                      pGeometry->m_aProblemCorners.ItemCount()});
    if (iCount == 0)
        return;
    const unsigned iCorners = cLevel.Type() == Topology::typeQuad ? 4u : 3u;
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    // Has to come before the first state change below; it lives until the method returns, which is
    // after glEnd.
    const detail::FixedFunctionStateScope cSaved(gl);
    gl.glDisable(GL_LIGHTING);
    gl.glDisable(GL_TEXTURE_2D);
    // Just in front of the surface the edges lie on.
    gl.glDepthRange(0.0, 0.99999);
    gl.glLineWidth(5.0f);
    gl.glBegin(GL_LINES);
    const kalvex::Color cProblem(1.0f, 0.1f, 0.1f, 1.0f);
    for (unsigned i = 0; i < iCount; ++i)
    {
        // The lists are the last check's: a level edited since may have fewer faces.
        const unsigned iFace = pGeometry->m_aProblemFaces[i];
        const unsigned iCorner = pGeometry->m_aProblemCorners[i];
        if (iFace < cLevel.FaceCount() && iCorner < iCorners)
            DrawCornerEdges(gl, cLevel, iFace, iCorner, cProblem, cProblem);
    }
    gl.glEnd();
}

void SceneView::DrawWireframes(SubdivisionLevel &cLevel)
{
    // The reference cast throws on any other kind of level. DrawLevel passes one it has already
    // cast.
    auto &cX = dynamic_cast<XSubdivisionLevel &>(cLevel);
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    Preferences *pPreferences = Kernel()->Preferences();
    gl.glDisable(GL_LIGHTING);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDisable(GL_TEXTURE_2D);
    // Pulls the lines slightly towards the viewer so that they win the depth test against the
    // surface they lie on. A depth of 0.5 becomes 0.499995.
    gl.glDepthRange(0.0, 0.99999);
    gl.glEnable(GL_POLYGON_OFFSET_LINE);
    // Set up before either renderer draws and restored after both, so outline and detail go
    // through the same vertex processing.
    TransformationPalette *pPalette = SetUpPalette(cX);
    const kalvex::Color cWire = PreferenceColor(QStringLiteral("Wireframe Color"), kalvex::Color(0.0f, 0.0f, 0.0f, 0.22f));
    gl.glColor4f(cWire.r, cWire.g, cWire.b, cWire.a);
    if (MeshRenderer *pWire = WireRenderer(cX, 0))
    {
        pWire->SetWireLevel(0);
        pWire->Render(nullptr, false, nullptr, AxisAlignedBoundingBox());
    }
    const kalvex::Color cDetail = PreferenceColor(QStringLiteral("Wireframe Detail Color"), kalvex::Color(0.0f, 0.0f, 0.0f, 0.09f));
    gl.glColor4f(cDetail.r, cDetail.g, cDetail.b, cDetail.a);
    int k = pPreferences ? pPreferences->wirelevel.Value() : 0;
    // The detail level cannot go beyond the geometry's highest level index. With 3 levels and a
    // preference of 5, k becomes 2. At 0 only the outline is drawn.
    if (kalvex::Geometry *pGeometry = cX.Geometry(); pGeometry && pGeometry->LevelCount() > 0)
        k = std::min(k, int(pGeometry->LevelCount()) - 1);
    if (k > 0)
        if (MeshRenderer *pDetail = WireRenderer(cX, 1))
        {
            pDetail->SetWireLevel(unsigned(k));
            pDetail->Render(nullptr, false, nullptr, AxisAlignedBoundingBox());
        }
    if (pPalette)
        pPalette->RestoreVertexProcessing();
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.glDisable(GL_POLYGON_OFFSET_LINE);
    gl.glDisable(GL_BLEND);
    gl.glEnable(GL_LIGHTING);
    // The near end is set to 0.00001 rather than 0, so a depth of 0.5 drawn from here on becomes
    // 0.500005, just behind the wires' 0.499995.
    gl.glDepthRange(0.00001, 1.0);
}

TransformationPalette *SceneView::SetUpPalette(SubdivisionLevel &cLevel)
{
    kalvex::Geometry *pGeometry = cLevel.Geometry();
    auto *pPalette =
        pGeometry ? dynamic_cast<TransformationPalette *>(pGeometry->ChildByClass(TransformationPalette::StaticClass(), 0u))
                  : nullptr;
    // An empty palette is treated like a missing one. A non-null result means vertex processing
    // has been changed, and the caller must call RestoreVertexProcessing on it.
    if (!pPalette || pPalette->TransformationCount() == 0)
        return nullptr;
    pPalette->SetupVertexProcessing();
    return pPalette;
}

void SceneView::DrawGrid(bool bOnTop)
{
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    Preferences *pPreferences = Kernel()->Preferences();
    // Clamped because the preference is used directly as an index into the unit factors.
    const int iUnit = std::clamp(pPreferences->unitlinear.Value(), 0, 3);
    const float s = float(pPreferences->gridsteps.Value()) / pPreferences->m_aUnitFactors[iUnit];
    // Written as a negation so that a NaN spacing is turned away as well as zero and negative
    // ones.
    if (!(s > 0.0f))
        return;
    // Half the grid's side. A gridsize of 20 with a spacing of 0.5 gives 5, so the grid runs from
    // -5 to 5.
    const float e = float(pPreferences->gridsize.Value()) * 0.5f * s;
    gl.glDisable(GL_LIGHTING);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glEnable(GL_DEPTH_TEST);
    const bool bSmooth = bOnTop && m_iLastRequirements <= 2 && m_bSmoothLines;
    if (bSmooth)
    {
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.glEnable(GL_LINE_SMOOTH);
        gl.glLineWidth(1.4f);
    }
    else
        gl.glLineWidth(1.0f);
    const kalvex::Color cGrid = pPreferences->grid.Value();
    gl.glColor4f(cGrid.r, cGrid.g, cGrid.b, cGrid.a);
    gl.glBegin(GL_LINES);
    // Adding 0.5 before the floor rounds to the nearest whole number, so a quotient of 19.9999
    // does not lose the last line. For e = 5 and s = 0.5 this is 20 steps, or 21 lines each way.
    const int iSteps = int(std::floor(2.0f * e / s + 0.5f));
    for (int i = 0; i <= iSteps; ++i)
    {
        const float v = -e + float(i) * s;
        // The centre lines are left to the axis colour below. The tolerance is relative to the
        // spacing because v is a rounded sum. An odd gridsize has no line here: with 5 steps of 1,
        // v goes from -0.5 to 0.5.
        if (std::fabs(v) < s * 1e-4f)
            continue;
        gl.glVertex3f(-e, 0.0f, v);
        gl.glVertex3f(e, 0.0f, v);
        gl.glVertex3f(v, 0.0f, -e);
        gl.glVertex3f(v, 0.0f, e);
    }
    gl.glEnd();
    if (bSmooth)
        gl.glLineWidth(1.8f);
    const kalvex::Color cAxis = pPreferences->gridaxis.Value();
    gl.glColor4f(cAxis.r, cAxis.g, cAxis.b, cAxis.a);
    gl.glBegin(GL_LINES);
    gl.glVertex3f(-e, 0.0f, 0.0f);
    gl.glVertex3f(e, 0.0f, 0.0f);
    gl.glVertex3f(0.0f, 0.0f, -e);
    gl.glVertex3f(0.0f, 0.0f, e);
    gl.glEnd();
    gl.glLineWidth(1.0f);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_LINE_SMOOTH);
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void SceneView::DrawMirrorPlane()
{
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    // Used when no geometry is active, when the active one is not an XGeometry, or when its bounds
    // cannot be had.
    AxisAlignedBoundingBox cBox(Vector(-100.0f, -100.0f, -100.0f), Vector(100.0f, 100.0f, 100.0f));
    if (kalvex::Geometry *pGeometry = detail::InterfaceServices::Current().ActiveGeometry())
    {
        if (auto *pX = dynamic_cast<XGeometry *>(pGeometry))
        {
            try
            {
                cBox = pX->GetAABB(false);
            }
            catch (Error *pError)
            {
                pError->Discard();
            }
            // The margin is 15% of the longest side, the same on every axis, so the plane reaches
            // past the object. If GetAABB threw, the default box grows instead: 0.15 * 200 = 30,
            // giving -130 to 130.
            const float fGrow = 0.15f * std::max({cBox.XSize(), cBox.YSize(), cBox.ZSize()});
            cBox.low -= Vector(fGrow, fGrow, fGrow);
            cBox.high += Vector(fGrow, fGrow, fGrow);
        }
        if (const Transformation *pTransformation = pGeometry->Transformation())
        {
            const kalvex::Matrix cWorld = pTransformation->LocalToWorldMatrix();
            // From 4 up the plane takes the object's rotation, position and scale. Below that only
            // the scale is applied, so the plane stays aligned with the world axes and passes
            // through the world origin.
            if (m_iMirrorAxis >= 4)
                gl.glMultMatrixf(cWorld);
            else
            {
                // Each row holds the image of one local axis, and its length is the scale along
                // it. A row of (0, 2, 0) gives 2 whatever way the object is turned.
                const float aAxes[3] = {std::sqrt(cWorld[0] * cWorld[0] + cWorld[1] * cWorld[1] + cWorld[2] * cWorld[2]),
                                        std::sqrt(cWorld[4] * cWorld[4] + cWorld[5] * cWorld[5] + cWorld[6] * cWorld[6]),
                                        std::sqrt(cWorld[8] * cWorld[8] + cWorld[9] * cWorld[9] + cWorld[10] * cWorld[10])};
                gl.glScalef(aAxes[0], aAxes[1], aAxes[2]);
            }
        }
    }
    const int iAxis = (m_iMirrorAxis - 1) % 3; // 0 x, 1 y, 2 z: the plane where that coordinate is 0
    // The two other axes, which span the plane. Mirror axis 5 gives iAxis 1, iU 2 and iV 0: the
    // plane y = 0, drawn over z and x.
    const int iU = (iAxis + 1) % 3, iV = (iAxis + 2) % 3;
    const float aLow[3] = {cBox.low.x, cBox.low.y, cBox.low.z}, aHigh[3] = {cBox.high.x, cBox.high.y, cBox.high.z};
    // One spacing serves both directions and gives about 60 lines in all. Two sides of 260 give
    // 520 / 60, about 8.67, or some 30 lines each way.
    const float fStep = ((aHigh[iU] - aLow[iU]) + (aHigh[iV] - aLow[iV])) / 60.0f;
    gl.glDisable(GL_LIGHTING);
    gl.glColor4f(0.7f, 1.0f, 1.0f, 1.0f);
    gl.glBegin(GL_LINES);
    auto Point = [&](float u, float v) {
        float p[3] = {0.0f, 0.0f, 0.0f};
        p[iU] = u;
        p[iV] = v;
        gl.glVertex3f(p[0], p[1], p[2]);
    };
    // With a step of zero the loops below would never advance.
    if (fStep > 0.0f)
    {
        for (float u = aLow[iU]; u < aHigh[iU]; u += fStep)
        {
            Point(u, aLow[iV]);
            Point(u, aHigh[iV]);
        }
        for (float v = aLow[iV]; v < aHigh[iV]; v += fStep)
        {
            Point(aLow[iU], v);
            Point(aHigh[iU], v);
        }
    }
    // The loops stop short of the high ends, so the two closing edges are drawn here.
    Point(aHigh[iU], aLow[iV]);
    Point(aHigh[iU], aHigh[iV]);
    Point(aLow[iU], aHigh[iV]);
    Point(aHigh[iU], aHigh[iV]);
    gl.glEnd();
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace kalvex
