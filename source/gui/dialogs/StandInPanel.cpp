/*
 * Provides an empty widget that remembers the window kind it stands for, and a factory that makes
 * it only for its own kind.
 */
#include "gui/dialogs/StandInPanel.h"

namespace GUI {

StandInPanel::StandInPanel(const QString &sKind, QWidget *pParent, const QString &sName) : QWidget(pParent), m_sKind(sKind)
{
    // An unnamed panel can still be found by its kind.
    setObjectName(sName.isEmpty() ? sKind : sName);
}

StandInPanel::~StandInPanel() = default;

QWidget *StandInPanel::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String(m_pKind) ? new StandInPanel(sKind, pParent, sName) : nullptr;
}

} // namespace GUI
