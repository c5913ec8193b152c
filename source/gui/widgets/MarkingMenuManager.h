#pragma once
// The process-wide manager of marking menus over the marking-menu library's controller.

#include "gui/widgets/MarkingMenuInstance.h"

#include <QtCore/QMap>
#include <QtCore/QPoint>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace GUI {

/// Made on first use with `Instance` and never destroyed. Its construction takes the
/// library's controller and applies its options with theme 1 and layout 0.
/// Thread-safety: GUI thread only.
class MarkingMenuManager
{
public:
    /// Shows a built menu at a global screen position and answers the chosen item's name, or
    /// an empty text when the menu was dismissed.
    using Runner = std::function<QString(const MarkingMenuInstance &cMenu, const QPoint &cPosition)>;

    static MarkingMenuManager &Instance();

    /// The names of the radial menus, one per tool group, in the order they are offered.
    const QStringList &GroupNames() const { return m_aGroupNames; }
    /// Set while a marking menu is shown: a press then starts no drag in the 3D view.
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }

    /// Adds or replaces the template of the name in the first (or second) template set.
    void SetTemplate(const QString &sName, const MarkingMenuInstance &cTemplate, bool bSecond = false);
    /// Forgets every template.
    void ClearTemplates();
    /// Reads every template file ("*.xml") of the folder into the first set (the second with
    /// bSecond), replacing templates of the same name, and answers how many were read. A file
    /// that is no template is logged and skipped; a missing folder reads nothing.
    int LoadTemplates(const QString &sFolder, bool bSecond = false);
    /// The folder of the templates shipped with the program: "MarkingMenus" beside it.
    static QString ProgramTemplateFolder();
    /// A new menu from the template of the name (first set first, then the second), owned by
    /// the caller; null after logging "Cannot found marking menu template for %1" when there
    /// is none.
    std::unique_ptr<MarkingMenuInstance> BuildMenu(const QString &sName) const;
    /// Shows the menu at the global position and answers the chosen item's name; empty when
    /// nothing was chosen or the menu is null. A run that cannot ask the user chooses nothing.
    QString Popup(const MarkingMenuInstance *pMenu, const QPoint &cPosition);
    /// Replaces how menus are shown (null: the built-in pop-up) and returns the previous one.
    Runner SetRunner(Runner fRunner);

private:
    MarkingMenuManager();

    QStringList m_aGroupNames;
    bool m_bBusy = false;
    QMap<QString, MarkingMenuInstance> m_aTemplates[2];
    Runner m_fRunner;
};

} // namespace GUI
