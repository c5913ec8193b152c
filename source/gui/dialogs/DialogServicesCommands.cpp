// The questions the commands of the 3D view ask through the dialogs' services.
#include "objectmodel/DialogServices.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace kalvex::detail {

bool DialogServices::AskText(const QString &sCaption, const QString &sLabel, const QString &sPreset, const QString &,
                             const QString &, QString &outText)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    bool bAccepted = false;
    const QString sText =
        QInputDialog::getText(QApplication::activeWindow(), sCaption, sLabel, QLineEdit::Normal, sPreset, &bAccepted);
    if (!bAccepted)
        return false;
    outText = sText;
    return true;
}

bool DialogServices::AskOkCancel(const QString &sTitle, const QString &sText)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    QMessageBox cBox(QMessageBox::Question, sTitle, sText, QMessageBox::NoButton, nullptr);
    QPushButton *pOk = cBox.addButton(QApplication::translate("EventHandler", "OK"), QMessageBox::AcceptRole);
    QPushButton *pCancel = cBox.addButton(QApplication::translate("EventHandler", "Cancel"), QMessageBox::RejectRole);
    cBox.setDefaultButton(pCancel);
    cBox.setEscapeButton(static_cast<QAbstractButton *>(nullptr));
    cBox.exec();
    return cBox.clickedButton() == pOk;
}

void DialogServices::ClearSceneInfoSelection()
{
}

void DialogServices::ShowSubdivisionOptions()
{
}

} // namespace kalvex::detail
