/*
 * Drives a real SceneView from the fixture, and bare ViewPort and ViewPortFilter objects, through
 * filter handling, redraw requests and frame rate smoothing. AddFake puts fake filters with known
 * masks into the view, which then owns them until they are unlinked, so the tests watch the static
 * deletion counter to see who frees what. Script recording, test mode and the memory limit are
 * process-wide switches, so each is turned on for a short stretch and turned back before later
 * checks. Base class methods without an implementation are expected to raise an error naming the
 * method and the runtime class.
 */
#include "FakeFilters.h"
#include "SceneViewFixture.h"

#include "Kernel.h"
#include "ViewPort.h"
#include "objectmodel/KernelState.h"
#include "render/XCamera.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"
#include "support/MemoryLimit.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QWindow>
#include <QtCore/QTextStream>

#include <gtest/gtest.h>

using namespace kalvex;
using test::FakeFilter;

namespace {

// The returned pointer is borrowed: the view owns the filter after AddFilter, and a test may
// delete it only after unlinking it. Visibility is set last, so bVisible decides the final state
// whatever adding the filter did to it.
FakeFilter *AddFake(SceneView &cView, int iMask, bool bVisible = true)
{
    auto *pFilter = new FakeFilter();
    pFilter->Initialize();
    pFilter->m_iMask = iMask;
    cView.AddFilter(pFilter);
    // The qualified call runs TreeNode's own SetVisible, bypassing any override further down.
    pFilter->TreeNode::SetVisible(bVisible);
    return pFilter;
}

/// Records the script lines written while it lives.
struct ScriptRecording
{
    ScriptRecording()
    {
        m_cBuffer.open(QIODevice::WriteOnly);
        // The stream is set before recording starts, and the destructor undoes both in reverse, so
        // recording is never on without a stream to write to.
        detail::SetScriptStream(&m_cScript);
        detail::SetCommandRecording(true);
    }
    ~ScriptRecording()
    {
        detail::SetCommandRecording(false);
        detail::SetScriptStream(nullptr);
    }
    QString Lines()
    {
        // QTextStream holds text back in its own buffer; without the flush the last lines could be
        // missing from m_cBuffer.
        m_cScript.flush();
        return QString::fromUtf8(m_cBuffer.data());
    }
    QBuffer m_cBuffer;
    // Declared after the buffer it writes to, so it is destroyed first, while the buffer still
    // exists.
    QTextStream m_cScript{&m_cBuffer};
};

} // namespace

TEST(ViewPort, RequirementMaskIsTheUnionOfVisibleFilters)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    EXPECT_EQ(v.ViewPortFilterRequirements(), 0);
    FakeFilter *pA = AddFake(v, 2 | 32);
    FakeFilter *pB = AddFake(v, 1024 | 1);
    AddFake(v, 512, false);
    // The union is 34 | 1025 = 1059. The hidden filter's 512 stays out; counting it would give
    // 1571.
    EXPECT_EQ(v.ViewPortFilterRequirements(), 2 | 32 | 1024 | 1);
    pA->TreeNode::SetVisible(false);
    EXPECT_EQ(v.ViewPortFilterRequirements(), 1024 | 1);
    pB->TreeNode::SetVisible(false);
    EXPECT_EQ(v.ViewPortFilterRequirements(), 0);

    // All three filters are hidden by now, so the lock has to go through the whole list and not
    // through the visible filters that make up the mask.
    v.LockFilterCalibration(true);
    for (unsigned i = 0; i < v.FilterCount(); ++i)
        EXPECT_TRUE(v.Filter(i)->CalibrationLocked()) << "hidden filters too: " << i;
    v.LockFilterCalibration(false);
    EXPECT_FALSE(pA->CalibrationLocked());
}

TEST(ViewPort, LayerOperationsKeepTheListAndOwnership)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    FakeFilter *pA = AddFake(v, 1);
    FakeFilter *pB = AddFake(v, 2);
    EXPECT_EQ(pA->Container(), &v);
    EXPECT_EQ(v.LayerCount(), 2u);
    EXPECT_EQ(v.Layer(1), pB);

    // A layer that is not a filter, and a filter that is not in the list, change nothing.
    FakeFilter cStranger;
    Layer cPlainLayer;
    // Both layers here live on the stack, so the view must not take ownership of either.
    v.AddLayer(&cPlainLayer);
    EXPECT_EQ(v.FilterCount(), 2u);
    v.UnlinkLayer(&cStranger);
    EXPECT_EQ(v.FilterCount(), 2u);
    // Index 7 is past the two filters in the list; an index out of range is ignored.
    v.RemoveFilter(7);
    EXPECT_EQ(v.FilterCount(), 2u);

    // Removing hands the filter back undeleted.
    const int iDeleted = FakeFilter::s_iDeleted;
    // Unlinking closes the gap, so pB moves from index 1 to index 0, and the test owns pA again
    // and has to delete it.
    v.UnlinkLayer(pA);
    ASSERT_EQ(v.FilterCount(), 1u);
    EXPECT_EQ(v.Filter(0), pB);
    EXPECT_EQ(FakeFilter::s_iDeleted, iDeleted);
    delete pA;

    EXPECT_EQ(v.ActiveLayer(), nullptr);
    // SceneView leaves this LayerContainer method unimplemented, so the expected error names the
    // declaring class in the method and SceneView as the object's class.
    test::ExpectNotOverridden([&] { v.MoveLayer(pB, pB, true); }, QStringLiteral("kalvex::LayerContainer::MoveLayer"),
                              QStringLiteral("SceneView"));
    test::ExpectNotOverridden([&] { v.ReparentLayer(pB, nullptr); }, QStringLiteral("kalvex::LayerContainer::ReparentLayer"),
                              QStringLiteral("SceneView"));

    // CreateLayer adds a visible instance of the registry's filter class.
    Layer *pCreated = v.CreateLayer();
    ASSERT_NE(pCreated, nullptr);
    EXPECT_EQ(v.FilterCount(), 2u);
    EXPECT_EQ(v.Filter(1), pCreated);
    EXPECT_TRUE(pCreated->Visible());
}

TEST(ViewPort, FilterThatCannotBeAppendedIsDeletedAndLogged)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    test::LogCapture cLog;
    auto *pFilter = new FakeFilter();
    // The counter is static and keeps counting across tests, so the checks compare with a value
    // taken just before.
    const int iDeleted = FakeFilter::s_iDeleted;
    {
        // The filter is allocated before the limit starts and the checks run after it ends, so
        // just AddFilter runs short of memory.
        test::MemoryLimitAbove cLimit(0);
        f.m_pView->AddFilter(pFilter);
    }
    EXPECT_EQ(f.m_pView->FilterCount(), 0u);
    // The caller gave up the filter by calling AddFilter, so the view has to free it on failure;
    // pFilter dangles from here on.
    EXPECT_EQ(FakeFilter::s_iDeleted, iDeleted + 1);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("could not be added"))) << cLog.Text().toStdString();
}

TEST(ViewPort, FiltersByNameAndTheDefaultSet)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    // No filter class registered yet: the default set is empty, and the layer panel is told.
    const int iRebuilds = f.m_cScene.m_cServices.m_cLayerPanels.m_iRebuilds;
    v.CreateDefaultFilters();
    EXPECT_EQ(v.FilterCount(), 0u);
    EXPECT_EQ(f.m_cScene.m_cServices.m_cLayerPanels.m_iRebuilds, iRebuilds + 1);

    {
        ScriptRecording cScript;
        v.AddFilterByName(QStringLiteral("NoSuchFilter"));
        v.AddFilterByName(QStringLiteral("XCamera")); // registered, but no filter
        EXPECT_EQ(v.FilterCount(), 0u);
        // Called for its side effect: it registers the class, which lets the next line find it by
        // name.
        test::AmbishadeFilter::StaticClass();
        v.AddFilterByName(QStringLiteral("Ambishade"));
        ASSERT_EQ(v.FilterCount(), 1u);
        EXPECT_FALSE(v.Filter(0)->Visible());
        EXPECT_EQ(v.Filter(0)->RuntimeClass(), test::AmbishadeFilter::StaticClass());
        // The whole recorded text is compared, so this also shows that the two refused names wrote
        // no line. The final 0 matches the filter starting hidden.
        EXPECT_EQ(cScript.Lines(), QStringLiteral("setviewportfiltervisibility \"Ambishade\" 0\n"));
    }

    test::ExposurefxFilter::StaticClass();
    test::SSSFilter::StaticClass();
    const int iDeleted = FakeFilter::s_iDeleted;
    v.CreateDefaultFilters();
    // The Ambishade filter added by name is deleted and a new one made, so the result is two
    // filters and not three.
    EXPECT_EQ(FakeFilter::s_iDeleted, iDeleted + 1) << "the old list is deleted";
    ASSERT_EQ(v.FilterCount(), 2u) << "the test-mode filter only in test mode";
    EXPECT_EQ(v.Filter(0)->StringID(), QStringLiteral("Ambishade"));
    EXPECT_EQ(v.Filter(1)->StringID(), QStringLiteral("Exposurefx"));
    EXPECT_FALSE(v.Filter(0)->Visible());
    EXPECT_FALSE(v.Filter(1)->Visible());

    detail::SetTestMode(true);
    v.CreateDefaultFilters();
    // Test mode goes off before the ASSERT, which would leave the function on failure and keep the
    // mode on for later tests.
    detail::SetTestMode(false);
    ASSERT_EQ(v.FilterCount(), 3u);
    EXPECT_EQ(v.Filter(2)->StringID(), QStringLiteral("SSSViewPortFilter"));
}

TEST(ViewPortFilter, BaseAnswersAndPureSlots)
{
    ViewPortFilter cFilter;
    cFilter.Initialize();
    cFilter.SetTransparency(0.25f);
    // The base filter ignores the 0.25 it was given and goes on reporting full opacity.
    EXPECT_EQ(cFilter.Transparency(), 1.0f);
    EXPECT_EQ(cFilter.Children(), nullptr);
    EXPECT_EQ(cFilter.Next(), nullptr);
    EXPECT_EQ(cFilter.Prev(), nullptr);
    EXPECT_EQ(cFilter.Container(), nullptr);
    EXPECT_FALSE(cFilter.CalibrationLocked());
    EXPECT_EQ(cFilter.StringID(), QStringLiteral("ViewPortFilter"));
    EXPECT_EQ(cFilter.DisplayName(), QStringLiteral("ViewPortFilter"));
    test::ExpectNotOverridden([&] { (void)cFilter.Requirement(); }, QStringLiteral("kalvex::ViewPortFilter::Requirement"),
                              QStringLiteral("ViewPortFilter"));
    ViewPortState cState;
    test::ExpectNotOverridden([&] { cFilter.Process(cState); }, QStringLiteral("kalvex::ViewPortFilter::Process"),
                              QStringLiteral("ViewPortFilter"));
}

TEST(ViewPort, BasePureSlotsRaise)
{
    ViewPort cView;
    const QString sClass = QStringLiteral("ViewPort");
    // Each name is also the tail of the expected qualified method name, so it must match the
    // method its lambda calls.
    const std::pair<const char *, std::function<void()>> aCases[] = {
        {"FilterCount", [&] { (void)cView.FilterCount(); }},
        {"Filter", [&] { (void)cView.Filter(0); }},
        {"AddFilter", [&] { cView.AddFilter(nullptr); }},
        {"RemoveFilter", [&] { cView.RemoveFilter(0); }},
        {"SaveScreenshot", [&] { cView.SaveScreenshot(QString()); }},
        {"Width", [&] { (void)cView.Width(); }},
        {"Height", [&] { (void)cView.Height(); }},
        {"ViewPortState", [&] { (void)cView.ViewPortState(); }},
    };
    for (const auto &[pName, fCall] : aCases)
        test::ExpectNotOverridden(fCall, QStringLiteral("kalvex::ViewPort::") + QLatin1String(pName), sClass);
    // These two are declared in LayerContainer, so the method prefix differs from the table's
    // while the reported class is still ViewPort.
    test::ExpectNotOverridden([&] { cView.MoveLayer(nullptr, nullptr, false); }, QStringLiteral("kalvex::LayerContainer::MoveLayer"),
                              sClass);
    test::ExpectNotOverridden([&] { cView.ReparentLayer(nullptr, nullptr); },
                              QStringLiteral("kalvex::LayerContainer::ReparentLayer"), sClass);
}

TEST(ViewPort, RedrawTypesReachTheActiveCameraOrTheView)
{
    KALVEX_REQUIRE_VIEW();
    {
        // Without a scene nothing happens, whatever the type.
        ViewPort cBare;
        for (int iType : {0, 1, 2, 3, -1})
            cBare.Redraw(ViewPort::RedrawType(iType), 0.25f, 0.25f, 0.5f, 0.5f);
    }
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    XCamera &c = *f.Camera();
    // Ends any redraw the fixture left pending, so that a pending flag seen later comes from the
    // calls below.
    c.EndRedrawFrame();
    ASSERT_FALSE(c.IsRedrawPending());

    v.Redraw(ViewPort::RedrawType(3), 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(c.IsRedrawPending()) << "unknown types do nothing";

    v.Redraw(ViewPort::RedrawRegion, 0.25f, 0.25f, 0.5f, 0.5f);
    EXPECT_TRUE(c.IsRedrawPending());
    EXPECT_EQ(c.RedrawRegion(), ScreenRect(0.25f, 0.25f, 0.5f, 0.5f));
    c.EndRedrawFrame();

    v.Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(c.IsRedrawPending());
    // The zero rectangle passed in is ignored: a whole redraw covers 0 to 1 both ways.
    EXPECT_EQ(c.RedrawRegion(), ScreenRect(0.0f, 0.0f, 1.0f, 1.0f));

    // Type 2 paints at once: the pending region is drawn and closed.
    v.show();
    QElapsedTimer cWait;
    cWait.start();
    // windowHandle() can be null until the native window exists, hence the check before
    // isExposed(). The wait gives up after five seconds.
    while (!(v.windowHandle() && v.windowHandle()->isExposed()) && cWait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    // Cleared after the events from showing the window are handled. No event loop runs between
    // here and the check, so a set flag means that RedrawNow painted inside the call.
    v.m_bFrameRendered = false;
    v.Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
    v.Redraw(ViewPort::RedrawNow, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(v.m_bFrameRendered);
    EXPECT_FALSE(c.IsRedrawPending());
}

TEST(SceneView, FrameRateIsSmoothedOverFrames)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    SceneView &v = *f.m_pView;
    EXPECT_FLOAT_EQ(v.m_fFPS, 30.0f);
    struct Step
    {
        int64_t iDelta;
        float fExpected;
    };
    // The first frame only starts the clock; then (1000 / t + 2 · fps) / 3 for 1 ≤ t ≤ 999.
    float fFPS = 30.0f;
    int64_t iNow = 1000;
    v.UpdateFrameRate(iNow);
    // Traced: 10 ms gives (100 + 60) / 3 = 53.33; 0 and 1000 ms leave that alone; 1 ms gives (1000
    // + 106.67) / 3 = 368.89; 999 ms gives about 246.26. A value of zero or less in fExpected
    // means there is no literal to compare with.
    for (const Step &s : {Step{10, (100.0f + 2.0f * 30.0f) / 3.0f}, Step{0, -1.0f}, Step{1000, -1.0f}, Step{1, 0.0f},
                          Step{999, 0.0f}})
    {
        // A rejected frame still restarts the clock: the 1 ms step after the 1000 ms one counts as
        // 1, where measuring from the last accepted frame would give 1001 and be rejected.
        iNow += s.iDelta;
        v.UpdateFrameRate(iNow);
        if (s.iDelta >= 1 && s.iDelta <= 999)
            fFPS = (1000.0f / float(s.iDelta) + 2.0f * fFPS) / 3.0f;
        if (s.fExpected > 0.0f)
        {
            EXPECT_FLOAT_EQ(fFPS, s.fExpected);
        }
        EXPECT_FLOAT_EQ(v.m_fFPS, fFPS) << s.iDelta;
    }
}
