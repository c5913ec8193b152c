/*
 * Builds one GLSL stage from a file or a text, and sets its uniforms and textures by name.
 * Creation funnels into Build, which prepares the text, has the context's program layer compile
 * and link it, and keeps the handle only if both succeed. A program belongs to the OpenGL context
 * that was current when it was built: Layer answers null in any other, which turns binding,
 * setters and queries into no-ops. The layers sit in a process-wide map, one per context, and
 * leave it when their context is about to be destroyed.
 */
#include "Shadercoat/CgProgram.h"

#include "CgFile.h"
#include "Kernel.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace kalvex {

namespace {

using Layers = std::unordered_map<QOpenGLContext *, std::unique_ptr<ShaderProgram::Context>>;

// The program layer of each OpenGL context that built a program; one in a usual run.
Layers &ContextLayers()
{
    static Layers s_aLayers;
    return s_aLayers;
}

// Guards names that are pasted into `#define` lines, where a space or a bracket would change what
// the line defines.
bool IsIdentifier(const QString &sName)
{
    static const QRegularExpression s_cIdentifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return s_cIdentifier.match(sName).hasMatch();
}

QString StageName(ShaderProfile eProfile)
{
    switch (StageOfProfile(eProfile))
    {
    case ShaderProgram::Stage::Vertex:
        return QStringLiteral("vertex");
    case ShaderProgram::Stage::Fragment:
        return QStringLiteral("fragment");
    default:
        return QStringLiteral("profile %1").arg(int(eProfile));
    }
}

// The offset just past the `#version` line when that directive comes first in the text
// (after blanks and comments only), -1 otherwise; the text's length when it has no line end.
qsizetype AfterVersionLine(const QByteArray &aText)
{
    // Skips blanks and comments without changing the text. An unclosed block comment, or a line
    // comment with no line end, moves i to the end, which then counts as having no directive.
    qsizetype i = 0;
    const qsizetype n = aText.size();
    while (i < n)
    {
        if (QChar::isSpace(uchar(aText[i])))
            ++i;
        else if (aText.mid(i, 2) == "//")
            i = aText.indexOf('\n', i) < 0 ? n : aText.indexOf('\n', i) + 1;
        else if (aText.mid(i, 2) == "/*")
            i = aText.indexOf("*/", i + 2) < 0 ? n : aText.indexOf("*/", i + 2) + 2;
        else
            break;
    }
    if (i >= n || aText[i] != '#')
        return -1;
    // GLSL allows blanks between the hash and the word, as in "#  version 330". For "//
    // x\n#version 330\nvoid" the answer is 5 + 13 = 18, the offset of "void".
    qsizetype j = i + 1;
    while (j < n && (aText[j] == ' ' || aText[j] == '\t'))
        ++j;
    if (aText.mid(j, 7) != "version")
        return -1;
    const qsizetype iEnd = aText.indexOf('\n', j);
    return iEnd < 0 ? n : iEnd + 1;
}

// The text the layer compiles: after the text's `#version` line (or a `#version 120` put
// first), the stage macro, the entry as `main` and the definitions, then the rest.
QByteArray StageText(const char *pText, ShaderProfile eProfile, const QString &sEntry, const QStringList &aDefinitions)
{
    const QByteArray aText(pText);
    const qsizetype iSplit = AfterVersionLine(aText);
    // GLSL wants `#version` ahead of everything but blanks and comments, so the defines cannot
    // simply be put in front of the text; they go in at the split.
    QByteArray aResult = iSplit < 0 ? QByteArray("#version 120\n") : aText.left(iSplit);
    // A text that ends right after its directive has no line end, and the first define would
    // otherwise run into that line.
    if (!aResult.endsWith('\n'))
        aResult += '\n';
    aResult += StageOfProfile(eProfile) == ShaderProgram::Stage::Vertex ? "#define KV_VERTEX\n" : "#define KV_FRAGMENT\n";
    // The stage's entry point has to be called main, so the preprocessor renames the wanted
    // function: entry "vs" adds "#define vs main". For "main" itself there is nothing to rename.
    if (!sEntry.isEmpty() && sEntry != QStringLiteral("main"))
        aResult += "#define " + sEntry.toLatin1() + " main\n";
    for (const QString &sDefinition : aDefinitions)
        aResult += "#define " + sDefinition.toUtf8() + '\n';
    aResult += aText.mid(iSplit < 0 ? 0 : iSplit);
    return aResult;
}

// "-DNAME" and "-DNAME=VALUE" as the text of a definition ("NAME" or "NAME VALUE"); empty for
// any other argument.
QString Definition(const QString &sArgument)
{
    // A line end inside the argument would close the `#define` early and let the remainder into
    // the shader as a line of its own.
    if (!sArgument.startsWith(QStringLiteral("-D")) || sArgument.contains(QLatin1Char('\n')))
        return QString();
    const QString sBody = sArgument.mid(2);
    const qsizetype iEquals = sBody.indexOf(QLatin1Char('='));
    const QString sName = iEquals < 0 ? sBody : sBody.left(iEquals);
    if (!IsIdentifier(sName))
        return QString();
    // "-DSIZE=4" gives "SIZE 4" and "-DFAST" gives "FAST". Only the first equals sign splits, so
    // "-DTEST=a==b" gives "TEST a==b".
    return iEquals < 0 ? sName : sName + QLatin1Char(' ') + sBody.mid(iEquals + 1);
}

} // namespace

CgProgram::CgProgram() = default;

CgProgram::CgProgram(const QString &sFileName, int iType)
{
    // Type 0 is a vertex program with the class's vertex entry, type 1 a fragment program that
    // starts at the text's own main. Any other type only logs and leaves the object without a
    // program.
    if (iType == 0 || iType == 1)
    {
        CreateFromFile(sFileName, iType == 0 ? ShaderProfile::GLSLVertex : ShaderProfile::GLSLFragment,
                       iType == 0 ? QString::fromLatin1(s_pVertexEntry) : QString(), {});
        return;
    }
    Kernel()->Log(QStringLiteral("CgProgram: no program of type %1 built from %2\n").arg(iType).arg(sFileName));
}

CgProgram::CgProgram(const QString &sFileName, ShaderProfile eProfile)
{
    const bool bVertex = StageOfProfile(eProfile) == ShaderProgram::Stage::Vertex;
    CreateFromFile(sFileName, eProfile, bVertex ? QString::fromLatin1(s_pVertexEntry) : QString(), {});
}

CgProgram::~CgProgram()
{
    Release();
}

QString CgProgram::ShaderFilePath(const QString &sFileName)
{
    const QString sDataFolder = Kernel()->DataDirectory();
    // An absolute path is kept as given, and so is a relative one when the kernel has no data
    // folder.
    return QDir::isRelativePath(sFileName) && !sDataFolder.isEmpty() ? QDir(sDataFolder).filePath(sFileName) : sFileName;
}

void CgProgram::CreateFromFile(const QString &sFileName, ShaderProfile eProfile, const QString &sEntry,
                               const QStringList &aArguments)
{
    // The old program goes before the file is read, so a failed read leaves no program rather than
    // the earlier one.
    Release();
    const QString sPath = ShaderFilePath(sFileName);
    const CgFile cFile(sPath);
    if (!cFile.Text())
    {
        Kernel()->Log(QStringLiteral("CgProgram: cannot read the shader file %1\n").arg(sPath));
        return;
    }
    CreateFromSource(cFile.Text(), eProfile, sEntry, aArguments, sPath);
}

void CgProgram::CreateFromSource(const char *pText, ShaderProfile eProfile, const QString &sEntry)
{
    CreateFromSource(pText, eProfile, sEntry, {}, QStringLiteral("source"));
}

void CgProgram::CreateFromSource(const char *pText, ShaderProfile eProfile, const QString &sEntry,
                                 const QStringList &aArguments, const QString &sOrigin)
{
    Release();
    QStringList aDefinitions;
    for (const QString &sArgument : aArguments)
    {
        const QString sDefinition = Definition(sArgument);
        // An argument that is no usable definition is logged and dropped; the build goes on
        // without it.
        if (sDefinition.isEmpty())
            Kernel()->Log(QStringLiteral("CgProgram: compiler argument \"%1\" left out for %2\n").arg(sArgument, sOrigin));
        else
            aDefinitions << sDefinition;
    }
    Build(pText, eProfile, sEntry, aDefinitions, sOrigin);
}

void CgProgram::Build(const char *pText, ShaderProfile eProfile, const QString &sEntry,
                      const QStringList &aDefinitions, const QString &sOrigin)
{
    m_eProfile = eProfile;
    // Makes the layer on the first build in a context, so it is null only when no context is
    // current. The checks that follow run before any text is assembled.
    ShaderProgram::Context *pLayer = cgContext();
    if (!pLayer || !pText || (!sEntry.isEmpty() && !IsIdentifier(sEntry)))
    {
        const QString sWhy = !pLayer  ? QStringLiteral("no OpenGL context is current")
                             : !pText ? QStringLiteral("there is no text")
                                      : QStringLiteral("the entry \"%1\" is no name").arg(sEntry);
        Kernel()->Log(
            QStringLiteral("CgProgram: no %1 program built from %2: %3\n").arg(StageName(eProfile), sOrigin, sWhy));
        return;
    }
    const QByteArray aText = StageText(pText, eProfile, sEntry, aDefinitions);
    ShaderProgram::ProgramHandle iProgram = pLayer->CreateProgram(aText.constData(), eProfile);
    // Linked now, so that a program that cannot run is null from the start and binding
    // links nothing.
    if (iProgram && !pLayer->LoadProgram(iProgram))
    {
        // Compiled but not linkable: the handle is given back here, since m_iProgram is not set
        // yet and Release would not know of it.
        pLayer->DestroyProgram(iProgram);
        iProgram = 0;
    }
    if (!iProgram)
    {
        Kernel()->Log(QStringLiteral("CgProgram: no %1 program built from %2\n").arg(StageName(eProfile), sOrigin));
        return;
    }
    // Counts successful builds across all programs, starting at 1. A rebuild therefore changes the
    // serial even if OpenGL hands out the same program number again, and 0 means no program.
    static uint64_t s_iBuilds = 0;
    m_iProgram = iProgram;
    m_iBuildSerial = ++s_iBuilds;
    m_pGLContext = QOpenGLContext::currentContext();
}

void CgProgram::Release()
{
    // Must come before the fields are cleared, as Layer needs the handle and the context to find
    // the layer. The cached parameters go too, because their locations hold for this program only.
    if (ShaderProgram::Context *pLayer = Layer())
        pLayer->DestroyProgram(m_iProgram);
    m_iProgram = 0;
    m_iBuildSerial = 0;
    m_pGLContext = nullptr;
    m_aParameters.clear();
    m_aSamplers.clear();
}

QOpenGLContext *CgProgram::BuiltIn() const
{
    return m_pGLContext.data();
}

ShaderProgram::Context *CgProgram::Layer() const
{
    // Uniform and program calls act on the current context, so the layer is answered only while
    // the building context is that one. Unlike cgContext this never makes a layer.
    if (!m_iProgram || !m_pGLContext || QOpenGLContext::currentContext() != m_pGLContext)
        return nullptr;
    auto it = ContextLayers().find(m_pGLContext);
    return it == ContextLayers().end() ? nullptr : it->second.get();
}

ShaderParameter CgProgram::Parameter(const QString &sName)
{
    ShaderProgram::Context *pLayer = Layer();
    if (!pLayer)
        return {};
    // Each name is looked up once per program, and the answer is kept whatever it is, so a name
    // the shader lacks does not cost a query on each call.
    auto it = m_aParameters.constFind(sName);
    if (it == m_aParameters.constEnd())
        it = m_aParameters.insert(sName, pLayer->NamedParameter(m_iProgram, sName.toUtf8().constData()));
    return *it;
}

void CgProgram::Bind()
{
    ShaderProgram::Context *pLayer = Layer();
    if (!pLayer)
        return;
    pLayer->BindProgram(m_iProgram);
    // Textures set earlier through SetTexture are enabled again on every bind, so callers need not
    // set them anew.
    for (const ShaderParameter &cSampler : m_aSamplers)
        pLayer->EnableTextureParameter(cSampler);
}

void CgProgram::Unbind()
{
    if (ShaderProgram::Context *pLayer = Layer())
        pLayer->UnbindProgram(m_eProfile);
}

void CgProgram::SetTexture(const QString &sName, uint32_t iTexture)
{
    const ShaderParameter cSampler = Parameter(sName);
    if (cSampler.IsNull())
        return;
    // No null test is needed: Parameter answers a usable parameter only when Layer has found the
    // context, and nothing in between changes it.
    ShaderProgram::Context *pLayer = Layer();
    pLayer->SetTextureParameter(cSampler, iTexture);
    pLayer->EnableTextureParameter(cSampler);
    // One entry per location, so setting the same sampler each frame does not make the list grow.
    for (const ShaderParameter &cKnown : m_aSamplers)
        if (cKnown.m_iLocation == cSampler.m_iLocation)
            return;
    m_aSamplers << cSampler;
}

void CgProgram::SetScalarParameter(const QString &sName, float fValue)
{
    // The test also covers the layer: without one Parameter is null, and Layer() is not
    // dereferenced. The other setters rely on the same order.
    if (const ShaderParameter cParameter = Parameter(sName))
        Layer()->SetParameter(cParameter, fValue);
}

void CgProgram::SetIntegerParameter(const QString &sName, unsigned iValue)
{
    if (const ShaderParameter cParameter = Parameter(sName))
        Layer()->SetParameter(cParameter, int(iValue));
}

void CgProgram::SetVector2Parameter(const QString &sName, float fX, float fY)
{
    const float aValues[2] = {fX, fY};
    if (const ShaderParameter cParameter = Parameter(sName))
        Layer()->SetParameterValues(cParameter, aValues, 2);
}

void CgProgram::SetVectorParameter(const QString &sName, const float *pValues, int iCount)
{
    if (const ShaderParameter cParameter = Parameter(sName); cParameter && pValues && iCount > 0)
        Layer()->SetParameterValues(cParameter, pValues, iCount);
}

void CgProgram::SetMatrixParameter(const QString &sName, const Matrix &cMatrix)
{
    if (const ShaderParameter cParameter = Parameter(sName))
        Layer()->SetMatrixParameter(cParameter, cMatrix);
}

namespace {

constexpr int s_iMostValues = 16;

QOpenGLFunctions_4_5_Compatibility *ContextFunctions(QOpenGLContext *pContext)
{
    // Null when the context cannot supply the 4.5 compatibility functions; the two value queries
    // then answer false.
    auto *pGL = pContext ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(pContext) : nullptr;
    return pGL && pGL->initializeOpenGLFunctions() ? pGL : nullptr;
}

} // namespace

bool CgProgram::IntegerParameterValues(const QString &sName, int *outValues, int iCount)
{
    const ShaderParameter cParameter = Parameter(sName);
    QOpenGLFunctions_4_5_Compatibility *pGL = cParameter ? ContextFunctions(m_pGLContext) : nullptr;
    if (!pGL || !outValues || iCount <= 0)
        return false;
    // One element of any uniform type (a mat4 at most) fits; OpenGL refuses a shorter buffer.
    int aValues[s_iMostValues] = {};
    // The size is in bytes, 16 values of 4 bytes or 64, and the query reads from the named
    // program, so it need not be bound.
    pGL->glGetnUniformiv(m_iProgram, cParameter.m_iLocation, GLsizei(sizeof(aValues)), aValues);
    // Asking for 4 values of a vec3 gives 0 as the fourth, from the cleared buffer. Beyond 16
    // values the rest of outValues is not written.
    std::copy(aValues, aValues + std::min(iCount, s_iMostValues), outValues);
    return true;
}

bool CgProgram::ScalarParameterValues(const QString &sName, float *outValues, int iCount)
{
    const ShaderParameter cParameter = Parameter(sName);
    QOpenGLFunctions_4_5_Compatibility *pGL = cParameter ? ContextFunctions(m_pGLContext) : nullptr;
    if (!pGL || !outValues || iCount <= 0)
        return false;
    // One element of any uniform type (a mat4 at most) fits; OpenGL refuses a shorter buffer.
    float aValues[s_iMostValues] = {};
    pGL->glGetnUniformfv(m_iProgram, cParameter.m_iLocation, GLsizei(sizeof(aValues)), aValues);
    // The same limits as for the integers: at most 16 values are copied, and those the uniform
    // does not have come out as 0.
    std::copy(aValues, aValues + std::min(iCount, s_iMostValues), outValues);
    return true;
}

void CgProgram::DisableProfile(ShaderProfile eProfile)
{
    // Works through the current context's layer rather than through a program, so it can run when
    // no CgProgram object is at hand.
    if (ShaderProgram::Context *pLayer = cgContext())
        pLayer->UnbindProgram(eProfile);
}

ShaderProgram::Context *CgProgram::cgContext()
{
    QOpenGLContext *pContext = QOpenGLContext::currentContext();
    if (!pContext)
        return nullptr;
    Layers &aLayers = ContextLayers();
    auto it = aLayers.find(pContext);
    if (it != aLayers.end())
        return it->second.get();
    // Reached once per context, so the handler below is connected once as well. Dropping the entry
    // there matters because a later context may get the same address and would otherwise find the
    // old layer.
    it = aLayers.emplace(pContext, std::make_unique<ShaderProgram::Context>()).first;
    // Emitted while the native context still exists: the layer deletes its programs when a
    // context of the group is current then, otherwise they end with the OpenGL context.
    QObject::connect(pContext, &QOpenGLContext::aboutToBeDestroyed, pContext,
                     [pContext] { ContextLayers().erase(pContext); }, Qt::DirectConnection);
    return it->second.get();
}

} // namespace kalvex
