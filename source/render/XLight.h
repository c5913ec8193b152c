#pragma once
// The framework's light node.

#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "Light.h"
#include "ShaderProgramContext.h"
#include "foundation/XGroupNode.h"

#include <QtCore/QCoreApplication>

#include <cstdint>
#include <memory>

class QOpenGLFunctions_4_5_Compatibility;

namespace kalvex {

class XTransformation;
namespace detail {
struct SkinningParameters;
}

/// The light that the scene keeps in its light list; the three kinds (`DirectionalLight`,
/// `PointLight`, `IBLLight`) derive from it. One light object has one node, one tree node and
/// one group node: the group-node part is shared with `XGroupNode`, whose naming it keeps.
///
/// Every setting is an attribute. The interface's setters store quietly; edits through the
/// attribute editor arrive in `OnNodeEvent`, which runs the reactions (redraws, the
/// manipulator, the depth texture, locking to the camera).
///
/// Locking to the camera: while locked the transformation is left alone and the renderer
/// places the light with `LockedToCameraMatrix`; the camera's local-to-world matrix at the
/// time of locking is kept, and unlocking bakes the camera's motion since then into the
/// transformation.
///
/// Shadows: a light that casts shadows renders a square depth texture of the whole scene with
/// an orthographic projection from its direction (`RenderShadowMap`), and keeps the matrix
/// that takes world points into that texture. Texture, shader programs and manipulator are
/// made on demand and owned by the light.
/// Thread-safety: GUI thread only; the GL work with the view's context current.
class XLight : public Light, public virtual XGroupNode
{
    Q_DECLARE_TR_FUNCTIONS(XLight)
    KALVEX_DECLARE_CLASS(XLight)

public:
    /// The resolution list: sides 2^6 … 2^12.
    static constexpr int32_t s_iFirstResolutionExponent = 6;
    static constexpr int32_t s_iEndResolutionExponent = 13;
    static constexpr int s_iResolutionCount = s_iEndResolutionExponent - s_iFirstResolutionExponent;

    XLight();
    ~XLight() override;

    // Light.
    Color Diffuse() override;
    void SetDiffuse(const Color &cColor) override;
    float Intensity() const override;
    void SetIntensity(float fIntensity) override;
    /// Stores the active camera's matrix first when locked while none is stored yet.
    bool IsLockedToCamera() const override;
    /// Acts at once (locking or unlocking) when the value changes; nothing otherwise.
    void SetLockedToCamera(bool bLocked) override;
    bool Render() override;
    Manipulator *GetManipulator() override;
    void ValidateShadowMap() override;
    Texture *ShadowDepthMap() override;
    const Matrix &ShadowMatrix() const override;
    bool CastShadow() override;
    float ShadowBias() override;
    LightType Type() override;
    void SetAttenuation(float fAttenuation) override;
    float Attenuation() const override;
    Matrix LockedToCameraMatrix() override;

    /// Shows or drops the manipulator as "Show Manipulator" says.
    virtual void UpdateManipulator();
    /// Draws the light's symbol with the active camera's view; nothing in the generic light.
    virtual void DrawSymbol();

    // Node, TreeNode.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    void SetName(const QString &sName) override;
    /// The light record of scene files, for every stored version.
    void Serialize(Stream &cStream) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;
    /// "Intensity: %1" with 2 decimals.
    QString Info() const override;

    // Shadow depth map.
    /// The side of the depth map: 2^(first exponent + "Depth Map Resolution").
    int ShadowMapSide() const;
    /// (Re)makes the depth texture; none when no texture class is registered.
    void CreateShadowTexture();
    /// Drops the depth texture.
    void DeleteShadowTexture();
    /// Compiles the two depth programs once; false when they are not usable.
    bool InitDepthShaders();
    /// Renders the whole scene's depth from the light into the depth texture.
    void RenderShadowMap();
    /// Draws the scene's geometries into the current depth target, tile iIndex of a map of
    /// iTilesPerRow × iTilesPerRow tiles.
    void RenderDepthMap(const Vector &cDirection, const Vector &cCentre, float fRadius, float fDepthBias,
                        int iTileSize, int iIndex, int iTilesPerRow);
    /// The matrix that takes a point of a model (placed by cModel) into the depth map:
    /// V × P × B × T × D. Leaves GL's model-view at V and its projection at P.
    static void DepthMapMatrix(const Matrix &cModel, Matrix &outResult, const Vector &cDirection,
                               const Vector &cCentre, float fRadius, float fDepthBias, int iIndex, int iTilesPerRow);
    /// The light's placement: `LockedToCameraMatrix` while locked, else its transformation's.
    Matrix Placement();
    /// The direction towards the light: the placement's local +z axis, normalised.
    Vector Direction();

    /// The stored camera matrix (the camera's local-to-world matrix at locking).
    const Matrix &CameraMatrix() const { return m_cCameraMatrix; }
    /// The first and one-past-last resolution exponents.
    int32_t FirstExponent() const { return m_iFirstExponent; }
    int32_t EndExponent() const { return m_iEndExponent; }

protected:
    /// The light transformation's local-to-world matrix gets the camera's motion since locking:
    /// (its matrix) × (stored camera matrix)⁻¹ × (the active camera's matrix); the stored
    /// matrix is left inverted.
    void BakeCameraMotion();
    /// Stores the active camera's local-to-world matrix as the camera matrix.
    void StoreCameraMatrix() const;
    /// The active camera's local-to-world matrix; the identity without one.
    static Matrix ActiveCameraMatrix();
    /// Unlocking of directional and image-based lights: the baked matrix without
    /// translation, with the editable rotation and scale refreshed.
    void UnlockKeepingDirectionOnly();
    /// Unlocking of point lights: only the rotation of the locked placement is kept.
    void UnlockKeepingPosition();
    /// Follows a change of the camera lock: locking stores the active camera's matrix,
    /// unlocking runs \a pUnlock; either way the view is redrawn. Other attributes are left alone.
    void FollowCameraLock(const Attribute &cAttribute, void (XLight::*pUnlock)());
    /// Passes a value change on to the transformation node.
    void PassOnToTransformation(const Attribute &cAttribute);
    /// Redraws the 3D view.
    static void Redraw();
    /// Shows or hides the three shadow attributes.
    void SetShadowAttributesVisible(bool bVisible);
    /// The GL state of symbol drawing, the camera's view and the placement; then the symbol
    /// through the callback, with the size, and the state restored.
    void DrawSymbolWith(const float aLightPosition[4],
                        void (*pDraw)(QOpenGLFunctions_4_5_Compatibility &cGL, const Matrix &cPlacement, float fSize));

public:
    AttributeInstance<Color> m_cDiffuse;
    AttributeFloatRange m_fIntensity;
    AttributeFloatRange m_fDecay;
    AttributeFloatRange m_fScale;
    AttributeInstance<bool> m_bLockedToCamera;
    AttributeInstance<bool> m_bShowManipulator;
    AttributeInstance<bool> m_bShowLight;
    AttributeInstance<bool> m_bCastShadows;
    AttributeEnumeration m_iLightType;
    AttributeFloatRange m_fDepthMapBias;
    AttributeEnumeration m_iDepthMapResolution;

protected:
    int32_t m_iFirstExponent = s_iFirstResolutionExponent;
    int32_t m_iEndExponent = s_iEndResolutionExponent;
    mutable Matrix m_cCameraMatrix;
    std::unique_ptr<Manipulator> m_pManipulator;
    std::unique_ptr<Texture> m_pDepthTexture;
    std::unique_ptr<ShaderProgram::Context> m_pShaderContext;
    ShaderProgram::ProgramHandle m_iDepthVertexProgram = 0;
    ShaderProgram::ProgramHandle m_iDepthFragmentProgram = 0;
    ShaderParameter m_cShadowMatrixParameter;
    /// The depth program's joint palette parameters, made with the program.
    std::unique_ptr<detail::SkinningParameters> m_pSkinning;
    bool m_bDepthShadersTried = false;
    Matrix m_cShadowMatrix;
    float m_aSavedProjection[16] = {};
    float m_aSavedModelView[16] = {};
};

namespace detail {
/// What the 3D view draws for the scene's active light: its symbol and manipulator.
void RenderLightSymbol(Light &cLight);
} // namespace detail

} // namespace kalvex
