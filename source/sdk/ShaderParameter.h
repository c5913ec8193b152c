#pragma once
/// \file ShaderParameter.h
/// A named parameter (uniform) of a linked shader program.

#include "ShaderProgram.h"

#include <cstdint>

namespace kalvex {

/// A uniform of a program, or one element of a uniform array ("name[3]"), as
/// `ShaderProgram::Context::NamedParameter` finds it. A name the program does not use gives
/// the null parameter, and setting a null parameter does nothing, so callers may set
/// parameters their program lacks.
/// Thread-safety: a value.
struct ShaderParameter
{
    ShaderProgram::ProgramHandle m_iProgram = 0;
    int32_t m_iLocation = -1;
    uint32_t m_iType = 0;        ///< the OpenGL type of the uniform (GL_FLOAT_MAT4, GL_SAMPLER_2D, ...)
    int32_t m_iElements = 0;     ///< elements from this one to the end of its array; 1 for a plain uniform
    int32_t m_iTextureUnit = -1; ///< the texture unit of a sampler, -1 for other types

    bool IsNull() const { return m_iLocation < 0; }
    explicit operator bool() const { return !IsNull(); }
};

} // namespace kalvex
