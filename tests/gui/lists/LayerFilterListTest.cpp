// The "Viewport Filters" panel over a view of its own and two filter classes registered by
// the test: the "New Filter" entries, adding, deleting and selecting filters, the recorded
// lines, and the factory.
#include "gui/layers/LayerFilterList.h"

#include "ClassDesc.h"
#include "ViewPort.h"
#include "ViewPortFilter.h"
#include "gui/dialogs/Outliner.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/TextSlider.h"
#include "render/SceneViewLink.h"
#include "support/ClassRegistryScope.h"
#include "support/ScriptCapture.h"
#include "support/ServiceFixture.h"

#include "gui/GuiApplication.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

class TestFilter : public ViewPortFilter
{
public:
    int Requirement() const override { return RequireColor; }
    void Process(ViewPortState &) override {}
};

// RuntimeClass returns a pointer that the fixture's constructor fills: it is null until the first
// fixture exists and is set anew for each test. MistFilter works the same way.
class GlowFilter : public TestFilter
{
public:
    const ClassDesc *RuntimeClass() const override { return s_pClass; }
    static inline const ClassDesc *s_pClass = nullptr;
};

class MistFilter : public TestFilter
{
public:
    const ClassDesc *RuntimeClass() const override { return s_pClass; }
    static inline const ClassDesc *s_pClass = nullptr;
};

/// A view that keeps its filters in a list, as the scene view does.
class ListView : public ViewPort
{
public:
    ~ListView() override
    {
        for (ViewPortFilter *p : m_aFilters)
            delete p;
    }
    unsigned FilterCount() const override { return unsigned(m_aFilters.size()); }
    ViewPortFilter *Filter(unsigned i) const override { return i < m_aFilters.size() ? m_aFilters[i] : nullptr; }
    void AddFilter(ViewPortFilter *p) override
    {
        p->m_pContainer = this;
        // Appending gives the newest filter the highest index, while the list shows it in the
        // first row.
        m_aFilters.push_back(p);
    }
    // Takes the pointer out without deleting the filter, so whoever removes it must delete it; the
    // destructor frees only what is still listed. An index past the end does nothing.
    void RemoveFilter(unsigned i) override
    {
        if (i < m_aFilters.size())
            m_aFilters.erase(m_aFilters.begin() + i);
    }
    std::vector<ViewPortFilter *> m_aFilters;
};

class ViewLink : public detail::SceneViewLink
{
public:
    explicit ViewLink(kalvex::ViewPort *pView) : m_pView(pView) {}
    kalvex::ViewPort *ViewPort() override { return m_pView; }
    int Width() const override { return 100; }
    int Height() const override { return 100; }
    void Redraw() override {}
    void SetMessageOpen(bool) override {}
    kalvex::ViewPort *m_pView;
};

class FilterListTest : public testing::Test
{
protected:
    FilterListTest()
    {
        GuiApplication();
        // Registered last, Mist is the first filter class of the registry.
        GlowFilter::s_pClass = new ClassDesc(ViewPortFilter::StaticClass(), ViewPortFilter::StaticClass(), "GlowFilter",
                                             "Glow", &CreateInstancesOf<GlowFilter>, 0, 0);
        MistFilter::s_pClass = new ClassDesc(ViewPortFilter::StaticClass(), ViewPortFilter::StaticClass(), "MistFilter",
                                             "Mist Effect", &CreateInstancesOf<MistFilter>, 0, 0);
        // The link set before is kept so that the destructor can put it back. That happens in the
        // destructor's body, while m_cLink and m_cView still exist, so the scene view is not left
        // pointing at a destroyed link.
        m_pPreviousView = detail::SetSceneView(&m_cLink);
    }
    ~FilterListTest() override { detail::SetSceneView(m_pPreviousView); }

    /// The entries of the "New Filter" submenu with their codes, as the menu button shows them.
    std::vector<std::pair<QString, int>> NewFilterEntries(GUI::LayerFilterList &cList)
    {
        std::vector<std::pair<QString, int>> aEntries;
        QStringList aTop;
        // Queued before the press, because the menu is open only while the press is being handled
        // and the check after it already needs aTop filled. The captures by reference hold for the
        // same reason: the lambda runs before this function returns.
        QTimer::singleShot(0, [&] {
            auto *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!pMenu)
                return;
            for (QAction *pAction : pMenu->actions())
            {
                aTop << pAction->text();
                if (pAction->menu() && pAction->text() == QLatin1String("New Filter"))
                    for (QAction *pEntry : pAction->menu()->actions())
                        aEntries.emplace_back(pEntry->text(), pEntry->data().toInt());
                if (pAction->menu() && pAction->text() == QLatin1String("Columns"))
                {
                    EXPECT_TRUE(pAction->menu()->actions().isEmpty());
                }
            }
            // The menu has to be closed here so that the press can return.
            pMenu->close();
        });
        QTest::mousePress(cList.MenuButton(), Qt::LeftButton);
        // Without a popup the lambda returns early, aTop stays empty and this check fails. The
        // empty text is the separator. EXPECT is needed, as a fatal ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(aTop, (QStringList{"New Filter", "Delete Layer", "", "Columns"}));
        return aEntries;
    }

    ServiceFixture m_cServices;
    // Members are built in this order before the constructor's body runs, so the registry scope is
    // in place when the two classes are registered, and m_cView exists before m_cLink takes its
    // address.
    ClassRegistryScope m_cRegistry;
    ListView m_cView;
    ViewLink m_cLink{&m_cView};
    detail::SceneViewLink *m_pPreviousView = nullptr;
};

} // namespace

TEST_F(FilterListTest, ShowsTheViewsFiltersWithoutLockOrOpacity)
{
    // Added before the list is made, so the row found below must come from the list's own
    // construction; no rebuild is asked for here.
    m_cView.AddFilter(new GlowFilter);
    GUI::LayerFilterList cList;
    EXPECT_EQ(cList.size(), QSize(300, 400));
    EXPECT_EQ(cList.m_pContainer.Value(), &m_cView);
    EXPECT_TRUE(cList.Tree()->isColumnHidden(2));
    EXPECT_TRUE(cList.OpacitySlider()->isHidden());
    EXPECT_TRUE(cList.OpacityLabel()->isHidden());
    ASSERT_EQ(cList.Tree()->topLevelItemCount(), 1);
    // The row shows the class name, while the menu shows the other text given to ClassDesc,
    // "Glow".
    EXPECT_EQ(cList.Tree()->topLevelItem(0)->text(0), QStringLiteral("GlowFilter"));

    // A list made from here on finds no view and gets a null container. The fixture's destructor
    // restores the earlier link whatever was set in between.
    detail::SetSceneView(nullptr);
    GUI::LayerFilterList cWithoutView;
    EXPECT_EQ(cWithoutView.m_pContainer.Value(), nullptr);
    EXPECT_EQ(cWithoutView.Tree()->topLevelItemCount(), 0);
    cWithoutView.OnAdd(0);
    EXPECT_EQ(m_cView.FilterCount(), 1u) << "nothing is added without a view";
}

TEST_F(FilterListTest, NewFilterAddsAndRecordsTheClassNameNewestFirst)
{
    GUI::LayerFilterList cList;
    cList.show();
    const auto aEntries = NewFilterEntries(cList);
    ASSERT_EQ(aEntries.size(), 2u);
    // An add code is 65535 plus the index of the filter class: Mist has index 0 and gives 65535,
    // Glow has index 1 and gives 65536.
    EXPECT_EQ(aEntries[0], std::make_pair(QStringLiteral("Mist Effect"), 65535));
    EXPECT_EQ(aEntries[1], std::make_pair(QStringLiteral("Glow"), 65536));

    ScriptCapture cScript;
    // Taken after the menu was read, so the difference below covers just the two adds, with one
    // redraw for each.
    const size_t iRedraws = m_cServices.m_cScene.m_aRedrawModes.size();
    cList.RunEntryCode(65536);
    cList.RunEntryCode(65536);
    EXPECT_EQ(cScript.Text(), QStringLiteral("addviewportfilter \"GlowFilter\"\naddviewportfilter \"GlowFilter\"\n"));
    ASSERT_EQ(m_cView.FilterCount(), 2u);
    EXPECT_NE(dynamic_cast<GlowFilter *>(m_cView.Filter(1)), nullptr);
    EXPECT_EQ(m_cServices.m_cScene.m_aRedrawModes.size(), iRedraws + 2);
    ASSERT_EQ(cList.Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(GUI::LayerList::LayerOf(cList.Tree()->topLevelItem(0)), m_cView.Filter(1)) << "the newest first";
    // 65537 - 65535 is index 2, one past the two registered classes, so nothing is added.
    cList.RunEntryCode(65537);
    EXPECT_EQ(m_cView.FilterCount(), 2u) << "no third filter class";
}

TEST_F(FilterListTest, SelectingSwitchesOnAndShowsTheFilterAndDeleteRemovesIt)
{
    auto *pFilter = new MistFilter;
    // The base pointer is taken while the filter lives, because the conversion must not be done on
    // a deleted object. Later it is only compared, never followed.
    Node *pFilterNode = pFilter;
    m_cView.AddFilter(pFilter);
    // Switched off before the list and the script capture exist, so the one recorded line below
    // comes from the selection.
    pFilter->m_cVisible.SetValue(false, 0);
    GUI::PropertiesDialog cProperties;
    GUI::LayerFilterList cList;
    ScriptCapture cScript;

    cList.OnDelete();
    EXPECT_EQ(m_cView.FilterCount(), 1u) << "nothing selected";
    cList.Tree()->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(pFilter->Visible());
    EXPECT_EQ(cScript.Text(), QStringLiteral("setviewportfiltervisibility \"MistFilter\" 1\n"));
    EXPECT_EQ(cProperties.Target(), pFilter);
    // The slider follows the selection even though this list keeps it hidden.
    EXPECT_TRUE(cList.OpacitySlider()->isEnabled());
    EXPECT_EQ(cList.OpacitySlider()->Value(), 100.0f);

    // Column 1 holds the visibility, so editing its data switches the filter off as a click on the
    // row would; the row stays selected for the OnDelete below.
    cList.Tree()->topLevelItem(0)->setData(1, Qt::EditRole, false);
    EXPECT_FALSE(pFilter->Visible());
    EXPECT_EQ(cList.Tree()->topLevelItemCount(), 1) << "switched off, still listed";

    cList.OnDelete();
    EXPECT_EQ(m_cView.FilterCount(), 0u);
    EXPECT_EQ(cList.Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(m_cServices.m_cDialogs.m_aRemovedTargets, (std::vector<Node *>{pFilterNode})) << "let go before deleted";
    EXPECT_FALSE(cScript.Text().contains(QLatin1String("delete")));
}

TEST_F(FilterListTest, ADroppedFilterRowIsPutBackInTheViewsOrder)
{
    m_cView.AddFilter(new GlowFilter);
    m_cView.AddFilter(new MistFilter);
    GUI::LayerFilterList cList;
    // The view holds Glow (0) and Mist (1), so the rows read Mist, Glow. Taking the first row and
    // adding it at the end gives Glow, Mist, which OnMove must turn back.
    QTreeWidgetItem *pTop = cList.Tree()->takeTopLevelItem(0);
    cList.Tree()->addTopLevelItem(pTop); // the tree's own drop put the newest filter last
    cList.OnMove(pTop, cList.Tree()->topLevelItem(0), false);
    ASSERT_EQ(cList.Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(GUI::LayerList::LayerOf(cList.Tree()->topLevelItem(0)), m_cView.Filter(1));
    // The rows are fetched afresh here, since OnMove may have replaced the ones held before.
    // Filters do not nest, so the row must not end up with a child.
    cList.OnReparent(cList.Tree()->topLevelItem(1), cList.Tree()->topLevelItem(0), nullptr);
    EXPECT_EQ(cList.Tree()->topLevelItem(0)->childCount(), 0);
}

TEST_F(FilterListTest, TheFactoryMakesTheListForItsKeyOnly)
{
    // Declared before pList so that the list is destroyed first and leaves its parent; the other
    // way round the parent would delete the child and the unique_ptr would delete it again.
    QWidget cParent;
    std::unique_ptr<QWidget> pList(
        GUI::LayerFilterList::Factory().Create(QStringLiteral("LayerFilterList"), &cParent, QStringLiteral("Filters 2")));
    ASSERT_NE(dynamic_cast<GUI::LayerFilterList *>(pList.get()), nullptr);
    EXPECT_EQ(pList->parentWidget(), &cParent);
    EXPECT_EQ(pList->objectName(), QStringLiteral("Filters 2"));
    EXPECT_EQ(GUI::LayerFilterList::Factory().Create(QStringLiteral("LayerList"), nullptr, QString()), nullptr);
}
