#include "gui/widgets/QKvAction.h"

#include "gui/widgets/QKvMenu.h"
#include "gui/widgets/QKvMenuItem.h"

QKvAction::QKvAction(const QString &sText, QObject *pParent, bool bOptionBox) : QWidgetAction(pParent), m_bOptionBox(bOptionBox)
{
    setText(sText);
}

QKvAction::~QKvAction() = default;

QWidget *QKvAction::createWidget(QWidget *pParent)
{
    // Rows exist only inside the menu that lists the action.
    auto *pMenu = qobject_cast<QKvMenu *>(pParent);
    return pMenu ? new QKvMenuItem(this, pMenu) : nullptr;
}

QKvMenuItem *QKvAction::RowIn(const QWidget *pMenu) const
{
    for (QWidget *pWidget : createdWidgets())
        if (pWidget->parentWidget() == pMenu)
            return qobject_cast<QKvMenuItem *>(pWidget);
    return nullptr;
}
