/*
 * Checks the text, place, category and expiry of the on-screen messages that the controller hands
 * to its widgets. The fixture first fills the controller's hotkey table; a test then sends a
 * message by type number with up to two strings and reads the last call the recording widgets
 * stored. Some messages also depend on the current brush, the mirror mode or the active geometry,
 * so tests set these first and clear them again. The last test goes through the kernel, which
 * reaches the same messages by its own type numbers.
 */
#include "InterfaceFixture.h"

#include "Kernel.h"
#include "brush/Brush.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

using namespace kalvex;
using namespace kalvex::test;

namespace {

class InterfaceHUD : public InterfaceFixture
{
protected:
    InterfaceHUD()
    {
        // The low part of the code is the key and the higher bits are the modifier or mouse
        // button, so the two are simply or-ed: 0x40000 with Key_D reads back as Ctrl+'D', and
        // 0x400 with Key_Space as a text ending in "Right button".
        Bind(QStringLiteral("Subdivide faces"), 0x40000 | Qt::Key_D);
        Bind(QStringLiteral("Stencil move"), 0x100 | Qt::Key_Space);
        Bind(QStringLiteral("Stencil rotate"), 0x400 | Qt::Key_Space);
        Bind(QStringLiteral("Stencil scale"), 0x200 | Qt::Key_Space);
        Bind(QStringLiteral("Toggle stencil visibility"), Qt::Key_Q);
    }

    void Bind(const QString &sFunction, int iCode)
    {
        GUI::Handler cHandler;
        cHandler.key = iCode;
        // The name is what Key and the %%name%% references look up later, so both must spell it
        // exactly as it is bound here.
        cHandler.name = sFunction;
        I().Events().table.Add(cHandler);
    }
    QString Key(const char *pFunction) { return I().HotkeyText(QString::fromLatin1(pFunction)); }
    // Returns a reference to the last recorded call. Read it before showing another message, since
    // the list may move its elements when it grows. If the controller recorded nothing, this would
    // be the call before.
    const RecordingWidgets::HUDCall &Shown(int iType, const QString &sFirst = QString(), const QString &sSecond = QString())
    {
        I().ShowHUDMessage(iType, sFirst, sSecond);
        return m_cWidgets.m_aHUD.back();
    }
};

} // namespace

TEST_F(InterfaceHUD, EveryTypeHasItsPlaceCategoryExpiryAndText)
{
    const QString sLevel = QStringLiteral("<h1>Level: 2 (new)</h1><br>Polygons: 96");
    struct Row
    {
        int m_iType;
        // Strings put into the text: type 11 with "1" and "3" names the locked level 1 twice and
        // the current level 3 once.
        QString m_sFirst, m_sSecond;
        int m_iPosition, m_iCategory;
        bool m_bExpires;
        QString m_sHtml;
    };
    const Row aRows[] = {
        {0, "2 (new)", "96", 2, 0, true, sLevel},
        {1, {}, {}, 2, 0, true, "No active geometry."},
        {2, "2 (new)", "96", 2, 0, true, sLevel},
        {3, "2 (highest)", "96", 2, 0, true,
         "<h1>Level: 2 (highest)</h1><br>Polygons: 96<br>To add a level, press <tt>" + Key("Subdivide faces") + "</tt>"},
        {4, "2 (new)", "96", 2, 0, true, sLevel},
        {5, {}, {}, 6, 1, false,
         QStringLiteral("Move Stencil: <tt>%1</tt><br>Rotate Stencil: <tt>%2</tt><br>Scale Stencil: <tt>%3</tt><br><br>"
                        "Hide Stencil: <tt>%4</tt>")
             .arg(Key("Stencil move"), Key("Stencil rotate"), Key("Stencil scale"), Key("Toggle stencil visibility"))},
        {6, {}, {}, 6, 1, true, "Show Stencil: <tt>" + Key("Toggle stencil visibility") + "</tt>"},
        {7, "Smear", {}, 3, 1, false, "The Smear brush is designed to work with a stencil. Please select a stencil."},
        {10, {}, {}, 5, 1, true, "Mirroring Off"},
        {11, "1", "3", 5, 1, false,
         "You cannot sculpt on the selected sculpt layer.<br>It is locked to level <b>1</b> and the current level is "
         "<b>3</b>.<br><br>To sculpt, you must select an available layer, create a new layer, or change back to level "
         "<b>1</b>."},
        {13, "2", {}, 2, 0, true,
         "This sculpt layer is locked to level 2.<br>To hide or show it, you must set the model to the same level."},
        {14, "Hold %%Subdivide faces%%", {}, 5, 1, false, "Hold " + Key("Subdivide faces")},
        // A message answers what the user did: drawn whatever the help-message preference says.
        {15, "plain", {}, 5, 2, true, "plain"},
    };
    for (const Row &cRow : aRows)
    {
        const RecordingWidgets::HUDCall &cCall = Shown(cRow.m_iType, cRow.m_sFirst, cRow.m_sSecond);
        EXPECT_EQ(cCall.m_iPosition, cRow.m_iPosition) << cRow.m_iType;
        // The position must follow from the type alone, because HideHUDMessage is given nothing
        // else to find the place.
        EXPECT_EQ(GUI::Interface::HUDMessagePosition(cRow.m_iType), cRow.m_iPosition) << cRow.m_iType;
        EXPECT_EQ(cCall.m_iCategory, cRow.m_iCategory) << cRow.m_iType;
        EXPECT_EQ(cCall.m_bExpires, cRow.m_bExpires) << cRow.m_iType;
        EXPECT_EQ(cCall.m_sHtml, cRow.m_sHtml) << cRow.m_iType;
    }
    // The rows above build their expected texts with Key, so a wrong hotkey text would match
    // itself there. These two lines pin the text independently.
    EXPECT_EQ(Key("Subdivide faces"), QStringLiteral("Ctrl+'D'"));
    EXPECT_TRUE(Key("Stencil rotate").endsWith(QLatin1String("Right button"))) << qPrintable(Key("Stencil rotate"));
}

TEST_F(InterfaceHUD, TheStencilRequestNamesTheCurrentToolWithoutAName)
{
    Brush cBrush(QStringLiteral("Smear"), QStringLiteral("Smear"), 1);
    I().SetCurrentBrush(&cBrush);
    // No name is passed, so the text has to take it from the current brush; in the table above the
    // name came with the message.
    EXPECT_EQ(Shown(7).m_sHtml, QStringLiteral("The Smear brush is designed to work with a stencil. Please select a stencil."));
    // The brush is local to the test while the controller belongs to the fixture and lives longer,
    // so its pointer is cleared before the brush goes.
    I().SetCurrentBrush(nullptr);
}

TEST_F(InterfaceHUD, TheMirroringTextFollowsTheMode)
{
    Brush cBrush(QStringLiteral("Clay"), QStringLiteral("Clay"), 1);
    I().SetCurrentBrush(&cBrush);
    // Indexed by mirror mode, so the order counts: mode 4 is "Local X Mirroring On". Mode 7 gives
    // its short text here because no geometry is active; the next test covers the other outcome.
    const char *const aTexts[] = {"Mirroring Off",        "X Mirroring On",       "Y Mirroring On",
                                  "Z Mirroring On",       "Local X Mirroring On", "Local Y Mirroring On",
                                  "Local Z Mirroring On", "Tangent Mirroring On"};
    for (int iMode = 0; iMode < 8; ++iMode)
    {
        I().SetMirrorMode(iMode);
        const RecordingWidgets::HUDCall &cCall = Shown(10);
        EXPECT_EQ(cCall.m_sHtml, QString::fromLatin1(aTexts[iMode])) << "without an active geometry";
        EXPECT_TRUE(cCall.m_bExpires);
    }
    I().SetCurrentBrush(nullptr);
}

TEST_F(InterfaceHUD, TangentMirroringWithoutATableGivesTheSetUpText)
{
    Brush cBrush(QStringLiteral("Clay"), QStringLiteral("Clay"), 1);
    I().SetCurrentBrush(&cBrush);
    I().SetMirrorMode(7);
    XGeometry cGeometry;
    // release() gives the level up to the geometry. The new level has no mirror entries yet, which
    // is the state that brings up the instructions.
    cGeometry.AddLevel(MakeLevel(Grid(2, 2)).release(), true);
    I().SetActiveGeometry(&cGeometry);

    const RecordingWidgets::HUDCall &cCall = Shown(10);
    EXPECT_TRUE(cCall.m_sHtml.startsWith(QLatin1String("Tangent Mirroring is on, but it is not set up for the current object.")))
        << qPrintable(cCall.m_sHtml);
    EXPECT_TRUE(cCall.m_sHtml.endsWith(QLatin1String("choose <b>Set Topological Axis</b></li></ol>")));
    // The instructions stay up, unlike the one-line mode texts, which expire.
    EXPECT_FALSE(cCall.m_bExpires);

    // One mirror entry per face: set up.
    XSubdivisionLevel *pLevel = cGeometry.GetLowestLevel();
    // The entries get no values here, so a count equal to the number of faces is enough to pass as
    // set up.
    pLevel->m_aSymmetry.SetItemCount(pLevel->FaceCount(), false);
    EXPECT_EQ(Shown(10).m_sHtml, QStringLiteral("Tangent Mirroring On"));
    I().SetActiveGeometry(nullptr);
    I().SetCurrentBrush(nullptr);
}

TEST_F(InterfaceHUD, HotkeyReferencesAreReplacedFromTheStart)
{
    struct Row
    {
        QString m_sText;
        QString m_sShown;
    };
    // A reference needs an opening and a closing pair: "100%% sure" has one pair and stays
    // unchanged. An unbound name is replaced by nothing, and "%%%%" is a reference with an empty
    // name. Pairs are matched from the left, so " then " in the fourth row is kept as text between
    // two references and not read as a name.
    const Row aRows[] = {
        {"Press %%Subdivide faces%% now", "Press " + Key("Subdivide faces") + " now"},
        {"100%% sure", "100%% sure"},
        {"Press %%Unbound function%%!", "Press !"},
        {"%%Stencil move%% then %%Stencil scale%%", Key("Stencil move") + " then " + Key("Stencil scale")},
        {"%%%%", ""},
    };
    for (const Row &cRow : aRows)
        EXPECT_EQ(Shown(15, cRow.m_sText).m_sHtml, cRow.m_sShown) << qPrintable(cRow.m_sText);
}

TEST_F(InterfaceHUD, HidingWorksOnThePositionAndTheKernelUsesTypes14And15)
{
    // Neither type has been shown, yet each hide reaches the widgets, as the position of the type:
    // 11 gives 5, and 5 gives 6.
    I().HideHUDMessage(11);
    I().HideHUDMessage(5);
    EXPECT_EQ(m_cWidgets.m_aCalls, QStringList({"hide 5 fast", "hide 6 fast"}));

    // Kernel types 0 and 1 arrive as types 14 and 15, told apart here by expiry: the hint stays
    // and the message expires.
    Kernel()->HUDMessageShow(QStringLiteral("a hint"), Kernel::HUDMessageType(0));
    EXPECT_FALSE(m_cWidgets.m_aHUD.back().m_bExpires) << "type 14";
    EXPECT_EQ(m_cWidgets.m_aHUD.back().m_sHtml, QStringLiteral("a hint"));
    Kernel()->HUDMessageShow(QStringLiteral("a message"), Kernel::HUDMessageType(1));
    EXPECT_TRUE(m_cWidgets.m_aHUD.back().m_bExpires) << "type 15";
    EXPECT_EQ(m_cWidgets.m_aHUD.back().m_iPosition, 5);
    m_cWidgets.m_aCalls.clear();
    // No type is passed. Types 14 and 15 share position 5, so a single hide covers both.
    Kernel()->HUDMessageHide();
    EXPECT_EQ(m_cWidgets.m_aCalls, QStringList({"hide 5 fast"}));
}
