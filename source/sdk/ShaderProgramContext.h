#pragma once
/// \file ShaderProgramContext.h
/// The shader program layer: programs compiled from GLSL text, combined, bound and fed.

#include "Matrix.h"
#include "ShaderParameter.h"
#include "ShaderProfile.h"
#include "ShaderProgram.h"

#include <QtCore/QString>

#include <memory>

namespace kalvex {

/// Owns the shader programs a view, light or plug-in makes and gives them their parameters.
///
/// `CreateProgram` compiles GLSL 1.20 text (compatibility built-ins such as `gl_Vertex` and
/// `gl_ModelViewMatrix` are fed by fixed-function drawing) for the stage of its profile and
/// answers a program of that one stage. Such a stage program can be bound alone, next to a
/// stage program of the other kind, or combined with one into a single linked program
/// (`CombinePrograms`). Every failure answers the null handle 0 and writes one log line with
/// the compiler's or linker's message; every operation skips a null handle, a null
/// parameter and a program it did not make, so a caller whose shader failed keeps drawing.
///
/// Matrices are set as the 16 floats of a `Matrix` without transposing: `Matrix` is in the
/// order `glLoadMatrixf` reads, so a shader writes `M * v`. Enabling and disabling profiles
/// are kept for callers that bracket drawing with them; they do nothing.
///
/// Made and used with an OpenGL context current; its programs belong to that context's
/// share group and are destroyed with this object (when that context, or one sharing with
/// it, is current then; otherwise with the OpenGL context itself).
/// Thread-safety: the thread of the OpenGL context only.
struct ShaderProgram::Context
{
    Context();
    ~Context();
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    /// Compiles the text for the profile's stage; 0 for a null text, a profile without stage,
    /// a compile error or no current OpenGL context.
    ProgramHandle CreateProgram(const char *pSource, ShaderProfile eProfile);
    /// One linked program of the stages of both (in either order); the two stay valid and are
    /// destroyed by the caller when no longer needed. 0 when either is null or linking fails.
    ProgramHandle CombinePrograms(ProgramHandle iFirst, ProgramHandle iSecond);
    void DestroyProgram(ProgramHandle iProgram);
    /// Links a program not linked yet; true when it can be bound.
    bool LoadProgram(ProgramHandle iProgram);
    /// The stage of a stage program; `Stage::Unknown` for a combined, foreign or null one.
    Stage ProgramStage(ProgramHandle iProgram) const;

    /// Makes the program current: a combined program replaces whatever was bound; a stage
    /// program replaces a combined one and takes its stage's place beside the other stage's
    /// program, whose stage runs fixed-function while it has none.
    void BindProgram(ProgramHandle iProgram);
    /// Takes the profile's stage out of use (a combined program as a whole).
    void UnbindProgram(ShaderProfile eProfile);
    static void EnableProfile(ShaderProfile) {}
    static void DisableProfile(ShaderProfile) {}

    /// The uniform of that name, or element "name[i]" of a uniform array; null when the
    /// program has none (unknown names, and uniforms the compiler found unused).
    ShaderParameter NamedParameter(ProgramHandle iProgram, const char *pName);
    void SetParameter(const ShaderParameter &cParameter, int iValue);
    void SetParameter(const ShaderParameter &cParameter, float fValue);
    /// Sets the parameter, and the array elements after it, from floats in column order:
    /// as many whole values as the count holds and the array has left.
    void SetParameterValues(const ShaderParameter &cParameter, const float *pValues, int iCount);
    void SetMatrixParameter(const ShaderParameter &cParameter, const Matrix &cMatrix);
    /// Remembers the OpenGL texture that the sampler reads once enabled.
    void SetTextureParameter(const ShaderParameter &cParameter, uint32_t iTexture);
    /// Binds the sampler's texture to the sampler's unit (the active unit stays as it was).
    void EnableTextureParameter(const ShaderParameter &cParameter);
    void DisableTextureParameter(const ShaderParameter &cParameter);

    /// The compiler's or linker's message of the last failure; empty when none failed yet.
    QString LastListing() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace kalvex
