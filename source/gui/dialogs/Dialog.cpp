/*
 * Gives dialogs shared key handling, chain refresh and What's This help. Keys arrive either
 * directly or through the event filter, and both ways end in the virtual keyPressEvent. Help text
 * is found by object names: the dialog's and the widget's name form a file path, so renaming
 * either one detaches its page.
 */
#include "gui/dialogs/Dialog.h"

#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWhatsThis>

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
    const int iKey = pEvent->key();
    const Qt::KeyboardModifiers eModifiers = pEvent->modifiers();
    if (iKey == Qt::Key_F1 && (eModifiers & Qt::AltModifier))
    {
        QWhatsThis::enterWhatsThisMode();
        pEvent->accept();
        return;
    }
    const bool bReturn = iKey == Qt::Key_Return || iKey == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so it needs its own test. Ctrl+Return matches neither
    // case and goes on to QDialog.
    if (bReturn && (eModifiers == Qt::NoModifier || (eModifiers == Qt::KeypadModifier && iKey == Qt::Key_Enter)))
    {
        pEvent->accept();
        return;
    }
    if (iKey == Qt::Key_Escape && !isWindow())
    {
        // QDialog would reject and so hide the embedded panel; ignoring the event lets Qt offer it
        // to the parent widget.
        pEvent->ignore();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

bool Dialog::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pEvent->type() == QEvent::KeyPress)
    {
        keyPressEvent(static_cast<QKeyEvent *>(pEvent));
        // True keeps the watched object from handling the key as well.
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

// Recurses towards older dialogs until the link is null. An override that does not call this base
// version ends the refresh at its own dialog.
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
    for (QObject *pChild : pRoot->children())
    {
        // Recursing before the widget test also reaches named widgets below unnamed ones.
        AssignWhatsThis(pDialog, pChild);
        auto *pWidget = qobject_cast<QWidget *>(pChild);
        if (!pWidget || pWidget->objectName().isEmpty())
            continue;
        const QString sText = WhatsThisText(pDialog, pWidget->objectName());
        if (!sText.isEmpty())
            pWidget->setWhatsThis(sText);
    }
}

QString WhatsThisText(const QWidget *pDialog, const QString &sWidgetName)
{
    if (!pDialog)
        return QString();
    QString sName = sWidgetName;
    // Lets a label share its field's page: "degree_label" loses six characters and becomes
    // "degree".
    if (sName.endsWith(QLatin1String("_label")))
        sName.chop(6);
    const auto *pOwn = qobject_cast<const Dialog *>(pDialog);
    QFile cPage(pOwn ? pOwn->HelpPath(sName) : PlainHelpPath(pDialog->objectName(), sName));
    if (!cPage.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(cPage.readAll());
}

} // namespace GUI
