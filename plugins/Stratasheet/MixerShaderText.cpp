/*
 * Builds the mixer's shader source by joining files from the data folder with a few generated
 * lines, chosen by the buffer blend mode. The mode is first turned into an effect name, and
 * whether that name is empty decides both which files are read and which function the closing line
 * calls. A file that cannot be read does not stop the assembly; its path is collected for the
 * caller to check.
 */
#include "MixerShaderText.h"

#include "CgFile.h"

#include <QtCore/QDir>

#include <array>

namespace kalvex {

namespace {

// The position gives the mode, counted from BufferFirstEffect: mode 1004 is index 3, DodgeAll. The
// enumeration fixes the array's size at 13, so a new effect needs both a higher BufferLastEffect
// and a name at the matching place.
constexpr std::array<const char *, BufferLastEffect - BufferFirstEffect + 1> s_aEffectNames = {
    "DodgeHighlights", "DodgeMidtones", "DodgeShadows", "DodgeAll", "BurnHighlights", "BurnMidtones", "BurnShadows",
    "BurnAll",         "Contrast",      "Sponge",       "Hue",      "HueShift",     "Invert"};

// The kernel of every mode without an effect: the paint-buffer step never calls it.
constexpr const char *s_pEffectStub =
    "vec4 effectKernel(vec4 src, mat4 effectsParameters, float modifier) { return vec4(0.0); }";
constexpr const char *s_pPaintBufferLine = "vec4 ApplyPaintBuffer(vec4 c0, vec4 cB) { return %1(c0, cB); }";

// Appends the file's text; notes the file when it cannot be read.
void AppendFile(const QString &sDataFolder, const QString &sFile, MixerShaderText &ioText)
{
    const QString sPath = QDir(sDataFolder).filePath(sFile);
    const CgFile cFile(sPath);
    if (cFile.Text())
        ioText.m_aText += cFile.Text();
    else
        ioText.m_aUnreadable << sPath;
}

} // namespace

QString BufferEffectName(int iBufferBlendMode)
{
    // The range test must come before the subtraction is used as an index. The empty result
    // doubles as the "no effect" answer for the other two functions.
    if (iBufferBlendMode < BufferFirstEffect || iBufferBlendMode > BufferLastEffect)
        return QString();
    return QString::fromLatin1(s_aEffectNames[size_t(iBufferBlendMode - BufferFirstEffect)]);
}

QString PaintBufferFunction(int iBufferBlendMode)
{
    if (iBufferBlendMode == BufferErase)
        return QStringLiteral("Erase");
    if (!BufferEffectName(iBufferBlendMode).isEmpty())
        return QStringLiteral("Effect");
    return QStringLiteral("Normal");
}

MixerShaderText AssembleMixerShaderText(const QString &sDataFolder, int iBufferBlendMode)
{
    MixerShaderText cText;
    AppendFile(sDataFolder, QString::fromLatin1(s_pMixerFile), cText);
    cText.m_aText += '\n';
    const QString sEffect = BufferEffectName(iBufferBlendMode);
    if (sEffect.isEmpty())
        cText.m_aText += s_pEffectStub;
    else
    {
        AppendFile(sDataFolder, QString::fromLatin1(s_pPaintUtilitiesFile), cText);
        cText.m_aText += '\n';
        AppendFile(sDataFolder, QString::fromLatin1(s_pPaintEffectFile).arg(sEffect), cText);
    }
    // This comes last because GLSL wants a function declared before it is called. Mode 1000 yields
    // a body of "return Erase(c0, cB);".
    cText.m_aText += QString::fromLatin1(s_pPaintBufferLine).arg(PaintBufferFunction(iBufferBlendMode)).toLatin1();
    return cText;
}

} // namespace kalvex
