#pragma once
/// \file CollapsableContainer.h
/// The generic attribute editor of one node: a column of sections, one per category.

#include "Store.h"

#include <QtWidgets/QFrame>

class QVBoxLayout;

namespace kalvex {
class AttributeWidget;
class Node;
struct Attribute;
} // namespace kalvex

namespace GUI {

class CollapsableFrame;

/// Lays out the rows that a node's attributes make for themselves. From top to bottom: the
/// category "#top", the attributes without category, each named category in the order its
/// first attribute comes in the node's list, then "#bottom". "#top", "#bottom" and the
/// uncategorised section have no header and are always open; a named section starts folded
/// unless its name begins with '-'; other categories beginning with '#', hidden attributes,
/// "THIS" and "eventgate" never show, and a category with nothing to show gets no section.
/// Within a section the rows follow `Attribute::Index`, equal indexes in the node's order.
/// The container owns its sections; the rows belong to the sections' bodies.
/// Thread-safety: GUI thread only.
class CollapsableContainer : public QFrame
{
    Q_OBJECT

public:
    /// bLayoutFlag is handed to the sections and to every row's `ChangeWidth`.
    CollapsableContainer(QWidget *pParent, bool bLayoutFlag);
    ~CollapsableContainer() override;

    /// Deletes the sections and builds them again for the node (null: none).
    void SetNode(kalvex::Node *pNode);
    /// One section for the node's shown attributes of the category, if it has any.
    void AddCategory(kalvex::Node &cNode, const QString &sCategory);
    /// A new section at the bottom; one that is not collapsable opens and hides its header.
    CollapsableFrame *AddFrame(const QString &sTitle, bool bCollapsable);
    /// The last section's `AddLabeledWidget`; nothing without a section.
    void AddLabeledWidget(kalvex::AttributeWidget *pWidget, const QString &sText);
    /// The vertical middle of the attribute's row in the container's coordinates; -1 when
    /// the row is folded away or there is none.
    int AttributeY(const kalvex::Attribute *pAttribute) const;

    const kalvex::Store<CollapsableFrame *> &Frames() const { return m_aFrames; }
    int LabelWidth() const { return m_iLabelWidth; }
    int FieldWidth() const { return m_iFieldWidth; }

    /// The size bounding the sections as laid out.
    QSize sizeHint() const override;

private:
    kalvex::Store<CollapsableFrame *> m_aFrames{"CollapsableContainer lists"};
    QVBoxLayout *m_pLayout;
    int m_iLabelWidth = 100;
    int m_iFieldWidth = 100;
    bool m_bLayoutFlag;
};

} // namespace GUI
