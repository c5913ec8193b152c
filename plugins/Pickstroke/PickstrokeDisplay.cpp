// The object selection brush's curvature display: at corner 0 of each recorded face, the
// normal and the principal curvature directions, drawn on every frame.
#include "CurvatureTensorEstimator.h"
#include "Pickstroke.h"

#include "Camera.h"
#include "CurrentGLFunctions.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Scene.h"
#include "Transformation.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex {

namespace {

const float s_aRed[4] = {1.0f, 0.0f, 0.0f, 0.9f};
const float s_aGreen[4] = {0.0f, 1.0f, 0.0f, 0.9f};
const float s_aBlue[4] = {0.0f, 0.0f, 1.0f, 0.9f};

// Must be called between glBegin(GL_LINES) and glEnd, where each pair of vertices makes one
// segment.
void Line(QOpenGLFunctions_4_5_Compatibility &gl, const float *pColor, const Vector &a, const Vector &b)
{
    gl.glColor4fv(pColor);
    const float aFrom[3] = {a.x, a.y, a.z};
    const float aTo[3] = {b.x, b.y, b.z};
    gl.glVertex3fv(aFrom);
    gl.glVertex3fv(aTo);
}

} // namespace

void Pickstroke::OnEvent(const EventGate &cGate)
{
    // The brush can receive events from other gates; only the overlay gate draws.
    if (&cGate != &m_eDraw)
        return;
    DrawCurvatures();
}

void Pickstroke::DrawCurvatures()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    const Scene *pScene = Kernel()->Scene();
    const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    if (!pGL || !pCamera)
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    // The camera's matrix goes on the projection stack and the modelview stack gets only the
    // mesh's placement, so the lines below are given in the mesh's own coordinates.
    const Matrix cProjection = pCamera->Matrix(false);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(cProjection);
    gl.glEnable(GL_BLEND);
    gl.glDisable(GL_LIGHTING);
    gl.glEnable(GL_CULL_FACE);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    for (const pickstroke::FacesPerMesh *pRecord : m_aRecords)
    {
        // A deleted mesh has cleared its record's pointer.
        Mesh *pMesh = pRecord->m_pMesh.Value();
        if (!pMesh)
            continue;
        // A mesh without a geometry or transformation is drawn unplaced, at the identity.
        Matrix cPlacement;
        cPlacement.SetIdentity();
        if (const Geometry *pGeometry = pMesh->Geometry())
            if (const Transformation *pTransformation = pGeometry->Transformation())
                cPlacement = pTransformation->LocalToWorldMatrix();
        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadMatrixf(cPlacement);
        const bool bQuads = pMesh->Type() == Topology::typeQuad;
        // The box serves only to set the estimator's radius, one hundredth of its diagonal: about
        // 8.66 units for quads and 0.17 for triangles, whatever the size of the mesh.
        const float fBox = bQuads ? 500.0f : 10.0f;
        const AxisAlignedBoundingBox cBox(Vector(0.0f, 0.0f, 0.0f), Vector(fBox, fBox, fBox));
        // Until glEnd, GL accepts little more than vertex and colour calls. Each way out of an
        // iteration is a continue, so glEnd is always reached after a failed estimate.
        gl.glBegin(GL_LINES);
        for (unsigned f : pRecord->m_aFaces)
        {
            // Recorded indices may be older than the mesh's present face count, so they are
            // checked before use.
            if (f >= pMesh->FaceCount() || (bQuads && !pMesh->IsFaceVisible(f)))
                continue;
            Vector cNormal, cMin, cMax;
            double fMin = 0.0, fMax = 0.0, fNormal = 0.0;
            try
            {
                // The estimator collects faces and never clears them, so each face needs a new
                // one, filled before Estimate. This runs for every recorded face on every frame.
                CurvatureTensorEstimator cEstimator(pMesh, f, 0, cBox);
                pMesh->EnumerateFaces(f, &cEstimator, false);
                cEstimator.Estimate(cNormal, cMin, cMax, fMin, fMax, fNormal);
            }
            catch (Error *pError)
            {
                // A face whose estimate fails is left out of the picture; the paint goes on.
                if (!m_bEstimateFailureLogged)
                    Kernel()->Log(QStringLiteral("Pickstroke: a curvature estimate failed: %1\n").arg(pError->Message()));
                // Stays set for the life of the brush, so a failure repeated on each frame is
                // logged once.
                m_bEstimateFailureLogged = true;
                pError->Discard();
                continue;
            }
            const Vector &P = bQuads ? pMesh->QuadVertexPosition(f, 0) : pMesh->TriangleVertexPosition(f, 0);
            if (bQuads)
            {
                // On quads the lines have a fixed length of 2 and show direction only.
                if (m_bDrawKmin.Value())
                    Line(gl, s_aRed, P, P + cMin * 2.0f);
                if (m_bDrawKmax.Value())
                    Line(gl, s_aBlue, P, P + cMax * 2.0f);
                if (m_bDrawNormal.Value())
                    Line(gl, s_aGreen, P, P + cNormal * 2.0f);
            }
            else
            {
                // On triangles the length follows the curvature value: zero draws no visible line
                // and a negative value reverses it. Green is the greatest curvature here, but the
                // normal on quads.
                Line(gl, s_aRed, P, P + cMin * float(fMin));
                Line(gl, s_aGreen, P, P + cMax * float(fMax));
            }
        }
        gl.glEnd();
    }

    // Blending and culling go back to GL's initial values, not to those found on entry, which are
    // not read.
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_CULL_FACE);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
}

} // namespace kalvex
