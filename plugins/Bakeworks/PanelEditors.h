#pragma once
// What the extraction dialog does to every page it shows: a label before each setting's
// editor, and value editors that take the mouse wheel only while they have the focus.

#include <QtCore/QObject>

class QWidget;

namespace kalvex::bakeworks {

/// Puts a label with the setting's name (and its tool tip) before every attribute editor
/// below the root that shows none of its own: a check box or radio button with a text, or a
/// label already there, names itself.
void LabelAttributeEditors(QWidget &cRoot);

/// Turns the wheel away from the combo boxes, spin boxes and sliders below a root unless they
/// have the focus: the wheel then scrolls the page as it does everywhere else, instead of
/// changing a value under the pointer on its way. Such editors take the focus by a click or
/// the Tab key, not by the wheel.
class WheelGuard : public QObject
{
public:
    using QObject::QObject;
    /// Guards every such editor below the root (again for ones guarded before).
    void Guard(QWidget &cRoot);
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;
};

} // namespace kalvex::bakeworks
