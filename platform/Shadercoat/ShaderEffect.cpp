/*
 * Turns one effect text into a linked vertex and fragment program and keeps its uniform values
 * across rebuilds. Load reads the text and scans it for user types and macro-sized arrays; Build
 * compiles both stages, combines them and looks up the uniforms. Record keeps one EffectParameter
 * per name; the setters store a value there, and Apply passes it on when the program's context is
 * current. Bind and Unbind enclose the draws. An effect is listed in Shadercoat::s_cContext from
 * construction to destruction.
 */
#include "Shadercoat/ShaderEffect.h"

#include "CgFile.h"
#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/ShaderEffectContext.h"
#include "Shadercoat/Shadercoat.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>

namespace kalvex {

struct ShaderEffect::Stages
{
    std::unique_ptr<CgProgram> m_pVertex;
    std::unique_ptr<CgProgram> m_pFragment;
    std::vector<EffectParameter *> m_aInUse; ///< in the order the linked program lists them
};

namespace {

// The names of the uniforms a linked program uses; an array of plain values once, by its
// own name ("weights[0]" is listed as "weights").
QStringList ActiveUniforms(uint32_t iProgram)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    QStringList aNames;
    if (!pGL || !iProgram)
        return aNames;
    GLint iCount = 0;
    GLint iLongest = 0;
    pGL->glGetProgramiv(iProgram, GL_ACTIVE_UNIFORMS, &iCount);
    pGL->glGetProgramiv(iProgram, GL_ACTIVE_UNIFORM_MAX_LENGTH, &iLongest);
    // The longest length counts the terminating zero; at least one byte keeps the buffer usable
    // when the program has no uniforms.
    QByteArray aName(std::max(iLongest, 1), '\0');
    for (GLint i = 0; i < iCount; ++i)
    {
        GLsizei iLength = 0;
        GLint iSize = 0;
        GLenum eType = 0;
        pGL->glGetActiveUniform(iProgram, GLuint(i), GLsizei(aName.size()), &iLength, &iSize, &eType, aName.data());
        QString sName = QString::fromLatin1(aName.constData(), iLength);
        if (sName.startsWith(QStringLiteral("gl_")))
            continue;
        // Only a trailing index is cut: "weights[0]" becomes "weights", while "lights[0].type"
        // keeps its index because each structure member is a uniform of its own.
        if (sName.endsWith(QStringLiteral("[0]")))
            sName.chop(3);
        aNames << sName;
    }
    return aNames;
}

} // namespace

ShaderEffect::ShaderEffect() : m_pStages(std::make_unique<Stages>())
{
    Shadercoat::s_cContext.Add(this);
}

ShaderEffect::~ShaderEffect()
{
    Shadercoat::s_cContext.Remove(this);
    Release();
}

// Replaces the file, profiles and options, then builds. Sizes given to SetArraySize are not
// cleared, so they also apply to an array of the same name in the new text. Returns false when the
// text is empty or the build fails.
bool ShaderEffect::Load(const QString &sFileName, ShaderProfile eVertex, ShaderProfile eFragment,
                        const QStringList &aOptions)
{
    m_sFileName = sFileName;
    m_sPath = CgProgram::ShaderFilePath(sFileName);
    m_eVertexProfile = eVertex;
    m_eFragmentProfile = eFragment;
    m_aOptions = aOptions;
    const CgFile cFile(m_sPath);
    m_aText = cFile.Text() ? QByteArray(cFile.Text()) : QByteArray();
    m_aUserTypes.clear();
    m_aArrayMacros.clear();
    // A line "#define KV_USERTYPE_Spot 2" stores 2 under "Spot", which NamedUserType then answers.
    static const QRegularExpression s_cUserType(QStringLiteral("^\\s*#\\s*define\\s+KV_USERTYPE_(\\w+)\\s+(-?\\d+)"),
                                                QRegularExpression::MultilineOption);
    // "uniform Light lights[LIGHTS]" stores the macro LIGHTS under "lights". An array with a
    // literal size, such as [4], does not match and so cannot be resized.
    static const QRegularExpression s_cSizedArray(
        QStringLiteral("uniform\\s+\\w+\\s+(\\w+)\\s*\\[\\s*([A-Za-z_]\\w*)\\s*\\]"));
    const QString sText = QString::fromUtf8(m_aText);
    for (auto it = s_cUserType.globalMatch(sText); it.hasNext();)
    {
        const QRegularExpressionMatch cMatch = it.next();
        m_aUserTypes.insert(cMatch.captured(1), cMatch.captured(2).toInt());
    }
    for (auto it = s_cSizedArray.globalMatch(sText); it.hasNext();)
    {
        const QRegularExpressionMatch cMatch = it.next();
        m_aArrayMacros.insert(cMatch.captured(1), cMatch.captured(2));
    }
    // The program of the previous file is dropped too, so a failed load does not go on drawing
    // with the old effect.
    if (m_aText.isEmpty())
    {
        Release();
        Kernel()->Log(QStringLiteral("Shadercoat: cannot read the effect file %1\n").arg(m_sPath));
        return false;
    }
    return Build();
}

QStringList ShaderEffect::Arguments() const
{
    QStringList aArguments = m_aOptions;
    // With "lights" sized by LIGHTS and set to 3 this adds "-DLIGHTS=3"; size 0 gives
    // "-DLIGHTS=1".
    for (auto it = m_aArrayMacros.constBegin(); it != m_aArrayMacros.constEnd(); ++it)
        aArguments << QStringLiteral("-D%1=%2").arg(it.value()).arg(std::max(1, ArraySize(it.key())));
    return aArguments;
}

bool ShaderEffect::Build()
{
    // Has to run before the members below change, because destroying the old program needs its own
    // handle, layer and context.
    Release();
    ShaderProgram::Context *pLayer = CgProgram::cgContext();
    if (m_aText.isEmpty())
        return false;
    if (!pLayer)
    {
        Kernel()->Log(QStringLiteral("Shadercoat: the effect %1 was not built: no OpenGL context is current\n").arg(m_sPath));
        return false;
    }
    const QStringList aArguments = Arguments();
    Stages &c = *m_pStages;
    c.m_pVertex = std::make_unique<CgProgram>();
    c.m_pFragment = std::make_unique<CgProgram>();
    c.m_pVertex->CreateFromSource(m_aText.constData(), m_eVertexProfile, QString(), aArguments, m_sPath);
    c.m_pFragment->CreateFromSource(m_aText.constData(), m_eFragmentProfile, QString(), aArguments, m_sPath);
    if (c.m_pVertex->Program() && c.m_pFragment->Program())
        m_iProgram = pLayer->CombinePrograms(c.m_pVertex->Program(), c.m_pFragment->Program());
    if (!m_iProgram)
    {
        Kernel()->Log(QStringLiteral("Shadercoat: the effect %1 was not built: %2\n").arg(m_sPath, pLayer->LastListing()));
        Release();
        return false;
    }
    m_iBuildSerial = c.m_pVertex->BuildSerial();
    // Layer answers only once the layer and context are set, and Record and Apply below reach the
    // new program through it.
    m_pLayer = pLayer;
    m_pGLContext = QOpenGLContext::currentContext();
    for (const QString &sName : ActiveUniforms(m_iProgram))
        m_pStages->m_aInUse.push_back(Record(sName));
    // Parameters known from earlier builds are looked up again as well, and their stored values
    // are written to the new program, which starts without them.
    for (const std::unique_ptr<EffectParameter> &pParameter : m_aParameters)
    {
        pParameter->m_cUniform = pLayer->NamedParameter(m_iProgram, pParameter->m_sName.toUtf8().constData());
        Apply(*pParameter);
    }
    // The text learns the real size from a uniform: for "lights" it is "lightsCount", which is 0
    // for an empty array although the macro was 1.
    for (auto it = m_aArrayMacros.constBegin(); it != m_aArrayMacros.constEnd(); ++it)
        SetInteger(Record(it.key() + QStringLiteral("Count")), ArraySize(it.key()));
    return true;
}

// Drops the program but keeps the parameter records and their values. Handles given out earlier
// stay valid pointers that are merely null until a later build finds their uniform again.
void ShaderEffect::Release()
{
    // Without its context current the program ends with that context.
    if (ShaderProgram::Context *pLayer = m_iProgram ? Layer() : nullptr)
        pLayer->DestroyProgram(m_iProgram);
    m_iProgram = 0;
    m_iBuildSerial = 0;
    m_pLayer = nullptr;
    m_pGLContext = nullptr;
    m_pStages->m_pVertex.reset();
    m_pStages->m_pFragment.reset();
    m_pStages->m_aInUse.clear();
    for (const std::unique_ptr<EffectParameter> &pParameter : m_aParameters)
        pParameter->m_cUniform = ShaderParameter();
}

// Gives a readable listing of a stage: arguments appear as comment lines such as "// -DLIGHTS=3",
// whereas Build passes the bare text and the arguments separately.
QByteArray ShaderEffect::StageSource(Stage eStage) const
{
    const char *pDefinition = eStage == Stage::Vertex ? "#define KV_VERTEX\n" : "#define KV_FRAGMENT\n";
    QByteArray aSource = pDefinition;
    for (const QString &sArgument : Arguments())
        aSource += "// " + sArgument.toUtf8() + '\n';
    return aSource + m_aText;
}

// Finds or creates the record of a name, even one the program does not use. Records are held by
// unique_ptr, so the pointers in m_aByName and those handed to callers survive growth of the
// vector.
EffectParameter *ShaderEffect::Record(const QString &sName)
{
    if (EffectParameter *pKnown = m_aByName.value(sName))
        return pKnown;
    m_aParameters.push_back(std::make_unique<EffectParameter>());
    EffectParameter *pParameter = m_aParameters.back().get();
    pParameter->m_sName = sName;
    pParameter->m_pOwner = this;
    if (ShaderProgram::Context *pLayer = Layer())
        pParameter->m_cUniform = pLayer->NamedParameter(m_iProgram, sName.toUtf8().constData());
    m_aByName.insert(sName, pParameter);
    return pParameter;
}

bool ShaderEffect::Owns(CGparameter pParameter) const
{
    return pParameter && pParameter->m_pOwner == this;
}

// Non-null only after a successful build and while the context of that build is current, so a
// caller that gets a layer also has a valid m_iProgram.
ShaderProgram::Context *ShaderEffect::Layer() const
{
    return m_pLayer && m_pGLContext && QOpenGLContext::currentContext() == m_pGLContext ? m_pLayer : nullptr;
}

// Answers null for a name without a uniform in the program, but its record remains and is looked
// up again by the next Build.
CGparameter ShaderEffect::NamedParameter(const QString &sName)
{
    if (!m_iProgram || sName.isEmpty())
        return nullptr;
    EffectParameter *pParameter = Record(sName);
    return pParameter->IsNull() ? nullptr : pParameter;
}

std::vector<CGparameter> ShaderEffect::Parameters() const
{
    return m_pStages->m_aInUse;
}

int ShaderEffect::NamedUserType(const QString &sName) const
{
    return m_aUserTypes.value(sName, -1);
}

// Element 2 of "lights" sets "lights[2].type". This may come before the build: the value is stored
// and applied by Build.
void ShaderEffect::ConnectElement(const QString &sArray, int iIndex, int iUserType)
{
    SetInteger(Record(QStringLiteral("%1[%2].type").arg(sArray).arg(iIndex)), iUserType);
}

// Growing an array from 1 to 3 rebuilds with the new macro value; going from 1 to 0 on a built
// effect only sets the count uniform. Negative sizes count as 0. The result tells whether the
// array is known, not whether the build succeeded.
bool ShaderEffect::SetArraySize(const QString &sArray, int iSize)
{
    if (!m_aArrayMacros.contains(sArray))
        return false;
    const int iOld = ArraySize(sArray);
    m_aArraySizes.insert(sArray, std::max(0, iSize));
    // GLSL has no empty arrays: sizes 0 and 1 build alike, the count uniform tells them apart.
    if (std::max(1, iOld) != std::max(1, iSize) || !m_iProgram)
    {
        Build();
        return true;
    }
    SetInteger(Record(sArray + QStringLiteral("Count")), ArraySize(sArray));
    return true;
}

int ShaderEffect::ArraySize(const QString &sArray) const
{
    return m_aArraySizes.value(sArray, 1);
}

// Does nothing for a parameter without a uniform or without the right context; the stored value
// then waits for the next Build, since Bind does not write values again.
void ShaderEffect::Apply(EffectParameter &cParameter)
{
    ShaderProgram::Context *pLayer = cParameter.IsNull() ? nullptr : Layer();
    if (!pLayer)
        return;
    switch (cParameter.m_eValue)
    {
    case EffectParameter::Value::Integer:
        pLayer->SetParameter(cParameter.m_cUniform, cParameter.m_iInteger);
        break;
    case EffectParameter::Value::Floats:
        pLayer->SetParameterValues(cParameter.m_cUniform, cParameter.m_aFloats.data(), int(cParameter.m_aFloats.size()));
        break;
    case EffectParameter::Value::Texture:
        pLayer->SetTextureParameter(cParameter.m_cUniform, cParameter.m_iTexture);
        break;
    case EffectParameter::Value::None:
        break;
    }
}

void ShaderEffect::SetInteger(CGparameter pParameter, int iValue)
{
    if (!Owns(pParameter))
        return;
    pParameter->m_eValue = EffectParameter::Value::Integer;
    pParameter->m_iInteger = iValue;
    Apply(*pParameter);
}

void ShaderEffect::SetFloats(CGparameter pParameter, const float *pValues, int iCount)
{
    if (!Owns(pParameter) || !pValues || iCount <= 0)
        return;
    pParameter->m_eValue = EffectParameter::Value::Floats;
    // Copies the values, so the caller's array may go away after the call.
    pParameter->m_aFloats.assign(pValues, pValues + iCount);
    Apply(*pParameter);
}

void ShaderEffect::SetMatrix(CGparameter pParameter, const Matrix &cMatrix)
{
    SetFloats(pParameter, static_cast<const float *>(cMatrix), 16);
}

void ShaderEffect::SetTexture(CGparameter pParameter, uint32_t iTexture)
{
    if (!Owns(pParameter))
        return;
    // A parameter that already holds a texture is in the list Bind walks, so changing its texture
    // adds no second entry.
    if (pParameter->m_eValue != EffectParameter::Value::Texture)
        m_aTextures.push_back(pParameter);
    pParameter->m_eValue = EffectParameter::Value::Texture;
    pParameter->m_iTexture = iTexture;
    Apply(*pParameter);
}

// Returns false, with nothing bound, when the effect is not built or another context is current.
bool ShaderEffect::Bind()
{
    ShaderProgram::Context *pLayer = Layer();
    if (!pLayer)
        return false;
    pLayer->BindProgram(m_iProgram);
    for (EffectParameter *pParameter : m_aTextures)
        if (!pParameter->IsNull())
            pLayer->EnableTextureParameter(pParameter->m_cUniform);
    return true;
}

void ShaderEffect::Unbind()
{
    ShaderProgram::Context *pLayer = Layer();
    if (!pLayer)
        return;
    for (EffectParameter *pParameter : m_aTextures)
        if (!pParameter->IsNull())
            pLayer->DisableTextureParameter(pParameter->m_cUniform);
    pLayer->UnbindProgram(m_eVertexProfile);
}

} // namespace kalvex
