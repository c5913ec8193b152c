#include "gui/dialogs/FloatingPanel.h"

#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/ScrolledTabs.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace GUI {

FloatingPanel::FloatingPanel(QWidget *pParent, kalvex::Node *pNode, bool bModal)
    : Node(QString(), QString()), QDialog(pParent), m_pNode(this, QString())
{
    m_pNode.SetValue(pNode, kalvex::Attribute::tfSilent);
    auto *pProperties = new PropertiesDialog(nullptr, QString(), false);
    pProperties->SetTarget(pNode);
    pProperties->OnSetLock(2);
    SetUp(pNode ? pNode->Name() : QString(), pProperties, bModal);

    const QSize cHint = sizeHint();
    layout()->removeWidget(pProperties);
    QScrollArea *pArea = WrapInScrollArea(pProperties);
    pArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout()->addWidget(pArea);
    // The minimum width the bare properties gave the window goes with them: the scroll area
    // takes rows wider than the window.
    layout()->activate();
    resize(300, std::min(cHint.height(), 500));
}

FloatingPanel::FloatingPanel(QWidget *pParent, const QString &sTitle, QWidget *pContent, bool bModal)
    : Node(QString(), QString()), QDialog(pParent), m_pNode(this, QString())
{
    SetUp(sTitle, pContent, bModal);
}

FloatingPanel::~FloatingPanel() = default;

void FloatingPanel::SetUp(const QString &sTitle, QWidget *pContent, bool bModal)
{
    auto *pLayout = new QVBoxLayout(this);
    setWindowTitle(sTitle);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pContent);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(bModal);
    show();
}

void FloatingPanel::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    if (&cAttribute != &m_pNode)
        return;
    if (eType == kalvex::etNodeDestroyed)
        // Never deleted inside the node's destruction.
        RequestDeferredEvent(m_pNode);
    else if (eType == kalvex::etDeferred)
    {
        // Deleted from the event loop, so the deferred queue never meets a node it has just
        // destroyed.
        hide();
        deleteLater();
    }
}

} // namespace GUI
