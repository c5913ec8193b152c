#pragma once
/// \file AttributeWidget.h
/// The base of the editor rows that property panels create for attributes.

#include "AttributePointer.h"
#include "AttributeWatch.h"
#include "Node.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

namespace kalvex {

/// A row bound to one attribute: the attribute's name on the left, a value area on the
/// right where a subclass places its controls (`m_pValueLayout`). It is a node that owns
/// a watch named "watch", a target of the edited attribute, so every value change of the
/// attribute, whoever made it, ends in `Update`; a change of the const flag disables or
/// enables the row. The row also follows the attribute's owner: once the owner is gone,
/// `Validate` is false and the boxes' slots write nothing. The attribute must outlive the
/// row or cut the connection first (destroying the attribute does).
/// Thread-safety: GUI thread only.
class AttributeWidget : public QWidget, public virtual Node
{
    Q_OBJECT

public:
    /// Builds the row for the attribute (null gives an empty row that edits nothing). The
    /// base does not use the width; boxes that size their controls do.
    AttributeWidget(QWidget *pParent, int iWidth, Attribute *pAttribute);
    ~AttributeWidget() override;

    /// Copies the attribute's value into the controls; empty in the base.
    virtual void Update();
    /// The value area now spans from left to right; empty in the base.
    virtual void MoveValue(int iLeft, int iRight);
    /// Empty in the base.
    virtual void MoveContent(int iLeft, int iRight, bool bFlag);
    /// Calls `MoveContent`(0, width, flag).
    virtual void ChangeWidth(int iWidth, bool bFlag);

    /// 220 wide and a row high.
    QSize sizeHint() const override;

    Attribute *GetAttribute() const { return m_pAttribute; }
    /// The attribute's owner when the row was built; may be null and may have gone since.
    Node *GetNode() const { return m_pOwner; }
    /// Whether the owner recorded at construction still exists (the same node, not a new
    /// one at its address). A row of an attribute without owner is never valid.
    bool Validate() const;
    /// The edited attribute while it is connected, or null once it went away.
    Attribute *EditedAttribute() const { return m_cWatch.Source(); }
    /// Whether the name began with "<".
    bool AnglePrefix() const { return m_bAnglePrefix; }
    int RowHeight() const { return m_iRowHeight; }
    QLabel &NameLabel() { return m_cLabel; }

    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

protected:
    Attribute *m_pAttribute = nullptr;
    Node *m_pOwner = nullptr;
    int m_iOwnerID = -1;
    AttributeWatch m_cWatch{this, QStringLiteral("watch")};
    bool m_bDestroying = false;
    QLabel m_cLabel;
    QHBoxLayout m_cRowLayout;
    QHBoxLayout *m_pValueLayout = nullptr;
    QHBoxLayout *m_pContentLayout = nullptr;
    QWidget m_cContent;
    float m_fLabelWidth = 0.5f;
    int m_iRowHeight = 20;
    bool m_bAnglePrefix = false;

private:
    /// Tells the row when its owner is destroyed, so `Validate` needs no search.
    AttributePointer<Node> m_cOwnerLink{this, QStringLiteral("owner")};

    void Bind(Attribute *pAttribute);
};

} // namespace kalvex
