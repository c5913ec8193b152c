// Shader files and programs: reading a large scrambled shader with many includes, compiling
// and linking a vertex and fragment pair on the machine's OpenGL (llvmpipe in CI), the shader
// programs of Shadercoat beside the program layer they use, the effects of its material base
// (reloaded, and fed at activation beside plain uniform calls), and the scratch copy of a pass.
#include "CgFile.h"
#include "ScratchCopy.h"
#include "ShaderProgramContext.h"
#include "Color.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/Shadercoat.h"
#include "Vector4.h"
#include "render/CgCode.h"

#include "support/TestMeshes.h"
#include "support/gl/GLTestContext.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

void WriteScrambled(const QString &sPath, QByteArray aText)
{
    kalvex::detail::CgCode(kalvex::detail::CgKeyName(sPath.toStdString()), aText.data(), size_t(aText.size()));
    QFile cFile(sPath);
    if (cFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        cFile.write(aText);
}

// False, with the benchmark skipped, when no OpenGL context could be made.
bool ContextReady(const kalvex::test::GLTestContext &cGL, benchmark::State &cState)
{
    if (!cGL.IsCurrent())
        cState.SkipWithError("no OpenGL context");
    return cGL.IsCurrent();
}

// A 1 MB top file with 100 includes spread through it, each of about 1 KB.
void CgFileMegabyteWithHundredIncludes(benchmark::State &cState)
{
    QTemporaryDir cDir;
    const QByteArray aLine = "    vColour += texture2D(sLayer, gl_TexCoord[0].xy) * fWeight; // blend one layer\n";
    QByteArray aTop = "#version 120\n";
    for (int i = 0; i < 100; ++i)
    {
        QByteArray aInclude;
        while (aInclude.size() < 1000)
            aInclude += aLine;
        WriteScrambled(cDir.filePath(QStringLiteral("part%1.bin").arg(i)), aInclude);
        while (aTop.size() < (i + 1) * 10'000)
            aTop += aLine;
        aTop += "#include \"part" + QByteArray::number(i) + ".bin\"\n";
    }
    WriteScrambled(cDir.filePath(QStringLiteral("top.bin")), aTop);
    size_t iLength = 0;
    for (auto _ : cState)
    {
        const kalvex::CgFile cFile(cDir.filePath(QStringLiteral("top.bin")));
        iLength = cFile.Buffer().ItemCount();
        benchmark::DoNotOptimize(cFile.Text());
    }
    cState.counters["bytes"] = double(iLength);
}
BENCHMARK(CgFileMegabyteWithHundredIncludes)->Unit(benchmark::kMillisecond);

// The position pass of the filter requirements: its two stages compiled, combined and linked.
void CompileAndLinkPositionPass(benchmark::State &cState)
{
    // Compiled programs must not come from the driver's disk cache.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    kalvex::test::GLTestContext cGL;
    if (!ContextReady(cGL, cState))
        return;
    const QDir cOutput(QStringLiteral(KALVEX_OUTPUT_DIR));
    const kalvex::CgFile cVertex(cOutput.filePath(QStringLiteral("Shaders/FilterRequirementShaders/PositionOutputVertex.bin")));
    const kalvex::CgFile cFragment(cOutput.filePath(QStringLiteral("Shaders/FilterRequirementShaders/PositionOutputFragment.bin")));
    kalvex::ShaderProgram::Context cPrograms;
    for (auto _ : cState)
    {
        const auto iVertex = cPrograms.CreateProgram(cVertex.Text(), kalvex::ShaderProfile::GLSLVertex);
        const auto iFragment = cPrograms.CreateProgram(cFragment.Text(), kalvex::ShaderProfile::GLSLFragment);
        const auto iProgram = cPrograms.CombinePrograms(iFragment, iVertex);
        if (!iProgram)
        {
            cState.SkipWithError("the program did not link");
            return;
        }
        cPrograms.DestroyProgram(iVertex);
        cPrograms.DestroyProgram(iFragment);
        cPrograms.DestroyProgram(iProgram);
    }
}
BENCHMARK(CompileAndLinkPositionPass)->Unit(benchmark::kMillisecond);

// A text of about 200 lines for both stages: a vertex entry, and a fragment stage that sums
// weighted layers; the comment line makes each build's text new to the driver.
QByteArray TwoStageText(int64_t iBuild)
{
    QByteArray aText = "// build " + QByteArray::number(iBuild) + "\n";
    for (int i = 0; i < 40; ++i)
        aText += "uniform float fWeight" + QByteArray::number(i) + ";\n";
    aText += "uniform mat4 mPlacement;\nuniform sampler2D sLayer;\n"
             "#ifdef KV_VERTEX\nvoid VertexShaderMain()\n{\n"
             "    gl_Position = mPlacement * gl_Vertex;\n    gl_TexCoord[0] = gl_MultiTexCoord0;\n}\n#endif\n"
             "#ifdef KV_FRAGMENT\nvoid main()\n{\n    vec4 vColour = vec4(0.0);\n";
    for (int i = 0; i < 140; ++i)
        aText += "    vColour += texture2D(sLayer, gl_TexCoord[0].xy + vec2(" + QByteArray::number(i) +
                 ".0 / 512.0)) * fWeight" + QByteArray::number(i % 40) + ";\n";
    aText += "    gl_FragColor = vColour;\n}\n#endif\n";
    return aText;
}

// The stage text as CgProgram compiles it, for the layer alone.
QByteArray StageText(const QByteArray &aText, const char *pMacro, const char *pEntry)
{
    return "#version 120\n#define " + QByteArray(pMacro) + "\n" +
           (pEntry ? "#define " + QByteArray(pEntry) + " main\n" : QByteArray()) + aText;
}

// The vertex and the fragment program of one text, built and bound.
struct BoundPair
{
    kalvex::CgProgram m_cVertex;
    kalvex::CgProgram m_cFragment;

    explicit BoundPair(const QByteArray &aText)
    {
        m_cVertex.CreateFromSource(aText.constData(), kalvex::ShaderProfile::GLSLVertex, QStringLiteral("VertexShaderMain"));
        m_cFragment.CreateFromSource(aText.constData(), kalvex::ShaderProfile::GLSLFragment, QString());
        Bind();
    }
    ~BoundPair()
    {
        m_cVertex.Unbind();
        m_cFragment.Unbind();
    }
    BoundPair(const BoundPair &) = delete;
    BoundPair &operator=(const BoundPair &) = delete;

    void Bind()
    {
        m_cVertex.Bind();
        m_cFragment.Bind();
    }
    bool IsBuilt() const { return m_cVertex.Program() && m_cFragment.Program(); }
};

// A vertex and a fragment CgProgram built from one 200-line text and bound for the first time
// (the time measured), beside the same two stages compiled, linked and bound straight through
// the program layer in the same iteration ("layer_ms" and "ratio").
void CgProgramBuildAndFirstBind(benchmark::State &cState)
{
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    kalvex::test::GLTestContext cGL;
    if (!ContextReady(cGL, cState))
        return;
    using Clock = std::chrono::steady_clock;
    kalvex::ShaderProgram::Context cLayer;
    double fProgramSeconds = 0.0;
    double fLayerSeconds = 0.0;
    int64_t iBuild = 0;
    for (auto _ : cState)
    {
        const QByteArray aText = TwoStageText(++iBuild);
        const auto cStart = Clock::now();
        {
            const BoundPair cPair(aText);
            cGL.GL().glFinish();
            if (!cPair.IsBuilt())
            {
                cState.SkipWithError("a CgProgram was not built");
                return;
            }
        }
        const auto cMiddle = Clock::now();
        {
            const QByteArray aLayerText = TwoStageText(++iBuild);
            const auto iVertex = cLayer.CreateProgram(StageText(aLayerText, "KV_VERTEX", "VertexShaderMain").constData(),
                                                      kalvex::ShaderProfile::GLSLVertex);
            const auto iFragment = cLayer.CreateProgram(StageText(aLayerText, "KV_FRAGMENT", nullptr).constData(),
                                                        kalvex::ShaderProfile::GLSLFragment);
            const auto iProgram = cLayer.CombinePrograms(iFragment, iVertex);
            cLayer.BindProgram(iProgram);
            cGL.GL().glFinish();
            if (!iProgram)
            {
                cState.SkipWithError("the layer's program did not link");
                return;
            }
            cLayer.UnbindProgram(kalvex::ShaderProfile::GLSLVertex);
            for (auto iEach : {iVertex, iFragment, iProgram})
                cLayer.DestroyProgram(iEach);
        }
        const auto cEnd = Clock::now();
        fProgramSeconds += std::chrono::duration<double>(cMiddle - cStart).count();
        fLayerSeconds += std::chrono::duration<double>(cEnd - cMiddle).count();
        cState.SetIterationTime(std::chrono::duration<double>(cMiddle - cStart).count());
    }
    const double fIterations = double(cState.iterations());
    cState.counters["layer_ms"] = fLayerSeconds * 1000.0 / fIterations;
    cState.counters["ratio"] = fLayerSeconds > 0.0 ? fProgramSeconds / fLayerSeconds : 0.0;
}
BENCHMARK(CgProgramBuildAndFirstBind)->UseManualTime()->Unit(benchmark::kMillisecond);

// One iteration binds a vertex and a fragment program that are bound already.
void CgProgramBindBoundPair(benchmark::State &cState)
{
    kalvex::test::GLTestContext cGL;
    if (!ContextReady(cGL, cState))
        return;
    BoundPair cPair(TwoStageText(0));
    for (auto _ : cState)
        cPair.Bind();
    cGL.GL().glFinish();
}
BENCHMARK(CgProgramBindBoundPair)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

// An effect of a sized light array and eight plain parameters: four floats, two vectors and
// two matrices, all in use.
const char *const s_pLightEffect = R"(struct Light
{
    int type;
    mat4 matrix;
    vec4 color;
    vec3 position;
    float attenuation;
};
uniform Light newLights[KV_LIGHT_COUNT];
uniform int newLightsCount;
uniform float fA;
uniform float fB;
uniform float fC;
uniform float fD;
uniform vec4 vE;
uniform vec4 vF;
uniform mat4 mG;
uniform mat4 mH;
#ifdef KV_VERTEX
void main() { gl_Position = mH * mG * gl_Vertex; }
#endif
#ifdef KV_FRAGMENT
void main()
{
    vec4 c = vE * fA + vF * fB + vec4(fC, fD, 0.0, 0.0);
    for (int i = 0; i < KV_LIGHT_COUNT; ++i)
        if (i < newLightsCount)
            c += newLights[i].color * newLights[i].attenuation * float(newLights[i].type)
                 + newLights[i].matrix * vec4(newLights[i].position, 1.0);
    gl_FragColor = c;
}
#endif
)";

const char *const s_aEightNames[8] = {"fA", "fB", "fC", "fD", "vE", "vF", "mG", "mH"};

// A material of the base on the light effect, with its array at eight lights.
struct LightMaterial
{
    QTemporaryDir m_cDir;
    kalvex::Shadercoat m_cMaterial;

    // False, with the benchmark skipped, when the effect cannot be built.
    bool Load(benchmark::State &cState)
    {
        const QString sPath = m_cDir.filePath(QStringLiteral("Lights.bin"));
        WriteScrambled(sPath, s_pLightEffect);
        m_cMaterial.EffectFile().SetValue(sPath, kalvex::Attribute::tfSilent);
        m_cMaterial.LoadFromFile(sPath);
        m_cMaterial.Effect()->SetArraySize(QStringLiteral("newLights"), 8);
        m_cMaterial.ScanParameters(true);
        if (!m_cMaterial.Effect()->IsBuilt())
            cState.SkipWithError("the light effect was not built");
        return m_cMaterial.Effect()->IsBuilt();
    }
};

// `ReloadEffect` of the light effect at eight lights: the file read and both stages compiled
// and linked again (the driver's shader cache off); target at most 150 ms.
void ShadercoatReloadEffectEightLights(benchmark::State &cState)
{
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    kalvex::test::GLTestContext cGL;
    LightMaterial c;
    if (!ContextReady(cGL, cState) || !c.Load(cState))
        return;
    for (auto _ : cState)
    {
        if (!c.m_cMaterial.ReloadEffect())
        {
            cState.SkipWithError("the light effect was not rebuilt");
            return;
        }
        cGL.GL().glFinish();
    }
}
BENCHMARK(ShadercoatReloadEffectEightLights)->Unit(benchmark::kMillisecond);

// One activation of the material after setting its eight parameters by index (the time
// measured), beside the same eight values set with plain glUniform calls around glUseProgram
// in the same iteration ("plain_us" and "ratio"; target: within 3×).
void ShadercoatActivationEightParameters(benchmark::State &cState)
{
    kalvex::test::GLTestContext cGL;
    LightMaterial c;
    if (!ContextReady(cGL, cState) || !c.Load(cState))
        return;
    int aIndices[8] = {};
    GLint aLocations[8] = {};
    const GLuint iProgram = c.m_cMaterial.Effect()->Program();
    for (int i = 0; i < 8; ++i)
    {
        aIndices[i] = c.m_cMaterial.ParameterIndexByName(QString::fromLatin1(s_aEightNames[i]));
        aLocations[i] = cGL.GL().glGetUniformLocation(iProgram, s_aEightNames[i]);
        if (aIndices[i] < 0 || aLocations[i] < 0)
        {
            cState.SkipWithError("a parameter of the light effect is missing");
            return;
        }
    }
    const auto pMesh = kalvex::test::MakeXMesh(kalvex::test::Cube());
    kalvex::Matrix cMatrix;
    cMatrix.SetIdentity();
    const kalvex::Vector4 cVector(0.1f, 0.2f, 0.3f, 1.0f);
    const kalvex::AxisAlignedBoundingBox cArea;
    const kalvex::Color cColor;
    using Clock = std::chrono::steady_clock;
    double fMaterialSeconds = 0.0;
    double fPlainSeconds = 0.0;
    float fValue = 0.0f;
    for (auto _ : cState)
    {
        fValue += 0.001f;
        const auto cStart = Clock::now();
        for (int i = 0; i < 4; ++i)
            c.m_cMaterial.SetFloat(aIndices[i], fValue);
        c.m_cMaterial.SetVector(aIndices[4], cVector);
        c.m_cMaterial.SetVector(aIndices[5], cVector);
        c.m_cMaterial.SetMatrix(aIndices[6], cMatrix);
        c.m_cMaterial.SetMatrix(aIndices[7], cMatrix);
        benchmark::DoNotOptimize(c.m_cMaterial.Activate(pMesh.get(), cArea, cColor));
        c.m_cMaterial.Deactivate();
        const auto cMiddle = Clock::now();
        auto &gl = cGL.GL();
        gl.glUseProgram(iProgram);
        for (int i = 0; i < 4; ++i)
            gl.glUniform1f(aLocations[i], fValue);
        gl.glUniform4f(aLocations[4], cVector.x, cVector.y, cVector.z, cVector.w);
        gl.glUniform4f(aLocations[5], cVector.x, cVector.y, cVector.z, cVector.w);
        gl.glUniformMatrix4fv(aLocations[6], 1, GL_FALSE, cMatrix);
        gl.glUniformMatrix4fv(aLocations[7], 1, GL_FALSE, cMatrix);
        gl.glUseProgram(0);
        const auto cEnd = Clock::now();
        fMaterialSeconds += std::chrono::duration<double>(cMiddle - cStart).count();
        fPlainSeconds += std::chrono::duration<double>(cEnd - cMiddle).count();
        cState.SetIterationTime(std::chrono::duration<double>(cMiddle - cStart).count());
    }
    cGL.GL().glFinish();
    const double fIterations = double(cState.iterations());
    cState.counters["plain_us"] = fPlainSeconds * 1e6 / fIterations;
    cState.counters["ratio"] = fPlainSeconds > 0.0 ? fMaterialSeconds / fPlainSeconds : 0.0;
}
BENCHMARK(ShadercoatActivationEightParameters)->UseManualTime()->Iterations(20'000)->Unit(benchmark::kMicrosecond);

// The scratch copy of a square of the given side from a 4096 × 4096 RGBA8 texture, finished
// on the device; 4096 copies the whole texture.
void ScratchCopyOfRectangle(benchmark::State &cState)
{
    kalvex::test::GLTestContext cGL;
    if (!ContextReady(cGL, cState))
        return;
    constexpr int s_iSide = 4096;
    const int iRectangle = int(cState.range(0));
    const int iCorner = std::min(1000, s_iSide - iRectangle);
    GLuint iTexture = 0;
    cGL.GL().glCreateTextures(GL_TEXTURE_2D, 1, &iTexture);
    cGL.GL().glTextureStorage2D(iTexture, 1, GL_RGBA8, s_iSide, s_iSide);
    const uint8_t aGrey[4] = {128, 128, 128, 255};
    cGL.GL().glClearTexImage(iTexture, 0, GL_RGBA, GL_UNSIGNED_BYTE, aGrey);
    kalvex::ScratchCopy::Copy(iTexture, QRect(0, 0, 1, 1));
    cGL.GL().glFinish();
    for (auto _ : cState)
    {
        benchmark::DoNotOptimize(kalvex::ScratchCopy::Copy(iTexture, QRect(iCorner, iCorner, iRectangle, iRectangle)));
        cGL.GL().glFinish();
    }
    cState.SetBytesProcessed(int64_t(cState.iterations()) * int64_t(iRectangle) * iRectangle * 4);
    cGL.GL().glDeleteTextures(1, &iTexture);
}
BENCHMARK(ScratchCopyOfRectangle)->Arg(64)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace
