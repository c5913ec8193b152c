#pragma once
/// \file AttributePanel.h
/// A plain panel of a node's settings: one row per shown attribute.

#include <QtWidgets/QWidget>

namespace kalvex {
class Node;
struct Attribute;
} // namespace kalvex

namespace GUI {

/// Lists the node's attributes in the order they were declared, one row each: the editor the
/// attribute answers (`Attribute::CreateEditorWidget`), which shows the name. Left out:
/// hidden attributes, the node's own "THIS", watches, attributes without an editor, and those
/// of a category beginning with "#" other than "#top" and "#bottom". The rows are built once;
/// the editors follow the values from then on.
/// Thread-safety: GUI thread only.
class AttributePanel : public QWidget
{
    Q_OBJECT

public:
    AttributePanel(QWidget *pParent, kalvex::Node &cNode);
    ~AttributePanel() override;

    /// Whether the panel gives the attribute a row.
    static bool IsShown(const kalvex::Attribute &cAttribute);
};

} // namespace GUI
