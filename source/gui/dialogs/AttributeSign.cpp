/*
 * Shows an attribute's connections as an icon and lets the user make them by dragging one sign
 * onto another, or remove them through a menu. A drag carries the sign's own address as text, and
 * the drop compares that text with the source object of the event before using the object. The
 * dragged sign's attribute gets the other one as a target. Handlers call Validate on the row
 * before they use its attribute. The menu, and a drop between two different attributes, end by
 * triggering the editor's change event.
 */
#include "AttributeSign.h"

#include "Attribute.h"
#include "AttributeWidget.h"
#include "Error.h"
#include "Kernel.h"
#include "foundation/StartupOptions.h"
#include "gui/dialogs/AttributeEditor.h"
#include "gui/dialogs/MenuRunner.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDropEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>

namespace kalvex {

namespace {

// Qt gives null here when the drag started in another application, and DroppedSign then finds no
// sign.
QObject *RunningDragSource(const QDropEvent &cEvent)
{
    return cEvent.source();
}

// Shared by the icon, the tooltip's count and the removal of targets, so that all three leave out
// the same watches and null entries.
bool IsConnection(const Attribute *pAttribute)
{
    return pAttribute && pAttribute->Type() != Attribute::atWatch;
}

// Searches from the start on each call, so the caller can disconnect the result and ask again
// although the target list has changed.
Attribute *FirstRealTarget(const Attribute &cAttribute)
{
    for (unsigned i = 0; i < cAttribute.TargetCount(); ++i)
        if (IsConnection(cAttribute.Target(i)))
            return cAttribute.Target(i);
    return nullptr;
}

} // namespace

// Both pointers can be exchanged. A null s_pDropSource makes DroppedSign return null, and a null
// s_pEditGui makes the Edit GUI entry do nothing.
QObject *(*AttributeSign::s_pDropSource)(const QDropEvent &) = &RunningDragSource;
void (*AttributeSign::s_pEditGui)(Attribute &) = &GUI::OpenAttributeEditor;

AttributeSign::AttributeSign(AttributeWidget *pWidget) : QLabel(pWidget), m_pWidget(pWidget)
{
    setAcceptDrops(true);
}

void AttributeSign::UpdateImage()
{
    if (!m_pWidget || !m_pWidget->Validate() || !m_pWidget->GetAttribute())
        return;
    const Attribute &cAttribute = *m_pWidget->GetAttribute();
    unsigned iTargets = 0;
    // Three targets of which one is a watch give a count of 2.
    for (unsigned i = 0; i < cAttribute.TargetCount(); ++i)
        if (IsConnection(cAttribute.Target(i)))
            ++iTargets;
    // A node reference is sourced by the node's "THIS": that is no connection to show.
    const bool bSource = cAttribute.Source() && cAttribute.Source()->Name() != QLatin1String("THIS");
    if (bSource && iTargets)
        SetImage(QStringLiteral("Icons/nodeio.png"));
    else if (bSource)
        SetImage(QStringLiteral("Icons/nodeinput.png"));
    else if (iTargets)
        SetImage(QStringLiteral("Icons/nodeoutput.png"));
    else
        SetImage(QStringLiteral("Icons/nodeempty.png"));
    setFixedWidth(16);
    setToolTip(QCoreApplication::translate("kalvex::AttributeSign",
                                           "This icon represents the connection of the attribute.\n"
                                           "left click - drag&drop to another attribute to make a connection.\n"
                                           "right click - bring up a custom menu to manage connections.\n"
                                           "Current connections: source - %1, target(s) - %2")
                   .arg(bSource ? QCoreApplication::translate("kalvex::AttributeSign", "yes")
                                : QCoreApplication::translate("kalvex::AttributeSign", "no"))
                   .arg(iTargets));
}

void AttributeSign::SetImage(const QString &sFile)
{
    QPixmap cPixmap;
    if (!cPixmap.load(sFile))
    {
        // The label keeps the picture it had when the file does not load.
        Kernel()->Log(QStringLiteral("SetImage() : Cannot load image %1\n").arg(sFile));
        return;
    }
    setPixmap(cPixmap);
}

QMimeData *AttributeSign::DragData() const
{
    auto *pData = new QMimeData();
    // An object at address 1a2b travels as "0x1a2b", which DroppedSign reads back in base 16.
    pData->setText(QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(this), 16));
    return pData;
}

void AttributeSign::mousePressEvent(QMouseEvent *pEvent)
{
    if (!m_pWidget || !m_pWidget->Validate())
        return;
    if (pEvent->button() == Qt::LeftButton)
    {
        auto *pDrag = new QDrag(this);
        // The drag object takes ownership of the data.
        pDrag->setMimeData(DragData());
        pDrag->exec(Qt::CopyAction);
    }
    else if (pEvent->button() == Qt::RightButton)
        ShowMenu(pEvent->globalPosition().toPoint());
}

void AttributeSign::ShowMenu(const QPoint &cGlobalPosition)
{
    QMenu cMenu;
    QAction *pRemoveSource = cMenu.addAction(QStringLiteral("Remove Source"));
    QAction *pRemoveTargets = cMenu.addAction(QStringLiteral("Remove All Targets"));
    QAction *pEditGui = detail::CurrentStartupOptions().editGui ? cMenu.addAction(QStringLiteral("Edit GUI")) : nullptr;
    QAction *pChosen = GUI::RunMenu(cMenu, cGlobalPosition);
    // The row may have lost its owner while the menu was open.
    Attribute *pAttribute = m_pWidget->Validate() ? m_pWidget->GetAttribute() : nullptr;
    // A null pChosen must not get past this test: it would equal pEditGui when the option left
    // that entry out.
    if (pAttribute && pChosen)
    {
        if (pChosen == pRemoveSource)
            pAttribute->ClearSource();
        else if (pChosen == pRemoveTargets)
            // The rows' watches stay: the panels that show the attribute keep hearing it.
            while (Attribute *pTarget = FirstRealTarget(*pAttribute))
                pTarget->ClearSource();
        else if (pChosen == pEditGui && s_pEditGui)
            s_pEditGui(*pAttribute);
    }
    // Triggered after the menu closes, whether or not an entry was chosen.
    detail::s_eAttributeEditorChanged.Trigger();
}

void AttributeSign::dragEnterEvent(QDragEnterEvent *pEvent)
{
    // Any text is let in at this point; whether it names a sign is decided at the drop.
    if (pEvent->mimeData()->hasFormat(QStringLiteral("text/plain")))
        pEvent->acceptProposedAction();
    else
        pEvent->ignore();
}

AttributeSign *AttributeSign::DroppedSign(const QDropEvent &cEvent) const
{
    QString sText = cEvent.mimeData() ? cEvent.mimeData()->text().trimmed() : QString();
    if (sText.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        sText = sText.mid(2);
    bool bOk = false;
    const quintptr iAddress = sText.toULongLong(&bOk, 16);
    QObject *pSource = s_pDropSource ? s_pDropSource(cEvent) : nullptr;
    // The text only names the event's own source; it is never taken as a pointer by itself.
    if (!bOk || !pSource || reinterpret_cast<quintptr>(pSource) != iAddress)
        return nullptr;
    // The source may be an object of another class, for which the cast gives null.
    return dynamic_cast<AttributeSign *>(pSource);
}

void AttributeSign::dropEvent(QDropEvent *pEvent)
{
    AttributeSign *pDragged = DroppedSign(*pEvent);
    AttributeWidget *pFrom = pDragged ? pDragged->m_pWidget : nullptr;
    if (pFrom && m_pWidget && pFrom->Validate() && m_pWidget->Validate() && pFrom->GetAttribute() && m_pWidget->GetAttribute())
    {
        // An attribute is not connected to itself, and the change event is skipped too.
        if (pFrom->GetAttribute() == m_pWidget->GetAttribute())
            return;
        // Errors are thrown as pointers. One that arrives here is reported and goes no further, so
        // the change event is still triggered.
        try
        {
            pFrom->GetAttribute()->AddTarget(*m_pWidget->GetAttribute());
        }
        catch (Error *pError)
        {
            pError->Report(QCoreApplication::translate("kalvex::AttributeSign", "Cannot connect attributes: "));
        }
        detail::s_eAttributeEditorChanged.Trigger();
    }
    pEvent->acceptProposedAction();
}

} // namespace kalvex
