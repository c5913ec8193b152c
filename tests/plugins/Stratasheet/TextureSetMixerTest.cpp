/*
 * These tests cover what the mixer does without drawing: its table of blend modes, the translation
 * of their names, the refusal of unknown modes and the assembly of the fragment shader text. The
 * shader test writes small scrambled files into a temporary folder and compares the assembled text
 * exactly, so line ends count as well. A mode number is a position in the table, which is why
 * names, keys and effect files are all checked by index.
 */
#include "Stratasheet/MixerShaderText.h"
#include "Stratasheet/TextureSetMixer.h"

#include "render/CgCode.h"

#include "PSDBlendModes.h"
#include "support/ExpectError.h"
#include "support/gl/GLTestContext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Translates every text of one context by putting it in brackets.
class BracketTranslator : public QTranslator
{
public:
    QString translate(const char *pContext, const char *pSource, const char *, int) const override
    {
        // An empty result means "no translation" to Qt, which then falls back to the source text,
        // so other contexts are unaffected.
        return QLatin1String(pContext) == QLatin1String("TextureSetMixer") ? QStringLiteral("[%1]").arg(QLatin1String(pSource))
                                                                             : QString();
    }
    // The base class calls itself empty as long as no translation file is loaded, and
    // installTranslator would then return false.
    bool isEmpty() const override { return false; }
};

// Writes the text as the scrambled shader file below the folder.
void WriteShader(const QString &sFolder, const QString &sFile, const QByteArray &aText)
{
    const QString sPath = QDir(sFolder).filePath(sFile);
    // The temporary folder starts empty and QFile doesn't create folders, so the path down to the
    // file has to be made first.
    QDir().mkpath(QFileInfo(sPath).absolutePath());
    QByteArray aScrambled = aText;
    const QByteArray aName = sPath.toUtf8();
    // The scrambling works in place on a copy, so the caller's text is untouched. The key is made
    // from the full path, folder included.
    detail::CgCode(detail::CgKeyName(std::string_view(aName.constData(), size_t(aName.size()))), aScrambled.data(),
                   size_t(aScrambled.size()));
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aScrambled);
}

} // namespace

// The names follow the blend keys of layered documents index by index: a document's layer and
// a paint layer of the same mode agree.
TEST(TextureSetMixer, BlendModeNamesFollowTheLayeredDocumentKeys)
{
    struct Mode
    {
        const char *first;
        // Four characters and the terminator. Shorter keys are padded with blanks that belong to
        // the key, as in "mul ".
        char second[5];
    };
    // The position is the mode number: Multiply is 3, Linear Dodge (Add) is 10 and Luminosity is
    // 26. An entry added in the middle would shift all those after it.
    const Mode aModes[] = {
        {"Normal", "norm"},      {"Dissolve", "diss"},      {"Darken", "dark"},
        {"Multiply", "mul "},    {"Color Burn", "idiv"},    {"Linear Burn", "lbrn"},
        {"Darker Color", "dkCl"}, {"Lighten", "lite"},      {"Screen", "scrn"},
        {"Color Dodge", "div "}, {"Linear Dodge (Add)", "lddg"}, {"Lighter Color", "lgCl"},
        {"Overlay", "over"},     {"Soft Light", "sLit"},    {"Hard Light", "hLit"},
        {"Vivid Light", "vLit"}, {"Linear Light", "lLit"},  {"Pin Light", "pLit"},
        {"Hard Mix", "hMix"},    {"Difference", "diff"},    {"Exclusion", "smud"},
        {"Subtract", "fsub"},    {"Divide", "fdiv"},        {"Hue", "hue "},
        {"Saturation", "sat "},  {"Color", "colr"},         {"Luminosity", "lum "}};
    TextureSetMixer cMixer;
    ASSERT_EQ(cMixer.BlendModeCount(), 27u);
    for (int i = 0; i < 27; ++i)
    {
        EXPECT_EQ(cMixer.BlendModeName(i), QLatin1String(aModes[i].first)) << i;
        EXPECT_EQ(imagestore::MixerIndexOfBlendKey(orvt::libPSD::FourCC(aModes[i].second)), i) << aModes[i].second;
    }


    EXPECT_EQ(cMixer.RuntimeClass()->Name(), QStringLiteral("TextureSetMixer"));
    EXPECT_TRUE(cMixer.RuntimeClass()->IsDerivedFrom(TextureMixer::StaticClass()));
}

// Translators need the application object, which the shared view makes.
TEST(TextureSetMixer, DisplayNamesAreTranslatedInTheMixersContext)
{
    KALVEX_REQUIRE_GL_VIEW();
    TextureSetMixer cMixer;
    BracketTranslator cTranslator;
    // The translator arrives after the mixer was made, so the display name has to be looked up at
    // each call and not kept from construction. BlendModeName stays untranslated throughout.
    ASSERT_TRUE(QCoreApplication::installTranslator(&cTranslator));
    EXPECT_EQ(cMixer.BlendModeDisplayName(10), QStringLiteral("[Linear Dodge (Add)]"));
    EXPECT_EQ(cMixer.BlendModeName(10), QStringLiteral("Linear Dodge (Add)"));
    QCoreApplication::removeTranslator(&cTranslator);
    EXPECT_EQ(cMixer.BlendModeDisplayName(26), QStringLiteral("Luminosity"));
}

TEST(TextureSetMixer, ABlendModeBeyondTheTableIsRefused)
{
    // The last valid mode is 26, so 27 is the first one refused, and -1 checks the lower end. No
    // GL view is requested, so the refusal must come before any GL work. Asking for the name of
    // mode 27 gives an empty string instead of an error.
    TextureSetMixer cMixer;
    for (int iMode : {27, 1000, -1})
        test::ExpectError([&] { cMixer.SetBlendMode(iMode); }, QStringLiteral("invalid blend mode"),
                          "TextureSetMixer::SetBlendMode");
    EXPECT_EQ(cMixer.BlendModeName(27), QString());
}

// The fragment text of each buffer blend mode, from shader files of known content.
TEST(MixerShaderText, EachBufferModeAppendsItsKernelAndPaintBufferStep)
{
    QTemporaryDir cData;
    ASSERT_TRUE(cData.isValid());
    WriteShader(cData.path(), QStringLiteral("Effects/texturemixer.bin"), "MIXER");
    WriteShader(cData.path(), QStringLiteral("Shaders/TexturePaint/paint_utilities.bin"), "UTILITIES");
    // The order gives the mode numbers: entry i belongs to mode 1001 + i, so HueShift at index 11
    // is 1012 and Invert at index 12 is 1013.
    const char *const aEffects[] = {"DodgeHighlights", "DodgeMidtones", "DodgeShadows", "DodgeAll", "BurnHighlights",
                                    "BurnMidtones",    "BurnShadows",   "BurnAll",      "Contrast", "Sponge",
                                    "Hue",             "HueShift",      "Invert"};
    for (const char *pEffect : aEffects)
        WriteShader(cData.path(), QStringLiteral("Shaders/TexturePaint/paint_FX_%1.bin").arg(QLatin1String(pEffect)),
                    QByteArray("FX ") + pEffect + '\n');

    // Modes without an effect file get this stub in place of the utilities and the effect, so
    // effectKernel is defined in every assembled text.
    const QByteArray aStub = "vec4 effectKernel(vec4 src, mat4 effectsParameters, float modifier) { return vec4(0.0); }";
    auto Line = [](const char *pFunction) {
        return QByteArray("vec4 ApplyPaintBuffer(vec4 c0, vec4 cB) { return ") + pFunction + "(c0, cB); }";
    };
    // MIXER and UTILITIES are written without a line end and expected with one. The effect texts
    // already end in one and gain no second.
    const std::pair<int, QByteArray> aCases[] = {
        {0, "MIXER\n" + aStub + Line("Normal")},
        {1000, "MIXER\n" + aStub + Line("Erase")},
        {1012, "MIXER\nUTILITIES\nFX HueShift\n" + Line("Effect")},
        {1001, "MIXER\nUTILITIES\nFX DodgeHighlights\n" + Line("Effect")},
        {1013, "MIXER\nUTILITIES\nFX Invert\n" + Line("Effect")},
        // Values without a function of their own paint normally.
        {1014, "MIXER\n" + aStub + Line("Normal")},
        {7, "MIXER\n" + aStub + Line("Normal")}};
    for (const auto &[iMode, aExpected] : aCases)
    {
        const MixerShaderText cText = AssembleMixerShaderText(cData.path(), iMode);
        EXPECT_EQ(cText.m_aText, aExpected) << iMode;
        EXPECT_TRUE(cText.m_aUnreadable.isEmpty()) << iMode;
    }
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(BufferEffectName(1001 + i), QLatin1String(aEffects[i]));

    // A missing file is named, the rest is still assembled.
    ASSERT_TRUE(QFile::remove(QDir(cData.path()).filePath(QStringLiteral("Shaders/TexturePaint/paint_FX_Sponge.bin"))));
    // Mode 1010 is entry 9, Sponge, the file just removed. Only the end of the reported path is
    // compared, because the temporary folder has a different name on each run.
    const MixerShaderText cMissing = AssembleMixerShaderText(cData.path(), 1010);
    ASSERT_EQ(cMissing.m_aUnreadable.size(), 1);
    EXPECT_TRUE(cMissing.m_aUnreadable[0].endsWith(QStringLiteral("Shaders/TexturePaint/paint_FX_Sponge.bin")));
}
