// The symbols the 3D view draws for lights: four arrows for a directional light, a sphere
// for a point light, lit by one light from the viewer in fixed-function GL.
#include "render/DirectionalLight.h"
#include "render/PointLight.h"

#include "Camera.h"
#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "ManipulatorDrawing.h"
#include "Scene.h"
#include "Transformation.h"
#include "render/FixedFunctionStateScope.h"
#include "render/XCamera.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <cmath>

namespace kalvex {
namespace {

// The arrow model: its head at −z (the way the light shines), its tail at +z.
// 11 vertices, 18 triangles with one normal each.
constexpr float s_aArrowVertices[11][3] = {
    {0.0f, 0.0f, -5.071281f},           {0.511965f, 0.0f, -3.046414f},       {-0.511965f, 0.0f, -3.046414f},
    {0.0f, -0.096454f, -3.046415f},     {-0.095921f, -0.000017f, 5.079027f}, {-0.000011f, -0.056501f, 5.079027f},
    {-0.000011f, 0.056467f, 5.079027f}, {0.095899f, -0.000017f, 5.079027f},  {0.0f, 0.096454f, -3.046414f},
    {-0.095899f, 0.0f, -3.046414f},     {0.095899f, 0.0f, -3.046414f}};

// One flat face of the arrow: a single normal serves all three corners.
struct ArrowTriangle
{
    int m_aCorners[3]; // vertex numbers from 1
    float m_aNormal[3];
};

// Corners run counter-clockwise seen from the side the normal points to; back-face culling in
// DrawArrows would drop a triangle listed the other way round. Triangle 5, 6, 7 at the tail, for
// example, faces +z.
constexpr ArrowTriangle s_aArrowTriangles[18] = {
    {{1, 9, 2}, {0.256940f, 0.964241f, -0.064964f}},  {{1, 3, 9}, {-0.256940f, 0.964241f, -0.064964f}},
    {{1, 2, 4}, {0.256940f, -0.964241f, -0.064964f}}, {{1, 4, 3}, {-0.256940f, -0.964241f, -0.064964f}},
    {{5, 6, 7}, {0.0f, 0.0f, 1.0f}},                  {{7, 6, 8}, {0.0f, 0.0f, 1.0f}},
    {{3, 10, 9}, {0.0f, 0.0f, 1.0f}},                 {{4, 10, 3}, {0.0f, 0.0f, 1.0f}},
    {{9, 11, 2}, {0.0f, 0.0f, 1.0f}},                 {{2, 11, 4}, {0.0f, 0.0f, 1.0f}},
    {{10, 5, 9}, {-0.507485f, 0.861661f, 0.0f}},      {{9, 5, 7}, {-0.507485f, 0.861661f, 0.0f}},
    {{4, 6, 10}, {-0.507485f, -0.861661f, 0.0f}},     {{10, 6, 5}, {-0.507485f, -0.861661f, 0.0f}},
    {{9, 7, 11}, {0.507485f, 0.861661f, 0.0f}},       {{11, 7, 8}, {0.507485f, 0.861661f, 0.0f}},
    {{11, 8, 4}, {0.507485f, -0.861661f, 0.0f}},      {{4, 8, 6}, {0.507485f, -0.861661f, 0.0f}}};

constexpr float s_fPi = 3.14159265f;
// SpherePoint steps by π/20, so 20 rings span the half turn from pole to pole and 40 segments the
// full turn. Changing a count without that step would leave gaps or overlaps.
constexpr int s_iSphereRings = 20;
constexpr int s_iSphereSegments = 40;

// The four arrows' own placements: straight, below, and turned ±60° about z to either side.
Matrix ArrowPlacement(int iArrow)
{
    Matrix cA;
    cA.SetIdentity();
    switch (iArrow)
    {
    case 1:
        cA(3, 1) = -4.0f;
        break;
    case 2:
        cA.FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), 60.0f * s_fPi / 180.0f);
        // Row 3 holds the translation. It is written after the rotation so that FromAxisAngle
        // cannot disturb it; 3.4 across and 2 up lies about 3.94 from the centre, close to the
        // lower arrow's 4.
        cA(3, 0) = 3.4f;
        cA(3, 1) = 2.0f;
        break;
    case 3:
        cA.FromAxisAngle(Vector(0.0f, 0.0f, 1.0f), -60.0f * s_fPi / 180.0f);
        cA(3, 0) = -3.4f;
        cA(3, 1) = 2.0f;
        break;
    default:
        break;
    }
    return cA;
}

void DrawArrows(QOpenGLFunctions_4_5_Compatibility &cGL, const Matrix &cPlacement, float fSize)
{
    Matrix cTurn = cPlacement;
    // Only the turn is kept, so the arrows stand around the world origin wherever the light is.
    // The multiplication must come before glBegin, which permits no matrix calls until glEnd.
    cTurn(3, 0) = cTurn(3, 1) = cTurn(3, 2) = 0.0f;
    cGL.glMultMatrixf(cTurn);
    cGL.glEnable(GL_CULL_FACE);
    cGL.glCullFace(GL_BACK);
    cGL.glBegin(GL_TRIANGLES);
    for (int iArrow = 0; iArrow < 4; ++iArrow)
    {
        const Matrix cA = ArrowPlacement(iArrow);
        for (const ArrowTriangle &cTriangle : s_aArrowTriangles)
        {
            cGL.glNormal3fv(cTriangle.m_aNormal);
            for (int iCorner : cTriangle.m_aCorners)
            {
                const float *pV = s_aArrowVertices[iCorner - 1];
                // Scaling after the placement shrinks the gaps along with the arrows: at fSize 0.1
                // the lower arrow sits 0.4 below the centre.
                const Vector cV = cA.Transform(Vector(pV[0], pV[1], pV[2]), 1.0f) * fSize;
                cGL.glVertex3f(cV.x, cV.y, cV.z);
            }
        }
    }
    cGL.glEnd();
}

void DrawSphere(QOpenGLFunctions_4_5_Compatibility &cGL, const Matrix &cPlacement, float fRadius)
{
    // Only the position is used, since a sphere looks the same however it is turned.
    const Vector cCentre(cPlacement(3, 0), cPlacement(3, 1), cPlacement(3, 2));
    cGL.glEnable(GL_CULL_FACE);
    cGL.glCullFace(GL_BACK);
    cGL.glBegin(GL_QUADS);
    for (int i = 0; i < s_iSphereRings; ++i)
        for (int j = 0; j < s_iSphereSegments; ++j)
        {
            const Vector cNormal = SpherePoint(float(i) + 0.5f, float(j) + 0.5f);
            cGL.glNormal3f(cNormal.x, cNormal.y, cNormal.z);
            // Seen from outside these corners run clockwise. With counter-clockwise front faces,
            // culling therefore leaves the far half of the sphere visible, whose outward normals
            // point away from the viewer.
            for (const auto &aCorner : {std::pair{i, j}, std::pair{i + 1, j}, std::pair{i + 1, j + 1}, std::pair{i, j + 1}})
            {
                const Vector cP = cCentre + SpherePoint(float(aCorner.first), float(aCorner.second)) * fRadius;
                cGL.glVertex3f(cP.x, cP.y, cP.z);
            }
        }
    cGL.glEnd();
}

} // namespace

// Sets up lighting and the camera's matrices, sizes the symbol and lets pDraw emit it. Without a
// GL context or an active camera with a transformation, nothing is drawn and no state is touched.
void XLight::DrawSymbolWith(const float aLightPosition[4],
                            void (*pDraw)(QOpenGLFunctions_4_5_Compatibility &cGL, const Matrix &cPlacement, float fSize))
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    kalvex::Scene *pScene = Kernel()->Scene();
    kalvex::Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    kalvex::Transformation *pCameraTransformation = pCamera ? pCamera->Transformation() : nullptr;
    if (!pGL || !pCameraTransformation)
        return;
    QOpenGLFunctions_4_5_Compatibility &cGL = *pGL;

    // Everything set below goes back as it was.
    const detail::FixedFunctionStateScope cSaved(cGL);

    const float aAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float aWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float aBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    cGL.glEnable(GL_COLOR_MATERIAL);
    cGL.glShadeModel(GL_SMOOTH);
    cGL.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, aAmbient);
    cGL.glEnable(GL_LIGHTING);
    cGL.glEnable(GL_LIGHT0);
    for (GLenum eLight = GL_LIGHT1; eLight <= GL_LIGHT7; ++eLight)
        cGL.glDisable(eLight);
    cGL.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    cGL.glLoadIdentity();
    // OpenGL transforms the position by the modelview matrix in force at this call. Setting it
    // under the identity, before the camera's view is loaded, ties the light to the viewer.
    cGL.glLightfv(GL_LIGHT0, GL_POSITION, aLightPosition);
    cGL.glLightfv(GL_LIGHT0, GL_DIFFUSE, aWhite);
    cGL.glLightfv(GL_LIGHT0, GL_SPECULAR, aBlack);
    cGL.glLightfv(GL_LIGHT0, GL_AMBIENT, aBlack);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, aBlack);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, aBlack);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, aBlack);
    cGL.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);

    // The camera's view and projection.
    cGL.glMatrixMode(GL_PROJECTION);
    // A camera of another class keeps the projection already loaded.
    if (auto *pXCamera = dynamic_cast<XCamera *>(pCamera))
    {
        pXCamera->UpdateProjection(false);
        // Selected again in case UpdateProjection left another matrix mode current.
        cGL.glMatrixMode(GL_PROJECTION);
        cGL.glLoadMatrixf(pXCamera->ProjectionMatrix());
    }
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glLoadMatrixf(pCameraTransformation->WorldToLocalMatrix());

    const Matrix cPlacement = Placement();
    const Matrix cCamera = pCameraTransformation->LocalToWorldMatrix();
    Matrix cLight;
    cLight.SetIdentity();
    if (kalvex::Transformation *pTransformation = Transformation())
        cLight = pTransformation->LocalToWorldMatrix();
    const Vector cOffset(cCamera(3, 0) - cLight(3, 0), cCamera(3, 1) - cLight(3, 1), cCamera(3, 2) - cLight(3, 2));
    // Growing with the distance keeps the symbol about equally large on screen in perspective: 50
    // units away at scale 1 gives 0.5. A light without a transformation is measured from the
    // origin.
    const float fSize = cOffset.Length() * 0.01f * m_fScale.Value();

    cGL.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    pDraw(cGL, cPlacement, fSize);
    cGL.glDisable(GL_LIGHTING);
}

void DirectionalLight::DrawSymbol()
{
    // The w of 0 makes this a direction: light falls from the viewer's side onto the faces turned
    // to it.
    const float aFromViewer[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    DrawSymbolWith(aFromViewer, &DrawArrows);
}

void PointLight::DrawSymbol()
{
    // DrawSphere shows faces whose normals point away from the viewer, so the light must come from
    // behind to brighten them.
    const float aFromBehind[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    DrawSymbolWith(aFromBehind, &DrawSphere);
}

void detail::RenderLightSymbol(Light &cLight)
{
    cLight.Render();
}

} // namespace kalvex
