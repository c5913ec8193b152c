// Shader files and programs: reading a large scrambled shader with many includes, and
// compiling and linking a vertex and fragment pair on the machine's OpenGL (llvmpipe in CI).
#include "CgFile.h"
#include "ShaderProgramContext.h"
#include "render/CgCode.h"

#include "support/gl/GLTestContext.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void WriteScrambled(const QString &sPath, QByteArray aText)
{
    kalvex::detail::CgCode(kalvex::detail::CgKeyName(sPath.toStdString()), aText.data(), size_t(aText.size()));
    QFile cFile(sPath);
    if (cFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        cFile.write(aText);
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
    if (!cGL.IsCurrent())
    {
        cState.SkipWithError("no OpenGL context");
        return;
    }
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

} // namespace
