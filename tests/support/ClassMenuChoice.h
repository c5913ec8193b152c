#pragma once
// Answers the pop-up menus that hold class menus (the node menu) as a user would: the class
// menu of one class opens and the entry of one text is chosen in it.

#include "gui/dialogs/ClassMenu.h"
#include "gui/dialogs/MenuRunner.h"

#include <QtCore/QPoint>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace kalvex::test {

/// Installed as the menu runner while it lives. Each run opens the class menu of the chosen
/// class (the menu's about-to-show), triggers its entry of the chosen text and answers it;
/// null without such a menu or entry. Keeps where the menu was shown and what the class menu
/// of the class offered (the menus are gone once the run ends).
class ClassMenuChoice
{
public:
    ClassMenuChoice()
    {
        m_fPrevious = GUI::SetMenuRunner([this](QMenu &cMenu, const QPoint &cAt) -> QAction * {
            m_cShownAt = cAt;
            for (QAction *pAction : cMenu.actions())
            {
                auto *pClassMenu = qobject_cast<GUI::ClassMenu *>(pAction->menu());
                if (!pClassMenu || pClassMenu->Class() != m_pClass)
                    continue;
                m_bMetClass = true;
                m_sNewNodeText = pClassMenu->NewNodeText();
                m_bOpensProperties = pClassMenu->OpensProperties();
                emit pClassMenu->aboutToShow();
                for (QAction *pEntry : pClassMenu->actions())
                    if (pEntry->text() == m_sEntry)
                    {
                        pEntry->trigger();
                        return pEntry;
                    }
            }
            return nullptr;
        });
    }
    ~ClassMenuChoice() { GUI::SetMenuRunner(m_fPrevious); }
    ClassMenuChoice(const ClassMenuChoice &) = delete;
    ClassMenuChoice &operator=(const ClassMenuChoice &) = delete;

    /// What the next runs choose.
    void Pick(const ClassDesc *pClass, const QString &sEntry)
    {
        m_pClass = pClass;
        m_sEntry = sEntry;
    }

    QPoint m_cShownAt;
    bool m_bMetClass = false;
    QString m_sNewNodeText;
    bool m_bOpensProperties = false;

private:
    GUI::MenuRunner m_fPrevious;
    const ClassDesc *m_pClass = nullptr;
    QString m_sEntry;
};

} // namespace kalvex::test
