#pragma once
// The main window on the X server, driven as a person drives it: menus opened and entries
// chosen with the real pointer and keyboard (xdotool), message boxes and modal dialogs shown
// for real and answered with a key, and what the screen shows read back from the X server.

#include "MainWindowFixture.h"

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace kalvex::test {

/// What the X server shows where the widget is, as RGB32.
QImage ScreenPicture(const QWidget &cWidget);
/// Whether the picture holds more than one colour.
bool ShowsSomething(const QImage &cImage);
/// The visible top-level windows but menus.
std::vector<QWidget *> ShownWindows();

/// A box or modal dialog that came up while the recorder was installed.
struct ShownWindow
{
    QString m_sTitle;
    QString m_sText;        ///< a message box's text, or empty
    bool m_bOnScreen = false; ///< the window was exposed and showed more than one colour
};

/// Shows every kernel message box and every modal dialog for real, records it, and answers it
/// with a key from xdotool (Return for a box, Escape for a dialog, or the text, letters and
/// digits only, typed and Return when one is given); a window nobody closed goes after ten
/// seconds.
class ScreenAnswers
{
public:
    explicit ScreenAnswers(QString sTool);
    ~ScreenAnswers();
    ScreenAnswers(const ScreenAnswers &) = delete;
    ScreenAnswers &operator=(const ScreenAnswers &) = delete;

    /// The text the next modal dialog gets typed over its own before Return (empty: Escape).
    void TypeIntoNextDialog(const QString &sText) { m_sTyped = sText; }

    std::vector<ShownWindow> m_aShown;

private:
    class Presenter;
    int Answer(QWidget &cWindow, const QString &sText, const QStringList &aKeys, const std::function<int()> &fRun);

    QString m_sTool;
    QString m_sTyped;
    Presenter *m_pPresenter;
};

class PanelsOnScreen : public MainWindowFixture
{
protected:
    /// The window shown at (0, 0) on the X server; false and the reason when the pointer
    /// cannot be driven there.
    bool OpenOnScreen(QString &outReason);
    /// Lets the window handle its events for the time.
    static void Settle(int iMilliseconds);
    /// Runs xdotool with the steps while the window keeps handling its events.
    void Pointer(const QStringList &aSteps) const;
    /// Presses the keys (xdotool names) one after the other.
    void Keys(const QStringList &aKeys) const;

    /// The menu bar's menu of the title, or null.
    QMenu *TopMenu(const QString &sTitle) const;
    /// Clicks the menu bar's title and then each entry of the path in the menu that opens
    /// (an entry with a submenu is hovered until the submenu shows); false when a menu did
    /// not open or an entry is missing.
    bool ChooseFromMenu(const QString &sTitle, const QStringList &aPath);
    /// Writes the OBJ text to a file and imports it with File > Import..., the file dialog
    /// answered; false when no new mesh came in.
    bool ImportThroughMenu(const QByteArray &aObj);
    /// Clicks the menu bar's title; the menu, once shown, or null.
    QMenu *OpenTopMenu(const QString &sTitle);
    /// The centre on the screen of the entry of the shown menu, or (-1, -1).
    static QPoint EntryPoint(const QMenu &cMenu, const QString &sText);

    QString m_sTool;
};

} // namespace kalvex::test
