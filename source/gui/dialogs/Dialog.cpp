#include "gui/dialogs/Dialog.h"

namespace GUI {

Dialog::Dialog(QWidget *pParent, const QString &sName) : QDialog(pParent)
{
    // Node is a virtual base, built by the most derived class: name it here for every kind.
    Node::SetStringID(sName);
    setObjectName(sName);
    setAttribute(Qt::WA_DeleteOnClose);
}

Dialog::~Dialog() = default;

void Dialog::Refresh()
{
    if (m_pNextDialog)
        m_pNextDialog->Refresh();
}

void Dialog::ShowAsWindow()
{
}

QString Dialog::HelpPath(const QString &sName) const
{
    return QStringLiteral("%1/%2.%3.html").arg(QStringLiteral("help/whatsthis"), objectName(), sName);
}

} // namespace GUI
