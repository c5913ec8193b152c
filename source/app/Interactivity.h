#pragma once
// The desktop side of the message route (foundation/Interactivity.h): a user can answer
// once a widget application exists, dialogs are parented to the recorded main window, and
// boxes are Qt's message boxes, also those the kernel builds itself. This is the only place
// that shows a `QMessageBox`.

#include "foundation/Interactivity.h"

#include <QtCore/QMap>
#include <QtCore/QString>

class QMessageBox;
class QWidget;

namespace kalvex::detail {

/// Records the main window (null: none); the record clears itself when the window is deleted.
void SetMainWindow(QWidget *pWindow);

/// Installs the desktop side into the route; done once while the library loads.
void InstallDesktopInteractivity();

/// Runs the kernel's own message boxes (those it builds itself, such as the one-time box).
/// The built-in presenter runs the box modally; a test installs one that answers without a
/// modal loop.
class MessageBoxPresenter
{
public:
    virtual ~MessageBoxPresenter() = default;
    /// Shows the box and returns the standard button chosen.
    virtual int Present(QMessageBox &cBox);
};

/// Installs the presenter (null: none) and returns the one installed before. While one is
/// installed it runs the kernel's boxes also in non-interactive runs.
MessageBoxPresenter *InstallMessageBoxPresenter(MessageBoxPresenter *pPresenter);
bool HasMessageBoxPresenter();
/// Whether the kernel may build a box: a presenter is installed, or a user can answer.
bool CanPresentMessageBox();

/// A box the kernel builds itself: icon by the kernel's box type (0 information, 1 warning,
/// 2 question, 3 critical, other values none), Qt's standard buttons (0: a single Ok),
/// default and escape buttons, and optionally a check box in the box's grid at row
/// (row count - 2), column 1, in a fixed-size dialog.
struct KernelBox
{
    int m_iType = 0;
    QString m_sTitle;
    QString m_sText;
    int m_iButtons = 0;
    int m_iDefaultButton = 0;
    QString m_sCheckBoxText; ///< empty: no check box
    /// Texts replacing those of standard buttons (button → text).
    QMap<int, QString> m_aButtonTexts;
    int m_iEscapeButton = 0; ///< 0: the one Qt picks
    /// The answer when no user can answer and no presenter is installed (0: the default
    /// button); the box is then logged instead of shown.
    int m_iAnswerWithoutUser = 0;
};

/// Runs a box its caller built through the installed presenter, else modally, and returns
/// the standard button chosen. Call it only when `CanPresentMessageBox` is true.
int PresentMessageBox(QMessageBox &cBox);

/// Shows the box over the main window through the installed presenter, else modally, and
/// returns the button chosen; outChecked (when given) receives the check box's state. When
/// the box cannot be presented (`CanPresentMessageBox` false) its title and text go to the
/// log like those of every other box and the answer without a user comes back, with the
/// check box counted as unchecked.
int PresentKernelBox(const KernelBox &cBox, bool *outChecked = nullptr);

} // namespace kalvex::detail
