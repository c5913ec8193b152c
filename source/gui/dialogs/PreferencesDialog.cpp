#include "gui/dialogs/PreferencesDialog.h"

#include "HelpButton.h"
#include "Kernel.h"
#include "Preferences.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

PreferencesDialog::PreferencesDialog(QWidget *pParent, const QString &)
    : Node(QString(), QString()), FloatingPanel(pParent, kalvex::Kernel()->Preferences(), false)
{
    if (auto *pLayout = qobject_cast<QVBoxLayout *>(layout()))
    {
        auto *pRow = new QHBoxLayout;
        pRow->setContentsMargins(10, 0, 10, 10);
        auto *pHelp = new kalvex::HelpButton(this, QStringLiteral("PreferencesHelp"),
                                             QCoreApplication::translate("kalvex::HelpButton", "Help..."));
        pHelp->setFixedWidth(80);
        pRow->addWidget(pHelp, 1);
        auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
        pRow->addWidget(pButtons);
        pLayout->addLayout(pRow);
        connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setMinimumSize(445, 540);
    resize(445, 540);
}

PreferencesDialog::~PreferencesDialog() = default;

QWidget *PreferencesDialog::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    if (sKind != QLatin1String("PreferencesDialog") || !kalvex::Kernel()->Preferences())
        return nullptr;
    return new PreferencesDialog(pParent, sName);
}

} // namespace GUI
