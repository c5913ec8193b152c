#include "gui/dialogs/WelcomeDialog.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "Preferences.h"
#include "app/Kalvex.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace GUI {
namespace {

QPointer<WelcomeDialog> s_pWelcomeDialog;

} // namespace

WelcomeDialog::WelcomeDialog(QWidget *pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("WelcomeDialog"));
    setWindowTitle(tr("Welcome"));
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("Welcome to %1.").arg(kalvex::ApplicationName()), this));
    m_pShowAgain = new QCheckBox(tr("Show this dialog at start-up"), this);
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    m_pShowAgain->setChecked(!pPreferences || pPreferences->showwelcomedialog);
    pLayout->addWidget(m_pShowAgain);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pShowAgain, &QCheckBox::toggled, this, &WelcomeDialog::OnShowAgainChanged);
}

WelcomeDialog::~WelcomeDialog() = default;

void WelcomeDialog::OnShowAgainChanged(bool bChecked)
{
    if (kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences())
        pPreferences->showwelcomedialog = bChecked;
}

WelcomeDialog *WelcomeDialog::Instance()
{
    return s_pWelcomeDialog;
}

void WelcomeDialog::Show(bool bModal)
{
    Kalvex *pWindow = Kalvex::MainWindow();
    if (!pWindow)
        return;
    if (!s_pWelcomeDialog)
        s_pWelcomeDialog = new WelcomeDialog(pWindow);
    if (s_pWelcomeDialog->isModal() != bModal)
    {
        s_pWelcomeDialog->hide();
        s_pWelcomeDialog->setModal(bModal);
    }
    s_pWelcomeDialog->show();
    s_pWelcomeDialog->activateWindow();
}

} // namespace GUI
