/*
 * Connects the message route to Qt's widgets. InstallDesktopInteractivity sets the hooks for the
 * user test, the main window and the message box. Boxes from the route and from the kernel both
 * end in a presenter, either the installed one or a local one that runs the box modally. The main
 * window and the presenter are shared state that is read anew for each box.
 */
#include "app/Interactivity.h"

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <utility>

namespace kalvex::detail {
namespace {

// The pointer is created at first use, so it is ready even when it is needed while the library is
// still loading.
QPointer<QWidget> &MainWindowPointer()
{
    static QPointer<QWidget> s_pMainWindow;
    return s_pMainWindow;
}

bool HasUser()
{
    // The cast fails for a plain core application as well as for none at all; both count as having
    // no user.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Hands out a reference to the pointer itself, so that the installer can exchange it in place.
MessageBoxPresenter *&InstalledPresenter()
{
    static MessageBoxPresenter *s_pPresenter = nullptr;
    return s_pPresenter;
}

QWidget *RecordedMainWindow()
{
    return MainWindowPointer().data();
}

// Works on the raw number, since callers may pass a type outside 0 to 3, which gets no icon.
QMessageBox::Icon KernelBoxIcon(int iType)
{
    switch (iType)
    {
    case 0:
        return QMessageBox::Information;
    case 1:
        return QMessageBox::Warning;
    case 2:
        return QMessageBox::Question;
    case 3:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::Icon BoxIcon(MessageBoxType eType)
{
    switch (eType)
    {
    case MessageBoxType::Information:
        return QMessageBox::Information;
    case MessageBoxType::Warning:
        return QMessageBox::Warning;
    case MessageBoxType::Question:
        return QMessageBox::Question;
    case MessageBoxType::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

int ShowQtMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, const QString &sDetails,
                     int iButtons, int iDefaultButton)
{
    // A button value of 0 would give a box without a chosen answer, so it becomes a single Ok.
    const auto eButtons = iButtons ? QMessageBox::StandardButtons::fromInt(iButtons) : QMessageBox::StandardButtons(QMessageBox::Ok);
    const auto eDefault = QMessageBox::StandardButton(iDefaultButton);
    QMessageBox cBox(BoxIcon(eType), sTitle, sText, eButtons, RecordedMainWindow());
    if (eDefault != QMessageBox::NoButton)
        cBox.setDefaultButton(eDefault);
    if (!sDetails.isEmpty())
        cBox.setDetailedText(sDetails);
    // Through the presenter, as every other box: tests answer it without a modal loop.
    const int iPresented = PresentMessageBox(cBox);
    // A clicked button wins over the presenter's return value. A presenter that returns Yes
    // without clicking leaves clickedButton null, and Yes is then the answer.
    return cBox.clickedButton() ? int(cBox.standardButton(cBox.clickedButton())) : iPresented;
}

} // namespace

int MessageBoxPresenter::Present(QMessageBox &cBox)
{
    cBox.exec();
    return cBox.standardButton(cBox.clickedButton());
}

// Does not take ownership; the presenter must stay alive until another one or null is installed.
MessageBoxPresenter *InstallMessageBoxPresenter(MessageBoxPresenter *pPresenter)
{
    return std::exchange(InstalledPresenter(), pPresenter);
}

bool HasMessageBoxPresenter()
{
    return InstalledPresenter() != nullptr;
}

bool CanPresentMessageBox()
{
    return InstalledPresenter() || !IsNonInteractive();
}

int PresentMessageBox(QMessageBox &cBox)
{
    MessageBoxPresenter cModal;
    // The local presenter lives until the call returns, which is long enough because Present
    // finishes with the box before returning.
    return (InstalledPresenter() ? InstalledPresenter() : &cModal)->Present(cBox);
}

int PresentKernelBox(const KernelBox &cSpec, bool *outChecked)
{
    if (!CanPresentMessageBox())
    {
        if (outChecked)
            *outChecked = false;
        // With no answer set and Yes as the default button, the result asked for is Yes.
        const int iAnswer = cSpec.m_iAnswerWithoutUser ? cSpec.m_iAnswerWithoutUser : cSpec.m_iDefaultButton;
        // The type is limited before the conversion to the enumeration: 7 becomes 3, and -1
        // becomes 0.
        return ShowMessageBox(MessageBoxType(std::clamp(cSpec.m_iType, 0, 3)), cSpec.m_sTitle, cSpec.m_sText,
                              cSpec.m_iButtons, iAnswer);
    }
    const auto eButtons = cSpec.m_iButtons ? QMessageBox::StandardButtons::fromInt(cSpec.m_iButtons)
                                           : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox cBox(KernelBoxIcon(cSpec.m_iType), cSpec.m_sTitle, cSpec.m_sText, eButtons, RecordedMainWindow(),
                     Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (cSpec.m_iDefaultButton)
        cBox.setDefaultButton(QMessageBox::StandardButton(cSpec.m_iDefaultButton));
    if (cSpec.m_iEscapeButton)
        cBox.setEscapeButton(QMessageBox::StandardButton(cSpec.m_iEscapeButton));
    // Texts for buttons the box does not have are skipped, since button() returns null for them.
    for (auto it = cSpec.m_aButtonTexts.cbegin(); it != cSpec.m_aButtonTexts.cend(); ++it)
        if (QAbstractButton *pButton = cBox.button(QMessageBox::StandardButton(it.key())))
            pButton->setText(it.value());
    QCheckBox *pCheckBox = nullptr;
    if (!cSpec.m_sCheckBoxText.isEmpty())
    {
        // The box is the parent and deletes the check box, so its state must be read before this
        // function returns.
        pCheckBox = new QCheckBox(cSpec.m_sCheckBoxText, &cBox);
        // The row counts from the end of the grid: with 4 rows the check box goes into row 2, the
        // last but one.
        if (auto *pGrid = qobject_cast<QGridLayout *>(cBox.layout()))
            pGrid->addWidget(pCheckBox, pGrid->rowCount() - 2, 1, 1, 1);
    }
    MessageBoxPresenter cModal;
    MessageBoxPresenter *pPresenter = InstalledPresenter() ? InstalledPresenter() : &cModal;
    const int iPresented = pPresenter->Present(cBox);
    // A click on the box says the answer; a presenter that answers without one returns it.
    const int iResult = cBox.clickedButton() ? int(cBox.standardButton(cBox.clickedButton())) : iPresented;
    // Written on this path too when there is no check box, so the caller gets a defined false.
    if (outChecked)
        *outChecked = pCheckBox && pCheckBox->isChecked();
    return iResult;
}

void SetMainWindow(QWidget *pWindow)
{
    MainWindowPointer() = pWindow;
}

// Only stores function addresses, so it needs no application object; the functions look for the
// application and the window when they are called.
void InstallDesktopInteractivity()
{
    s_cInteractivityHooks.m_pHasUser = &HasUser;
    s_cInteractivityHooks.m_pMainWindow = &RecordedMainWindow;
    s_cInteractivityHooks.m_pShowMessageBox = &ShowQtMessageBox;
}

} // namespace kalvex::detail
