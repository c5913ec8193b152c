#pragma once
// File choosers that record how they were asked and answer a prepared file name, and a menu
// runner that picks an entry by its text path, for the file name boxes.

#include "gui/dialogs/MenuRunner.h"
#include "objectmodel/KernelFileDialogs.h"

#include <QtWidgets/QMenu>

#include <vector>

namespace kalvex::test {

/// One chooser call.
struct ChooserCall
{
    bool m_bSave = false;
    QString m_sCaption;
    QString m_sFolder;
    QString m_sFilter;
    QFileDialog::Options m_eOptions;
};

/// Replaces the open and save choosers while it lives; each call is recorded and answered
/// with `m_sAnswer` (empty: cancelled).
class RecordingChoosers
{
public:
    RecordingChoosers() : m_cSaved(detail::s_cFileDialogShows)
    {
        s_pCurrent = this;
        detail::s_cFileDialogShows.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                    const QString &sFilter, QString *, QFileDialog::Options eOptions) {
            return s_pCurrent->Record(false, sCaption, sFolder, sFilter, eOptions);
        };
        detail::s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                    const QString &sFilter, QString *, QFileDialog::Options eOptions) {
            return s_pCurrent->Record(true, sCaption, sFolder, sFilter, eOptions);
        };
    }
    ~RecordingChoosers()
    {
        detail::s_cFileDialogShows = m_cSaved;
        s_pCurrent = nullptr;
    }
    RecordingChoosers(const RecordingChoosers &) = delete;
    RecordingChoosers &operator=(const RecordingChoosers &) = delete;

    std::vector<ChooserCall> m_aCalls;
    QString m_sAnswer;

private:
    QString Record(bool bSave, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                   QFileDialog::Options eOptions)
    {
        m_aCalls.push_back({bSave, sCaption, sFolder, sFilter, eOptions});
        return m_sAnswer;
    }

    static inline RecordingChoosers *s_pCurrent = nullptr;
    detail::FileDialogShows m_cSaved;
};

/// Runs menus without showing them: records the top level's texts and chooses the entry
/// reached by the texts of `m_aPath` (a submenu's title, then its entry); an empty path
/// closes the menu.
class PickingMenus
{
public:
    PickingMenus()
    {
        m_fPrevious = GUI::SetMenuRunner([this](QMenu &cMenu, const QPoint &) -> QAction * {
            m_pLastMenu = &cMenu;
            m_aTopTexts.clear();
            for (QAction *pAction : cMenu.actions())
                m_aTopTexts.push_back(pAction->text());
            QMenu *pLevel = &cMenu;
            QAction *pChosen = nullptr;
            for (const QString &sText : m_aPath)
            {
                pChosen = nullptr;
                for (QAction *pAction : pLevel ? pLevel->actions() : QList<QAction *>())
                    if (pAction->text() == sText)
                        pChosen = pAction;
                pLevel = pChosen ? pChosen->menu() : nullptr;
            }
            m_fInspect(cMenu);
            return pChosen;
        });
    }
    ~PickingMenus() { GUI::SetMenuRunner(m_fPrevious); }
    PickingMenus(const PickingMenus &) = delete;
    PickingMenus &operator=(const PickingMenus &) = delete;

    std::vector<QString> m_aPath;
    std::vector<QString> m_aTopTexts;
    /// Called with the open menu before the choice is answered.
    std::function<void(QMenu &)> m_fInspect = [](QMenu &) {};
    QMenu *m_pLastMenu = nullptr;

private:
    GUI::MenuRunner m_fPrevious;
};

} // namespace kalvex::test
