/*
 * Compiles single-stage shaders, links them alone or in pairs, binds them and sets their uniforms
 * through ShaderParameter handles. CreateProgram registers a stage program unlinked; Link runs at
 * the first use that needs it, gives the samplers their texture units and remembers the outcome.
 * BindProgram either puts a stage program into one shared pipeline object or makes a combined
 * program current, and m_iCombined and m_aStages record which of the two is in force. Textures
 * take two steps: SetTextureParameter notes the texture, EnableTextureParameter binds it. Methods
 * that need OpenGL do nothing, or return 0, false or a null parameter, when CurrentGLFunctions()
 * gives null.
 */
#include "ShaderProgramContext.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"

#include <QtCore/QPointer>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kalvex {

namespace {

using GL = QOpenGLFunctions_4_5_Compatibility;

// Whatever is not Vertex counts as fragment, here and in the two helpers below, so callers rule
// out Stage::Unknown first.
GLenum ShaderType(ShaderProgram::Stage eStage)
{
    return eStage == ShaderProgram::Stage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
}

GLbitfield StageBit(ShaderProgram::Stage eStage)
{
    return eStage == ShaderProgram::Stage::Vertex ? GL_VERTEX_SHADER_BIT : GL_FRAGMENT_SHADER_BIT;
}

QString StageName(ShaderProgram::Stage eStage)
{
    return eStage == ShaderProgram::Stage::Vertex ? QStringLiteral("vertex") : QStringLiteral("fragment");
}

QString ShaderListing(GL *pGL, GLuint iShader)
{
    GLint iLength = 0;
    pGL->glGetShaderiv(iShader, GL_INFO_LOG_LENGTH, &iLength);
    // OpenGL's length counts the closing null. The buffer has at least one zero byte, so the text
    // is terminated even when the log is empty.
    QByteArray aLog(qMax(iLength, 1), '\0');
    pGL->glGetShaderInfoLog(iShader, GLsizei(aLog.size()), nullptr, aLog.data());
    return QString::fromUtf8(aLog.constData()).trimmed();
}

QString ProgramListing(GL *pGL, GLuint iProgram)
{
    GLint iLength = 0;
    pGL->glGetProgramiv(iProgram, GL_INFO_LOG_LENGTH, &iLength);
    QByteArray aLog(qMax(iLength, 1), '\0');
    pGL->glGetProgramInfoLog(iProgram, GLsizei(aLog.size()), nullptr, aLog.data());
    return QString::fromUtf8(aLog.constData()).trimmed();
}

// A sampler kind needs an entry here to get a texture unit and to be accepted by
// SetTextureParameter; unless its target is GL_TEXTURE_2D, it needs one in SamplerTarget too.
bool IsSampler(GLenum eType)
{
    switch (eType)
    {
    case GL_SAMPLER_1D:
    case GL_SAMPLER_2D:
    case GL_SAMPLER_3D:
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_1D_SHADOW:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_2D_RECT:
    case GL_SAMPLER_2D_RECT_SHADOW:
        return true;
    default:
        return false;
    }
}

GLenum SamplerTarget(GLenum eType)
{
    switch (eType)
    {
    case GL_SAMPLER_1D:
    case GL_SAMPLER_1D_SHADOW:
        return GL_TEXTURE_1D;
    case GL_SAMPLER_3D:
        return GL_TEXTURE_3D;
    case GL_SAMPLER_CUBE:
        return GL_TEXTURE_CUBE_MAP;
    case GL_SAMPLER_2D_RECT:
    case GL_SAMPLER_2D_RECT_SHADOW:
        return GL_TEXTURE_RECTANGLE;
    default:
        return GL_TEXTURE_2D;
    }
}

// Splits "name[3]" into "name" and 3; a name without a trailing index is element 0.
std::pair<QByteArray, int> SplitArrayIndex(const QByteArray &aName)
{
    // "matrixpalette[12]" gives "matrixpalette" and 12. A name like "lights[2].colour" does not
    // end in a bracket and stays whole, as does one whose brackets hold no number.
    const qsizetype iOpen = aName.lastIndexOf('[');
    if (!aName.endsWith(']') || iOpen < 0)
        return {aName, 0};
    bool bOk = false;
    const int iIndex = aName.mid(iOpen + 1, aName.size() - iOpen - 2).toInt(&bOk);
    return bOk ? std::pair(aName.left(iOpen), iIndex) : std::pair(aName, 0);
}

// The generic attributes that the renderer feeds from a posed level's weights node and every
// skinned program reads: the same location in every program, whatever the linker would pick.
// Names a program does not declare are ignored by OpenGL.
void BindSkinningAttributes(GL *pGL, GLuint iProgram)
{
    static const std::pair<GLuint, const char *> s_aAttributes[] = {
        {3, "aWeightColour"}, {4, "aJointIndices"}, {5, "aJointWeights"}};
    // OpenGL applies these locations at the next link, so Link calls this before glLinkProgram.
    for (const auto &[iLocation, pName] : s_aAttributes)
        pGL->glBindAttribLocation(iProgram, iLocation, pName);
}

} // namespace

// The state behind a Context. m_aPrograms holds the programs that DestroyProgram or the destructor
// must delete; a handle that is not in it is refused. A combined program and stage programs are
// not in force together: binding one kind clears the record of the other.
struct ShaderProgram::Context::Impl
{
    struct Program
    {
        Stage m_eStage = Stage::Unknown; ///< Unknown for a combined program
        bool m_bLinked = false;
        bool m_bLinkFailed = false;
    };
    struct Texture
    {
        GLuint m_iTexture = 0;
        GLenum m_eTarget = GL_TEXTURE_2D;
    };

    // Becomes null by itself when the OpenGL context object is destroyed, which the destructor
    // tests before it asks about sharing.
    QPointer<QOpenGLContext> m_pGLContext;
    std::unordered_map<GLuint, Program> m_aPrograms;
    // Holds texture names without owning them; the textures are not deleted here.
    std::map<std::pair<GLuint, GLint>, Texture> m_aTextures; ///< by program and sampler location
    GLuint m_iPipeline = 0;       ///< holds stage programs bound one by one
    GLuint m_iCombined = 0;       ///< the combined program in use, 0 for none
    GLuint m_aStages[2] = {0, 0}; ///< the stage programs in the pipeline: vertex, fragment
    QString m_sLastListing;

    // Returns null for 0 and for handles that are not registered. The pointer stays valid while
    // other programs are added, as an unordered_map does not move its elements, but not after this
    // program is erased.
    Program *Find(GLuint iProgram)
    {
        auto it = m_aPrograms.find(iProgram);
        return iProgram && it != m_aPrograms.end() ? &it->second : nullptr;
    }

    void Fail(const QString &sWhat, const QString &sListing)
    {
        m_sLastListing = sListing;
        Kernel()->Log(QStringLiteral("%1: %2\n").arg(sWhat, sListing));
    }

    // Links a program once and keeps the result in cProgram; repeated calls return it without
    // touching OpenGL. Bind, load and parameter lookup all go through here, so whichever comes
    // first pays for the link.
    bool Link(GL *pGL, GLuint iProgram, Program &cProgram)
    {
        if (cProgram.m_bLinked)
            return true;
        // A failed link is remembered, so a program asked for in every frame logs its error once.
        if (cProgram.m_bLinkFailed)
            return false;
        BindSkinningAttributes(pGL, iProgram);
        pGL->glLinkProgram(iProgram);
        GLint iStatus = GL_FALSE;
        pGL->glGetProgramiv(iProgram, GL_LINK_STATUS, &iStatus);
        if (iStatus != GL_TRUE)
        {
            cProgram.m_bLinkFailed = true;
            Fail(QStringLiteral("Shader program link error"), ProgramListing(pGL, iProgram));
            return false;
        }
        // A link resets uniform values and they can be set only in a linked program, so the units
        // are assigned after it.
        AssignTextureUnits(pGL, iProgram);
        cProgram.m_bLinked = true;
        return true;
    }

    // Gives every sampler of the program a unit of its own, in the order of the active uniforms.
    static void AssignTextureUnits(GL *pGL, GLuint iProgram)
    {
        GLint iUniforms = 0;
        pGL->glGetProgramiv(iProgram, GL_ACTIVE_UNIFORMS, &iUniforms);
        GLint iUnit = 0;
        for (GLint i = 0; i < iUniforms; ++i)
        {
            char aName[256];
            GLint iSize = 0;
            GLenum eType = 0;
            pGL->glGetActiveUniform(iProgram, GLuint(i), GLsizei(sizeof(aName)), nullptr, &iSize, &eType, aName);
            if (!IsSampler(eType))
                continue;
            const GLint iLocation = pGL->glGetUniformLocation(iProgram, aName);
            // An array of samplers takes one unit per element: a single sampler followed by an
            // array of 3 gets unit 0 and then units 1, 2 and 3.
            std::vector<GLint> aUnits(static_cast<size_t>(iSize));
            for (GLint &iEach : aUnits)
                iEach = iUnit++;
            if (iLocation >= 0)
                pGL->glProgramUniform1iv(iProgram, iLocation, iSize, aUnits.data());
        }
    }

    // The type and array size of the uniform whose name, without any "[0]", is the base.
    static bool FindUniform(GL *pGL, GLuint iProgram, const QByteArray &aBase, GLenum &eType, GLint &iSize)
    {
        // glGetUniformLocation tells neither type nor size, hence this walk through the active
        // uniforms. eType and iSize are overwritten for each uniform looked at, so they mean
        // something only when the result is true.
        GLint iUniforms = 0;
        pGL->glGetProgramiv(iProgram, GL_ACTIVE_UNIFORMS, &iUniforms);
        for (GLint i = 0; i < iUniforms; ++i)
        {
            char aName[256];
            GLsizei iLength = 0;
            pGL->glGetActiveUniform(iProgram, GLuint(i), GLsizei(sizeof(aName)), &iLength, &iSize, &eType, aName);
            QByteArray aActive(aName, iLength);
            // OpenGL lists an array under the name of its first element, so "matrixpalette[0]" is
            // cut to "matrixpalette" before the comparison.
            if (aActive.endsWith("[0]"))
                aActive.chop(3);
            if (aActive == aBase)
                return true;
        }
        return false;
    }

    // Ends the use of a combined program and puts the pipeline in force. A program set with
    // glUseProgram takes precedence over a bound pipeline, so it must be reset to 0 for the stages
    // to take effect. With no stage left, pipeline 0 is bound instead of an empty one.
    void UseBoundStages(GL *pGL)
    {
        m_iCombined = 0;
        pGL->glUseProgram(0);
        pGL->glBindProgramPipeline(m_aStages[0] || m_aStages[1] ? m_iPipeline : 0);
    }
};

ShaderProgram::Context::Context() : m_pImpl(std::make_unique<Impl>())
{
    // Remembered for the destructor, which deletes the programs only under a context that shares
    // objects with this one.
    m_pImpl->m_pGLContext = QOpenGLContext::currentContext();
}

ShaderProgram::Context::~Context()
{
    // Program names are valid only within their share group; under an unrelated context the same
    // numbers could name other objects. In that case nothing is deleted here.
    QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
    GL *pGL = detail::CurrentGLFunctions();
    if (!pGL || !m_pImpl->m_pGLContext || !QOpenGLContext::areSharing(pCurrent, m_pImpl->m_pGLContext))
        return;
    // OpenGL merely marks a program for deletion while it is in use, so it is released first.
    if (m_pImpl->m_iCombined)
        pGL->glUseProgram(0);
    for (const auto &[iProgram, cProgram] : m_pImpl->m_aPrograms)
        pGL->glDeleteProgram(iProgram);
    if (m_pImpl->m_iPipeline)
    {
        GLint iBound = 0;
        pGL->glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &iBound);
        if (GLuint(iBound) == m_pImpl->m_iPipeline)
            pGL->glBindProgramPipeline(0);
        pGL->glDeleteProgramPipelines(1, &m_pImpl->m_iPipeline);
    }
}

// Compiles one stage and returns its program, or 0 on failure. A profile without a stage, a null
// source and a compile error are logged and readable through LastListing(); missing OpenGL
// functions give 0 without a new listing.
ShaderProgram::ProgramHandle ShaderProgram::Context::CreateProgram(const char *pSource, ShaderProfile eProfile)
{
    const Stage eStage = StageOfProfile(eProfile);
    if (eStage == Stage::Unknown)
    {
        m_pImpl->Fail(QStringLiteral("Shader program not created"),
                      QStringLiteral("profile %1 has no shader stage").arg(int(eProfile)));
        return 0;
    }
    if (!pSource)
    {
        m_pImpl->Fail(QStringLiteral("Shader program not created"),
                      QStringLiteral("no source text for the %1 stage").arg(StageName(eStage)));
        return 0;
    }
    GL *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return 0;

    const GLuint iShader = pGL->glCreateShader(ShaderType(eStage));
    pGL->glShaderSource(iShader, 1, &pSource, nullptr);
    pGL->glCompileShader(iShader);
    GLint iStatus = GL_FALSE;
    pGL->glGetShaderiv(iShader, GL_COMPILE_STATUS, &iStatus);
    if (iStatus != GL_TRUE)
    {
        m_pImpl->Fail(QStringLiteral("Shader compile error (%1 stage)").arg(StageName(eStage)),
                      ShaderListing(pGL, iShader));
        pGL->glDeleteShader(iShader);
        return 0;
    }
    // The stage is linked only when used alone (bound, loaded or asked for parameters), as a
    // separable program so that it can sit beside a stage program of the other kind;
    // combining links its shader anew. The shader lives as long as a program holds it.
    const GLuint iProgram = pGL->glCreateProgram();
    // The flag takes effect at the next link, so it has to be set before Link can see the program.
    pGL->glProgramParameteri(iProgram, GL_PROGRAM_SEPARABLE, GL_TRUE);
    pGL->glAttachShader(iProgram, iShader);
    pGL->glDeleteShader(iShader);
    m_pImpl->m_aPrograms[iProgram] = Impl::Program{eStage, false, false};
    return iProgram;
}

// Links the shaders of both programs into a new one. The two parts stay registered and may be
// destroyed afterwards, since the attached shaders live on in the result. On a failed link the new
// program is deleted and 0 returned.
ShaderProgram::ProgramHandle ShaderProgram::Context::CombinePrograms(ProgramHandle iFirst, ProgramHandle iSecond)
{
    GL *pGL = detail::CurrentGLFunctions();
    if (!pGL || !m_pImpl->Find(iFirst) || !m_pImpl->Find(iSecond))
        return 0;
    const GLuint iProgram = pGL->glCreateProgram();
    for (GLuint iPart : {iFirst, iSecond})
    {
        // A program from CreateProgram has one shader attached, while a combined one brings those
        // of its own parts.
        GLuint aShaders[8];
        GLsizei iCount = 0;
        pGL->glGetAttachedShaders(iPart, 8, &iCount, aShaders);
        for (GLsizei i = 0; i < iCount; ++i)
            pGL->glAttachShader(iProgram, aShaders[i]);
    }
    // Its stage stays Unknown, by which BindProgram recognises a combined program.
    Impl::Program cProgram;
    if (!m_pImpl->Link(pGL, iProgram, cProgram))
    {
        pGL->glDeleteProgram(iProgram);
        return 0;
    }
    // Stored after the link, so the entry already says linked and later calls do not link it
    // again.
    m_pImpl->m_aPrograms[iProgram] = cProgram;
    return iProgram;
}

// Takes the program out of use before deleting it, as OpenGL would otherwise keep it alive while
// it is current or a stage of the pipeline. An unregistered handle is ignored.
void ShaderProgram::Context::DestroyProgram(ProgramHandle iProgram)
{
    GL *pGL = detail::CurrentGLFunctions();
    if (!pGL || !m_pImpl->Find(iProgram))
        return;
    if (m_pImpl->m_iCombined == iProgram)
    {
        pGL->glUseProgram(0);
        m_pImpl->m_iCombined = 0;
    }
    for (int i = 0; i < 2; ++i)
        if (m_pImpl->m_aStages[i] == iProgram)
        {
            pGL->glUseProgramStages(m_pImpl->m_iPipeline, i == 0 ? GL_VERTEX_SHADER_BIT : GL_FRAGMENT_SHADER_BIT, 0);
            m_pImpl->m_aStages[i] = 0;
        }
    pGL->glDeleteProgram(iProgram);
    m_pImpl->m_aPrograms.erase(iProgram);
    // OpenGL may give the same name to a later program, which would otherwise find these textures
    // at its own sampler locations.
    std::erase_if(m_pImpl->m_aTextures, [&](const auto &cEntry) { return cEntry.first.first == iProgram; });
}

// Lets a caller link ahead of the first draw and learn whether it worked.
bool ShaderProgram::Context::LoadProgram(ProgramHandle iProgram)
{
    GL *pGL = detail::CurrentGLFunctions();
    Impl::Program *pProgram = m_pImpl->Find(iProgram);
    return pGL && pProgram && m_pImpl->Link(pGL, iProgram, *pProgram);
}

// Unknown stands both for a combined program and for a handle that is not registered.
ShaderProgram::Stage ShaderProgram::Context::ProgramStage(ProgramHandle iProgram) const
{
    const Impl::Program *pProgram = m_pImpl->Find(iProgram);
    return pProgram ? pProgram->m_eStage : Stage::Unknown;
}

// A stage program replaces the one of its own stage and leaves the other stage in place, while a
// combined program replaces both. If the program cannot be linked, the present binding stays as it
// is.
void ShaderProgram::Context::BindProgram(ProgramHandle iProgram)
{
    GL *pGL = detail::CurrentGLFunctions();
    Impl::Program *pProgram = m_pImpl->Find(iProgram);
    if (!pGL || !pProgram || !m_pImpl->Link(pGL, iProgram, *pProgram))
        return;
    if (pProgram->m_eStage == Stage::Unknown)
    {
        // A combined program takes both stages: the stage programs bound before are let go.
        if (m_pImpl->m_aStages[0] || m_pImpl->m_aStages[1])
        {
            // A recorded stage implies that the pipeline object exists, as it is created below
            // before a stage is recorded.
            pGL->glUseProgramStages(m_pImpl->m_iPipeline, GL_VERTEX_SHADER_BIT | GL_FRAGMENT_SHADER_BIT, 0);
            m_pImpl->m_aStages[0] = m_pImpl->m_aStages[1] = 0;
            pGL->glBindProgramPipeline(0);
        }
        pGL->glUseProgram(iProgram);
        m_pImpl->m_iCombined = iProgram;
        return;
    }
    if (!m_pImpl->m_iPipeline)
        pGL->glGenProgramPipelines(1, &m_pImpl->m_iPipeline);
    pGL->glUseProgramStages(m_pImpl->m_iPipeline, StageBit(pProgram->m_eStage), iProgram);
    m_pImpl->m_aStages[pProgram->m_eStage == Stage::Vertex ? 0 : 1] = iProgram;
    // Also ends a combined program that was in use, as glUseProgram(0) is called there.
    m_pImpl->UseBoundStages(pGL);
}

void ShaderProgram::Context::UnbindProgram(ShaderProfile eProfile)
{
    GL *pGL = detail::CurrentGLFunctions();
    const Stage eStage = StageOfProfile(eProfile);
    if (!pGL || eStage == Stage::Unknown)
        return;
    // A combined program cannot give up one stage, so a request for either stage ends it whole.
    // Binding it had cleared the stage records, so no program is in force afterwards.
    if (m_pImpl->m_iCombined)
    {
        m_pImpl->UseBoundStages(pGL);
        return;
    }
    GLuint &iStage = m_pImpl->m_aStages[eStage == Stage::Vertex ? 0 : 1];
    if (!iStage)
        return;
    pGL->glUseProgramStages(m_pImpl->m_iPipeline, StageBit(eStage), 0);
    iStage = 0;
    m_pImpl->UseBoundStages(pGL);
}

// Looks up a uniform by name, linking the program first because locations exist only after a link.
// A uniform that the program does not declare, or that the linker dropped as unused, gives a null
// parameter, which the setters ignore.
ShaderParameter ShaderProgram::Context::NamedParameter(ProgramHandle iProgram, const char *pName)
{
    GL *pGL = detail::CurrentGLFunctions();
    Impl::Program *pProgram = m_pImpl->Find(iProgram);
    if (!pGL || !pProgram || !pName || !m_pImpl->Link(pGL, iProgram, *pProgram))
        return {};
    const GLint iLocation = pGL->glGetUniformLocation(iProgram, pName);
    if (iLocation < 0)
        return {};
    const auto [aBase, iIndex] = SplitArrayIndex(QByteArray(pName));
    GLenum eType = 0;
    GLint iSize = 0;
    if (!Impl::FindUniform(pGL, iProgram, aBase, eType, iSize) || iIndex >= iSize)
        return {};
    ShaderParameter cParameter;
    cParameter.m_iProgram = iProgram;
    cParameter.m_iLocation = iLocation;
    cParameter.m_iType = eType;
    // Counts the elements from this one to the array's end: "matrixpalette[12]" in an array of 75
    // leaves 63. SetParameterValues uses it as its upper limit.
    cParameter.m_iElements = iSize - iIndex;
    // Reads back the unit that AssignTextureUnits stored in the program at link time.
    if (IsSampler(eType))
        pGL->glGetUniformiv(iProgram, iLocation, &cParameter.m_iTextureUnit);
    return cParameter;
}

// Writes to the program named in the parameter, which need not be bound. The value is converted to
// the uniform's own type; other types than int, bool and float are left unchanged, and a parameter
// of a destroyed program is ignored.
void ShaderProgram::Context::SetParameter(const ShaderParameter &cParameter, int iValue)
{
    GL *pGL = detail::CurrentGLFunctions();
    if (!pGL || cParameter.IsNull() || !m_pImpl->Find(cParameter.m_iProgram))
        return;
    if (cParameter.m_iType == GL_INT || cParameter.m_iType == GL_BOOL)
        pGL->glProgramUniform1i(cParameter.m_iProgram, cParameter.m_iLocation, iValue);
    else if (cParameter.m_iType == GL_FLOAT)
        pGL->glProgramUniform1f(cParameter.m_iProgram, cParameter.m_iLocation, float(iValue));
}

void ShaderProgram::Context::SetParameter(const ShaderParameter &cParameter, float fValue)
{
    GL *pGL = detail::CurrentGLFunctions();
    if (!pGL || cParameter.IsNull() || !m_pImpl->Find(cParameter.m_iProgram))
        return;
    // Rounds to the nearest integer, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (cParameter.m_iType == GL_FLOAT)
        pGL->glProgramUniform1f(cParameter.m_iProgram, cParameter.m_iLocation, fValue);
    else if (cParameter.m_iType == GL_INT || cParameter.m_iType == GL_BOOL)
        pGL->glProgramUniform1i(cParameter.m_iProgram, cParameter.m_iLocation, int(std::lround(fValue)));
}

// Sets a uniform or a run of array elements from iCount floats; iCount counts floats, not
// elements. The uniform's type decides how many floats make one element, and integer and boolean
// types get rounded values.
void ShaderProgram::Context::SetParameterValues(const ShaderParameter &cParameter, const float *pValues, int iCount)
{
    GL *pGL = detail::CurrentGLFunctions();
    if (!pGL || !pValues || cParameter.IsNull() || !m_pImpl->Find(cParameter.m_iProgram))
        return;
    const GLuint iProgram = cParameter.m_iProgram;
    const GLint iLocation = cParameter.m_iLocation;
    // Whole elements that the floats fill, limited to what the array has left. For a mat4, 1200
    // floats give 75 elements, 20 give 1 with 4 floats unused, and 15 give 0, so that no OpenGL
    // call is made.
    auto Elements = [&](int iPerElement) { return GLsizei(qMin(iCount / iPerElement, cParameter.m_iElements)); };
    auto Ints = [&](int iPerElement) {
        std::vector<GLint> aInts(size_t(Elements(iPerElement) * iPerElement));
        for (size_t i = 0; i < aInts.size(); ++i)
            aInts[i] = GLint(std::lround(pValues[i]));
        return aInts;
    };
    GLsizei n = 0;
    switch (cParameter.m_iType)
    {
    case GL_FLOAT:
        if ((n = Elements(1)))
            pGL->glProgramUniform1fv(iProgram, iLocation, n, pValues);
        break;
    case GL_FLOAT_VEC2:
        if ((n = Elements(2)))
            pGL->glProgramUniform2fv(iProgram, iLocation, n, pValues);
        break;
    case GL_FLOAT_VEC3:
        if ((n = Elements(3)))
            pGL->glProgramUniform3fv(iProgram, iLocation, n, pValues);
        break;
    case GL_FLOAT_VEC4:
        if ((n = Elements(4)))
            pGL->glProgramUniform4fv(iProgram, iLocation, n, pValues);
        break;
    // GL_FALSE means no transposition: the floats are taken column by column in this and the other
    // matrix cases.
    case GL_FLOAT_MAT2:
        if ((n = Elements(4)))
            pGL->glProgramUniformMatrix2fv(iProgram, iLocation, n, GL_FALSE, pValues);
        break;
    case GL_FLOAT_MAT3:
        if ((n = Elements(9)))
            pGL->glProgramUniformMatrix3fv(iProgram, iLocation, n, GL_FALSE, pValues);
        break;
    case GL_FLOAT_MAT4:
        if ((n = Elements(16)))
            pGL->glProgramUniformMatrix4fv(iProgram, iLocation, n, GL_FALSE, pValues);
        break;
    // GLSL names columns before rows: mat2x3 has 2 columns of 3 floats, so 6 make one element.
    case GL_FLOAT_MAT2x3:
        if ((n = Elements(6)))
            pGL->glProgramUniformMatrix2x3fv(iProgram, iLocation, n, GL_FALSE, pValues);
        break;
    case GL_FLOAT_MAT2x4:
        if ((n = Elements(8)))
            pGL->glProgramUniformMatrix2x4fv(iProgram, iLocation, n, GL_FALSE, pValues);
        break;
    case GL_FLOAT_MAT3x2:
        if ((n = Elements(6)))
            pGL->glProgramUniformMatrix3x2fv(iProgram, iLocation, n, GL_FALSE, pValues);
        break;
    case GL_FLOAT_MAT3x4:
        if ((n = Elements(12)))
            pGL->glProgramUniformMatrix3x4fv(iProgram, iLocation, n, GL_FALSE, pValues);
        break;
    case GL_FLOAT_MAT4x2:
        if ((n = Elements(8)))
            pGL->glProgramUniformMatrix4x2fv(iProgram, iLocation, n, GL_FALSE, pValues);
        break;
    case GL_FLOAT_MAT4x3:
        if ((n = Elements(12)))
            pGL->glProgramUniformMatrix4x3fv(iProgram, iLocation, n, GL_FALSE, pValues);
        break;
    case GL_INT:
    case GL_BOOL:
        // The temporary vector lives until the end of the full expression, so its data is valid
        // during the call.
        if ((n = Elements(1)))
            pGL->glProgramUniform1iv(iProgram, iLocation, n, Ints(1).data());
        break;
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        if ((n = Elements(2)))
            pGL->glProgramUniform2iv(iProgram, iLocation, n, Ints(2).data());
        break;
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        if ((n = Elements(3)))
            pGL->glProgramUniform3iv(iProgram, iLocation, n, Ints(3).data());
        break;
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        if ((n = Elements(4)))
            pGL->glProgramUniform4iv(iProgram, iLocation, n, Ints(4).data());
        break;
    default:
        break; // samplers take a texture, not values
    }
}

void ShaderProgram::Context::SetMatrixParameter(const ShaderParameter &cParameter, const Matrix &cMatrix)
{
    // Passes 16 floats whatever the uniform's shape: a mat3 would receive the first 9 in sequence,
    // not the upper left 3 × 3 part.
    SetParameterValues(cParameter, cMatrix, 16);
}

// Notes the texture for a sampler without calling OpenGL; a second call replaces the first. The
// texture reaches its unit at the next EnableTextureParameter, so a change made after enabling
// needs another enable.
void ShaderProgram::Context::SetTextureParameter(const ShaderParameter &cParameter, uint32_t iTexture)
{
    if (cParameter.IsNull() || !IsSampler(cParameter.m_iType) || !m_pImpl->Find(cParameter.m_iProgram))
        return;
    m_pImpl->m_aTextures[{cParameter.m_iProgram, cParameter.m_iLocation}] =
        Impl::Texture{iTexture, SamplerTarget(cParameter.m_iType)};
}

void ShaderProgram::Context::EnableTextureParameter(const ShaderParameter &cParameter)
{
    GL *pGL = detail::CurrentGLFunctions();
    if (!pGL || cParameter.IsNull() || cParameter.m_iTextureUnit < 0)
        return;
    auto it = m_pImpl->m_aTextures.find({cParameter.m_iProgram, cParameter.m_iLocation});
    if (it == m_pImpl->m_aTextures.end())
        return;
    // The active unit is saved and put back, so that code that binds textures afterwards still
    // works on the unit it had selected.
    GLint iActive = GL_TEXTURE0;
    pGL->glGetIntegerv(GL_ACTIVE_TEXTURE, &iActive);
    pGL->glActiveTexture(GLenum(GL_TEXTURE0 + cParameter.m_iTextureUnit));
    pGL->glBindTexture(it->second.m_eTarget, it->second.m_iTexture);
    pGL->glActiveTexture(GLenum(iActive));
}

// Clears the unit's binding but keeps the noted texture, so the parameter can be enabled again
// without setting it anew.
void ShaderProgram::Context::DisableTextureParameter(const ShaderParameter &cParameter)
{
    GL *pGL = detail::CurrentGLFunctions();
    if (!pGL || cParameter.IsNull() || cParameter.m_iTextureUnit < 0)
        return;
    auto it = m_pImpl->m_aTextures.find({cParameter.m_iProgram, cParameter.m_iLocation});
    if (it == m_pImpl->m_aTextures.end())
        return;
    GLint iActive = GL_TEXTURE0;
    pGL->glGetIntegerv(GL_ACTIVE_TEXTURE, &iActive);
    pGL->glActiveTexture(GLenum(GL_TEXTURE0 + cParameter.m_iTextureUnit));
    pGL->glBindTexture(it->second.m_eTarget, 0);
    pGL->glActiveTexture(GLenum(iActive));
}

// Holds the text of the latest failure; a later success does not clear it, so it does not tell
// whether the last call worked.
QString ShaderProgram::Context::LastListing() const
{
    return m_pImpl->m_sLastListing;
}

} // namespace kalvex
