/*
 * Turns the presentation parameters of one attribute into attributes of a node of its own, so that
 * a property panel can edit them. Changes come back through OnNodeEvent, which either sets the
 * parameter on the edited attribute or runs one of the three gates. Moving and distributing both
 * end in Publish, which announces the change and saves the owner's template. A null m_pEdited
 * means that the owner is gone, and from then on parameter changes and gates are ignored.
 */
#include "gui/dialogs/AttributeEditor.h"

#include "Kernel.h"
#include "gui/dialogs/FloatingPanel.h"

#include <QtCore/QCoreApplication>

namespace {

// The floating panel of an editor, which owns the editor it shows.
class AttributeEditorPanel : public GUI::FloatingPanel
{
public:
    AttributeEditorPanel(QWidget *pParent, AttributeEditor *pEditor) : FloatingPanel(pParent, pEditor, false) {}
    ~AttributeEditorPanel() override { delete ShownNode(); }
};

} // namespace

AttributeEditor::AttributeEditor(kalvex::Attribute *pAttribute)
    : m_cMoveUp(this, QStringLiteral("Move up")), m_cMoveDown(this, QStringLiteral("Move down")),
      m_cDistributeWidth(this, QStringLiteral("Distribute width")), m_pEdited(pAttribute), m_pOwner(this, QString())
{
    SetName(QCoreApplication::translate("AttributeEditor", "Editing attribute: %1").arg(pAttribute->ID()));
    for (kalvex::EventGate *pGate : {&m_cMoveUp, &m_cMoveDown, &m_cDistributeWidth})
        pGate->SetCategory(QStringLiteral("#bottom"), false);
    // Events about the owner node reach OnNodeEvent under this hidden pointer attribute, which is
    // how its destruction is noticed.
    m_pOwner.SetValue(pAttribute->Owner(), kalvex::Attribute::tfSilent);
    m_pOwner.SetVisible(false);

    const unsigned iCount = pAttribute->ParameterCount();
    for (unsigned i = 0; i < iCount; ++i)
    {
        const QString sName = pAttribute->ParameterName(i);
        const QString sValue = pAttribute->ParameterValue(i);
        kalvex::Attribute *pParameter = nullptr;
        // The kind is settled once, by the value found at opening: a parameter that reads "true"
        // gets a bool attribute, one that reads "12" a text.
        if (sValue == QLatin1String("true") || sValue == QLatin1String("false"))
            pParameter = new kalvex::AttributeInstance<bool>(this, sName);
        else
            pParameter = new kalvex::AttributeInstance<QString>(this, sName);
        pParameter->SetFromString(sValue, kalvex::Attribute::tfSilent);
        // Added only after it has its value: OnNodeEvent passes on just those attributes it finds
        // in this list, so the initial fill is not written back.
        m_aParameters.Add(pParameter);
    }
}

AttributeEditor::~AttributeEditor()
{
    for (kalvex::Attribute *pParameter : m_aParameters)
        delete pParameter;
}

kalvex::Attribute *AttributeEditor::Parameter(const QString &sName) const
{
    for (kalvex::Attribute *pParameter : m_aParameters)
        if (pParameter->ID() == sName)
            return pParameter;
    return nullptr;
}

void AttributeEditor::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    if (&cAttribute == &m_pOwner)
    {
        // Never deleted inside the owner's destruction: the next deferred pass ends the editor.
        if (eType == kalvex::etNodeDestroyed)
        {
            m_pEdited = nullptr;
            // Until that pass the editor lives on with m_pEdited null, and the check further down
            // keeps it from using the lost attribute.
            RequestDeferredEvent(m_pOwner);
        }
        else if (eType == kalvex::etDeferred && !m_pEdited)
            delete this;
        // The object may have just deleted itself, so nothing after that point may touch a member.
        return;
    }
    if (eType != kalvex::etValueChanged || !m_pEdited)
        return;
    if (&cAttribute == &m_cMoveUp || &cAttribute == &m_cMoveDown)
        Move(&cAttribute == &m_cMoveUp);
    else if (&cAttribute == &m_cDistributeWidth)
        DistributeWidth();
    else if (Parameter(cAttribute.ID()) == &cAttribute)
        m_pEdited->SetParameterValue(cAttribute.ID(), cAttribute.AsString(0));
}

void AttributeEditor::Move(bool bUp)
{
    kalvex::Node *pOwner = m_pEdited->Owner();
    if (!pOwner)
        return;
    const int iIndex = m_pEdited->Index();
    kalvex::Attribute *pNeighbour = nullptr;
    const unsigned iCount = pOwner->AttributeCount();
    for (unsigned i = 0; i < iCount; ++i)
    {
        kalvex::Attribute *pOther = pOwner->AttributeByIndex(int(i));
        if (!pOther || pOther->Category() != m_pEdited->Category())
            continue;
        const int iOther = pOther->Index();
        // The strict comparison also rules out the edited attribute itself. With indices 10, 20,
        // 30 and 40, moving 40 up tries 10, then 20, and settles on 30.
        const bool bOnSide = bUp ? iOther < iIndex : iOther > iIndex;
        const bool bNearer = !pNeighbour || (bUp ? iOther > pNeighbour->Index() : iOther < pNeighbour->Index());
        if (bOnSide && bNearer)
            pNeighbour = pOther;
    }
    // The first or last of its category has no neighbour on that side, so nothing is changed or
    // saved.
    if (!pNeighbour)
        return;
    m_pEdited->SetIndex(pNeighbour->Index());
    // The two indices are swapped, not renumbered: 30 and 40 become 40 and 30, and the others keep
    // theirs.
    pNeighbour->SetIndex(iIndex);
    Publish();
}

void AttributeEditor::DistributeWidth()
{
    kalvex::Node *pOwner = m_pEdited->Owner();
    if (!pOwner)
        return;
    const float fWidth = m_pEdited->LabelWidth();
    const unsigned iCount = pOwner->AttributeCount();
    for (unsigned i = 0; i < iCount; ++i)
        if (kalvex::Attribute *pOther = pOwner->AttributeByIndex(int(i)))
            pOther->SetLabelWidth(fWidth);
    pOwner->ThisAttribute().LogTargets();
    Publish();
}

// Callers must have checked that the edited attribute has an owner.
void AttributeEditor::Publish()
{
    kalvex::Node *pOwner = m_pEdited->Owner();
    pOwner->ThisAttribute().StartEvent(kalvex::etParametersChanged);
    // A listener of the event may have destroyed the owner.
    if (m_pEdited)
        pOwner->SaveTemplate(QString(), false);
}

namespace GUI {

void OpenAttributeEditor(kalvex::Attribute &cAttribute)
{
    new AttributeEditorPanel(kalvex::Kernel()->MainWindow(), new AttributeEditor(&cAttribute));
}

} // namespace GUI
