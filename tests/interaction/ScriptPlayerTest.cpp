/*
 * Plays short scripts through GUI::ScriptPlayer and compares what reaches a recording host with
 * the expected call texts. The fixture's Play takes a script's text and returns the report, and
 * Calls returns the host calls that the given lines cause. Settings of m_cHost, such as view size,
 * cameras or benchmark folder, hold for the later scripts of the same test, so the order of the
 * steps matters. The readers of arguments and the bar functions are tested directly, without a
 * host. Where time or the kernel matters, a test brings its own host or node.
 */
#include "ScriptPlayerFixture.h"

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "ScriptWriter.h"
#include "objectmodel/KernelState.h"
#include "support/ExpectError.h"
#include "support/ScriptCapture.h"
#include "interaction/GUIInterface.h"
#include "interaction/LineTokens.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtGui/QImage>

namespace kalvex::test {
namespace {

// A node with one integer attribute, found by its class and its name as setattribute looks nodes
// up.
class Settings : public Node
{
public:
    // The base class gets two empty strings, and the name is set afterwards, so several nodes can
    // share one name.
    explicit Settings(const QString &sName) : Node(QString(), QString()) { SetName(sName); }
    AttributeInstance<int> m_iFirst{this, QStringLiteral("first")};
};

// Each of the three newlines ends a line. The text ends in a newline, yet no empty fourth line is
// played, so both counts stay at 3.
TEST_F(ScriptPlayerTest, EveryLineFirstDeliversDeferredEventsAndClearsTheHUD)
{
    // Three lines: a command, a blank line and a comment line.
    Play(QStringLiteral("newscene\n\n// note\n"));
    // The blank line and the comment line are counted too, although only the first line leads to a
    // command.
    EXPECT_EQ(m_cHost.m_iDeliveries, 3);
    EXPECT_EQ(m_cHost.m_iHUDClears, 3);
    EXPECT_EQ(m_cHost.m_aCalls, QStringList{QStringLiteral("new scene")});
}

TEST_F(ScriptPlayerTest, CommentsAreRemovedBeforeTheLineIsRead)
{
    struct Case
    {
        const char *m_pScript;
        // Host calls expected from the script, in order; an empty list means that nothing ran.
        QStringList m_aCalls;
    };
    // The script gives the repeat flag, the modifiers and the key in this order, so "0 0 70"
    // becomes key 70 with m0 and repeat 0.
    const QString sPress = QStringLiteral("press key 70 m0 repeat 0");
    const Case aCases[] = {
        {"/* c */ keypress 0 0 70\n", {sPress}},
        // The lines after an open block comment are skipped up to the closing one, whose rest runs.
        {"keypress 0 0 70 /* open\nnewscene\nclose */ newscene\n", {sPress, QStringLiteral("new scene")}},
        // Of two comments on one line only the first is removed.
        {"/* a */ stamp \"x\" /* b */\n", {QStringLiteral("stamp x")}},
        {"/* a */ keypress 0 0 70 /* b */ 5\n", {QStringLiteral("press key 70 m0 repeat 0")}},
        // A closing mark before the opening one removes nothing, and opens no comment.
        {"x */ y /* z\nnewscene\n", {QStringLiteral("next [x */ y /* z]"), QStringLiteral("new scene")}},
        // A line comment cuts the rest, also inside quotes.
        {"stamp \"a//b.png\"\n", {QStringLiteral("stamp a")}},
        {"// newscene\n", {}},
    };
    for (const Case &c : aCases)
    {
        // One host serves all cases, so the calls of the previous case are dropped before the next
        // script plays.
        m_cHost.m_aCalls.clear();
        Play(QString::fromUtf8(c.m_pScript));
        EXPECT_EQ(m_cHost.m_aCalls, c.m_aCalls) << c.m_pScript;
    }
}

TEST_F(ScriptPlayerTest, VariablesAreExpandedAfterCommentsAreRemoved)
{
    // The value holds a line comment mark. If comments were removed after the expansion, the
    // stamp's name would be cut to nothing.
    qputenv("KALVEX_SCRIPT_TEST_VALUE", "// not a comment");
    qputenv("KALVEX_SCRIPT_TEST_OPEN", "/*");
    // Inside a comment nothing expands; a value that expansion inserts is never a comment.
    EXPECT_EQ(Calls(QStringLiteral("stamp \"${KALVEX_SCRIPT_TEST_VALUE}\" // ${KALVEX_SCRIPT_TEST_OPEN}")),
              QStringList{QStringLiteral("stamp // not a comment")});
    // If the inserted mark opened a block comment, newscene on the second line would be skipped.
    // Its call shows that the expanded text is not searched for comments again.
    EXPECT_EQ(Calls(QStringLiteral("stamp \"${KALVEX_SCRIPT_TEST_OPEN}\"\nnewscene")),
              (QStringList{QStringLiteral("stamp /*"), QStringLiteral("new scene")}));
    // The environment belongs to the whole process, so the variables are removed to keep them out
    // of later tests.
    qunsetenv("KALVEX_SCRIPT_TEST_VALUE");
    qunsetenv("KALVEX_SCRIPT_TEST_OPEN");
}

TEST(ScriptReaders, TokensQuotedFieldsAndNumbers)
{
    // The text starts with a blank, as the rest of a script line does after its keyword.
    GUI::LineTokens cTokens(QStringLiteral(" a \"b c\" d"));
    EXPECT_EQ(cTokens.Next(), QStringLiteral("a"));
    EXPECT_EQ(cTokens.Next(), QStringLiteral("b c"));
    EXPECT_EQ(cTokens.Next(), QStringLiteral("d"));
    // Reading past the end gives an empty string, and a second read gives the same, so a caller
    // may ask for more tokens than the line has.
    EXPECT_EQ(cTokens.Next(), QString());
    EXPECT_EQ(cTokens.Next(), QString());

    // An unterminated quote runs to the end of the line; escapes come back as written.
    GUI::LineTokens cOpen(QStringLiteral(" \"x \\\"y\\\" \\\\z"));
    EXPECT_EQ(cOpen.Next(), QStringLiteral("x \"y\" \\z"));
    GUI::LineTokens cNumbers(QStringLiteral(" 12 x 2.5"));
    EXPECT_EQ(cNumbers.NextInt(), 12);
    // The word "x" is no number and gives 0, but it is used up: the next read gets 2.5. One bad
    // argument therefore does not shift those after it.
    EXPECT_EQ(cNumbers.NextInt(), 0);
    EXPECT_FLOAT_EQ(cNumbers.NextFloat(), 2.5f);
    EXPECT_EQ(cNumbers.NextInt(), 0);

    // The fields are the pieces between unescaped quotes. Field 0 lies before the first quote, so
    // odd numbers are quoted text and even numbers the text between.
    const GUI::QuotedFields cFields(QStringLiteral(" \"a b.obj\" 1 0"));
    EXPECT_EQ(cFields.Field(1), QStringLiteral("a b.obj"));
    // Word counts from 1 through the words after the quoted name: Word(1) is 1 and Word(2) is 0.
    EXPECT_EQ(cFields.Word(1), 1);
    EXPECT_EQ(cFields.Word(2), 0);
    // A missing word gives 0 like a written 0, so a caller cannot tell the two apart.
    EXPECT_EQ(cFields.Word(3), 0);
    EXPECT_EQ(cFields.Field(3), QString());
    const GUI::QuotedFields cEscaped(QStringLiteral(" \"say \\\"hi\\\" \\\\ now\" x \"second\""));
    EXPECT_EQ(cEscaped.Field(1), QStringLiteral("say \"hi\" \\ now"));
    // Text between two quoted fields comes back with its blanks, untrimmed.
    EXPECT_EQ(cEscaped.Field(2), QStringLiteral(" x "));
    EXPECT_EQ(cEscaped.Field(3), QStringLiteral("second"));

    // Here too a word that is no number gives 0 and is passed over, so 0.5 is still read as the
    // third value. After the end each read gives 0.
    GUI::StreamNumbers cStream(QStringLiteral(" 1 bad 0.5"));
    EXPECT_EQ(cStream.Int(), 1);
    EXPECT_EQ(cStream.Int(), 0);
    EXPECT_FLOAT_EQ(cStream.Float(), 0.5f);
    EXPECT_FLOAT_EQ(cStream.Float(), 0.0f);
}

TEST_F(ScriptPlayerTest, UnknownKeywordsGoWholeToNextCommand)
{
    // Keywords are case sensitive; the line keeps the blank after the keyword.
    EXPECT_EQ(Calls(QStringLiteral("KeyPress 0 0 70")), QStringList{QStringLiteral("next [KeyPress 0 0 70]")});
    // The quotes stay in the line, because the line is handed on as text and not split into
    // arguments.
    EXPECT_EQ(Calls(QStringLiteral("preference \"1\" \"Name\" \"v\"")),
              QStringList{QStringLiteral("next [preference \"1\" \"Name\" \"v\"]")});
    // A line of blanks has no keyword and is dropped; it does not reach the next command as an
    // unknown one.
    EXPECT_EQ(Calls(QStringLiteral("   ")), QStringList());
}

// Follows the kernel's "nextcommand" as the components that act on script lines do.
class CommandListener : public Node
{
public:
    // The constructor's body runs after the members are built, so m_sCommand already exists when
    // it is connected to the kernel's attribute.
    CommandListener() : Node(QString(), QString()) { m_sCommand.Connect(Kernel()->m_sNextCommand); }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // The attribute is recognised by its address. Other attributes of the node and other kinds
        // of event are passed over, so one change adds one line.
        if (&cAttribute == &m_sCommand && eType == etValueChanged)
            m_aLines << m_sCommand.Value();
    }
    // Receives the kernel's value through the connection; nothing in this class sets it.
    AttributeInstance<QString> m_sCommand{this, QStringLiteral("command")};
    QStringList m_aLines;
};

TEST_F(ScriptPlayerTest, TheBuiltInHostHandsUnknownLinesToLinkedAttributes)
{
    CommandListener cListener;
    // The plain ScriptHost is used here instead of the recording one. It puts an unknown line into
    // the kernel's attribute, from which the listener's linked attribute takes it.
    GUI::ScriptHost cBuiltIn;
    GUI::ScriptPlayer(cBuiltIn).Play(Write(QStringLiteral("next.kalvexscript"),
                                           QStringLiteral("KeyPress 0 0 70\npreference \"1\" \"a b\"\n")));
    // The lines arrive unchanged and in order, with their quotes and without the line end.
    EXPECT_EQ(cListener.m_aLines, (QStringList{QStringLiteral("KeyPress 0 0 70"), QStringLiteral("preference \"1\" \"a b\"")}));
}

TEST_F(ScriptPlayerTest, InputEventsAreRebuiltInTheCurrentViewSize)
{
    // Fractions are multiplied by this size: x 0.25 gives 250 of 1000 and y 0.5 gives 400 of 800.
    m_cHost.m_cViewSize = QSize(1000, 800);
    const QStringList aCalls = Calls(QStringLiteral("keypress 1 33554432 65\n"
                                                    "keyrelease 0 0 65\n"
                                                    "inputbutton 1 0 0 0.5 0.25 0.5 0 1\n"
                                                    "inputmove 1 0 1 1 0.5 0.75 67108864\n"
                                                    "inputWheel 0 1 0 1 0.1 0.2 0 120"));
    // The last number of an inputbutton line says whether the button goes down and comes first in
    // the call text. A key release is followed by "held key 0", so no key counts as held
    // afterwards.
    EXPECT_EQ(aCalls, (QStringList{
                          QStringLiteral("press key 65 m33554432 repeat 1"),
                          QStringLiteral("release key 65 m0 repeat 0"),
                          QStringLiteral("held key 0"),
                          QStringLiteral("button 1 1 0 0 p0.5 (250, 400) m0 w0"),
                          QStringLiteral("move 1 0 1 p1 (500, 600) m67108864 w0"),
                          QStringLiteral("wheel 0 1 0 p1 (100, 160) m0 w120"),
                      }));
}

TEST_F(ScriptPlayerTest, ReplayInAnotherViewSizeHitsTheSameRelativeSpots)
{
    // A press, drag and release recorded by the writers in a 400 × 300 view at (100, 150),
    // (200, 75) and (300, 225): positions are written as fractions of the view.
    QString sRecorded;
    // The writers write to this stream, so the recorded script ends up in sRecorded without a
    // file.
    QTextStream cStream(&sRecorded);
    detail::SetCommandRecording(true);
    detail::SetScriptStream(&cStream);
    // The arguments are the three buttons, the pressure, x and y as fractions, the modifiers and
    // whether the button goes down. The release below passes false for all the buttons and for the
    // last argument.
    ScriptWriter::InputButton(true, false, false, 1.0f, 100.0f / 400.0f, 150.0f / 300.0f, 0, true);
    ScriptWriter::InputMove(true, false, false, 0.5f, 200.0f / 400.0f, 75.0f / 300.0f, 0);
    ScriptWriter::InputButton(false, false, false, 1.0f, 300.0f / 400.0f, 225.0f / 300.0f, 0, false);
    // The stream is taken away and recording switched off before the playback, so the played
    // events cannot be written into the script they come from.
    detail::SetScriptStream(nullptr);
    detail::SetCommandRecording(false);
    cStream.flush();

    m_cHost.m_cViewSize = QSize(1000, 800);
    Play(sRecorded);
    // The press at (100, 150) has the fractions 0.25 and 0.5 and lands at (250, 400). The move to
    // (200, 75) has 0.5 and 0.25 and lands at (500, 200). The pressure is not scaled.
    EXPECT_EQ(m_cHost.m_aCalls, (QStringList{QStringLiteral("button 1 1 0 0 p1 (250, 400) m0 w0"),
                                             QStringLiteral("move 1 0 0 p0.5 (500, 200) m0 w0"),
                                             QStringLiteral("button 0 0 0 0 p1 (750, 600) m0 w0")}));
}

TEST(ScriptReaders, QuotedArgumentsReadBackAsWritten)
{
    // The name holds quotes, a backslash and a line break. Scripts are read line by line, so the
    // break must be written as an escape, or it would split the command.
    const QString sName = QStringLiteral("a \"b\" c\\d\ne");
    const QString sLine = ScriptWriter::Line(QStringLiteral("stamp"), {Kernel::QuoteScriptArgument(sName),
                                                                     Kernel::QuoteScriptArgument(QStringLiteral("x"))});
    // Skipping the five letters of "stamp" leaves the blank and the arguments, the text both
    // readers start from.
    EXPECT_EQ(GUI::QuotedFields(sLine.mid(5)).Field(1), sName);
    // The second argument is field 3, because field 2 is the blank between the two quoted
    // arguments.
    EXPECT_EQ(GUI::QuotedFields(sLine.mid(5)).Field(3), QStringLiteral("x"));
    GUI::LineTokens cTokens(sLine.mid(5));
    EXPECT_EQ(cTokens.Next(), sName);
    EXPECT_EQ(cTokens.Next(), QStringLiteral("x"));
}

TEST_F(ScriptPlayerTest, MenuCommandsRunExceptTheFileCommands)
{
    // These names cause no host call at all, not even as unknown commands. The test names each
    // one, since a new file command has to be left out in the same way.
    for (const char *pName : {"Save screen image", "Draw on curve", "Import UV", "Import as layer", "Import", "Open",
                              "Export faces", "Save scene as", "Save scene"})
        EXPECT_EQ(Calls(QStringLiteral("menucommand \"%1\"").arg(QLatin1String(pName))), QStringList()) << pName;
    // A menu command outside that list reaches the host under its own name.
    EXPECT_EQ(Calls(QStringLiteral("menucommand \"Recreate UVs\"")), QStringList{QStringLiteral("function Recreate UVs")});
    // The keyword "hideSeleted" is matched in exactly this spelling, while the function it runs is
    // called "Hide selected".
    const QStringList aNamed = Calls(QStringLiteral("recreateUVs\nhideSeleted\nunhideAll\ntoggleWireframe\nundo\nredo"));
    EXPECT_EQ(aNamed, (QStringList{QStringLiteral("function Recreate UVs"), QStringLiteral("function Hide selected"),
                                   QStringLiteral("function Unhide all"), QStringLiteral("function Toggle wireframe"),
                                   QStringLiteral("function Undo"), QStringLiteral("function Redo")}));
}

TEST_F(ScriptPlayerTest, SceneAndFileCommands)
{
    m_cHost.m_iGeometries = 1;
    // With one geometry and both numbers 0, the default scene is made first, then the file is
    // merged in, and geometry 0 becomes the active one.
    EXPECT_EQ(Calls(QStringLiteral("importobj \"a b.obj\" 0 0")),
              (QStringList{QStringLiteral("default scene"), QStringLiteral("import a b.obj merge 1"), QStringLiteral("activate 0")}));
    // With two geometries and both numbers 1 the import runs alone, with merge 0, and neither the
    // default scene nor the activation is called.
    m_cHost.m_iGeometries = 2;
    EXPECT_EQ(Calls(QStringLiteral("importobj \"c.obj\" 1 1")), QStringList{QStringLiteral("import c.obj merge 0")});
    // Geometries, cameras, lights only when asked (inclusion 4), curves, sets and palettes: 1|2|8|16|32|64.
    EXPECT_EQ(Calls(QStringLiteral("loadkvx \"s.kvx\" 1 0 1")), QStringList{QStringLiteral("load s.kvx mode 0 merge 1 include 7b")});
    // The first number becomes merge. Against the line above, 0 1 0 adds 4 and leaves out 8:
    // 1|2|4|16|32|64 is 119, hexadecimal 77, where 1|2|8|16|32|64 is 123, hexadecimal 7b.
    EXPECT_EQ(Calls(QStringLiteral("loadkvx \"s.kvx\" 0 1 0")), QStringList{QStringLiteral("load s.kvx mode 0 merge 0 include 77")});
    // Both commands share the host's load call with loadkvx and differ in the mode, 1 for a layer
    // and 2 for UVs. The inclusion -1 has every bit set, so nothing is filtered out.
    EXPECT_EQ(Calls(QStringLiteral("importaslayer \"l.obj\"\nimportUV \"u.obj\"")),
              (QStringList{QStringLiteral("load l.obj mode 1 merge 1 include -1"), QStringLiteral("load u.obj mode 2 merge 1 include -1")}));
    EXPECT_EQ(Calls(QStringLiteral("newscene\nflood 1\nstamp \"OFF\"\nstencil \"s.png\"\nimageplane \"p.png\"")),
              (QStringList{QStringLiteral("new scene"), QStringLiteral("flood 1"), QStringLiteral("stamp OFF"),
                           QStringLiteral("stencil s.png"), QStringLiteral("image plane p.png")}));
}

TEST_F(ScriptPlayerTest, BrushCommands)
{
    // The radius 500 arrives as 100, its upper limit, while size and strength arrive as written.
    EXPECT_EQ(Calls(QStringLiteral("brush \"Sculpt\"\nsetbrushsize 12.5\nsetbrushstrength 0.5\nsetblurradius 500")),
              (QStringList{QStringLiteral("brush Sculpt"), QStringLiteral("size 12.5"), QStringLiteral("strength 0.5"),
                           QStringLiteral("blur 100")}));
    // The operation's colour attribute only with a current operation; the tool's colour always.
    EXPECT_EQ(Calls(QStringLiteral("setbrushcolor 1 0 0")), QStringList{QStringLiteral("colour 1 0 0 1")});
    m_cHost.m_bBrushOperation = true;
    // The script gives three components, and the fourth is filled in as 1. The operation's
    // attribute is set before the tool's colour.
    EXPECT_EQ(Calls(QStringLiteral("setbrushcolor 1 0 0.25")),
              (QStringList{QStringLiteral("operation Color = 1 0 0.25 1"), QStringLiteral("colour 1 0 0.25 1")}));
}

// A recorded brush colour keeps its fractions, so the replay sets the colour recorded.
TEST_F(ScriptPlayerTest, ARecordedBrushColourReplaysAsRecorded)
{
    QString sLine;
    {
        // The capture ends with this block, so it is gone before the recorded line is played.
        ScriptCapture cCapture;
        ScriptWriter::SetBrushColor(1.f, 0.5f, 0.25f);
        sLine = cCapture.Text().trimmed();
    }
    EXPECT_EQ(sLine, QStringLiteral("setbrushcolor 1 0.5 0.25"));
    m_cHost.m_bBrushOperation = true;
    // Taking the first call with value(0) gives an empty string when there is none, so a failure
    // shows as a mismatch and not as a read outside the list.
    EXPECT_EQ(Calls(sLine).value(0), QStringLiteral("operation Color = 1 0.5 0.25 1"));
}

TEST_F(ScriptPlayerTest, AnUnknownBrushEndsThePlayback)
{
    // The newscene line is there to show that nothing after the failing line runs.
    const QString sScript = Write(QStringLiteral("brush.kalvexscript"), QStringLiteral("brush \"Nope\"\nnewscene\n"));
    ExpectError([&] { GUI::ScriptPlayer(m_cHost).Play(sScript); }, QStringLiteral("No brush with the name Nope exists"),
                "GUI::Interface::PlayFile", "source/Interface");
    // The host is asked for the brush before the error is raised, which leaves this one call.
    EXPECT_EQ(m_cHost.m_aCalls, QStringList{QStringLiteral("brush Nope")});
}

TEST_F(ScriptPlayerTest, SelectSculptLayerStoresOneSelectionPerMatchingLayer)
{
    // The layers 0 and 2 share a name, so the command stores both indices. It does not stop at the
    // first match.
    m_cHost.m_aSculptLayers = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")};
    EXPECT_EQ(Calls(QStringLiteral("selectsculptlayer A")),
              (QStringList{QStringLiteral("store sculpt layer 0"), QStringLiteral("store sculpt layer 2"), QStringLiteral("refresh 0")}));
    // The word "none" is not looked up as a layer name; it stores index -1.
    EXPECT_EQ(Calls(QStringLiteral("selectsculptlayer none")),
              (QStringList{QStringLiteral("store sculpt layer -1"), QStringLiteral("refresh 0")}));
    // Without an active geometry there is nothing to store, but the refresh still comes.
    m_cHost.m_bActiveGeometry = false;
    EXPECT_EQ(Calls(QStringLiteral("selectsculptlayer A")), QStringList{QStringLiteral("refresh 0")});
}

TEST_F(ScriptPlayerTest, CameraAndTrayCommands)
{
    m_cHost.m_aCameras = {QStringLiteral("Top"), QStringLiteral("Side"), QStringLiteral("Side")};
    // Cameras 1 and 2 are both called Side, and the first match is taken.
    EXPECT_EQ(Calls(QStringLiteral("changeactivecamera Side")), QStringList{QStringLiteral("camera 1")});
    // An unknown camera ends neither the playback nor the test with an error. It leaves the camera
    // as it is and writes one line to the log.
    EXPECT_EQ(Calls(QStringLiteral("changeactivecamera Nope")), QStringList());
    EXPECT_EQ(m_cHost.m_sLog, QStringLiteral("Error: Cannot find camera: Nope\n"));

    // For these four trays a relative file name is completed with the working folder, not with the
    // folder of the script.
    const QString sHere = QDir::currentPath();
    for (const char *pTray : {"Stamp", "Stencil", "Material Preset", "Lighting Preset"})
        EXPECT_EQ(Calls(QStringLiteral("trayItemToggle \"%1\" a.png").arg(QLatin1String(pTray))),
                  QStringList{QStringLiteral("tray %1 [%2/a.png]").arg(QLatin1String(pTray), sHere)});
    // The word OFF is kept as it is even for a tray that takes files; with the folder in front it
    // would look like a file name.
    EXPECT_EQ(Calls(QStringLiteral("trayItemToggle Stamp OFF")), QStringList{QStringLiteral("tray Stamp [OFF]")});
    // A tray outside the four gets its item unchanged, since it need not be a file.
    EXPECT_EQ(Calls(QStringLiteral("trayItemToggle Brushes a.png")), QStringList{QStringLiteral("tray Brushes [a.png]")});
}

TEST_F(ScriptPlayerTest, IncludedScriptsAreFoundNextToTheIncludingOne)
{
    // The working folder is elsewhere: the name is taken next to the including script.
    Write(QStringLiteral("inner.kalvexscript"), QStringLiteral("/* open\n*/ sectionstart \"Inner\"\nsectionend\nstamp \"in\"\n"));
    // The clock stands still during the playback, so the durations below are exactly 0.
    m_cHost.m_iNow = 0;
    // The inner script starts with a block comment over two lines, whose rest "sectionstart" must
    // run. The outer script goes on with its own next line afterwards.
    const QString sReport = Play(QStringLiteral("include \"inner.kalvexscript\"\nstamp \"out\"\n"));
    // The section in the inner script causes host calls of its own, so the test looks for the
    // stamp and does not compare the whole list.
    EXPECT_TRUE(m_cHost.m_aCalls.contains(QStringLiteral("stamp in")));
    EXPECT_EQ(m_cHost.m_aCalls.last(), QStringLiteral("stamp out"));
    // The inner section is logged, but neither its line nor a score reaches the report.
    EXPECT_TRUE(m_cHost.m_sLog.contains(QStringLiteral("Section Inner took 0 secs\n")));
    EXPECT_EQ(sReport, QStringLiteral("Time to do it all = 0\n"));
    // A missing script plays as empty.
    EXPECT_EQ(Calls(QStringLiteral("include \"missing.kalvexscript\"")), QStringList());
}

TEST_F(ScriptPlayerTest, ScriptsThatIncludeThemselvesAreRefused)
{
    const QString sSelf = Write(QStringLiteral("self.kalvexscript"), QStringLiteral("include \"self.kalvexscript\"\n"));
    try
    {
        // The error is thrown as a pointer, so it is caught as one and released with Discard once
        // its code and message are read.
        GUI::ScriptPlayer(m_cHost).Play(sSelf);
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_TRUE(pError->Message().contains(QStringLiteral("self.kalvexscript")));
        pError->Discard();
    }
    // A chain of 40 different scripts passes the nesting limit of 32.
    for (int i = 0; i < 40; ++i)
        Write(QStringLiteral("chain%1.kalvexscript").arg(i), QStringLiteral("include \"chain%1.kalvexscript\"\n").arg(i + 1));
    try
    {
        GUI::ScriptPlayer(m_cHost).Play(m_cFolder.filePath(QStringLiteral("chain0.kalvexscript")));
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        // The first script, chain0, has nesting depth 0, so chain32 at depth 32 still plays. Its
        // include of chain33 would reach 33, and the error names that script.
        EXPECT_TRUE(pError->Message().contains(QStringLiteral("chain33.kalvexscript"))) << pError->Message().toStdString();
        pError->Discard();
    }
}

TEST_F(ScriptPlayerTest, SectionsMakeTheReportAndTheScore)
{
    // An injected clock: each "stamp" line stands for the work of a section.
    struct TimedHost : RecordingScriptHost
    {
        void SetStamp(const QString &sName) override
        {
            // The clock counts nanoseconds: "2.5" adds 2500000000, which needs 64 bits.
            m_iNow += int64_t(sName.toDouble() * 1e9);
            // Each section has one stamp line, so each reports 1000 bytes used.
            m_iFreeMemory -= 1000;
        }
    };
    TimedHost cHost;
    // This is 34359738368 bytes. A difference taken in fewer bits or in a rounded type could lose
    // the 1000 bytes.
    cHost.m_iFreeMemory = int64_t(8) << 32; // beyond 32 bits
    cHost.m_iPrimitives = 5000000;
    const QString sScript = Write(QStringLiteral("bench.kalvexscript"),
                                  QStringLiteral("sectionstart \"A\"\nstamp \"2.5\"\nsectionend\n"
                                                 "sectionstart \"B\"\nstamp \"1.5\"\nsectionend\n"
                                                 "sectionstart \"Draw T\"\nstamp \"1\"\nsectionend\n"
                                                 "sectionstart \"Draw t\"\nstamp \"1\"\nsectionend\n"));
    // The time to render is 1 and not 2: the two Draw sections are not added up there, although
    // both count towards the 6 seconds.
    const QString sReport = GUI::ScriptPlayer(cHost).Play(sScript);
    // 2.5 + 1.5 + 1 + 1 = 6 seconds: 5000 / 6 = 833.
    EXPECT_EQ(sReport, QStringLiteral("A: 2.5 secs, 1000 bytes\nB: 1.5 secs, 1000 bytes\nDraw T: 1 secs, 1000 bytes\n"
                                      "Draw t: 1 secs, 1000 bytes\nOverall score: 833\nTime to do it all = 6\n"
                                      "Time to render = 1\n"));
    // The rate is the primitive count over the section's time: 5000000 / 2.5 gives 2 million a
    // second.
    EXPECT_TRUE(cHost.m_sLog.startsWith(QStringLiteral("Section A took 2.5 secs\n[profiling]\nPrimitive count: 5000000 (2mtri/sec)\n")))
        << cHost.m_sLog.toStdString();
    // The primitive count goes back to 0 and the profiling is reset when a section starts, so its
    // figures hold nothing from the section before.
    EXPECT_EQ(cHost.m_aCalls.mid(0, 3),
              (QStringList{QStringLiteral("primitives 0"), QStringLiteral("title A"), QStringLiteral("profiling reset")}));

    TimedHost cTwo;
    const QString sTwo = Write(QStringLiteral("two.kalvexscript"),
                               QStringLiteral("sectionstart \"A\"\nstamp \"2.5\"\nsectionend\nsectionstart \"B\"\nstamp \"1.5\"\nsectionend\n"));
    // The score is 5000 / 4 = 1250. The host's primitive count is left alone here, so the score
    // comes from the time and not from the geometry.
    EXPECT_TRUE(GUI::ScriptPlayer(cTwo).Play(sTwo).contains(QStringLiteral("Overall score: 1250\nTime to do it all = 4\n")));

    // Milliseconds give the shortest decimal text: 6084 ms is "6.084", not 6.0840000000000005.
    TimedHost cThree;
    // The 6084.5 ms are cut to whole milliseconds, giving 6084 and not 6085.
    const QString sThree = Write(QStringLiteral("three.kalvexscript"), QStringLiteral("sectionstart \"C\"\nstamp \"6.0845\"\nsectionend\n"));
    EXPECT_TRUE(GUI::ScriptPlayer(cThree).Play(sThree).startsWith(QStringLiteral("C: 6.084 secs, 1000 bytes\n")));
}

TEST_F(ScriptPlayerTest, ASectionEndWithoutStartReportsNothing)
{
    // The stray end gives neither a section line nor a score; only the total time is left.
    EXPECT_EQ(Play(QStringLiteral("sectionend\n")), QStringLiteral("Time to do it all = 0\n"));
    EXPECT_EQ(m_cHost.m_sLog, QStringLiteral("A section ends that was never started\n"));
}

TEST(ScriptBars, FillColourAndFileName)
{
    struct Case
    {
        double m_fSeconds;
        int m_iFill;
        Color m_cColor;
    };
    const Case aCases[] = {
        {3.0, 50, Color(1.0f, 1.0f, 0.0f, 1.0f)}, // yellow
        {2.5, 75, Color::green},
        {2.0, 100, Color::white},
        {1.0, 100, Color::white}, // faster than low: a full white bar
        {4.0, 0, Color::black},
        {9.0, 0, Color::black}, // slower than high: empty
        {3.5, 25, Color::red},
    };
    for (const Case &c : aCases)
    {
        // The fill is the share of the range left over: (4 − 2.5) / (4 − 2) gives 75 percent. It
        // is limited to 0 to 100, so 1 second, which would give 150, ends at 100.
        const int iFill = GUI::ScriptPlayer::BarFill(c.m_fSeconds, 2.0f, 4.0f);
        EXPECT_EQ(iFill, c.m_iFill) << c.m_fSeconds;
        // The colour stops lie 25 apart: black at 0, red at 25, yellow at 50, green at 75 and
        // white at 100.
        const Color cColor = GUI::ScriptPlayer::BarColor(iFill);
        EXPECT_EQ(cColor.r, c.m_cColor.r) << c.m_fSeconds;
        EXPECT_EQ(cColor.g, c.m_cColor.g) << c.m_fSeconds;
        EXPECT_EQ(cColor.b, c.m_cColor.b) << c.m_fSeconds;
    }
    // Between stops the colour is mixed: fill 60 is 10/25 of the way from yellow to green.
    EXPECT_FLOAT_EQ(GUI::ScriptPlayer::BarColor(60).r, 0.6f);

    float fLow = 0.0f, fHigh = 0.0f;
    // The range is read from the brackets in the section's name and returned through the two
    // references.
    EXPECT_TRUE(GUI::ScriptPlayer::TargetRange(QStringLiteral("Paint (2-4)"), fLow, fHigh));
    EXPECT_EQ(fLow, 2.0f);
    EXPECT_EQ(fHigh, 4.0f);
    // Both brackets are present, but the closing one comes first, so there is no range.
    EXPECT_FALSE(GUI::ScriptPlayer::TargetRange(QStringLiteral("Paint )2-4("), fLow, fHigh));
    EXPECT_EQ(GUI::ScriptPlayer::BarFileName(QStringLiteral("/out"), QStringLiteral("Paint (2-4)"), 2.0f, 4.0f),
              QStringLiteral("/out/section Paint (2-4) performance (2-4).png"));
    // Slashes, backslashes and tabs become underscores, so a section's name cannot lead into
    // another folder. The dots may stay, since without a separator they are just part of the file
    // name.
    EXPECT_EQ(GUI::ScriptPlayer::BarFileName(QStringLiteral("/out"), QStringLiteral("../a\\b\tc (1-1.5)"), 1.0f, 1.5f),
              QStringLiteral("/out/section .._a_b_c (1-1.5) performance (1-1.5).png"));
}

TEST_F(ScriptPlayerTest, BarsAreSavedIntoTheBenchmarkFolderOnly)
{
    struct TimedHost : RecordingScriptHost
    {
        // Three seconds in the range 2 to 4 fill half of the bar, which the pixels below check.
        void SetStamp(const QString &sName) override { m_iNow += int64_t(sName.toDouble() * 1e9); }
    };
    TimedHost cHost;
    const QString sScript = Write(QStringLiteral("bars.kalvexscript"),
                                  QStringLiteral("sectionstart \"Paint (2-4)\"\nstamp \"3\"\nsectionend\n"
                                                 "sectionstart \"Flat (4-4)\"\nstamp \"3\"\nsectionend\n"));
    // Without a benchmark folder no bar is written anywhere.
    GUI::ScriptPlayer(cHost).Play(sScript);
    // With no folder in front, the file name would start at the root of the file system, so that
    // is where the test looks.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/section Paint (2-4) performance (2-4).png")));

    QTemporaryDir cOut;
    cHost.m_sBenchmarkFolder = cOut.path();
    // The clock runs on from the first playback; durations are differences, so the section still
    // takes 3 seconds.
    GUI::ScriptPlayer(cHost).Play(sScript);
    const QImage cBar(cOut.filePath(QStringLiteral("section Paint (2-4) performance (2-4).png")));
    // The size is asserted first: an image that failed to load has no pixels to read.
    ASSERT_EQ(cBar.size(), QSize(10, 100));
    // The lower 50 rows yellow, the upper 50 black.
    EXPECT_EQ(cBar.pixelColor(0, 99).rgb(), qRgb(255, 255, 0));
    // Rows count from the top, so 50 is the highest filled row and 49 the lowest empty one. The
    // two checks pin the edge of the fill.
    EXPECT_EQ(cBar.pixelColor(9, 50).rgb(), qRgb(255, 255, 0));
    EXPECT_EQ(cBar.pixelColor(0, 49).rgb(), qRgb(0, 0, 0));
    EXPECT_EQ(cBar.pixelColor(5, 0).rgb(), qRgb(0, 0, 0));
    // A range whose high bound is not above the low one gives no image.
    EXPECT_EQ(QDir(cOut.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ScriptPlayerTest, ScreenshotsNeedTheBenchmarkFolderAndStayInside)
{
    // Without the folder neither image is requested, yet savescreenshot still lets the pending
    // events run.
    EXPECT_EQ(Calls(QStringLiteral("savescreenshot \"a.png\"\nsavewindowscreenshot \"b.png\"")),
              QStringList{QStringLiteral("process events")});
    m_cHost.m_sBenchmarkFolder = QStringLiteral("/bench");
    // The path that would leave the folder is reduced to its file name and saved as /bench/b.png.
    // The log below keeps the name as the script gave it.
    EXPECT_EQ(Calls(QStringLiteral("savescreenshot \"a.png\"\nsavewindowscreenshot \"../../b.png\"")),
              (QStringList{QStringLiteral("process events"), QStringLiteral("view screenshot /bench/a.png"),
                           QStringLiteral("window screenshot /bench/b.png")}));
    EXPECT_TRUE(m_cHost.m_sLog.contains(QStringLiteral("../../b.png")));
}

TEST_F(ScriptPlayerTest, WrittenFilesStayInTheOutputFolder)
{
    // Without a benchmark folder the output folder is the script's.
    const QString sHere = QDir::cleanPath(m_cFolder.path());
    // A relative path inside the folder keeps its subfolder. An absolute path or one that climbs
    // out keeps only its last part: /etc/passwd becomes passwd in the output folder.
    EXPECT_EQ(Calls(QStringLiteral("savekvx \"sub/s.kvx\"\nexportfile /etc/passwd\n"
                                   "savehiresscreenimage 800 600 \"../x.png\" 1 0\nexportPaintLayer \"/tmp/p.png\" \"png\"")),
              (QStringList{QStringLiteral("save scene %1/sub/s.kvx").arg(sHere), QStringLiteral("export %1/passwd").arg(sHere),
                           QStringLiteral("hires 800x600 %1/x.png 1 0").arg(sHere),
                           QStringLiteral("export paint layer %1/p.png as png").arg(sHere)}));
    m_cHost.m_sBenchmarkFolder = QStringLiteral("/bench");
    // The path goes through a parent folder but ends inside the output folder, so it is tidied and
    // not refused. The benchmark folder now takes the place of the script's.
    EXPECT_EQ(Calls(QStringLiteral("savekvx \"a/../s.kvx\"")), QStringList{QStringLiteral("save scene /bench/s.kvx")});
}

TEST_F(ScriptPlayerTest, SetAttributeChangesEveryNodeOfThatClassAndName)
{
    Settings cA(QStringLiteral("target")), cB(QStringLiteral("target")), cOther(QStringLiteral("other"));
    // The class name is taken from the node itself, so the script matches whatever name the class
    // is registered under.
    const QString sClass = cA.RuntimeClass()->Name();
    Play(QStringLiteral("setattribute \"%1\" \"target\" \"first\" \"7\"\n").arg(sClass));
    EXPECT_EQ(cA.m_iFirst.Value(), 7);
    EXPECT_EQ(cB.m_iFirst.Value(), 7);
    EXPECT_EQ(cOther.m_iFirst.Value(), 0);
    // An unknown class matches no node, and the call returns without an error or a change.
    GUI::Interface::SetNodeAttribute(QStringLiteral("NoSuchClass"), QStringLiteral("target"), QStringLiteral("first"),
                                     QStringLiteral("9"));
    EXPECT_EQ(cA.m_iFirst.Value(), 7);
}

TEST_F(ScriptPlayerTest, RemainingTableRows)
{
    // The lines play in one go, so the expected list also checks where the redraws and refreshes
    // fall between the commands.
    const QStringList aCalls =
        Calls(QStringLiteral("texturelayer \"Color\" 2\nsetpaintlayervisibility 0\nsetviewportfiltervisibility Fog 1\n"
                             "addviewportfilter FogFilter\nrenamepaintlayer P\nselectpaintlayer P Color\n"
                             "paintlayersetblendmode Multiply\ndeletecurve 3\ndrawoncurve 2 1\nmovepaintlayer M C L\n"
                             "selectscenenode Set\n"));
    // A redraw follows the texture layer and both filter commands. Selecting a paint layer asks
    // for refresh 1, where selecting a sculpt layer asks for refresh 0.
    EXPECT_EQ(aCalls, (QStringList{
                          QStringLiteral("texture layer Color 2"), QStringLiteral("redraw"),
                          QStringLiteral("paint layer visible 0"), QStringLiteral("filter Fog visible 1"),
                          QStringLiteral("redraw"), QStringLiteral("add filter FogFilter"), QStringLiteral("redraw"),
                          QStringLiteral("rename paint layer P"), QStringLiteral("select paint layer P in Color"),
                          QStringLiteral("refresh 1"), QStringLiteral("blend mode Multiply"), QStringLiteral("delete curve 3"),
                          QStringLiteral("draw on curve 2 1"), QStringLiteral("move paint layer M C L"),
                          QStringLiteral("selection set Set"),
                      }));
}

} // namespace
} // namespace kalvex::test
