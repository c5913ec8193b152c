#pragma once
/// \file CgProgram.h
/// One shader stage built from a shader file or text, bound and given parameters by name.

#include "Matrix.h"
#include "ShaderParameter.h"
#include "ShaderProfile.h"
#include "ShaderProgramContext.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

class QOpenGLContext;

namespace kalvex {

/// A vertex or fragment program of GLSL 1.20 text (with the compatibility built-ins), made
/// through the program layer that every `CgProgram` of the current OpenGL context shares
/// (`cgContext`). One text serves both stages: the program puts, after the text's `#version`
/// line (or a `#version 120` it adds first), `#define KV_VERTEX` or `#define KV_FRAGMENT`
/// and, for a named entry, `#define <entry> main`, so the text picks its stage's code with
/// `#ifdef` and names its entry points as it likes. An empty entry keeps the text's `main`.
///
/// A vertex and a fragment program bound one after the other draw as one: each takes its
/// stage beside the other's, nothing is linked at binding, and values set on a program,
/// before or after `Bind`, hold for the draws that follow until set again.
///
/// A program that cannot be read, compiled or linked is null (`Program` answers 0): the
/// layer's message and one line naming the file (or "source") are logged once for that
/// build, and every later call on it does nothing.
///
/// Used with the OpenGL context it was built in current; the caller owns it. Deleting it
/// releases the program.
/// Thread-safety: the thread of the OpenGL context only.
class CgProgram
{
public:
    /// The entry of a vertex program built from a file and a type or a profile.
    static constexpr const char *s_pVertexEntry = "VertexShaderMain";

    /// An empty program: null until built.
    CgProgram();
    /// Type 0 builds a vertex program with the entry "VertexShaderMain", type 1 a fragment
    /// program with the text's own `main`; any other type leaves the program null.
    CgProgram(const QString &sFileName, int iType);
    /// The same for the profile's stage: `ShaderProfile::GLSLVertex` (7007) or
    /// `ShaderProfile::GLSLFragment` (7008).
    CgProgram(const QString &sFileName, ShaderProfile eProfile);
    ~CgProgram();
    CgProgram(const CgProgram &) = delete;
    CgProgram &operator=(const CgProgram &) = delete;

    /// Builds the program from the file for the profile and entry, replacing what it held. A
    /// relative file name is read from the data folder (`Kernel::DataDirectory`) when one is set.
    /// Arguments of the form "-DNAME" or "-DNAME=VALUE" become definitions after the stage
    /// macro; others are logged and left out.
    void CreateFromFile(const QString &sFileName, ShaderProfile eProfile, const QString &sEntry,
                        const QStringList &aArguments);
    /// Builds the program from the text for the profile and entry, replacing what it held.
    void CreateFromSource(const char *pText, ShaderProfile eProfile, const QString &sEntry);
    /// The same with compiler arguments as `CreateFromFile` takes them; the origin names the
    /// text in log lines.
    void CreateFromSource(const char *pText, ShaderProfile eProfile, const QString &sEntry,
                          const QStringList &aArguments, const QString &sOrigin);

    /// The path a shader file name is read from: a relative name below the data folder
    /// (`Kernel::DataDirectory`) when one is set, any other name as it is.
    static QString ShaderFilePath(const QString &sFileName);

    /// The program the layer made, for `ShaderProgram::Context::NamedParameter`; 0 when null.
    ShaderProgram::ProgramHandle Program() const { return m_iProgram; }
    /// A number that no other build of any program in this process has had, so that what
    /// was learnt of a program is not taken for a later build that got the same name; 0
    /// while null.
    uint64_t BuildSerial() const { return m_iBuildSerial; }
    /// The context the program was built in; null while null and once that context is gone,
    /// which took the program with it.
    QOpenGLContext *BuiltIn() const;

    /// Makes the program its stage's program for the draws that follow, with the textures
    /// set on it bound to their samplers' units.
    void Bind();
    /// Takes the program's stage out of use.
    void Unbind();

    /// Binds the OpenGL texture to the named sampler's unit now and at every `Bind`.
    void SetTexture(const QString &sName, uint32_t iTexture);
    void SetScalarParameter(const QString &sName, float fValue);
    void SetIntegerParameter(const QString &sName, unsigned iValue);
    void SetVector2Parameter(const QString &sName, float fX, float fY);
    /// Sets a vector uniform (vec2, vec3 or vec4) from that many floats.
    void SetVectorParameter(const QString &sName, const float *pValues, int iCount);
    void SetMatrixParameter(const QString &sName, const Matrix &cMatrix);

    /// Whether the program uses a uniform of that name (false while null).
    bool HasParameter(const QString &sName) { return !Parameter(sName).IsNull(); }

    /// The values the named uniform holds now, up to iCount of them (16 at most, one element
    /// of an array): right after a build,
    /// its initialiser in the text (what a program declares as its default). False, and
    /// nothing written, when the program is null or has no such uniform in use.
    bool IntegerParameterValues(const QString &sName, int *outValues, int iCount);
    bool ScalarParameterValues(const QString &sName, float *outValues, int iCount);

    /// Takes the profile's stage out of use, whichever program holds it; that stage then
    /// runs fixed-function.
    static void DisableProfile(ShaderProfile eProfile);
    /// The program layer of the current OpenGL context, made on first use and dropped when
    /// that context is destroyed; null without a current OpenGL context.
    static ShaderProgram::Context *cgContext();

private:
    void Release();
    void Build(const char *pText, ShaderProfile eProfile, const QString &sEntry, const QStringList &aDefinitions,
               const QString &sOrigin);
    /// The layer this program was built in; null when null or when its context is gone.
    ShaderProgram::Context *Layer() const;
    ShaderParameter Parameter(const QString &sName);

    ShaderProgram::ProgramHandle m_iProgram = 0;
    uint64_t m_iBuildSerial = 0;
    ShaderProfile m_eProfile = ShaderProfile::Unknown;
    QPointer<QOpenGLContext> m_pGLContext;          ///< the context the program was built in
    QHash<QString, ShaderParameter> m_aParameters;  ///< looked up by name once per build
    QList<ShaderParameter> m_aSamplers;             ///< samplers given a texture, bound again at `Bind`
};

} // namespace kalvex
