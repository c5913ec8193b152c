#pragma once
/// \file Mattecoat.h
/// The material that shows one paint layer alone on the meshes, lit by the scene's lights.

#include "AttributePointer.h"
#include "EventGate.h"
#include "Matrix.h"
#include "Shadercoat/Shadercoat.h"
#include "TexturePool.h"

#include <cstdint>
#include <memory>

namespace kalvex {

class Light;

/// The solo view's material: the effect "Effects/Mattecoat/Mattecoat.bin" draws the tile of
/// the texture pool "SoloLayer" points at (a red checker where there is none) over a grey
/// checker background, lit by every light of the scene through the effect's structure array
/// "newLights". The matrices, lights and textures are fed at each activation; the light
/// structures are rebuilt when the scene's light count changes, and the effect is reloaded at
/// the first activation after the flat-lighting switch changed.
///
/// The checker textures are made at the first activation, with the view's context current
/// (the class registry may create the material with no context), and deleted with the
/// material while a context is current; otherwise they go with their context.
/// Thread-safety: GUI thread only, with the view's OpenGL context current while drawing.
class Mattecoat : public Shadercoat
{
    KALVEX_DECLARE_CLASS(Mattecoat)

public:
    /// The effect parameters of one light structure.
    struct LightParameters
    {
        CGparameter m_pMatrix = nullptr;
        CGparameter m_pColor = nullptr;
        CGparameter m_pPosition = nullptr;
        CGparameter m_pAttenuation = nullptr;
        int32_t m_iMatrix = -1;
        int32_t m_iColor = -1;
        int32_t m_iPosition = -1;
        int32_t m_iAttenuation = -1;
    };

    /// The side of the checker textures, and their two cell values.
    static constexpr int s_iCheckerSide = 64;
    static constexpr uint8_t s_iLightCell = 255;
    static constexpr uint8_t s_iDarkCell = 204;

    Mattecoat();
    ~Mattecoat() override;

    /// False, binding nothing, for a null mesh.
    bool Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &cUVArea, const Color &cColor) override;
    void ActivateUVArea(const AxisAlignedBoundingBox &cUVArea) override;
    float Transparency() const override { return 1.0f; }
    bool IsTCNeeded() const override { return true; }
    bool IsTNBNeeded() const override { return false; }
    /// 4 gives 11, 5 gives 12, every other usage `vdNotUsed`.
    VertexDataUsage MapVertexData(VertexDataUsage eUsage) const override;
    /// Events of "SceneRender" end here; every other goes to the base.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// Loads through the base; the parameter indices are resolved again at the next activation.
    bool LoadFromFile(const QString &sFileName) override;

    /// The texel (RGBA) of a checker texture at row i, column j.
    static void CheckerTexel(int i, int j, bool bRed, uint8_t *outTexel);

    TexturePool *SoloLayer() const { return m_pSoloLayer.Value(); }
    void SetSoloLayer(TexturePool *pPool) { m_pSoloLayer.SetValue(pPool, 0); }
    uint32_t BackgroundTextureName() const { return m_iBackgroundTextureName; }
    uint32_t MissingTileTextureName() const { return m_iMissingTileTextureName; }
    int LightRecordCount() const { return m_iLightRecordCount; }
    const LightParameters *LightRecord(int i) const
    {
        return i >= 0 && i < m_iLightRecordCount ? &m_aLights[size_t(i)] : nullptr;
    }

private:
    void SetCompileOptions();
    void CheckFlatLighting();
    void ResolveParameters();
    void CompilePrograms();
    void UpdateLightStructures(bool bForce, bool bReload);
    void SetLightValues();
    /// The matrix the scene's light stands in: its camera matrix when locked to the camera,
    /// else the inverse of its transformation's world-to-local matrix.
    static Matrix LightMatrix(Light &cLight);
    void BindDiffuseTexture(const AxisAlignedBoundingBox &cUVArea);
    void CreateCheckerTextures();
    void SetMatrixPair(int iMatrix, int iInverseTransposed);

    int32_t m_iModelMatrix = -1;
    int32_t m_iInverseTransposedModelMatrix = -1;
    int32_t m_iModelViewMatrix = -1;
    int32_t m_iInverseTransposedModelViewMatrix = -1;
    int32_t m_iCameraPosition = -1;
    int32_t m_iLightMatrix = -1;
    int32_t m_iCameraMatrix = -1;
    CGparameter m_pNewLights = nullptr;
    std::unique_ptr<LightParameters[]> m_aLights;
    int32_t m_iLightRecordCount = 0;
    bool m_bParametersResolved = false;
    bool m_bReloadEffect = false;
    Matrix m_cWorkMatrix;
    int32_t m_iDiffuseTexture = -1;
    int32_t m_iBackgroundTexture = -1;
    int32_t m_iLightCount = 0;
    EventGate m_cSceneRender;
    uint32_t m_iBackgroundTextureName = 0;
    uint32_t m_iMissingTileTextureName = 0;
    AttributePointer<TexturePool> m_pSoloLayer;
    bool m_bFlatLighting = false;
};

} // namespace kalvex
