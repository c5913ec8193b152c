#pragma once
// The factory of one dialog kind that can be opened by its class name.

#include <QtCore/QString>

class QWidget;

namespace GUI {

/// Each dialog class that can be opened by name nests a `Factory` derived from this; its
/// `Create` answers only to its own class name (exactly, case-sensitively). Factories hold
/// no state and live for the whole process.
struct DialogFactory
{
    virtual ~DialogFactory() = default;
    /// The new dialog with (parent, name) when the kind is this factory's class; else null.
    virtual QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const;
};

} // namespace GUI
