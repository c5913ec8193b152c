#pragma once
// What the brush page tests share: preferences, a current scene, a controller whose widgets
// and named-function dispatcher record what they are asked, a current brush and a properties
// window that holds the brush page.

#include "Preferences.h"
#include "brush/Brush.h"
#include "brush/Stamp.h"
#include "gui/CurrentScene.h"
#include "gui/GuiApplication.h"
#include "gui/brushes/BrushProperties.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {

/// The controller's widgets, recording the calls the page leads to.
class BrushPageWidgets : public GUI::InterfaceWidgets
{
public:
    void AddHUDMessage(int iCategory, bool, int, const QString &) override
    {
        m_aCalls << QStringLiteral("hud %1").arg(iCategory);
    }
    void UpdateMenuChecks() override { m_aCalls << QStringLiteral("menu checks"); }
    void RedrawView() override { m_aCalls << QStringLiteral("redraw"); }

    QStringList m_aCalls;
};

/// The named functions the controller ran: "<event kind> <name>".
inline QStringList &BrushPageDispatched()
{
    static QStringList s_aCalls;
    return s_aCalls;
}

class BrushPageFixture : public testing::Test
{
protected:
    BrushPageFixture()
    {
        GuiApplication();
        m_pPreferences->temppath.SetValue(m_cFolder.path(), 0);
        m_pPreviousWidgets = GUI::Interface::SetWidgets(&m_cWidgets);
        BrushPageDispatched().clear();
        m_fPreviousDispatcher = GUI::Interface::SetDispatcher([](GUI::Interface &, int iKind, const QString &sName) {
            if (!sName.isNull())
                BrushPageDispatched() << QStringLiteral("%1 %2").arg(iKind).arg(sName);
        });
        m_pInterface = std::make_unique<GUI::Interface>();
        m_cBrush.m_bFlag = true;
        m_pInterface->SetCurrentBrush(&m_cBrush);
    }
    ~BrushPageFixture() override
    {
        m_pDialog.reset();
        m_pInterface.reset();
        GUI::Interface::SetDispatcher(m_fPreviousDispatcher);
        GUI::Interface::SetWidgets(m_pPreviousWidgets);
    }

public:
    /// The page of a new properties window asked for the brush kind.
    GUI::BrushProperties &Page()
    {
        if (!m_pDialog)
        {
            m_pDialog = std::make_unique<GUI::PropertiesDialog>();
            m_pDialog->ShowType(QStringLiteral("Brush"), nullptr);
        }
        return *m_pDialog->BrushPage();
    }
    template <class T>
    T *Find(const char *pName)
    {
        return Page().findChild<T *>(QLatin1String(pName));
    }
    GUI::Interface &I() { return *m_pInterface; }
    Preferences &Prefs() { return *m_pPreferences; }

    QTemporaryDir m_cFolder;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    CurrentScene m_cScene;
    BrushPageWidgets m_cWidgets;
    std::unique_ptr<GUI::Interface> m_pInterface;
    ::Brush m_cBrush{QStringLiteral("Sculpt"), QStringLiteral("Sculpt"), 1, QStringLiteral("sculpting")};
    std::unique_ptr<GUI::PropertiesDialog> m_pDialog;

private:
    GUI::InterfaceWidgets *m_pPreviousWidgets = nullptr;
    GUI::Interface::Dispatcher m_fPreviousDispatcher = nullptr;
};

} // namespace kalvex::test
