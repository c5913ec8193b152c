#pragma once
// The process-wide manager of marking menus: reads the menu templates, builds menus from them
// and shows them through the marking-menu library's controller.

#include "gui/widgets/MarkingMenuInstance.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtXml/QDomElement>

#include <memory>

namespace Radialcmd {
class Controller;
} // namespace Radialcmd

namespace GUI {

/// Made on first use and never destroyed. Construction takes the library's controller, sets
/// its theme to 1 and its layout to 0, and reads every "*.xml" file of the folder "Radialcmd"
/// below the working folder. Problems with the templates only go to the log.
/// Thread-safety: GUI thread only.
class MarkingMenuManager
{
public:
    static MarkingMenuManager &Instance();

    /// The names of the context templates (true) or of the plain ones (false), in name order.
    QStringList TemplateNames(bool bContext) const;
    /// A new menu from the template of the name (the plain one first), owned by the caller;
    /// null after a log line when no template has the name.
    std::unique_ptr<MarkingMenuInstance> CreateMarkingMenu(const QString &sName);
    /// Shows the menu with its centre at the global position and answers the chosen item's
    /// name; empty for a null menu, a cancelled one, or while another menu is showing.
    QString Show(const MarkingMenuInstance *pMenu, int iX, int iY);
    /// Closes an open marking menu.
    void Dismiss();
    /// True exactly while `Show` waits for the pop-up.
    bool IsShowing() const { return m_bShowing; }
    /// Whether the library's controller has a menu open.
    bool IsControllerActive() const;

    /// Forgets the templates and reads the folder "Radialcmd" below the working folder again.
    void LoadTemplates();
    /// Reads one template file, keeping the templates it gives.
    void LoadTemplateFile(const QString &sPath);

private:
    MarkingMenuManager();

    std::unique_ptr<Radialcmd::Controller> m_pController;
    QMap<QString, QDomElement> m_aPlain;
    QMap<QString, QDomElement> m_aContext;
    bool m_bShowing = false;
};

} // namespace GUI
