#pragma once
// What the option panel and extraction dialog tests share: a scene of three geometries with
// one, two and three levels and an extraction operation in it shown in its dialog, the
// scripted Save-as dialog and level menu, and look-ups of the panels' controls.

#include "Bakeworks/ComponentUI.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/TextureExtractionDialog.h"

#include "ImageStore/ImageStore.h"
#include "gui/GuiApplication.h"
#include "objectmodel/KernelFileDialogs.h"
#include "scene/SceneTestSupport.h"
#include "support/TestMeshes.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kalvex::test {

/// "Alpha" (a cube of three levels, 6, 24 and 96 faces, level 1 active), "Beta" (a cube of
/// one level) and "Gamma" (a grid of two levels, 500 and 2000 faces), in this scene order, and an operation (a child of the scene) whose
/// lists start empty. `Open` shows its dialog.
struct PanelScene
{
    /// The operation is a `Mapper`, or what the factory makes.
    explicit PanelScene(Mapper *(*pMakeOperation)() = nullptr)
    {
        GuiApplication();
        // The utilizers' file types come from the image implementation, linked here.
        EXPECT_NE(ImageStore::StaticClass(), nullptr);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_pAlpha = m_cScene.AddGeometry(Cube(), 3);
        m_pAlpha->SetName(QStringLiteral("Alpha"));
        EXPECT_TRUE(m_pAlpha->ChangeActiveLevel(SceneFixture::Level(*m_pAlpha, 1)));
        m_pBeta = m_cScene.AddGeometry(Cube(), 1);
        m_pBeta->SetName(QStringLiteral("Beta"));
        m_pGamma = m_cScene.AddGeometry(Grid(25, 20), 2);
        m_pGamma->SetName(QStringLiteral("Gamma"));
        Mapper *pOperation = pMakeOperation ? pMakeOperation() : new Mapper();
        m_cScene.m_pScene->AddChild(pOperation);
        m_pOperation = pOperation;
    }
    ~PanelScene()
    {
        delete m_pDialog.data();
        FlushDeletes();
        if (m_pOperation)
            delete m_pOperation.data();
        QLocale::setDefault(QLocale::c());
    }
    PanelScene(const PanelScene &) = delete;
    PanelScene &operator=(const PanelScene &) = delete;

    TextureExtractionDialog &Open()
    {
        m_pDialog = dynamic_cast<TextureExtractionDialog *>(m_pOperation->CreatePropertiesWindow(nullptr));
        EXPECT_TRUE(m_pDialog);
        return *m_pDialog;
    }

    /// The dialog's panel of the component class.
    template <class Panel>
    Panel *PanelOf(const char *pComponentClass)
    {
        for (int i = 0; m_pDialog && i < m_pDialog->PanelCount(); ++i)
            if (auto *p = dynamic_cast<Panel *>(m_pDialog->Panel(i));
                p && p->PanelComponent()->RuntimeClass()->Name() == QLatin1String(pComponentClass))
                return p;
        return nullptr;
    }

    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::vector<SubdivisionLevel *> Targets() const
    {
        std::vector<SubdivisionLevel *> a;
        for (uint32_t i = 0; i < m_pOperation->m_aTargets.Count(); ++i)
            a.push_back(m_pOperation->m_aTargets.Level(i));
        return a;
    }
    std::vector<SubdivisionLevel *> Sources() const
    {
        std::vector<SubdivisionLevel *> a;
        for (unsigned i = 0; i < m_pOperation->SourceCount(); ++i)
            a.push_back(m_pOperation->Source(i));
        return a;
    }

    SceneFixture m_cScene;
    XGeometry *m_pAlpha = nullptr, *m_pBeta = nullptr, *m_pGamma = nullptr;
    struct OperationHandle
    {
        Mapper *m_p = nullptr;
        const Node *m_pNode = nullptr; ///< taken while the operation lives: a gone one is not read
        int m_iID = 0;
        OperationHandle &operator=(Mapper *p)
        {
            m_p = p;
            m_pNode = p;
            m_iID = p ? p->ID() : 0;
            return *this;
        }
        /// Null once the operation is gone (destroyed by the dialog).
        Mapper *data() const { return m_p && Node::ByID(m_iID) == m_pNode ? m_p : nullptr; }
        Mapper *operator->() const { return data(); }
        explicit operator bool() const { return data() != nullptr; }
    } m_pOperation;
    QPointer<TextureExtractionDialog> m_pDialog;
};

/// Replaces the kernel's Save-as dialog while it lives: records what would be shown and
/// answers the scripted name and filter (an empty name cancels).
struct ScriptedSaveAs
{
    ScriptedSaveAs(const QString &sName, const QString &sFilter) : m_sName(sName), m_sFilter(sFilter)
    {
        m_cSaved = detail::s_cFileDialogShows;
        s_pActive = this;
        detail::s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                    const QString &sFilters, QString *pSelected,
                                                    QFileDialog::Options eOptions) {
            ScriptedSaveAs &c = *s_pActive;
            ++c.m_iShown;
            c.m_sCaption = sCaption;
            c.m_sFolder = sFolder;
            c.m_sFilters = sFilters;
            c.m_sOfferedFilter = pSelected ? *pSelected : QString();
            c.m_eOptions = eOptions;
            if (pSelected)
                *pSelected = c.m_sFilter;
            return c.m_sName;
        };
    }
    ~ScriptedSaveAs()
    {
        detail::s_cFileDialogShows = m_cSaved;
        s_pActive = nullptr;
    }
    ScriptedSaveAs(const ScriptedSaveAs &) = delete;
    ScriptedSaveAs &operator=(const ScriptedSaveAs &) = delete;

    QString m_sName, m_sFilter;
    int m_iShown = 0;
    QString m_sCaption, m_sFolder, m_sFilters, m_sOfferedFilter;
    QFileDialog::Options m_eOptions;
    detail::FileDialogShows m_cSaved;
    static inline ScriptedSaveAs *s_pActive = nullptr;
};

/// Replaces the level menu while it lives: records the entries' texts and data and picks
/// the entry of the index (none for −1).
struct ScriptedLevelMenu
{
    explicit ScriptedLevelMenu(int iPick) : m_iPick(iPick)
    {
        m_pSaved = ComponentUI::s_pRunLevelMenu;
        s_pActive = this;
        ComponentUI::s_pRunLevelMenu = [](QMenu &cMenu) -> QAction * {
            ScriptedLevelMenu &c = *s_pActive;
            ++c.m_iShown;
            c.m_aTexts.clear();
            c.m_aData.clear();
            for (QAction *pAction : cMenu.actions())
            {
                c.m_aTexts << pAction->text();
                c.m_aData << pAction->data().toInt();
            }
            return c.m_iPick >= 0 && c.m_iPick < cMenu.actions().size() ? cMenu.actions()[c.m_iPick] : nullptr;
        };
    }
    ~ScriptedLevelMenu()
    {
        ComponentUI::s_pRunLevelMenu = m_pSaved;
        s_pActive = nullptr;
    }
    ScriptedLevelMenu(const ScriptedLevelMenu &) = delete;
    ScriptedLevelMenu &operator=(const ScriptedLevelMenu &) = delete;

    int m_iPick;
    int m_iShown = 0;
    QStringList m_aTexts;
    QList<int> m_aData;
    ComponentUI::LevelMenuRunner m_pSaved;
    static inline ScriptedLevelMenu *s_pActive = nullptr;
};

} // namespace kalvex::test
