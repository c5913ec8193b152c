// The "Viewport Filters" tab of the main window: a filter that a script adds to the 3D view
// shows as a row once the interface refreshes, whether the tab is in front then or is brought
// to the front later, and the tab's list reaches the view's filters.
#include "MainWindowFixture.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "ViewPortFilter.h"
#include "app/Kalvex.h"
#include "gui/dialogs/Outliner.h"
#include "gui/layers/LayerFilterList.h"
#include "render/SceneView.h"
#include "support/ClassRegistryScope.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

/// A filter that leaves the picture alone, registered for the test only.
class QuietFilter : public ViewPortFilter
{
public:
    int Requirement() const override { return RequireColor; }
    void Process(ViewPortState &) override {}
    const ClassDesc *RuntimeClass() const override { return s_pClass; }
    static inline const ClassDesc *s_pClass = nullptr;
};

/// The main window's own filter list: the oldest list of the chain that shows filters.
GUI::LayerFilterList *WindowFilterList()
{
    GUI::LayerFilterList *pFound = nullptr;
    for (GUI::LayerList *pList = GUI::LayerList::s_pFirst; pList; pList = pList->NextList())
        if (auto *pFilters = dynamic_cast<GUI::LayerFilterList *>(pList))
            pFound = pFilters;
    return pFound;
}

/// Brings the tab that holds the widget to the front, as a click on the tab does.
void BringTabToFront(QWidget *pWidget)
{
    for (QWidget *pPage = pWidget; pPage; pPage = pPage->parentWidget())
        for (QWidget *p = pPage->parentWidget(); p; p = p->parentWidget())
            if (auto *pTabs = qobject_cast<QTabWidget *>(p); pTabs && pTabs->indexOf(pPage) >= 0)
            {
                pTabs->setCurrentWidget(pPage);
                return;
            }
}

class MainWindowFilters : public MainWindowFixture
{
};

} // namespace

TEST_F(MainWindowFilters, AFilterAScriptAddsShowsAfterTheInterfaceRefreshes)
{
    ClassRegistryScope cRegistry;
    QuietFilter::s_pClass = new ClassDesc(ViewPortFilter::StaticClass(), ViewPortFilter::StaticClass(), "QuietFilter",
                                          "Quiet", &CreateInstancesOf<QuietFilter>, 0, 0);
    if (!Start())
        GTEST_SKIP() << "no display";
    SceneView *pView = m_pWindow->View3D();
    GUI::LayerFilterList *pList = WindowFilterList();
    ASSERT_TRUE(pView && pList) << "the tab \"Viewport Filters\" holds a filter list";
    EXPECT_EQ(pList->m_pContainer.Value(), static_cast<ViewPort *>(pView));
    const int iFilters = int(pView->FilterCount());

    // Behind another tab the list catches up when its tab comes to the front.
    pView->AddFilterByName(QStringLiteral("QuietFilter")); // what "addviewportfilter" runs
    Kernel()->RefreshUI();
    BringTabToFront(pList);
    ASSERT_TRUE(pList->isVisible());
    ASSERT_EQ(pList->Tree()->topLevelItemCount(), iFilters + 1);
    EXPECT_EQ(GUI::LayerList::LayerOf(pList->Tree()->topLevelItem(0)), pView->Filter(pView->FilterCount() - 1));

    // In front, at once.
    pView->AddFilterByName(QStringLiteral("QuietFilter"));
    Kernel()->RefreshUI();
    ASSERT_EQ(pList->Tree()->topLevelItemCount(), iFilters + 2);
    EXPECT_EQ(GUI::LayerList::LayerOf(pList->Tree()->topLevelItem(0)), pView->Filter(pView->FilterCount() - 1));
}

} // namespace kalvex::test
