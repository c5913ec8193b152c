#include "gui/dialogs/DialogKinds.h"

#include "gui/dialogs/LogWindow.h"

#include <QtCore/QCoreApplication>

namespace GUI {

namespace {

void AddKind(const DialogFactory *pFactory, const char *pClassName, const char *pLabel)
{
    DialogKinds &cTable = DialogKinds::Table();
    cTable.m_aFactories.append(pFactory);
    cTable.m_aClassNames.append(QString::fromLatin1(pClassName));
    cTable.m_aLabels.append(QString::fromLatin1(pLabel));
    cTable.m_aTranslatedLabels.append(QCoreApplication::translate("GUI::Dialog", pLabel));
}

} // namespace

QWidget *DialogFactory::Create(const QString &, QWidget *, const QString &) const
{
    return nullptr;
}

DialogKinds &DialogKinds::Table()
{
    static DialogKinds s_cTable;
    return s_cTable;
}

void RegisterDialogKinds()
{
    // Rows in menu order; the kinds of the dialogs built later take their places around these.
    static const LogWindow::Factory s_cLogWindow;
    AddKind(&s_cLogWindow, "LogWindow", QT_TRANSLATE_NOOP("GUI::Dialog", "Log"));
}

QWidget *CreateDialog(const QString &sKind, QWidget *pParent, const QString &sName)
{
    const DialogKinds &cTable = DialogKinds::Table();
    const qsizetype iRow = cTable.m_aClassNames.indexOf(sKind);
    return iRow < 0 ? nullptr : cTable.m_aFactories[iRow]->Create(sKind, pParent, sName);
}

} // namespace GUI
