#pragma once
/// \file ShaderProfile.h
/// The profile numbers that shader programs are created with, and the stage of each.

#include "ShaderProgram.h"

#include <cstdint>

namespace kalvex {

/// The profile a shader program is compiled for. The GLSL profiles are what the scene view
/// uses; the ARB profiles are accepted for callers that fall back to them and compile for
/// the same two stages.
enum class ShaderProfile : int32_t
{
    Unknown = 6145,
    ARBVertex = 6150,
    ARBFragment = 6151,
    GLSLVertex = 7007,
    GLSLFragment = 7008
};

/// The stage a profile compiles for; `Stage::Unknown` for any other value.
inline ShaderProgram::Stage StageOfProfile(ShaderProfile eProfile)
{
    switch (eProfile)
    {
    case ShaderProfile::GLSLVertex:
    case ShaderProfile::ARBVertex:
        return ShaderProgram::Stage::Vertex;
    case ShaderProfile::GLSLFragment:
    case ShaderProfile::ARBFragment:
        return ShaderProgram::Stage::Fragment;
    default:
        return ShaderProgram::Stage::Unknown;
    }
}

} // namespace kalvex
