/*
 * Builds one box of the node table and ties its life to that of the node shown. m_cNode refers to
 * the node, and its events arrive in OnNodeEvent; on destruction the box hides, has the dialog
 * drop it and queues its own deletion. AttributeY turns editor rows into heights within the box,
 * and a press on the name hands the dragging to the table.
 */
#include "gui/dialogs/NodeView.h"

#include "CollapsableContainer.h"
#include "Material.h"
#include "gui/dialogs/NodeTable.h"
#include "gui/dialogs/NodeTableDialog.h"
#include "render/XCamera.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

NodeView::NodeView(QWidget *pTable, kalvex::Node *pNode)
    : Node(QString(), QString()), QFrame(pTable), m_pTable(pTable)
{
    m_cNode.SetValue(pNode, kalvex::Attribute::tfSilent);
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    if (pNode && pNode->RuntimeClass() == kalvex::Material::StaticClass())
        setPalette(QPalette(QColor(200, 100, 100)));
    else if (pNode && pNode->RuntimeClass() == kalvex::XCamera::StaticClass())
        setPalette(QPalette(QColor(150, 0, 200)));

    m_pHeader = new QWidget(this);
    auto *pHeaderRow = new QHBoxLayout(m_pHeader);
    pHeaderRow->setContentsMargins(0, 0, 0, 0);
    m_pNameLabel = new QLabel(pNode ? pNode->Name() : QString(), m_pHeader);
    auto *pEnd = new QLabel(m_pHeader);
    pEnd->setMaximumWidth(8);
    pHeaderRow->addWidget(m_pNameLabel);
    pHeaderRow->addWidget(pEnd);
    m_pHeader->setMaximumHeight(pHeaderRow->sizeHint().height());

    m_pEditor = new CollapsableContainer(this, false);
    m_pEditor->SetNode(pNode);

    auto *pColumn = new QVBoxLayout(this);
    pColumn->setAlignment(Qt::AlignTop);
    // The box keeps to its layout's size hint, so it grows and shrinks as the editor's content
    // does.
    pColumn->setSizeConstraint(QLayout::SetFixedSize);
    pColumn->setContentsMargins(2, 2, 2, 2);
    pColumn->setSpacing(0);
    pColumn->addWidget(m_pHeader);
    pColumn->addWidget(m_pEditor);
}

NodeView::~NodeView() = default;

int NodeView::AttributeY(const kalvex::Attribute *pAttribute) const
{
    // The -1 is passed on before the offset is added: with the editor at y = 20 a row at 30 gives
    // 50, but -1 would become 19 and look like a real row.
    const int iY = m_pEditor->AttributeY(pAttribute);
    return iY == -1 ? -1 : iY + m_pEditor->y();
}

void NodeView::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    if (&cAttribute != &m_cNode || eType != kalvex::etNodeDestroyed)
        return;
    // The rows of the editor check their node before acting; the box leaves the table at
    // once and is deleted from the event loop, never inside the node's destruction.
    hide();
    if (auto *pTable = qobject_cast<NodeTable *>(m_pTable); pTable && pTable->Dialog())
        pTable->Dialog()->RemoveView(this);
    deleteLater();
}

void NodeView::mousePressEvent(QMouseEvent *pEvent)
{
    auto *pTable = qobject_cast<NodeTable *>(m_pTable);
    // The press is in box coordinates and the label's geometry in header coordinates, so the label
    // is shifted by the header's position: a label at (0, 0) in a header at (2, 2) is tested from
    // (2, 2).
    const QPoint cPosition = pEvent->position().toPoint();
    if (!pTable || !m_pNameLabel->geometry().translated(m_pHeader->pos()).contains(cPosition))
    {
        QFrame::mousePressEvent(pEvent);
        return;
    }
    pTable->StartDrag(this, mapTo(pTable, cPosition));
    pEvent->accept();
}

} // namespace GUI
