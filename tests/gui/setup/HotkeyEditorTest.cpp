// The hotkey editor over a small function table: its rows, edits with and without a clash,
// preset switches with put-aside custom keys, and the result through "hotkeys.txt".
#include "HotkeyEditorFixture.h"

#include "HelpButton.h"
#include "app/HotkeysFile.h"
#include "gui/dialogs/DialogKinds.h"

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <memory>

using namespace kalvex::test;
using GUI::Handler;

namespace {

// Deletes the editor unless it closed (and so deleted) itself.
struct EditorHolder
{
    EditorHolder() : m_pEditor(new GUI::HotkeyEditor(nullptr, QStringLiteral("Hotkeys"))) {}
    // The QPointer turns null when the editor is destroyed, so after a close this deletes nothing,
    // and an editor still open is not leaked.
    ~EditorHolder() { delete m_pEditor.data(); }
    // Neither operator checks for null, so a test that may have closed the editor must look at
    // m_pEditor first.
    GUI::HotkeyEditor &operator*() const { return *m_pEditor; }
    GUI::HotkeyEditor *operator->() const { return m_pEditor.data(); }
    QPointer<GUI::HotkeyEditor> m_pEditor;
};

} // namespace

// The base class has already put preset 0 in force and emptied the list of heard names when the
// constructor fills the table. A test that wants another table sets it before it makes its
// EditorHolder, because the rows are there as soon as the editor is constructed. The widget itself
// is written GUI::HotkeyEditor throughout, since this fixture has the same short name.
struct HotkeyEditor : HotkeyEditorFixture
{
    HotkeyEditor() { ResetTable(); }
    // A code is a key plus the bits of its boxes: 0x80045 is Meta (0x80000) with E (0x45), 0x20800
    // is Shift (0x20000) with the wheel (0x800), and 0x60030 is Ctrl and Shift with the digit 0
    // (0x30).
    void ResetTable()
    {
        // In table (name) order; the last three have no row but still count.
        SetTable({{0x42, QStringLiteral("Brush size")},
                  {0x44, QStringLiteral("Draw")},
                  {0x1000005, QStringLiteral("Keypad enter")},
                  {0x80045, QStringLiteral("Meta edit")},
                  {0x20800, QStringLiteral("Wheel size")},
                  {0x48, QStringLiteral("A hidden function with a rather long name"), false, true},
                  {0x60030, QStringLiteral("Repair KVX")},
                  {0x800, QStringLiteral("Zoom 3")}});
    }
    // The four codes stand for the presets 0 to 3. Pan starts with its code of preset 0, Alt with
    // the middle button; preset 2 takes the Alt away and so meets the two custom functions. Roll
    // starts with a code that none of its presets gives, so a real switch must change it.
    void SetPresetTable()
    {
        // "Pan" and "Roll" are preset-defined (Pan: 0x10200, 0x10200, 0x200, 0x153; Roll:
        // 0x30200, 0, 0, 0x14C); the two custom functions hold the code preset 2 gives Pan.
        SetTable({{0x200, QStringLiteral("Custom first")},
                  {0x200, QStringLiteral("Custom second")},
                  {0x47, QStringLiteral("Custom third")},
                  {0x10200, QStringLiteral("Pan")},
                  {0x99, QStringLiteral("Roll")}});
    }
    // Codes in table order, for comparisons that cover the whole table at once.
    std::vector<int32_t> Keys()
    {
        std::vector<int32_t> aKeys;
        for (const Handler &cHandler : m_cInterface.Events().table)
            aKeys.push_back(cHandler.key);
        return aKeys;
    }
    // Relies on the names being unique: a second function of the same name would replace the first
    // in the hash.
    QHash<QString, int32_t> KeysByName()
    {
        QHash<QString, int32_t> aKeys;
        for (const Handler &cHandler : m_cInterface.Events().table)
            aKeys.insert(cHandler.name, cHandler.key);
        return aKeys;
    }
};

namespace {

QStringList Names(const std::initializer_list<const char *> &aNames)
{
    QStringList aList;
    for (const char *pName : aNames)
        aList << QLatin1String(pName);
    return aList;
}

} // namespace

TEST_F(HotkeyEditor, RowsForShownFunctionsWithTheirControls)
{
    EditorHolder pEditor;
    EXPECT_EQ(pEditor->windowTitle(), "Hotkeys");
    EXPECT_EQ(pEditor->objectName(), "Hotkeys");
    EXPECT_TRUE(pEditor->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_GE(pEditor->minimumWidth(), 100);
    EXPECT_GE(pEditor->minimumHeight(), 640);

    auto *pScroll = pEditor->findChild<QScrollArea *>(QStringLiteral("scrollarea"));
    ASSERT_NE(pScroll, nullptr);
    EXPECT_EQ(pScroll->minimumSize(), QSize(100, 500));
    EXPECT_EQ(pScroll->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(pScroll->widgetResizable());
    EXPECT_EQ(pScroll->focusPolicy(), Qt::NoFocus);
    ASSERT_NE(pScroll->widget(), nullptr);
    EXPECT_EQ(pScroll->widget()->objectName(), "hotkeys_editor_frame");

    QStringList aRows;
    // The search starts at the scroll area's widget, so fields elsewhere in the dialog can't be
    // counted as rows. A field's object name is the function's name, which the other tests use to
    // find it.
    for (const QLineEdit *pKey : pScroll->widget()->findChildren<QLineEdit *>())
        aRows << pKey->objectName();
    EXPECT_EQ(aRows, Names({"Brush size", "Draw", "Keypad enter", "Meta edit", "Wheel size"}));

    const QFontMetrics cMetrics(QApplication::font("QLabel"));
    // The name column is as wide as the longest name in the table but at least 135. The longest
    // one belongs to the hidden function, so the expected width shows that functions without a row
    // are measured too. Equal minimum and maximum widths make the column fixed.
    const int iLabelWidth =
        std::max(135, cMetrics.horizontalAdvance(QStringLiteral("A hidden function with a rather long name")));
    const QList<QLabel *> aLabels = pScroll->widget()->findChildren<QLabel *>();
    ASSERT_EQ(aLabels.size(), 10); // five names, five "+"
    EXPECT_EQ(aLabels[0]->text(), "Brush size");
    EXPECT_EQ(aLabels[0]->minimumWidth(), iLabelWidth);
    EXPECT_EQ(aLabels[0]->maximumWidth(), iLabelWidth);
    EXPECT_EQ(aLabels[1]->text(), "+");

    QLineEdit *pDraw = pEditor->findChild<QLineEdit *>(QStringLiteral("Draw"));
    ASSERT_NE(pDraw, nullptr);
    EXPECT_EQ(pDraw->text(), "D");
    EXPECT_EQ(pDraw->maximumWidth(), cMetrics.horizontalAdvance(QStringLiteral("WWWWW")));
    const struct
    {
        const char *m_pSuffix;
        const char *m_pText;
        const char *m_pTip;
    } aBoxes[] = {{"ctrl", "Ctrl", ""},
                  {"shift", "Shift", ""},
                  {"alt", "Alt", ""},
                  {"LMB", "LMB", "Left mouse button"},
                  {"MMB", "MMB", "Middle mouse button"},
                  {"RMB", "RMB", "Right mouse button"},
                  {"meta", "Meta", ""}};
    for (const auto &cBox : aBoxes)
    {
        // A box is named after its row, an underscore and the suffix, such as "Draw_ctrl". Draw's
        // code 0x44 holds no box bits, so all seven start unchecked.
        auto *pBox = pEditor->findChild<QCheckBox *>(QStringLiteral("Draw_") + QLatin1String(cBox.m_pSuffix));
        ASSERT_NE(pBox, nullptr) << cBox.m_pSuffix;
        EXPECT_EQ(pBox->text(), cBox.m_pText);
        EXPECT_EQ(pBox->toolTip(), cBox.m_pTip);
        EXPECT_FALSE(pBox->isChecked());
    }
    EXPECT_EQ(pEditor->findChild<QLineEdit *>(QStringLiteral("Meta edit"))->text(), "E");
    EXPECT_EQ(ShownBits(*pEditor, QStringLiteral("Meta edit")), 0x80000);
    // The wheel has no box of its own; it is shown as a key name in the field, and Shift alone is
    // left for the boxes.
    EXPECT_EQ(pEditor->findChild<QLineEdit *>(QStringLiteral("Wheel size"))->text(), "MWheel");
    EXPECT_EQ(ShownBits(*pEditor, QStringLiteral("Wheel size")), 0x20000);

    auto *pPresets = pEditor->findChild<QComboBox *>();
    ASSERT_NE(pPresets, nullptr);
    EXPECT_EQ(pPresets->count(), 4);
    EXPECT_EQ(pPresets->currentIndex(), 0);
    EXPECT_EQ(pPresets->maximumWidth(), 200);
    QPushButton *pApply = nullptr;
    for (QPushButton *pButton : pEditor->findChildren<QPushButton *>())
        if (pButton->text() == QLatin1String("Apply"))
            pApply = pButton;
    ASSERT_NE(pApply, nullptr);
    EXPECT_EQ(pApply->maximumWidth(), 80);
    auto *pHelp = pEditor->findChild<kalvex::HelpButton *>();
    ASSERT_NE(pHelp, nullptr);
    EXPECT_EQ(pHelp->HelpID(), "HotkeysHelp");
    EXPECT_EQ(pHelp->text(), "Help...");
    auto *pButtons = pEditor->findChild<QDialogButtonBox *>();
    ASSERT_NE(pButtons, nullptr);
    EXPECT_EQ(pButtons->buttons().size(), 1);
    EXPECT_EQ(pButtons->button(QDialogButtonBox::Ok)->text(), "Done");
    bool bFound = false;
    // The search covers the whole dialog, since this label stands outside the rows.
    for (const QLabel *pLabel : pEditor->findChildren<QLabel *>())
        bFound |= pLabel->text() == QLatin1String("Reset Hotkeys to reflect");
    EXPECT_TRUE(bFound);
    // Building the rows from the table must not count as an edit.
    EXPECT_TRUE(s_aHeard.isEmpty());
}

TEST_F(HotkeyEditor, TypingAKeyAndLeavingTheFieldStoresIt)
{
    EditorHolder pEditor;
    pEditor->show();
    pEditor->activateWindow();
    // Tab moves the focus, and so ends the edit, only in an active window; without this wait the
    // test would depend on the window system's timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pEditor.m_pEditor.data()));
    QLineEdit *pDraw = pEditor->findChild<QLineEdit *>(QStringLiteral("Draw"));
    // Unlike Edit(), this lets the box send its signal, which stores the row at once: 0x20000 |
    // 0x44.
    pEditor->findChild<QCheckBox *>(QStringLiteral("Draw_shift"))->setChecked(true); // stores Shift+D
    ASSERT_EQ(Key("Draw"), 0x20044);
    // Drops the name heard for the box, so that the check below sees the typed edit alone.
    s_aHeard.clear();
    pDraw->setFocus();
    pDraw->selectAll();
    QTest::keyClicks(pDraw, QStringLiteral("q"));
    QTest::keyClick(pDraw, Qt::Key_Tab);
    // The lower-case q is stored as 0x51, and the Shift comes from the box, not from the typing.
    EXPECT_EQ(Key("Draw"), 0x20051);
    EXPECT_EQ(pDraw->text(), "Q");
    EXPECT_EQ(s_aHeard, Names({"Draw"}));
    EXPECT_EQ(Keys(), (std::vector<int32_t>{0x42, 0x20051, 0x1000005, 0x80045, 0x20800, 0x48, 0x60030, 0x800}));

    // Return ends the edit too, and keeps the editor open.
    pDraw->setFocus();
    pDraw->selectAll();
    QTest::keyClicks(pDraw, QStringLiteral("pgup"));
    QTest::keyClick(pDraw, Qt::Key_Return);
    // Return could also have pressed a button and closed the editor. The holder is asked first
    // because the next line goes through its pointer.
    ASSERT_FALSE(pEditor.m_pEditor.isNull());
    EXPECT_TRUE(pEditor->isVisible());
    // Qt's code for Page Up, 0x1000016, with the Shift bit 0x20000 still set from the box. The
    // name is understood in any case and shown again in its own spelling.
    EXPECT_EQ(Key("Draw"), 0x1020016);
    EXPECT_EQ(pDraw->text(), "PgUp");
    // The field keeps the focus while the editor is deleted, which ends its edit once more.
}

TEST_F(HotkeyEditor, EditsStoreOrAskAndNeverTouchOtherRows)
{
    // Each case starts from the fresh table. With a mouse button checked the typed key is dropped:
    // "Space" with Ctrl and LMB stores 0x40000 | 0x100 and leaves the field empty. Without text
    // and boxes the code becomes 0. On a clash, Yes takes the code from the other function, which
    // is heard before the edited one; No puts the old code back into the row, so "b" turns into
    // "D" again. Functions without a row can clash as well.
    const struct
    {
        const char *m_pRow;
        const char *m_pText;
        int32_t m_iBoxes;
        int m_iAnswer; ///< to a question, when one comes
        const char *m_pOther; ///< the function the question names; null: no question
        int32_t m_iStored;
        const char *m_pShown;
        std::initializer_list<const char *> m_aHeard;
    } aCases[] = {
        {"Draw", "pgdn", 0, QMessageBox::Yes, nullptr, 0x1000017, "PgDn", {"Draw"}},
        {"Draw", "Space", 0x40000 | 0x100, QMessageBox::Yes, nullptr, 0x40100, "", {"Draw"}},
        {"Brush size", "", 0, QMessageBox::Yes, nullptr, 0, "", {"Brush size"}},
        {"Draw", "b", 0, QMessageBox::Yes, "Brush size", 0x42, "B", {"Brush size", "Draw"}},
        {"Draw", "b", 0, QMessageBox::No, "Brush size", 0x44, "D", {}},
        {"Draw", "h", 0, QMessageBox::Yes, "A hidden function with a rather long name", 0x48, "H",
         {"A hidden function with a rather long name", "Draw"}},
        {"Draw", "0", 0x60000, QMessageBox::Yes, "Repair KVX", 0x60030, "0", {"Repair KVX", "Draw"}},
        {"Brush size", "mwheel", 0, QMessageBox::Yes, "Zoom 3", 0x800, "MWheel", {"Zoom 3", "Brush size"}},
        {"Meta edit", "e", 0x80000 | 0x40000, QMessageBox::Yes, nullptr, 0xC0045, "E", {"Meta edit"}},
        // The same controls as shown: nothing changes, nothing is heard.
        {"Wheel size", "MWheel", 0x20000, QMessageBox::Yes, nullptr, 0x20800, "MWheel", {}},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(std::string(cCase.m_pRow) + " <- " + cCase.m_pText);
        // The order matters: the table is restored before the editor builds its rows from it, and
        // the codes are noted before the edit.
        ResetTable();
        EditorHolder pEditor;
        // Must exist before the edit, because the question is asked and answered inside the OnOK()
        // that Edit() calls.
        QuestionPresenter cPresenter(cCase.m_iAnswer);
        const QHash<QString, int32_t> aBefore = KeysByName();
        s_aHeard.clear();
        // A failed ASSERT inside Edit() leaves only that helper; the checks below would still run.
        Edit(*pEditor, QLatin1String(cCase.m_pRow), QString::fromUtf8(cCase.m_pText), cCase.m_iBoxes);
        EXPECT_EQ(Key(cCase.m_pRow), cCase.m_iStored);
        EXPECT_EQ(pEditor->findChild<QLineEdit *>(QLatin1String(cCase.m_pRow))->text(), cCase.m_pShown);
        EXPECT_EQ(s_aHeard, Names(cCase.m_aHeard));
        // Starts from the old codes and changes just what the case allows, so the last comparison
        // also catches a change to a function the case doesn't name. After a No, m_iStored is the
        // old code and nothing differs.
        QHash<QString, int32_t> aExpected = aBefore;
        aExpected[QLatin1String(cCase.m_pRow)] = cCase.m_iStored;
        if (cCase.m_pOther)
        {
            // Exactly one question, which also makes the index 0 below valid.
            ASSERT_EQ(cPresenter.m_aBoxes.size(), 1u);
            const QuestionPresenter::Box &cBox = cPresenter.m_aBoxes[0];
            EXPECT_EQ(cBox.m_sTitle, "Hotkeys");
            EXPECT_EQ(cBox.m_sText, QStringLiteral("Warning: this hotkey is already used for\n%1\nDo you want to override "
                                                   "this setting?")
                                        .arg(QLatin1String(cCase.m_pOther)));
            EXPECT_EQ(cBox.m_pParent, pEditor.m_pEditor.data());
            EXPECT_EQ(cBox.m_iDefault, QMessageBox::Yes);
            EXPECT_EQ(cBox.m_iEscape, QMessageBox::No);
            if (cCase.m_iAnswer == QMessageBox::Yes)
                aExpected[QLatin1String(cCase.m_pOther)] = 0;
            // Of the functions named in the questions only "Brush size" has a row. It must show an
            // empty code after Yes and still 0x42 after No.
            if (QLineEdit *pOther = pEditor->findChild<QLineEdit *>(QLatin1String(cCase.m_pOther)))
            {
                EXPECT_EQ(pOther->text(), GUI::HotkeyEditor::KeyName(aExpected[QLatin1String(cCase.m_pOther)]));
            }
        }
        else
            EXPECT_TRUE(cPresenter.m_aBoxes.empty());
        // No other function's code moved, whatever its row can show.
        EXPECT_EQ(KeysByName(), aExpected);
    }
}

namespace {

// Finds the button by its text and gives null when there is none; ApplyPreset needs an editor that
// has it.
QPushButton *ApplyButton(GUI::HotkeyEditor &cEditor)
{
    for (QPushButton *pButton : cEditor.findChildren<QPushButton *>())
        if (pButton->text() == QLatin1String("Apply"))
            return pButton;
    return nullptr;
}

// Chooses the preset in the box and presses "Apply".
void ApplyPreset(GUI::HotkeyEditor &cEditor, int iPreset)
{
    // The index in the box is the number of the preset, 0 to 3.
    cEditor.findChild<QComboBox *>()->setCurrentIndex(iPreset);
    ApplyButton(cEditor)->click();
}

} // namespace


TEST_F(HotkeyEditor, ApplyWithThePresetInForceDoesNothing)
{
    SetPresetTable();
    EditorHolder pEditor;
    // Gives Roll a code that differs from its 0x30200 in preset 0, so that applying the preset
    // again would be noticed.
    Edit(*pEditor, QStringLiteral("Roll"), QStringLiteral("r"), 0);
    ASSERT_EQ(Key("Roll"), 0x52);
    s_aHeard.clear();
    QFrame *pRows = pEditor->findChild<QFrame *>(QStringLiteral("hotkeys_editor_frame"));
    ApplyPreset(*pEditor, 0);
    EXPECT_EQ(Key("Roll"), 0x52);
    EXPECT_TRUE(s_aHeard.isEmpty());
    // The same frame object as before shows that the rows were not even rebuilt.
    EXPECT_EQ(pEditor->findChild<QFrame *>(QStringLiteral("hotkeys_editor_frame")), pRows);
}

TEST_F(HotkeyEditor, SwitchingPutsClashingCustomKeysAsideAndGivesThemBack)
{
    SetPresetTable();
    EditorHolder pEditor;
    // Pan goes from 0x10200 to 0x200, the code of both "Custom first" and "Custom second", so
    // these two drop to 0 and wait. "Custom third" with 0x47 clashes with nothing and stays.
    ApplyPreset(*pEditor, 2);
    EXPECT_EQ(GUI::HotkeyPresetTable::Instance().ActivePreset(), 2);
    EXPECT_EQ(Key("Pan"), 0x200);
    EXPECT_EQ(Key("Roll"), 0) << "a preset's 0 is taken too";
    EXPECT_EQ(Key("Custom first"), 0);
    EXPECT_EQ(Key("Custom second"), 0);
    EXPECT_EQ(Key("Custom third"), 0x47);
    // The preset's own functions are announced first, then the custom ones that had to give way,
    // each group in table order.
    EXPECT_EQ(s_aHeard, Names({"Pan", "Roll", "Custom first", "Custom second"}));
    // The rows were built again and show the new codes.
    QLineEdit *pPan = pEditor->findChild<QLineEdit *>(QStringLiteral("Pan"));
    ASSERT_NE(pPan, nullptr);
    // 0x200 is only the bit of the MMB box, with no key left for the field.
    EXPECT_EQ(pPan->text(), "");
    EXPECT_EQ(ShownBits(*pEditor, QStringLiteral("Pan")), 0x200);
    // A single frame means that the old rows were removed and not merely covered by the new ones.
    EXPECT_EQ(pEditor->findChildren<QFrame *>(QStringLiteral("hotkeys_editor_frame")).size(), 1);

    s_aHeard.clear();
    // Pan returns to 0x10200 and frees 0x200. Only one of the two waiting functions can have it;
    // the other would clash with the first.
    ApplyPreset(*pEditor, 0);
    EXPECT_EQ(Key("Pan"), 0x10200);
    EXPECT_EQ(Key("Roll"), 0x30200);
    EXPECT_EQ(Key("Custom first"), 0x200) << "the first in table order gets the freed code";
    EXPECT_EQ(Key("Custom second"), 0) << "the second still waits";
    EXPECT_EQ(s_aHeard, Names({"Pan", "Roll", "Custom first"}));

    // A custom key set meanwhile ends the wait; a later switch leaves it alone.
    Edit(*pEditor, QStringLiteral("Custom second"), QStringLiteral("s"), 0);
    // Presets 1 and 0 both give Pan 0x10200, so 0x200 stays with "Custom first" through both
    // switches, and "Custom second" has to keep its new 0x53.
    ApplyPreset(*pEditor, 1);
    ApplyPreset(*pEditor, 0);
    EXPECT_EQ(Key("Custom second"), 0x53);
    EXPECT_EQ(Key("Custom first"), 0x200);
}

TEST_F(HotkeyEditor, TheResultReadsBackFromTheHotkeysFile)
{
    SetPresetTable();
    EditorHolder pEditor;
    // A preset other than 0 is needed here, as 0 is what the test sets again before loading.
    ApplyPreset(*pEditor, 3);
    Edit(*pEditor, QStringLiteral("Custom third"), QStringLiteral("pgup"), 0x80000);
    // Taken after the switch and the edit, in table order, so the comparison at the end covers
    // preset functions and custom ones alike.
    std::vector<std::pair<QString, int32_t>> aEdited;
    for (const Handler &cHandler : m_cInterface.Events().table)
        aEdited.emplace_back(cHandler.name, cHandler.key);
    QTemporaryDir cFolder;
    kalvex::detail::HotkeysFile::Save(cFolder.path());

    // Codes and preset are wiped first; otherwise the old state in memory would pass for what the
    // file gave back.
    for (Handler &cHandler : m_cInterface.Events().table)
        cHandler.key = 0;
    GUI::HotkeyPresetTable::Instance().SetActivePreset(0);
    kalvex::detail::HotkeysFile::Load(cFolder.path());
    EXPECT_EQ(GUI::HotkeyPresetTable::Instance().ActivePreset(), 3);
    std::vector<std::pair<QString, int32_t>> aRead;
    for (const Handler &cHandler : m_cInterface.Events().table)
        aRead.emplace_back(cHandler.name, cHandler.key);
    EXPECT_EQ(aRead, aEdited);
    // Page Up with Meta, 0x1000016 + 0x80000: the key and the box bit both survive the file.
    EXPECT_EQ(Key("Custom third"), 0x1080016);
}

TEST_F(HotkeyEditor, TheKindTableOpensTheEditor)
{
    // The kinds must be registered before CreateDialog can look one up by its name.
    GUI::RegisterDialogKinds();
    // The dialog has no parent, so the pointer owns it. It is never closed here, and its
    // delete-on-close therefore doesn't delete it a second time.
    std::unique_ptr<QWidget> pWidget(GUI::CreateDialog(QStringLiteral("HotkeyEditor"), nullptr, QStringLiteral("Hotkeys")));
    auto *pEditor = qobject_cast<GUI::HotkeyEditor *>(pWidget.get());
    // The cast gives null for a missing dialog as well as for one of another class, so this one
    // check covers both.
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->objectName(), "Hotkeys");
    // An editor made through the kind table builds its rows from the fixture's functions too.
    EXPECT_NE(pEditor->findChild<QLineEdit *>(QStringLiteral("Draw")), nullptr);
}
