#pragma once
/// \file ShaderEffect.h
/// A vertex and a fragment program of one GLSL text, linked into one program, with
/// parameters that outlive rebuilds.

#include "ShaderParameter.h"
#include "ShaderProgramContext.h"
#include "ShaderProfile.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QOpenGLContext;

namespace kalvex {

class Matrix;

/// One parameter of an effect, by name. The effect keeps it, and the value last set on it,
/// from its first mention to the end of the effect, so that a handle stays valid across
/// rebuilds; the uniform it stands for is null while the built program does not use it.
struct EffectParameter
{
    enum class Value : uint8_t
    {
        None,
        Integer,
        Floats,
        Texture
    };

    QString m_sName;
    const void *m_pOwner = nullptr; ///< the effect that keeps it
    ShaderParameter m_cUniform;   ///< in the current build; null when not in use
    Value m_eValue = Value::None; ///< what was set last, given again after each build
    int m_iInteger = 0;
    uint32_t m_iTexture = 0;
    std::vector<float> m_aFloats;

    bool IsNull() const { return m_cUniform.IsNull(); }
};

/// The handle effects hand out: null for "no such parameter".
using CGparameter = EffectParameter *;

/// An effect file: one GLSL text with a vertex section (`#ifdef KV_VERTEX`) and a fragment
/// section (`#ifdef KV_FRAGMENT`), each with its own `main`, built into one linked program.
///
/// What the text declares for its users, found by reading it:
/// - user types, as `#define KV_USERTYPE_<Name> <number>` lines; a structure element of a
///   user type carries that number in its `type` member;
/// - sized arrays, as `uniform <type> <name>[<MACRO>];`: the effect defines the macro as the
///   array's size (at least 1, since GLSL has no empty arrays) and sets the uniform
///   `<name>Count`, when the text has it, to the size asked for.
///
/// Compiler options "-DNAME" and "-DNAME=VALUE" become definitions. A text that cannot be
/// read or built leaves the effect unbuilt: every parameter is null, setting values does
/// nothing, and one log line names the file with the compiler's message.
///
/// Made and built with an OpenGL context current; the program belongs to that context.
/// Thread-safety: the thread of the OpenGL context only.
class ShaderEffect
{
public:
    /// The two stages of an effect, each one program of the shared context's walk.
    enum class Stage : uint8_t
    {
        Vertex,
        Fragment
    };

    ShaderEffect();
    ~ShaderEffect();
    ShaderEffect(const ShaderEffect &) = delete;
    ShaderEffect &operator=(const ShaderEffect &) = delete;

    /// Reads the file (relative names below the data folder) and builds it with the profiles
    /// and options; the parameters known so far are kept and found again by name. False when
    /// the effect could not be read or built.
    bool Load(const QString &sFileName, ShaderProfile eVertex, ShaderProfile eFragment, const QStringList &aOptions);
    /// Builds the text read last again with the options and array sizes now set.
    bool Build();
    bool IsBuilt() const { return m_iProgram != 0; }
    const QString &FileName() const { return m_sFileName; }
    const QStringList &Options() const { return m_aOptions; }
    void SetOptions(const QStringList &aOptions) { m_aOptions = aOptions; }
    /// The linked program; 0 while unbuilt.
    uint32_t Program() const { return m_iProgram; }
    /// Differs for each build of any program in the process; 0 while unbuilt.
    uint64_t BuildSerial() const { return m_iBuildSerial; }
    /// The text one stage compiles (the file's text with that stage's definitions).
    QByteArray StageSource(Stage eStage) const;

    /// The parameter of that name ("name", "name[i]", "name[i].member"); null when the
    /// built program does not use it.
    CGparameter NamedParameter(const QString &sName);
    /// The parameters the built program uses, in the order the program lists them, arrays of
    /// plain values once under their name.
    std::vector<CGparameter> Parameters() const;
    /// The number of a user type the text declares; -1 for none.
    int NamedUserType(const QString &sName) const;
    /// Element i of a structure array becomes of the user type (its `type` member).
    void ConnectElement(const QString &sArray, int iIndex, int iUserType);
    /// Sizes the array and rebuilds when the size it is built with changes. False when the
    /// text declares no such sized array.
    bool SetArraySize(const QString &sArray, int iSize);
    int ArraySize(const QString &sArray) const;

    /// Values for the draws that follow (and after every rebuild). A null parameter, or one
    /// of another effect, is skipped.
    void SetInteger(CGparameter pParameter, int iValue);
    void SetFloats(CGparameter pParameter, const float *pValues, int iCount);
    void SetMatrix(CGparameter pParameter, const Matrix &cMatrix);
    void SetTexture(CGparameter pParameter, uint32_t iTexture);

    /// Makes the program current with its textures bound to their units; false while unbuilt.
    bool Bind();
    void Unbind();

private:
    /// The record of the name, made on first mention.
    EffectParameter *Record(const QString &sName);
    bool Owns(CGparameter pParameter) const;
    void Apply(EffectParameter &cParameter);
    void Release();
    QStringList Arguments() const;
    /// The program layer of the build, when its context is current; null otherwise.
    ShaderProgram::Context *Layer() const;

    QString m_sFileName;
    QString m_sPath;
    QByteArray m_aText;
    ShaderProfile m_eVertexProfile = ShaderProfile::GLSLVertex;
    ShaderProfile m_eFragmentProfile = ShaderProfile::GLSLFragment;
    QStringList m_aOptions;
    QHash<QString, int> m_aUserTypes;
    QHash<QString, QString> m_aArrayMacros; ///< by array name
    QHash<QString, int> m_aArraySizes;      ///< by array name; 1 until set
    uint32_t m_iProgram = 0;
    uint64_t m_iBuildSerial = 0;
    QPointer<QOpenGLContext> m_pGLContext; ///< the context of the build
    struct Stages;
    std::unique_ptr<Stages> m_pStages;
    ShaderProgram::Context *m_pLayer = nullptr; ///< of the build's context, while built
    std::vector<EffectParameter *> m_aTextures;  ///< parameters given a texture
    std::vector<std::unique_ptr<EffectParameter>> m_aParameters;
    QHash<QString, EffectParameter *> m_aByName;
};

} // namespace kalvex
