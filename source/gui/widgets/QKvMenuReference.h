#pragma once
// The hidden menu that holds the actions of a `QKvMenu`, so that the style lays them out and
// describes them as it does for any menu.

#include <QtWidgets/QMenu>

/// Never shown. Its action geometry sizes the `QKvMenu`'s items and its style options draw
/// them; an action triggered here is announced by the `QKvMenu` above it as well.
/// Thread-safety: GUI thread only.
class QKvMenuReference : public QMenu
{
public:
    explicit QKvMenuReference(QWidget *pParent) : QMenu(pParent) {}

    /// The menu's own description of one of its entries.
    using QMenu::initStyleOption;
};
