#include "gui/dialogs/FloatingPanel.h"

#include "ClassDesc.h"
#include "Node.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

FloatingPanel::FloatingPanel(QWidget *pParent, kalvex::Node *pNode, int) : QDialog(pParent, Qt::Tool)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QString sName = pNode ? pNode->Name() : QString();
    setObjectName(pNode ? pNode->RuntimeClass()->Name() : QString());
    setWindowTitle(sName);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(sName, this));
}

} // namespace GUI
