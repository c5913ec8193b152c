#pragma once
/// \file SkinShaderData.h
/// The joint transformations of posed geometries handed to the programs that skin them.

#include <memory>

namespace kalvex {

class CgProgram;
class Material;
class TransformationPalette;

/// The one object of the process (`Data`) through which a posed geometry's palette reaches
/// the shader programs that move its vertices. Every skinned program reads one layout, the
/// texture form of the filter passes' skinning: a texture of 4 rows and one column per
/// joint ("matTexture", "matTextureWidth"), which holds a whole joint table, with
/// "bSkinning", "fJointCount" and, for programs that choose at run time, "bMatrixMode".
///
/// The palette texture is made in each OpenGL context at its first use there and goes with
/// that context; it needs the registered texture and image classes. Without them, or without
/// a palette, a program is told not to skin ("bSkinning" 0): the geometry is drawn unposed,
/// and the missing texture is logged once.
/// Thread-safety: GUI thread only, with the program's OpenGL context current.
class SkinShaderData
{
public:
    /// The process's object.
    static SkinShaderData *Data();

    virtual ~SkinShaderData();
    SkinShaderData(const SkinShaderData &) = delete;
    SkinShaderData &operator=(const SkinShaderData &) = delete;

    /// For materials that skin in programs of their own, at each activation: a `Shadercoat`
    /// material's effect gets the palette as `SetupProgram` gives it; others get nothing.
    virtual void SetupMaterial(Material *pMaterial, const TransformationPalette *pPalette);
    /// Hands the program the palette's transformations (none for a null palette), and in
    /// "bLighting" the fixed-function lighting now on (0 none, 1 one-sided, 2 two-sided), for
    /// programs that light as the fixed-function pipeline does. A null program is skipped.
    virtual void SetupProgram(CgProgram *pProgram, const TransformationPalette *pPalette);

protected:
    SkinShaderData();

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace kalvex
