/*
 * Runs ScriptWriter commands against a stream held in memory and compares the text they produce,
 * character for character, with the expected script lines. A Recording switches command recording
 * on and points the script stream at its own string for as long as it lives; the table test calls
 * one writer after another and empties that string after each comparison. The last test sets a
 * stream but leaves recording off, and expects no text. The stream and the switch are shared
 * settings, so both tests set the stream back to null before it is destroyed.
 */
#include "ScriptWriter.h"

#include "objectmodel/KernelState.h"

#include <QtCore/QTextStream>

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;

namespace {

/// What the writers write while a script is recorded into a text.
struct Recording
{
    Recording()
    {
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cStream);
    }
    // The body runs before the members are destroyed, so the writers lose their pointer to
    // m_cStream while it still exists.
    ~Recording()
    {
        detail::SetScriptStream(nullptr);
        detail::SetCommandRecording(false);
    }
    // Hands over the text and leaves m_sText empty, so that each case is compared with its own
    // output alone.
    QString Take() { return std::exchange(m_sText, QString()); }

    QString m_sText;
    // Declared after m_sText because it writes there: members are destroyed in reverse order, so
    // the string outlives the stream.
    QTextStream m_cStream{&m_sText};
};

} // namespace

TEST(ScriptWriter, EachCommandKeepsItsArgumentOrderAndItsOwnSpacing)
{
    const struct
    {
        std::function<void()> m_fWrite;
        // The whole output counts, trailing blanks and line ends included: importPaintLayer ends
        // in a blank before the newline, mergevisiblepaint in an empty line. An empty layer name
        // gives a bare none, while a layer called none is quoted.
        const char *m_pExpected;
    } aCases[] = {
        {[] { ScriptWriter::KeyPress(true, 0x2000000, 70); }, "keypress 1 33554432 70\n"},
        {[] { ScriptWriter::KeyRelease(false, 0, 32); }, "keyrelease 0 0 32\n"},
        {[] { ScriptWriter::InputButton(true, false, false, 0.5f, 0.25f, 0.5f, 0, true); }, "inputbutton 1 0 0 0.5 0.25 0.5 0 1\n"},
        {[] { ScriptWriter::InputMove(false, true, true, 1.0f, 0.125f, 1.0f / 3.0f, 8); }, "inputmove 0 1 1 1 0.125 0.333333 8\n"},
        {[] { ScriptWriter::InputWheel(false, false, false, 1.0f, 0.5f, 0.5f, 0, -120.0f); }, "inputWheel 0 0 0 1 0.5 0.5 0 -120\n"},
        {[] { ScriptWriter::MenuCommand(QStringLiteral("Subdivide faces")); }, "menucommand \"Subdivide faces\"\n"},
        {[] { ScriptWriter::PluginCallbackMenu(QStringLiteral("Flatten")); }, "OnPluginCallBackMenu  \"Flatten\"\n"},
        {[] { ScriptWriter::SectionStart(QStringLiteral("Sculpt")); }, "keyrelease 0 0 0\nsectionstart \"Sculpt\"\n"},
        {[] { ScriptWriter::LoadKvx(QStringLiteral("Meshes/a.kvx"), true, false, true); }, "loadkvx \"Meshes/a.kvx\" 1 0 1\n"},
        {[] { ScriptWriter::ImportObj(QStringLiteral("a b.obj"), false); }, "importobj \"a b.obj\" 0 0\n"},
        {[] { ScriptWriter::MergeVisiblePaint(); }, "mergevisiblepaint\n\n"},
        {[] { ScriptWriter::ImportPaintLayer(QStringLiteral("p.png"), QStringLiteral("Diffuse")); }, "importPaintLayer \"p.png\" \"Diffuse\" \n"},
        {[] { ScriptWriter::ExportFile(QStringLiteral("out.obj")); }, "exportfile \"out.obj\" \n"},
        {[] { ScriptWriter::ExportPaintChannelToPSD(QStringLiteral("/t/skin.psd")); }, "exportPaintChannelToPSD \"/t/skin.psd\"\n"},
        {[] { ScriptWriter::ImportPaintChannelFromPSD(QStringLiteral("s.psd"), QStringLiteral("Diffuse")); },
         "importPaintChannelFromPSD \"s.psd\" \"Diffuse\" \n"},
        {[] { ScriptWriter::FreezeFromSculptLayer(0.5f, 2.0f); }, "freezefromsculptlayer \"0.5\" \"2\"\n"},
        {[] { ScriptWriter::SelectSculptLayer(QString()); }, "selectsculptlayer none\n"},
        {[] { ScriptWriter::SelectSculptLayer(QStringLiteral("none")); }, "selectsculptlayer \"none\"\n"},
        {[] { ScriptWriter::SetBlurRadius(2.5f); }, "setblurradius 2.500000\n"},
        {[] { ScriptWriter::SaveHiResScreenImage(4000, 3000, QStringLiteral("big.png"), true, false); },
         "savehiresscreenimage 4000 3000 \"big.png\" 1 0\n"},
        // Names that were once written bare are quoted, so that blanks and quotes survive.
        {[] { ScriptWriter::ChangeActiveCamera(QStringLiteral("Close up")); }, "changeactivecamera \"Close up\"\n"},
        {[] { ScriptWriter::DeleteMaterial(QStringLiteral("Red \"shiny\"")); }, "deletematerial \"Red \\\"shiny\\\"\"\n"},
        {[] { ScriptWriter::SelectSceneNode(QStringLiteral("two\nlines")); }, "selectscenenode \"two\\nlines\"\n"},
        {[] { ScriptWriter::NewScene(); }, "newscene\n"},
    };
    Recording cRecording;
    for (const auto &cCase : aCases)
    {
        cCase.m_fWrite();
        EXPECT_EQ(cRecording.Take(), QString::fromUtf8(cCase.m_pExpected));
    }
}

TEST(ScriptWriter, NothingIsWrittenWhileNoScriptIsRecorded)
{
    QString sText;
    QTextStream cStream(&sText);
    detail::SetScriptStream(&cStream);
    // The stream is valid here, so the recording switch alone has to keep the text empty.
    detail::SetCommandRecording(false);
    ScriptWriter::KeyPress(false, 0, 70);
    ScriptWriter::MenuCommand(QStringLiteral("Undo"));
    detail::SetScriptStream(nullptr);
    EXPECT_TRUE(sText.isEmpty());
}
