/*
 * Puts a row with help and OK under a floating panel for the kernel's preferences node. The
 * factory checks that this node exists before constructing the window, because the constructor
 * passes it on unchecked.
 */
#include "gui/dialogs/PreferencesDialog.h"

#include "Kernel.h"
#include "Preferences.h"
#include "gui/dialogs/HelpButtonRow.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

// Node is a virtual base, so this class must initialize it itself; an initializer for it in
// FloatingPanel is ignored here.
PreferencesDialog::PreferencesDialog(QWidget *pParent, const QString &)
    : Node(QString(), QString()), FloatingPanel(pParent, kalvex::Kernel()->Preferences(), false)
{
    // With any other kind of layout the window gets no button row.
    if (auto *pLayout = qobject_cast<QVBoxLayout *>(layout()))
    {
        QDialogButtonBox *pButtons = nullptr;
        QHBoxLayout *pRow = NewHelpButtonRow(this, QStringLiteral("PreferencesHelp"),
                                             QCoreApplication::translate("kalvex::HelpButton", "Help..."), QDialogButtonBox::Ok, pButtons);
        pRow->setContentsMargins(10, 0, 10, 10);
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
