#pragma once
/// \file TextureSetMixer.h
/// The paint layer stack's mixer on the graphics card.

#include "Shadercoat/CgProgram.h"
#include "TextureMixer.h"

#include <QtCore/QPointer>
#include <QtGui/QOpenGLContext>

#include <array>
#include <cstdint>
#include <memory>

namespace kalvex {

/// Blends two layer slots, each with its mask, and optionally the paint buffer, into a target
/// texture by drawing one full-target quad through the mixer's programs into a framebuffer
/// object of its own. One instance serves the process (the first texture channel that asks
/// for a mixer makes it); the programs are built on first need and again when the buffer
/// blend mode changes, since the fragment text depends on it. Parameters keep their values
/// between passes until set again or until a rebuild.
///
/// A slot may name the target itself (the layer stack mixes onto the result so far): `Mix`
/// then samples a copy of the target's texels under the current scissor box, never the
/// texture it draws into. A shader file that cannot be read or a text that does not compile
/// is logged once per build, and `Mix` then draws nothing.
/// Thread-safety: GUI thread only, with the OpenGL context current.
class TextureSetMixer : public TextureMixer
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    static Node *CreateInstances(unsigned iCount);

    /// The number of blend modes.
    static constexpr unsigned s_iBlendModeCount = 27;

    TextureSetMixer();
    /// Deletes both programs (in the OpenGL context they were built in, when it is current).
    ~TextureSetMixer() override;
    TextureSetMixer(const TextureSetMixer &) = delete;
    TextureSetMixer &operator=(const TextureSetMixer &) = delete;

    unsigned BlendModeCount() const override;
    /// The mode's name translated in the context "TextureSetMixer".
    QString BlendModeDisplayName(int iMode) override;
    /// The name of the mode, "Normal" … "Luminosity"; the mode must be from 0 to 26.
    QString BlendModeName(int iMode) override;
    /// Sets "eMode"; a mode of 27 or more raises "invalid blend mode".
    void SetBlendMode(int iMode) override;
    void SetLayerCount(unsigned iCount) override;
    /// Describes slot 0 or 1 (higher slots are ignored): the colour texture, its weight, the
    /// mask texture (0 for none) and the mask's weight. A slot without texture adds nothing.
    void SetLayerData(unsigned iLayer, int iColorTexture, float fOpacity, int iMaskTexture,
                      float fMaskOpacity) override;
    /// Re-creates the target (4 channels, the format) at the powers of two that hold the size
    /// when the size is at least twice the target's in either direction, then draws the blend
    /// over the whole target; the caller limits what is written with the scissor test.
    void Mix(Texture *pTarget, unsigned iWidth, unsigned iHeight, enum Image::Format eFormat) override;

    /// The paint buffer's texture and what it belongs to: -1 no buffer, 0 the colour of slot
    /// 1, 1 that slot's mask.
    void SetPaintBuffer(int iTexture, int iMode);
    /// How the paint buffer is applied (0 normal, 1000 erase, 1001 to 1013 the effects), with
    /// the effect parameters as 16 floats of a column-major 4 × 4 matrix when given. Another
    /// mode than the stored one rebuilds both programs, which resets the paint buffer.
    void SetBufferMode(int iBufferBlendMode, const float *pParameters = nullptr);

    /// How many times the programs were built; for tests.
    unsigned ProgramBuilds() const { return m_iProgramBuilds; }
    /// The fragment program's handle in the program layer (0 before a build or after a
    /// failed one); for tests that read its parameters back.
    ShaderProgram::ProgramHandle FragmentProgram() const;
    /// The framebuffer object the passes draw through; 0 before the first pass. For tests.
    uint32_t FramebufferName() const { return m_iFramebuffer; }

private:
    /// The fragment program's parameters, looked up once per build.
    enum Parameter
    {
        pSource0,
        pSource1,
        pTransparency0,
        pTransparency1,
        pMask0,
        pMask1,
        pMaskTransparency0,
        pMaskTransparency1,
        pUseMask0,
        pUseMask1,
        pMode,
        pBuffer,
        pBufferMode,
        pBufferBlendMode,
        pBlendModeParameters,
        ParameterCount
    };
    /// The samplers: both sources, both masks and the paint buffer.
    static constexpr std::array<Parameter, 5> s_aSamplers = {pSource0, pSource1, pMask0, pMask1, pBuffer};

    void EnsurePrograms();
    void BuildPrograms();
    bool ProgramsBuilt() const;
    void SetTexture(Parameter eParameter, int iTexture);
    void DrawPass(Texture &cTarget);

    std::unique_ptr<CgProgram> m_pFragmentProgram;
    std::unique_ptr<CgProgram> m_pVertexProgram;
    std::array<ShaderParameter, ParameterCount> m_aParameters{};
    int m_iBufferBlendMode = 0;

    /// The texture each sampler names, so that a pass can sample a copy where one is its target.
    std::array<uint32_t, ParameterCount> m_aTextures{};
    uint32_t m_iFramebuffer = 0; ///< made on the first pass, kept while its context lives
    QPointer<QOpenGLContext> m_pFramebufferContext;
    unsigned m_iProgramBuilds = 0;
};

} // namespace kalvex
