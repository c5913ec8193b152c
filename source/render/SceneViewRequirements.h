#pragma once
// The scene view's extra filter textures (world position, world normal, linear depth,
// view-space face normal) with the shader program that fills each, and the counters that
// show when they are rebuilt.

#include "ShaderParameter.h"
#include "ShaderProgramContext.h"

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kalvex {

class Image;
class Texture;
class TransformationPalette;

namespace detail {

/// Bones a program's uniform palette holds.
inline constexpr int s_iUniformBones = 75;
/// Bones (texel columns) of the palette texture; its 4 rows hold a bone's entry.
inline constexpr int s_iPaletteTextureWidth = 512;

/// What one pass program needs to receive a bone palette.
struct SkinningParameters
{
    ShaderProgram::ProgramHandle m_iProgram = 0;
    Texture *m_pPaletteTexture = nullptr;
    Image *m_pPaletteImage = nullptr;
    /// The program samples the palette from a texture (it has "matTextureWidth").
    bool m_bTextureMode = false;
    ShaderParameter m_cSkinning;
    ShaderParameter m_cMatrixMode;
    /// "fJointCount": joints from this index on act as the identity.
    ShaderParameter m_cJointCount;
    ShaderParameter m_cTexture;
    ShaderParameter m_cTextureWidth;
    /// "matrixpalette[i]" for i from 0 to 74; null where the program has none.
    std::vector<ShaderParameter> m_aPalette;
};

/// One extra texture and the pass that renders it.
struct RequirementPass
{
    enum Kind
    {
        Normal,
        FaceNormal,
        Position,
        LinearDepth
    };

    Kind m_eKind = Normal;
    int m_iBit = 0;
    int m_iChannels = 4;
    int m_iFormat = 0;
    const char *m_pFragmentFile = nullptr;
    const char *m_pVertexFile = nullptr;
    /// The two matrix parameters of the pass besides "mModelViewProjMatrix".
    const char *m_aMatrixNames[2] = {nullptr, nullptr};

    Texture *m_pTexture = nullptr;
    ShaderProgram::ProgramHandle m_iProgram = 0;
    ShaderParameter m_cModelViewProjection;
    ShaderParameter m_aMatrices[2];
    SkinningParameters m_cSkinning;
};

/// The view's passes, in the order they render (normal, face normal, position, linear
/// depth), the bone palette texture, and the build counters. The programs belong to the
/// view's shader context.
struct SceneViewRequirements
{
    SceneViewRequirements();
    ~SceneViewRequirements();

    RequirementPass &Pass(RequirementPass::Kind eKind) { return m_aPasses[size_t(eKind)]; }

    std::array<RequirementPass, 4> m_aPasses;
    /// The palette of programs that read bones from a texture: 512 × 4 texels of 4 floats,
    /// unfiltered, filled in the image and copied into the texture. The texture's storage is
    /// made at the first program load, when the view's OpenGL context exists.
    Texture *m_pPaletteTexture = nullptr;
    Image *m_pPaletteImage = nullptr;

    /// Render targets built for a new mask (colour and depth textures each time).
    int m_iTargetBuilds = 0;
    /// Extra textures created.
    int m_iTexturesCreated = 0;
    /// Pass programs whose loading was attempted.
    int m_iProgramLoads = 0;
};

/// Records the program and the palette texture and image, and looks up the program's
/// skinning parameters (texture mode when it has "matTextureWidth").
void SetupSkinning(ShaderProgram::Context &cContext, SkinningParameters &cSet, ShaderProgram::ProgramHandle iProgram,
                   Texture *pPaletteTexture, Image *pPaletteImage);
/// Loads the palette into the program's parameters: "bSkinning" 0 without palette or bones
/// (and for a texture-form program without palette texture, which then draws unposed), else
/// the bones in matrix or dual-quaternion form (packing as the shaders' Skinning file says)
/// and "fJointCount", the bones the form holds of the palette's.
void ApplySkinning(ShaderProgram::Context &cContext, const SkinningParameters &cSet, const TransformationPalette *pPalette);

} // namespace detail
} // namespace kalvex
