#pragma once
// The table of dialog kinds that the main window lists and opens by class name, and that
// the tab panels use to put dialogs into tabs. GUI thread only.

#include "gui/dialogs/DialogFactory.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QWidget;

namespace GUI {

/// Four parallel lists, indexed alike: factory, class name (the key), label and label
/// translated in the context "GUI::Dialog". Filled once at start-up; never shrinks.
struct DialogKinds
{
    QList<const DialogFactory *> m_aFactories;
    QStringList m_aClassNames;
    QStringList m_aLabels;
    QStringList m_aTranslatedLabels;

    /// The process-wide table.
    static DialogKinds &Table();
};

/// Appends the framework's dialog kinds to the table, in their fixed order.
void RegisterDialogKinds();
/// The dialog made by the first row whose class name is the kind; null when none matches.
QWidget *CreateDialog(const QString &sKind, QWidget *pParent, const QString &sName);
/// The window of the first registered type with the class name (the tab panels re-create
/// windows in tabs with it); null when none matches. The same registry as `CreateDialog`.
inline QWidget *CreateRegisteredWindow(const QString &sClassName, QWidget *pParent, const QString &sName)
{
    return CreateDialog(sClassName, pParent, sName);
}

} // namespace GUI
