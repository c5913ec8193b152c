// The selection highlight of the scene view: selected faces tinted where the surface shows
// them, so that a face or object selection is seen as it is made.
#include "render/SceneView.h"

#include "CurrentGLFunctions.h"
#include "SubdivisionLevel.h"
#include "TransformationPalette.h"
#include "render/FixedFunctionStateScope.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <vector>

namespace kalvex {

namespace {

/// The tint of a selected face and how much of it covers the shading below.
constexpr float s_aHighlight[4] = {1.0f, 0.45f, 0.05f, 0.5f};

/// The corners of the selected visible faces as triangles (quads as two), three floats each.
void SelectedTriangles(const SubdivisionLevel &cLevel, std::vector<float> &outCorners)
{
    outCorners.clear();
    const bool bQuads = cLevel.Type() == Topology::typeQuad;
    const auto Add = [&](unsigned iVertex) {
        const Vector &p = cLevel.VertexPosition(iVertex);
        outCorners.insert(outCorners.end(), {p.x, p.y, p.z});
    };
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        const unsigned char iState = cLevel.FaceState(f);
        if (!(iState & Topology::stateSelected) || !(iState & Topology::stateVisible))
            continue;
        if (bQuads)
            for (const unsigned k : {0u, 1u, 2u, 0u, 2u, 3u})
                Add(cLevel.QuadIndex(f, k));
        else
            for (unsigned k = 0; k < 3; ++k)
                Add(cLevel.TriangleIndex(f, k));
    }
}

} // namespace

void SceneView::DrawSelectionHighlight(SubdivisionLevel &cLevel)
{
    if (!m_bSelectionHighlight || cLevel.SelectedFaceCount() == 0)
        return;
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    std::vector<float> aCorners;
    SelectedTriangles(cLevel, aCorners);
    if (aCorners.empty())
        return;

    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    const detail::FixedFunctionStateScope cSaved(gl);
    gl.glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    gl.glDisable(GL_LIGHTING);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_CULL_FACE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // On the surface the renderer drew, a little in front of it; the tint hides nothing.
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glDepthMask(GL_FALSE);
    gl.glDepthRange(0.0, 0.99999);
    // A posed mesh is drawn through its palette; the tint follows it there.
    TransformationPalette *pPalette = SetUpPalette(cLevel);
    gl.glColor4f(s_aHighlight[0], s_aHighlight[1], s_aHighlight[2], s_aHighlight[3]);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, 0, aCorners.data());
    gl.glDrawArrays(GL_TRIANGLES, 0, GLsizei(aCorners.size() / 3));
    if (pPalette)
        pPalette->RestoreVertexProcessing();
    gl.glPopClientAttrib();
}

} // namespace kalvex
