#pragma once
// The developer's editor of how one attribute is presented in the property panels.

#include "AttributePointer.h"
#include "EventGate.h"
#include "Node.h"
#include "Store.h"

/// A node with one attribute per presentation parameter of the edited attribute (a check box
/// for "true"/"false" values, a text otherwise), shown in a property panel: changing one sets
/// the parameter on the edited attribute. Its gates "Move up" and "Move down" exchange the
/// order index with the neighbour of the same category, "Distribute width" gives every
/// attribute of the owner the edited one's label width; those three save the owner's class
/// template. The editor deletes itself once the edited attribute's owner is destroyed.
/// Thread-safety: GUI thread only.
class AttributeEditor : public virtual kalvex::Node
{
public:
    explicit AttributeEditor(kalvex::Attribute *pAttribute);
    ~AttributeEditor() override;

    /// The edited attribute; null once its owner is gone.
    kalvex::Attribute *EditedAttribute() const { return m_pEdited; }
    /// The attribute of the parameter of that name, or null.
    kalvex::Attribute *Parameter(const QString &sName) const;
    unsigned ParameterAttributeCount() const { return m_aParameters.ItemCount(); }
    kalvex::Attribute *ParameterAttribute(unsigned iIndex) const { return m_aParameters[iIndex]; }
    kalvex::EventGate &MoveUpGate() { return m_cMoveUp; }
    kalvex::EventGate &MoveDownGate() { return m_cMoveDown; }
    kalvex::EventGate &DistributeWidthGate() { return m_cDistributeWidth; }

    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

private:
    /// Exchanges the index with the nearest one below (up) or above in the same category.
    void Move(bool bUp);
    void DistributeWidth();
    /// Tells the owner's panels and keeps the order and widths in the class template.
    void Publish();

    kalvex::Store<kalvex::Attribute *> m_aParameters{"attributeeditorparameters"};
    kalvex::EventGate m_cMoveUp;
    kalvex::EventGate m_cMoveDown;
    kalvex::EventGate m_cDistributeWidth;
    kalvex::Attribute *m_pEdited;
    /// Watches the edited attribute's owner, whose destruction ends the editor.
    kalvex::AttributePointer<kalvex::Node> m_pOwner;
};

namespace GUI {

/// Opens the editor of the attribute in a new floating panel beside the main window; closing
/// the panel deletes the editor, and the panel closes when the editor goes.
void OpenAttributeEditor(kalvex::Attribute &cAttribute);

} // namespace GUI
