#include "gui/dialogs/Dialog.h"

#include <QtCore/QFile>
#include <QtGui/QKeyEvent>

namespace GUI {

Dialog::Dialog(QWidget *pParent, const QString &sName) : QDialog(pParent)
{
    // Node is a virtual base, built by the most derived class: name it here for every kind.
    Node::SetStringID(sName);
    setObjectName(sName);
    setAttribute(Qt::WA_DeleteOnClose);
}

Dialog::~Dialog() = default;

void Dialog::keyPressEvent(QKeyEvent *pEvent)
{
    if (pEvent->key() == Qt::Key_Escape && !isWindow())
    {
        pEvent->ignore();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void Dialog::Refresh()
{
    if (m_pNextDialog)
        m_pNextDialog->Refresh();
}

void Dialog::ShowAsWindow()
{
}

namespace {

QString PlainHelpPath(const QString &sDialog, const QString &sName)
{
    return QStringLiteral("%1/%2.%3.html").arg(QStringLiteral("help/whatsthis"), sDialog, sName);
}

} // namespace

QString Dialog::HelpPath(const QString &sName) const
{
    return PlainHelpPath(objectName(), sName);
}

void Dialog::AssignWhatsThis(QWidget *pDialog, QObject *pRoot)
{
    if (!pDialog || !pRoot)
        return;
    const auto *pOwn = qobject_cast<const Dialog *>(pDialog);
    for (QObject *pChild : pRoot->children())
    {
        AssignWhatsThis(pDialog, pChild);
        auto *pWidget = qobject_cast<QWidget *>(pChild);
        if (!pWidget || pWidget->objectName().isEmpty())
            continue;
        QString sName = pWidget->objectName();
        if (sName.endsWith(QLatin1String("_label")))
            sName.chop(6);
        const QString sPath = pOwn ? pOwn->HelpPath(sName) : PlainHelpPath(pDialog->objectName(), sName);
        QFile cPage(sPath);
        if (!cPage.open(QIODevice::ReadOnly))
            continue;
        const QString sText = QString::fromUtf8(cPage.readAll());
        if (!sText.isEmpty())
            pWidget->setWhatsThis(sText);
    }
}

} // namespace GUI
