#pragma once
/// \file Shadercoat.h
/// The base of materials that draw with an effect file.

#include "AttributeFilename.h"
#include "Material.h"
#include "ShaderProfile.h"
#include "Shadercoat/GfxShaderCapabilities.h"
#include "Shadercoat/ShaderEffect.h"
#include "Shadercoat/ShaderEffectContext.h"

#include <QtCore/QStringList>

#include <memory>
#include <vector>

namespace kalvex {

class Color;
class Matrix;
class TransformationPalette;
class Vector4;

/// A material drawn by one effect (`ShaderEffect`), read from the file its "EffectFile"
/// attribute names with its vertex and fragment profiles and compiler options. The effect is
/// loaded at initialisation, when the attribute changes, and on first need while an OpenGL
/// context is current; `ReloadEffect` loads it again.
///
/// Parameters the material feeds are registered: each gets an index, kept until it is
/// removed (indices are never reused, so an index a derived class holds stays valid), and
/// an attribute of the material named after it. The setters take an index; an index of no
/// registered parameter is skipped. Values hold for the draws that follow and across
/// reloads.
///
/// Texture channels are the material's tree children that are texture pools (none in a new
/// material); a tile is live while it is in video memory.
/// Thread-safety: GUI thread only, with the OpenGL context of the drawing current.
class Shadercoat : public Material
{
    KALVEX_DECLARE_CLASS(Shadercoat)

public:
    /// The rating of the graphics hardware's shader support.
    static GfxShaderCapabilities ShaderCapabilities;
    /// Every effect of the process, program by program.
    static ShaderEffectContext &s_cContext;

    Shadercoat();
    ~Shadercoat() override;

    /// Loads the effect when a file is set and an OpenGL context is current.
    void Initialize() override;
    /// A new effect file name loads that file (now, or at the next need without a context).
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The tree node's part, then the effect file name; loading loads the effect again.
    void Serialize(Stream &cStream) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    /// Binds the effect for the mesh; false, binding nothing, for a null mesh or an effect
    /// that is not built.
    bool Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &cUVArea, const Color &cColor) override;
    void Deactivate() override;
    /// Binds the effect's textures again for the tile's faces.
    void ActivateUVArea(const AxisAlignedBoundingBox &cUVArea) override;

    unsigned TextureCount() const override { return ChildTextureCount(); }
    TexturePool *Texture(unsigned iIndex) const override { return ChildTexture(iIndex); }
    /// Sets the proxy level of each channel's tile of the area and moves it into video
    /// memory (live) or main memory.
    void SetTextureTileLive(const AxisAlignedBoundingBox &cUVArea, bool bLive, int iProxyLevel) override;
    /// Whether a channel's tile of the area is in video memory.
    bool IsTextureTileLive(const AxisAlignedBoundingBox &cUVArea) override;
    unsigned TextureTileCount() const override;
    AxisAlignedBoundingBox TextureTileArea(unsigned iIndex) override;

    /// The effect file, its profiles and the compiler options, used at every (re)load.
    AttributeFilename &EffectFile() { return m_sEffectFile; }
    void SetVertexProfile(ShaderProfile eProfile) { m_eVertexProfile = eProfile; }
    void SetFragmentProfile(ShaderProfile eProfile) { m_eFragmentProfile = eProfile; }
    ShaderProfile VertexProfile() const { return m_eVertexProfile; }
    ShaderProfile FragmentProfile() const { return m_eFragmentProfile; }
    QStringList &CompilerOptions() { return m_aCompilerOptions; }

    /// Loads the effect file with the current profiles and options, then brings the
    /// registered parameters in line with it (`ScanParameters` with true). False when it
    /// could not be built; the effect then exists with null parameters.
    virtual bool LoadFromFile(const QString &sFileName);
    /// `LoadFromFile` of the effect file attribute.
    bool ReloadEffect();
    /// The loaded effect; null until one is loaded.
    ShaderEffect *Effect();

    /// The index of the registered parameter of that name, or -1.
    int ParameterIndexByName(const QString &sName);
    /// The effect's parameter of that name; null when it has none.
    CGparameter ParameterHandle(const QString &sName);
    /// Registers the parameter, with an attribute when asked, and answers its index (the
    /// one it has when already registered); -1 for a null parameter.
    int RegisterParameter(CGparameter pParameter, bool bAttribute);
    int ParameterIndexByHandle(CGparameter pParameter) const;
    /// The attribute made for the parameter of the index; null for none.
    Attribute *AttributeByParameterIndex(int iIndex) const;
    /// Drops the parameter's registration and attribute.
    void RemoveParameter(CGparameter pParameter);
    /// Drops registrations of parameters the effect no longer uses and, when asked,
    /// registers (with attributes) those it uses that are not registered yet.
    void ScanParameters(bool bRegisterNew);

    void SetMatrix(int iIndex, const Matrix &cMatrix);
    void SetVector(int iIndex, const Vector4 &cVector);
    /// The colour's red, green and blue, with its alpha when bWithAlpha (otherwise the alpha
    /// the parameter had stays).
    void SetColor(int iIndex, const Color &cColor, bool bWithAlpha);
    void SetFloat(int iIndex, float fValue);
    void SetInteger(int iIndex, int iValue);
    /// An OpenGL texture name for a sampler parameter.
    void SetTexture(int iIndex, unsigned iTexture);

    /// The joint palette of the mesh's geometry; null when it has none.
    static const TransformationPalette *PaletteOf(const Mesh *pMesh);

private:
    struct Registration
    {
        CGparameter m_pParameter = nullptr;
        std::unique_ptr<Attribute> m_pAttribute;
    };

    CGparameter Registered(int iIndex) const;
    /// Loads the effect when it is due and a context is current.
    void LoadWhenDue();

    AttributeFilename m_sEffectFile;
    ShaderProfile m_eVertexProfile = ShaderProfile::GLSLVertex;
    ShaderProfile m_eFragmentProfile = ShaderProfile::GLSLFragment;
    QStringList m_aCompilerOptions;
    std::unique_ptr<ShaderEffect> m_pEffect;
    std::vector<Registration> m_aRegistrations; ///< by index; removed ones stay empty
    bool m_bLoadDue = false;
    bool m_bActive = false;
};

} // namespace kalvex
