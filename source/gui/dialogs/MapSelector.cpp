/*
 * Pairs a line edit with a browse button and places both again at each resize, since no layout
 * manages them.
 */
#include "gui/dialogs/MapSelector.h"

#include "gui/dialogs/FileSelector.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace GUI {

MapSelector::MapSelector() : QWidget(nullptr), m_pButton(new QPushButton(tr("..."), this)), m_pEdit(new QLineEdit(this))
{
    m_pButton->setFixedWidth(30);
    m_pButton->setDefault(false);
    // Otherwise Enter in a surrounding dialog could click this button.
    m_pButton->setAutoDefault(false);
}

MapSelector::~MapSelector() = default;

void MapSelector::resizeEvent(QResizeEvent *pEvent)
{
    PlaceSelectorParts(*m_pEdit, *m_pButton, pEvent->size());
    QWidget::resizeEvent(pEvent);
}

} // namespace GUI
