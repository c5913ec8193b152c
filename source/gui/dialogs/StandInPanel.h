#pragma once
// The panel opened for a registered window type whose own window this build does not have:
// an empty panel that carries the type's class name, so that tabs, menus and saved layouts
// that name the type keep working.

#include "gui/dialogs/DialogFactory.h"

#include <QtWidgets/QWidget>

namespace GUI {

/// An empty panel named after its window type.
/// Thread-safety: GUI thread only.
class StandInPanel : public QWidget
{
    Q_OBJECT

public:
    StandInPanel(const QString &sKind, QWidget *pParent, const QString &sName);
    ~StandInPanel() override;

    const QString &Kind() const { return m_sKind; }

    /// Makes a panel for the one kind it is built with.
    struct Factory : DialogFactory
    {
        explicit Factory(const char *pKind) : m_pKind(pKind) {}
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
        const char *m_pKind;
    };

private:
    QString m_sKind;
};

} // namespace GUI
