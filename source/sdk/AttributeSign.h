#pragma once
/// \file AttributeSign.h
/// The small picture beside an attribute row that shows and edits its connections.

#include <QtWidgets/QLabel>

class QDropEvent;
class QMimeData;

namespace kalvex {

struct Attribute;
class AttributeWidget;

/// A 16-pixel label whose picture tells whether the row's attribute has a source, targets,
/// both or neither (watches of rows do not count, nor the "THIS" source of a node
/// reference). Dragging it onto another sign makes its attribute the source of that one;
/// its context menu removes the source or every real target and, when the program runs
/// with the `editgui` switch, edits the attribute's GUI.
/// Thread-safety: GUI thread only.
class AttributeSign : public QLabel
{
public:
    explicit AttributeSign(AttributeWidget *pWidget);

    /// Picks the picture and the tool tip from the attribute's current connections.
    void UpdateImage();

    /// The drag's data: the text "0x" and this sign's address in lower-case hexadecimal.
    QMimeData *DragData() const;

    AttributeWidget *Widget() const { return m_pWidget; }

    /// Where a drop event came from; by default the running drag's source. Tests replace it,
    /// since a drag cannot be driven.
    static QObject *(*s_pDropSource)(const QDropEvent &cEvent);
    /// Opens the attribute GUI editor for the attribute in a floating panel; tests replace it.
    static void (*s_pEditGui)(Attribute &cAttribute);

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void dragEnterEvent(QDragEnterEvent *pEvent) override;
    void dropEvent(QDropEvent *pEvent) override;

private:
    /// Shows the picture; a picture that cannot load is logged and the old one kept.
    void SetImage(const QString &sFile);
    void ShowMenu(const QPoint &cGlobalPosition);
    /// The sign the dropped text names: only the event's own source, and only a sign.
    AttributeSign *DroppedSign(const QDropEvent &cEvent) const;

    AttributeWidget *m_pWidget;
};

} // namespace kalvex
