#pragma once
// The "Hotkeys" dialog: one row per named user function of the interaction controller, with
// its hotkey split into a key field and check boxes for the modifiers and mouse buttons.
// Every edit takes effect at once in the controller's table: a hotkey another function has
// may be taken over after a question, and the main window hears of every changed function so
// its menu shortcuts follow. A preset box with "Apply" resets the preset-defined hotkeys to
// another preset; custom hotkeys the new preset clashes with are put aside and given back
// once a later preset leaves their code free. The dialog writes no file: the main window
// saves the table when it closes.

#include "gui/dialogs/DialogFactory.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>

#include <cstdint>
#include <map>

class QCheckBox;
class QFrame;
class QLineEdit;

namespace GUI {

class EventHandler;

/// Deleted when closed; "Done", the close button and Escape only close it, since every
/// change is already in the table. Thread-safety: GUI thread only; the guard against
/// re-entering `OnOK` is shared by all open editors.
class HotkeyEditor : public QDialog
{
    Q_OBJECT

public:
    /// How the main window hears that a function's hotkey changed (its menu entry follows).
    using Announcer = void (*)(const QString &sFunction);

    HotkeyEditor(QWidget *pParent, const QString &sName);
    ~HotkeyEditor() override;

    /// The key field text of a code: the special keys' names ("Spc", "Bksp", "Enter",
    /// "Del", "Left", "Up", "Right", "Down", "PgUp", "PgDn"), "MWheel" for the wheel bit
    /// without a key, else the Latin-1 character of the key byte; empty without a key.
    static QString KeyName(int32_t iCode);
    /// The code of a row: the bits of the ticked boxes plus the key of the field's text (one
    /// character upper-cased as its Latin-1 byte, or a key name compared without case; any
    /// other text adds nothing).
    static int32_t RowCode(const QString &sKeyText, int32_t iBoxBits);

    /// Builds the frame "hotkeys_editor_frame" with one row per shown function and fits the
    /// dialog's width to it. The caller places the frame.
    QFrame *BuildRows();

    /// Installs the announcer (null: the main window's menu update) and returns the previous one.
    static Announcer SetAnnouncer(Announcer fAnnouncer);

    /// Makes the editor for the kind "HotkeyEditor".
    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

public slots:
    /// Reads the rows whose controls differ from the stored code they showed and stores the
    /// new codes, asking before it takes a code another function has.
    void OnOK();
    /// Remembers the preset chosen in the box; "Apply" switches to it.
    void OnCurrentIndexChanged(int iIndex);
    /// Switches to the chosen preset (nothing when it is in force) and rebuilds the rows.
    void OnApply();

protected:
    void keyPressEvent(QKeyEvent *pEvent) override;

private:
    /// The controls of one row; the check boxes in the order of `s_aBoxes`.
    struct Row
    {
        QLineEdit *m_pKey = nullptr;
        QCheckBox *m_aBoxes[7] = {};
    };

    /// The table of the running interaction controller; null without one.
    static EventHandler *Handlers();
    static void Announce(const QString &sFunction);
    static int32_t BoxBits(const Row &cRow);
    static void ShowCode(const Row &cRow, int32_t iCode);
    /// Forgets the rows shown, whose controls then no longer reach the editor.
    void ReleaseRows();
    /// Whether the user answers that the other function's hotkey is to be taken over.
    bool ConfirmOverride(const QString &sOther);

    /// The preset chosen in the box.
    int presetIndex = 0;
    /// Custom codes a preset switch took from functions outside the presets, by name.
    std::map<QString, int32_t> displaced;
    /// The rows of the frame now shown, by function name.
    QHash<QString, Row> m_aRows;
};

} // namespace GUI
