// An extraction operation's properties window: its extraction dialog, one per operation.
#include "Mapper.h"
#include "TextureExtractionDialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

namespace kalvex {

QWidget *Mapper::CreatePropertiesWindow(QWidget *pParent)
{
    // Widgets need a widget application; a batch program without one gets no window.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (auto *pDialog = dynamic_cast<TextureExtractionDialog *>(pNode);
            pDialog && pDialog->Operation() == this && !pDialog->IsClosing())
        {
            pDialog->show();
            pDialog->raise();
            pDialog->activateWindow();
            return pDialog;
        }
    return new TextureExtractionDialog(pParent, this);
}

} // namespace kalvex
