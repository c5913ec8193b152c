#pragma once
// The hand-made panels of the properties window, by the kind they show.

#include <QtCore/QString>

class QWidget;

namespace GUI {

class PropertyList;

/// Whether the kind has a hand-made panel ("Brush", "Stamp", "Curve").
bool HasKindPanel(const QString &sKind);
/// A new panel for the kind in the owner: the brush page for "Brush" and "Stamp", the curve
/// page for "Curve"; for any other kind the plain `PropertyList`.
PropertyList *CreateKindPanel(const QString &sKind, QWidget *pOwner);

/// Makes the panels in place of the table (tests count refreshes with it); null restores
/// the table. Returns the maker installed before.
using KindPanelMaker = PropertyList *(*)(const QString &sKind, QWidget *pOwner);
KindPanelMaker InstallKindPanelMaker(KindPanelMaker pMaker);

} // namespace GUI
