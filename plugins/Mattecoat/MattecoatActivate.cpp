/*
 * Feeds the effect everything it needs for one mesh, then hands over to the base class. Activate
 * first brings the effect itself up to date, then sets the matrices, the lights and the textures.
 * m_cWorkMatrix is scratch space shared by these steps, so each matrix must be sent before the
 * next one overwrites it. ActivateUVArea changes only the tile when the same mesh goes on to
 * another UV area.
 */
#include "Mattecoat/Mattecoat.h"

#include "Camera.h"
#include "CurrentGLFunctions.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"
#include "Shadercoat/SkinShaderData.h"
#include "Texture.h"
#include "Transformation.h"
#include "Vector4.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex {

// Sends m_cWorkMatrix and then its inverse transpose, which keeps normals perpendicular under
// uneven scaling: a scale of (2, 1, 1) becomes (0.5, 1, 1). The work matrix is left holding the
// second form, so callers must fill it again before using it.
void Mattecoat::SetMatrixPair(int iMatrix, int iInverseTransposed)
{
    SetMatrix(iMatrix, m_cWorkMatrix);
    m_cWorkMatrix.Transpose();
    m_cWorkMatrix.Invert();
    SetMatrix(iInverseTransposed, m_cWorkMatrix);
}

bool Mattecoat::Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &cUVArea, const Color &cColor)
{
    if (!pMesh)
        return false;
    CheckFlatLighting();
    Scene *pScene = Kernel()->Scene();
    // Connected once; if there is no scene yet, a later activation tries again.
    if (!m_cSceneRender.Source() && pScene)
        m_cSceneRender.Connect(pScene->m_eRender);
    CreateCheckerTextures();
    if (m_bReloadEffect)
    {
        m_bReloadEffect = false;
        // The order matters: the options must be set before the reload that uses them, and the
        // indices are looked up last, when the light array is in place. The light structures are
        // forced because the reload replaced what they referred to, and they are told not to
        // reload a second time.
        SetCompileOptions();
        ReloadEffect();
        CompilePrograms();
        UpdateLightStructures(true, false);
        ResolveParameters();
        Kernel()->Redraw();
    }
    if (!m_bParametersResolved)
        ResolveParameters();

    Geometry *pGeometry = pMesh->Geometry();
    SkinShaderData::Data()->SetupMaterial(this, PaletteOf(pMesh));
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (pGL)
        pGL->glDisable(GL_SCISSOR_TEST);

    // A mesh without a geometry or a transformation is drawn with the identity.
    m_cWorkMatrix.SetIdentity();
    if (const Transformation *pPlacement = pGeometry ? pGeometry->Transformation() : nullptr)
        m_cWorkMatrix = pPlacement->LocalToWorldMatrix();
    SetMatrixPair(m_iModelMatrix, m_iInverseTransposedModelMatrix);
    // Without an active camera both camera parameters keep the values they had.
    if (const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr)
    {
        m_cWorkMatrix = pCamera->Matrix(true);
        SetMatrix(m_iCameraMatrix, m_cWorkMatrix);
        const Vector cPosition = pCamera->Position();
        SetVector(m_iCameraPosition, Vector4(cPosition.x, cPosition.y, cPosition.z, 1.0f));
    }
    // Read from OpenGL's own matrix state, so the view must have loaded its model-view matrix
    // before activating the material.
    if (pGL)
        pGL->glGetFloatv(GL_MODELVIEW_MATRIX, m_cWorkMatrix);
    SetMatrixPair(m_iModelViewMatrix, m_iInverseTransposedModelViewMatrix);

    SetLightValues();
    if (m_iDiffuseTexture >= 0)
        BindDiffuseTexture(cUVArea);
    if (m_iBackgroundTexture >= 0 && m_iBackgroundTextureName != 0)
        SetTexture(m_iBackgroundTexture, m_iBackgroundTextureName);
    return Shadercoat::Activate(pMesh, cUVArea, cColor);
}

// A missing pool, a missing tile and a tile with no OpenGL name all lead to the red checker. If
// that was not made either, the parameter is left alone.
void Mattecoat::BindDiffuseTexture(const AxisAlignedBoundingBox &cUVArea)
{
    TexturePool *pPool = m_pSoloLayer.Value();
    const kalvex::Texture *pTile = pPool ? pPool->Tile(cUVArea, true) : nullptr;
    if (pTile && pTile->OpenGLName() != 0)
        SetTexture(m_iDiffuseTexture, pTile->OpenGLName());
    else if (m_iMissingTileTextureName != 0)
        SetTexture(m_iDiffuseTexture, m_iMissingTileTextureName);
}

void Mattecoat::ActivateUVArea(const AxisAlignedBoundingBox &cUVArea)
{
    if (m_iDiffuseTexture < 0)
        return;
    BindDiffuseTexture(cUVArea);
    Shadercoat::ActivateUVArea(cUVArea);
}

} // namespace kalvex
