#pragma once
/// \file Ambishade.h
/// Screen-space ambient occlusion of the 3D view.

#include "AttributeFloatRange.h"
#include "AttributeNumber.h"
#include "ShaderProfile.h"
#include "ViewPortFilter.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <cstdint>
#include <memory>

class QOpenGLContext;

namespace kalvex {

class CgProgram;
class Texture;

/// The view filter that darkens creases and cavities: an occlusion pass over the view's face
/// normals and linear depth, optionally blurred in two depth-aware passes, multiplied into the
/// colour (or shown alone with "Only AO"). The four programs come from
/// "Shaders/SSAO/screen_space_AO.bin"; their defaults give the initial settings.
///
/// The programs and the random-rotation texture need the view's OpenGL context: they are made
/// at construction when a context is current, otherwise at the first `Process`, and made again
/// when a frame comes in another context; settings the user changed meanwhile keep their values. The work textures exist while the filter is
/// switched on and get the view's size at the first frame of a new size.
/// Thread-safety: GUI thread only; `Process` with the view's OpenGL context current.
class Ambishade : public ViewPortFilter
{
    KALVEX_DECLARE_CLASS(Ambishade)

public:
    static constexpr int s_iRequirement = 1570;
    static constexpr int s_iRandomSide = 64;
    static constexpr int s_iMostDirections = 32;
    /// The seed of the random rotations, so that every run draws the same picture.
    static constexpr uint32_t s_iRandomSeed = 48271u;

    Ambishade();
    ~Ambishade() override;

    /// "Ambient Occlusion", translated.
    QString Name(const ClassDesc *pClass = nullptr) const override;
    /// Clamps the casts to what the hardware is rated for, rebuilds the direction data for a new
    /// "Directions", and redraws after every value change.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// Switched off, the work textures go; switched on, missing ones are made empty.
    void SetVisible(bool bVisible) override;
    int Requirement() const override { return s_iRequirement; }
    /// Occlusion of the frame into `m_pColor`; with no active camera, an empty colour texture
    /// or programs that could not be built, the colour passes through.
    void Process(ViewPortState &cState) override;

    CgProgram *AOProgram() const { return m_pAOProgram.get(); }
    CgProgram *BlurXProgram() const { return m_pBlurXProgram.get(); }
    CgProgram *BlurYProgram() const { return m_pBlurYProgram.get(); }
    CgProgram *NoBlurProgram() const { return m_pNoBlurProgram.get(); }
    uint32_t RandomTexture() const { return m_iRandomTexture; }
    /// The direction count the random texture was last filled for.
    int RandomTextureDirections() const { return m_iRandomDirections; }
    /// The texels of the random texture for the direction count, RGBA row after row: per texel
    /// the cosine and sine of a turn within one direction step, a start jitter, and 1.
    static std::unique_ptr<float[]> RandomTexels(int iDirections);

    AttributeNumber m_iNbSteps;
    AttributeNumber m_iNbDirs;
    AttributeFloatRange m_fRadius;
    AttributeFloatRange m_fAttenuation;
    AttributeFloatRange m_fContrast;
    AttributeInstance<bool> m_bUseViewDepth;
    AttributeInstance<bool> m_bRandomizeDirs;
    AttributeInstance<bool> m_bBlur;
    AttributeFloatRange m_fBlurRadius;
    AttributeFloatRange m_fBlending;
    AttributeInstance<bool> m_bOnlyAO;

    Texture *m_pOutput = nullptr;
    Texture *m_pAmbient = nullptr;
    Texture *m_pBlurred = nullptr;

private:
    /// Builds the programs and the random texture with an OpenGL context current, the first
    /// time reading the programs' defaults, and again when the current context is another;
    /// false without a current context.
    bool LoadWhenDue();
    std::unique_ptr<CgProgram> LoadProgram(const QString &sFile, const QString &sEntry);
    void FindParameter(CgProgram &cProgram, const char *pName);
    bool ProgramsBuilt() const;
    void ApplyProgramDefaults();
    void ClampToCapability();
    void Resize(unsigned iWidth, unsigned iHeight);
    void ReadCamera();
    void UpdateDirections();
    void UpdateAOParameters();
    void UpdatePixelAngle();
    void UpdateBlurRadius(float fRadius);
    void UpdateBlurXParameters();
    void UpdateBlurYParameters();
    void UpdateNoBlurParameters();
    void CreateMissingWorkTextures();
    void DeleteWorkTextures();
    void ReleaseGL();

    std::unique_ptr<CgProgram> m_pAOProgram;
    std::unique_ptr<CgProgram> m_pBlurXProgram;
    std::unique_ptr<CgProgram> m_pBlurYProgram;
    std::unique_ptr<CgProgram> m_pNoBlurProgram;
    uint32_t m_iRandomTexture = 0;
    int m_iRandomDirections = 0;
    QPointer<QOpenGLContext> m_pGLContext; ///< the context of the programs and random texture
    ShaderProfile m_eVertexProfile = ShaderProfile::GLSLVertex;
    ShaderProfile m_eFragmentProfile = ShaderProfile::GLSLFragment;
    bool m_bLoaded = false;
    bool m_bBrokenReported = false;
    /// Settings given a value before the programs were built, which their defaults leave alone.
    QSet<const Attribute *> m_aSetBeforeLoad;

    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fAspect = 1.0f;
    float m_fTanX = 0.0f;
    float m_fTanY = 0.0f;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    float m_fPixelAngle = 0.0f;
};

} // namespace kalvex
