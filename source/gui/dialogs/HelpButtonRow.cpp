/*
 * Builds the shared bottom row from a help button and a standard button box.
 */
#include "gui/dialogs/HelpButtonRow.h"

#include "HelpButton.h"

#include <QtWidgets/QHBoxLayout>

namespace GUI {

QHBoxLayout *NewHelpButtonRow(QWidget *pDialog, const QString &sHelpTopic, const QString &sHelpText,
                              QDialogButtonBox::StandardButtons eButtons, QDialogButtonBox *&outButtons)
{
    // The row has no parent yet: the caller must add it to a layout, which then takes ownership.
    auto *pRow = new QHBoxLayout;
    auto *pHelp = new kalvex::HelpButton(pDialog, sHelpTopic, sHelpText);
    pHelp->setFixedWidth(80);
    pRow->addWidget(pHelp, 1);
    outButtons = new QDialogButtonBox(eButtons, Qt::Horizontal, pDialog);
    pRow->addWidget(outButtons);
    return pRow;
}

} // namespace GUI
