/*
 * Runs the extraction operation from start to end with recording parts instead of real ones.
 * Execute drives the layout, which hands over locations; these are collected in batches, located
 * on the source and turned into values by the components, which the utilizers store. The fakes
 * write their calls into the shared list RunCalls, so it has to be cleared after the set-up and
 * before the run under test. The tests cover call order, batch sizes, progress, errors,
 * cancelling, clean-up and equal results on different thread counts. The OpenMP thread count is
 * shared by the process as well and is put back after each change.
 */
#include "RunFakes.h"

#include "Bakeworks/Mapper.h"

#include "EventGate.h"
#include "FaceEnumerator.h"
#include "Kernel.h"
#include "Picker.h"
#include "SurfaceSmoother.h"
#include "Transformation.h"
#include "app/Interactivity.h"
#include "app/MainWindowParts.h"
#include "gui/dialogs/ProgressBar.h"
#include "gui/GuiApplication.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/StreamTestSupport.h"
#include "scene/SceneTestSupport.h"
#include "support/ClassRegistryScope.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Writes what the kernel's two memory gates announce into the run's list.
class MemoryGateListener : public virtual Node
{
public:
    MemoryGateListener()
    {
        // Connected in the constructor body, when both gate members below already exist.
        m_eBegin.Connect(Kernel()->m_eMemoryTaskBegin);
        m_eEnd.Connect(Kernel()->m_eMemoryTaskEnd);
    }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType) override
    {
        // Lets a test stop recording once it has compared the list, so that later announcements
        // are not added.
        if (!m_bListening)
            return;
        // Both gates report to this one method, so the address of the receiving attribute tells
        // them apart.
        RunCalls().push_back(&cAttribute == &m_eBegin ? "memory release" : "extraction end");
    }
    bool m_bListening = true;
    EventGate m_eBegin{this, QStringLiteral("begin")};
    EventGate m_eEnd{this, QStringLiteral("end")};
};

/// A scene with a target geometry of two levels and a source geometry, and an operation over
/// them with the given parts.
struct RunFixture
{
    // Only the smoothing test asks for triangles as the source; the plain grid can be smoothed and
    // causes no side effects elsewhere.
    explicit RunFixture(bool bTriangleSource = false)
    {
        m_pTarget = m_cScene.AddGeometry(Grid(2, 2), 2);
        // Level 0 is made active and is also the target set below. Tests that need the finer level
        // set it themselves.
        EXPECT_TRUE(m_pTarget->ChangeActiveLevel(SceneFixture::Level(*m_pTarget, 0)));
        m_pSource = m_cScene.AddGeometry(bTriangleSource ? TwoTriangles() : Grid(2, 2));
        m_pMapper = std::make_unique<FakeRunMapper>();
        m_pMapper->SetTargetCount(1);
        m_pMapper->SetTarget(0, m_pTarget->Level(0));
        m_pMapper->SetSourceCount(1);
        m_pMapper->SetSource(0, m_pSource->Level(0));
        // The list is shared by all tests, so entries from earlier runs and from this set-up are
        // dropped here.
        RunCalls().clear();
    }
    /// One enabled component with a utilizer for n locations, the layout and the locator.
    RecordingUtilizer *UseOneComponent(uint32_t n)
    {
        // Utilizer and layout get the same n: the layout hands over as many locations as the
        // utilizer has room for. The operation owns the parts, and the returned pointer is valid
        // as long as they stay installed.
        auto *pUtilizer = new RecordingUtilizer("u", n);
        m_pMapper->UseComponents({{new RecordingComponent("a", true), pUtilizer}});
        m_pMapper->UseLayout(new RecordingLayout(n));
        m_pMapper->UseLocator(new RecordingLocator());
        RunCalls().clear();
        return pUtilizer;
    }

    // The scene comes first and the operation last, so the operation is destroyed before the
    // levels its lists point to. The geometries belong to the scene.
    SceneFixture m_cScene;
    XGeometry *m_pTarget;
    XGeometry *m_pSource;
    std::unique_ptr<FakeRunMapper> m_pMapper;
};

/// The message of the error the call raises, or "" when it raises none.
std::string RaisedMessage(const std::function<void()> &fCall)
{
    try
    {
        fCall();
    }
    catch (Error *pError)
    {
        // Errors are thrown as pointers. The text is copied before Discard, since the error may
        // not be used after it.
        const std::string sMessage = pError->Message().toStdString();
        pError->Discard();
        return sMessage;
    }
    return {};
}

/// Records the kernel's boxes (title and text) and answers Ok.
class RecordingBoxes : public detail::MessageBoxPresenter
{
public:
    // Installing returns the presenter used so far, and the destructor puts it back. The
    // application is made here too, because the boxes are widgets.
    RecordingBoxes() : m_pPrevious(detail::InstallMessageBoxPresenter(this)) { test::GuiApplication(); }
    ~RecordingBoxes() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    int Present(QMessageBox &cBox) override
    {
        // The box is read but not opened, so an interactive run does not wait for a click.
        m_aBoxes.push_back((cBox.windowTitle() + QStringLiteral(" / ") + cBox.text()).toStdString());
        return QMessageBox::Ok;
    }
    std::vector<std::string> m_aBoxes;
    detail::MessageBoxPresenter *m_pPrevious;
};

/// A status line and a progress bar standing in for the main window's while it lives.
class StatusLineAndBar
{
public:
    // Starts from a known text, so a test can see whether a run puts back what it found.
    StatusLineAndBar()
    {
        Text() = QStringLiteral("Ready");
        detail::MainWindowParts &cParts = detail::CurrentMainWindowParts();
        cParts.m_pProgressBar = &m_cBar;
        // The callbacks capture nothing, which is why the text is a static reached through Text
        // and not a member.
        cParts.m_pSetStatus = [](int, const QString &sText) { Text() = sText; };
        cParts.m_pStatusText = [] { return Text(); };
    }
    // The parts outlive this object. Without the reset they would point to a destroyed progress
    // bar.
    ~StatusLineAndBar()
    {
        detail::MainWindowParts &cParts = detail::CurrentMainWindowParts();
        cParts.m_pProgressBar = nullptr;
        cParts.m_pSetStatus = nullptr;
        cParts.m_pStatusText = nullptr;
    }
    StatusLineAndBar(const StatusLineAndBar &) = delete;
    StatusLineAndBar &operator=(const StatusLineAndBar &) = delete;

    static QString &Text()
    {
        static QString s_sText;
        return s_sText;
    }
    // Has to stay above the bar: members are built in order, and a widget needs the application
    // first.
    QApplication &m_cApplication = test::GuiApplication();
    GUI::ProgressBar m_cBar{nullptr};
};

} // namespace

// Fixes the complete call sequence with three components: a takes part, b is enabled but declines
// in its preparation, and c is disabled.
TEST(ExtractionRun, PartsAreCalledInTheOrderOfARun)
{
    RunFixture cFixture;
    auto *pA = new RecordingComponent("a", true, 0);
    auto *pB = new RecordingComponent("b", true, -1);
    auto *pC = new RecordingComponent("c", false);
    auto *pUA = new RecordingUtilizer("ua", 4), *pUB = new RecordingUtilizer("ub", 4), *pUC = new RecordingUtilizer("uc", 4);
    cFixture.m_pMapper->UseComponents({{pA, pUA}, {pB, pUB}, {pC, pUC}});
    cFixture.m_pMapper->UseLayout(new RecordingLayout(4));
    cFixture.m_pMapper->UseLocator(new RecordingLocator());
    // A file name set on the component has to reach its utilizer as the file mask, which is
    // checked after the run.
    pA->SetAttributeValue(QStringLiteral("targetfilename"), QStringLiteral("/out/a.tif"));
    MemoryGateListener cGates;
    RunCalls().clear();
    LogCapture cLog;

    EXPECT_TRUE(cFixture.m_pMapper->Execute(false));
    // The calls of one batch. The utilizer ub is absent because b declined, although b itself
    // still hears the phases.
    const std::vector<std::string> aBatch = {"a phase 2", "ua phase 2", "b phase 2", "a phase 3", "ua phase 3",
                                             "b phase 3", "a phase 4", "ua phase 4", "b phase 4"};
    // All preparations come before the first initialization, and memory is released before the
    // layout and the locator set up their own data. The utilizer uc is initialized although its
    // component is disabled.
    std::vector<std::string> aExpected = {"a prepare",      "b prepare",       "ua initialize", "ub initialize",
                                          "uc initialize",  "memory release",  "layout prepare", "locator prepare",
                                          "layout process", "a phase 0",       "ua phase 0",     "b phase 0"};
    // Four locations fit into one batch, so the block appears once for the values, then phase 1
    // follows, then the block once more.
    aExpected.insert(aExpected.end(), aBatch.begin(), aBatch.end());
    aExpected.insert(aExpected.end(), {"a phase 1", "ua phase 1", "b phase 1"});
    aExpected.insert(aExpected.end(), aBatch.begin(), aBatch.end()); // the final, empty batch
    // The clean-up reaches all three components, even the one that took no part.
    aExpected.insert(aExpected.end(), {"a cleanup", "b cleanup", "c cleanup", "extraction end"});
    EXPECT_EQ(RunCalls(), aExpected);
    cGates.m_bListening = false;

    EXPECT_EQ(pUA->m_iStored, 4);
    EXPECT_EQ(pUB->m_iStored, 0) << "a component that declined takes no values";
    EXPECT_EQ(pUC->m_iStored, 0);
    EXPECT_EQ(pUA->m_sFileMask.Value(), QStringLiteral("/out/a.tif"));
    // The recorded value equals the number of the location, so the last of the four has to hold 3.
    EXPECT_EQ(pUA->m_aValues[3].r, 3.0f);
    const QString sLog = cLog.Text();
    for (const char *pLine : {"Starting texture extraction with the following parameters:\n", "Starting map extraction\n",
                              "Cleaning up memory\n", "Preparing the low resolution mesh\n",
                              "Map extraction finished successfully.\n"})
        EXPECT_TRUE(sLog.contains(QString::fromLatin1(pLine))) << pLine;
    // The log names the number of processors, not the thread limit that may be set.
    EXPECT_TRUE(sLog.contains(QStringLiteral("Using multithreading (%1 cores)\n").arg(omp_get_num_procs())));
}

// Covers two ways of having nothing to do: a disabled component, which is not even prepared, and
// an enabled one that declines. Both return false without raising an error.
TEST(ExtractionRun, WithoutATakingPartComponentNothingRuns)
{
    RunFixture cFixture;
    QString sScript;
    QTextStream cScript(&sScript);
    // Recording writes to this stream, which lives on the stack of the test, so it has to be taken
    // away again before the test ends.
    detail::SetScriptStream(&cScript);
    detail::SetCommandRecording(true);
    for (int iPrepare : {0, -1})
    {
        // The value 0 stands for the disabled case and -1 for the declining one: the same number
        // decides whether the component is enabled and what its preparation answers.
        cFixture.m_pMapper->UseComponents(
            {{new RecordingComponent("a", iPrepare == -1, iPrepare), new RecordingUtilizer("ua", 1)}});
        cFixture.m_pMapper->UseLayout(new RecordingLayout(1));
        RunCalls().clear();
        LogCapture cLog;
        EXPECT_FALSE(cFixture.m_pMapper->Execute(false)) << iPrepare;
        EXPECT_TRUE(cLog.Text().startsWith(QStringLiteral("Starting texture extraction with the following parameters:\n")));
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("\nlowlimitsurface: false\n"))) << cLog.Text().toStdString();
        // The parameters are logged before it is known whether anything takes part; the start
        // itself is logged only after that.
        EXPECT_FALSE(cLog.Text().contains(QStringLiteral("Starting map extraction")));
        EXPECT_EQ(RunCalls(), iPrepare == -1 ? std::vector<std::string>{"a prepare"} : std::vector<std::string>{});
    }
    detail::SetCommandRecording(false);
    detail::SetScriptStream(nullptr);
    // The command is recorded for both attempts, although neither ran. The call to arg fills in
    // both places of %1 at once.
    EXPECT_EQ(sScript, QStringLiteral("mapextraction \"%1\"\nmapextraction \"%1\"\n").arg(cFixture.m_pMapper->Name()));
}

TEST(ExtractionRun, LocationsAreProcessedInBatchesOfAMillion)
{
    // The layout hands over everything in one section. 2,500,001 locations make two full batches,
    // a rest of 500,001 and an empty last one. An exact million still ends with the empty batch,
    // and one more location adds a batch of 1.
    const struct
    {
        uint32_t m_iLocations;
        std::vector<unsigned> m_aBatches;
    } aCases[] = {
        {2500001, {1000000, 1000000, 500001, 0}},
        {1000000, {1000000, 0}},
        {1000001, {1000000, 1, 0}},
    };
    for (const auto &c : aCases)
    {
        RunFixture cFixture;
        RecordingUtilizer *pUtilizer = cFixture.UseOneComponent(c.m_iLocations);
        // Every third location, starting with 0, is reported as not found.
        dynamic_cast<RecordingLocator *>(cFixture.m_pMapper->GetLocator())->m_iMissStep = 3;
        ASSERT_TRUE(cFixture.m_pMapper->Execute(false));
        EXPECT_EQ(pUtilizer->m_aBatchSizes, c.m_aBatches) << c.m_iLocations;
        // Misses are stored as well, so the count equals all locations and not just the found
        // ones.
        EXPECT_EQ(pUtilizer->m_iStored, int64_t(c.m_iLocations));
        // A location the locator did not find gets the default, marked as not located.
        for (uint32_t i : {0u, 1u, c.m_iLocations - 1})
        {
            // Of the numbers checked, 0 and 999,999 are multiples of 3 and count as missed. 1,
            // 1,000,000 and 2,500,000 are found. All of them are exact as floats, so comparing for
            // equality works.
            EXPECT_EQ(pUtilizer->m_aLocated[i], i % 3 == 0 ? 2 : 1) << i;
            EXPECT_EQ(pUtilizer->m_aValues[i].r, i % 3 == 0 ? -1.0f : float(i)) << i;
        }
    }
}

TEST(ExtractionRun, ProgressUnitsPerLocationAndTheirShare)
{
    // With two enabled components: 1 + 4 + 2 units per location with a ray caster, 1 + 2 + 2
    // with any other locator.
    ClassRegistryScope cScope;
    // Not the real ray caster class, just a descriptor with its name. This is enough for the
    // operation to count the higher share, so the name decides.
    ClassDesc cCasterClass(Locator::StaticClass(), Locator::StaticClass(), QStringLiteral("RayCaster"),
                           QStringLiteral("casting"), nullptr, -1, 0);
    struct NamedLocator : RecordingLocator
    {
        // The C++ type is the same in both rounds; only the class reported here changes.
        const ClassDesc *RuntimeClass() const override { return m_pClass; }
        const ClassDesc *m_pClass = nullptr;
    };
    for (const bool bCaster : {true, false})
    {
        RunFixture cFixture;
        cFixture.m_pMapper->UseComponents({{new RecordingComponent("a", true), new RecordingUtilizer("ua", 10)},
                                           {new RecordingComponent("b", true), new RecordingUtilizer("ub", 10)}});
        cFixture.m_pMapper->UseLayout(new RecordingLayout(10));
        auto *pLocator = new NamedLocator();
        pLocator->m_pClass = bCaster ? &cCasterClass : Locator::StaticClass();
        cFixture.m_pMapper->UseLocator(pLocator);
        ASSERT_TRUE(cFixture.m_pMapper->Execute(false));
        // Ten locations at 7 units make 70, at 5 units 50. The counter has to land exactly on the
        // total, or the bar would stop short or run over.
        EXPECT_EQ(cFixture.m_pMapper->m_iProgressDone.load(), bCaster ? 70 : 50);
    }
    // A component whose values cost more weighs what it says: 1 + 2 + 1 + 30 units.
    {
        struct CostlyComponent : RecordingComponent
        {
            using RecordingComponent::RecordingComponent;
            // Replaces the usual weight of 1. With 1 for the layout, 2 for the locator and 1 for
            // the other component this gives 34 per location, or 340 for ten.
            int ProgressWeight() const override { return 30; }
        };
        RunFixture cFixture;
        cFixture.m_pMapper->UseComponents({{new RecordingComponent("a", true), new RecordingUtilizer("ua", 10)},
                                           {new CostlyComponent("b", true), new RecordingUtilizer("ub", 10)}});
        cFixture.m_pMapper->UseLayout(new RecordingLayout(10));
        cFixture.m_pMapper->UseLocator(new RecordingLocator());
        ASSERT_TRUE(cFixture.m_pMapper->Execute(false));
        EXPECT_EQ(cFixture.m_pMapper->m_iWeightSum, 34);
        EXPECT_EQ(cFixture.m_pMapper->m_iProgressDone.load(), 340);
    }

    const struct
    {
        int64_t m_iDone, m_iTotal;
        // A total of 0 gives 0 instead of a division by zero, and 90 of 70 is cut to 100. The last
        // pair lies beyond 32 bits and has to come out as 75, which needs 64-bit arithmetic
        // throughout.
        unsigned m_iPercent;
    } aShares[] = {{0, 0, 0}, {35, 0, 0}, {35, 70, 50}, {90, 70, 100}, {int64_t(3) << 40, int64_t(4) << 40, 75}};
    for (const auto &c : aShares)
        EXPECT_EQ(Mapper::ProgressPercent(c.m_iDone, c.m_iTotal), c.m_iPercent) << c.m_iDone << " of " << c.m_iTotal;

    // Eight threads add 3 units 80,000 times. A plain addition without atomics could overwrite the
    // sum of another thread and end below 240,000.
    Mapper cMapper;
#pragma omp parallel for num_threads(8)
    for (int i = 0; i < 80000; ++i)
        cMapper.AddProgress(3);
    EXPECT_EQ(cMapper.m_iProgressDone.load(), 240000) << "no unit is lost between threads";
}

// The depth is the number of subdivisions a target copy gets before it can be smoothed. It is 0
// when no quad has more than one pole, 1 when quads share poles and 2 when there are triangles.
// The vertices on a border do not count as poles.
TEST(ExtractionRun, SmoothingDepthOfATargetCopy)
{
    const struct
    {
        const char *m_pWhat;
        PlainMesh m_cMesh;
        int m_iDepth;
    } aCases[] = {
        {"triangles", TwoTriangles(), 2},
        {"a cube: every corner of a face has valence 3", Cube(), 1},
        {"a fan of quads: one pole per face", QuadFan(5), 0},
        {"a regular grid with borders", Grid(3, 3), 0},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(Mapper::SmoothingDepth(*MakeLevel(c.m_cMesh)), c.m_iDepth) << c.m_pWhat;
}

TEST(ExtractionRun, TargetCopiesCarryThePlacementAndAreFreedWithEverythingTheRunMade)
{
    RunFixture cFixture;
    cFixture.UseOneComponent(4);
    auto *pLayout = dynamic_cast<RecordingLayout *>(cFixture.m_pMapper->Layout());
    const unsigned iGeometries = cFixture.m_cScene.m_pScene->GeometryCount();
    // Shows that the callback ran to its end. A failed ASSERT inside the lambda leaves only the
    // lambda, and a callback that was not called would otherwise pass unseen.
    bool bInspected = false;
    pLayout->m_fInspect = [&](const QVector<SubdivisionLevel *> &aTargets) {
        ASSERT_EQ(aTargets.size(), 1);
        SubdivisionLevel *pCopy = aTargets[0];
        // The run works on a copy: the same faces as level 1 of the target, but a different
        // object, and the single level of its own geometry.
        EXPECT_NE(pCopy, cFixture.m_pTarget->Level(1));
        EXPECT_EQ(pCopy->FaceCount(), cFixture.m_pTarget->Level(1)->FaceCount());
        EXPECT_EQ(pCopy->Index(), 0u);
        ASSERT_NE(pCopy->Geometry(), nullptr);
        // The copy stands outside the scene, so it needs its own placement to sit where the
        // original does.
        EXPECT_NE(pCopy->Geometry()->Transformation(), nullptr);
        EXPECT_EQ(cFixture.m_cScene.m_pScene->GeometryCount(), iGeometries) << "the copy is not in the scene";
        EXPECT_EQ(pCopy->Geometry()->LevelCount(), 1u) << "a regular grid is not subdivided";
        bInspected = true;
    };
    cFixture.m_pMapper->SetTarget(0, cFixture.m_pTarget->Level(1));
    cFixture.m_pMapper->SetSmoothing(true, false);
    // Counted before the picker below is made. The numbers match at the end only if the run
    // removes the picker along with its own objects.
    const int iNodes = NodeCount();
    // A picker a locator left on the source, and the per-face identifiers of the source, which
    // the run sets aside while it works.
    cFixture.m_pSource->Level(0)->ChildByClass(Picker::StaticClass(), true);
    // Makes sure the source carries the identifiers, so that finding them after the run means they
    // were given back.
    cFixture.m_pSource->Level(0)->AddFaceComponent(Topology::compFaceID);
    ASSERT_TRUE(cFixture.m_pMapper->Execute(false));
    EXPECT_TRUE(bInspected);
    EXPECT_EQ(NodeCount(), iNodes) << "copies, placements, generators, smoothers and pickers are gone";
    // The second argument was true above, to create the picker; here it is 0, so the call looks
    // for one without making it.
    EXPECT_EQ(cFixture.m_pSource->Level(0)->ChildByClass(Picker::StaticClass(), 0u), nullptr);
    EXPECT_TRUE(cFixture.m_pSource->Level(0)->FaceComponents() & Topology::compFaceID) << "given back after the run";
}

// A source of triangles cannot be smoothed. The run does not fail over it: it reports the reason,
// switches the option off and carries on without smoothing.
TEST(ExtractionRun, ASourceThatCannotBeSmoothedSwitchesSourceSmoothingOff)
{
    for (const bool bInteractive : {false, true})
    {
        // Made anew in each round, so the boxes of the interactive round are not mixed with the
        // silent one.
        RecordingBoxes cBoxes;
        RunFixture cFixture(true);
        cFixture.UseOneComponent(2);
        cFixture.m_pMapper->SetSmoothing(false, true);
        LogCapture cLog;
        ASSERT_TRUE(cFixture.m_pMapper->Execute(bInteractive));
        // The option itself is changed, so the user sees it switched off afterwards.
        EXPECT_FALSE(cFixture.m_pMapper->m_bHighLimitSurface.Value());
        const std::string sText = "Smoothing can be used only for full quad subdivided meshes";
        // An interactive run shows the reason in a box and then its normal final message. A run
        // from code writes the same text to the log and opens no box.
        if (bInteractive)
            EXPECT_EQ(cBoxes.m_aBoxes, (std::vector<std::string>{"Error / " + sText,
                                                                 "Finished / Map extraction finished successfully."}));
        else
        {
            EXPECT_TRUE(cBoxes.m_aBoxes.empty());
            EXPECT_TRUE(cLog.Text().contains(QString::fromStdString(sText + "\n")));
        }
    }
}

TEST(ExtractionRun, FailuresAreReportedAfterTheCleanUp)
{
    // One way to fail per case: what to break before the run, whether it counts as a replay, and
    // the text that has to appear in the log.
    struct Case
    {
        const char *m_pWhat;
        std::function<void(RunFixture &)> m_fBreak;
        bool m_bReplay;
        const char *m_pLogged;
    };
    const Case aCases[] = {
        {"a layout error", [](RunFixture &f) { dynamic_cast<RecordingLayout *>(f.m_pMapper->Layout())->m_bRaise = true; },
         false, "layout failed"},
        {"a component error inside the loop",
         [](RunFixture &f) { dynamic_cast<RecordingComponent *>(f.m_pMapper->ComponentByIndex(0))->m_iRaiseAt = 2; },
         false, "component failed at a texel"},
        {"out of memory inside the loop",
         [](RunFixture &f) {
             auto *p = dynamic_cast<RecordingComponent *>(f.m_pMapper->ComponentByIndex(0));
             // Raises at the second location, from inside the parallel loop.
             p->m_iRaiseAt = 1;
             p->m_bOutOfMemory = true;
         },
         false, "Out of memory\n"},
        {"a replayed failure", [](RunFixture &f) { dynamic_cast<RecordingLayout *>(f.m_pMapper->Layout())->m_bRaise = true; },
         true, "layout failed"},
    };
    // An exception may not leave an OpenMP region. It has to be caught on the thread that met it
    // and raised again outside, which is why each case also runs on eight threads.
    for (const int iThreads : {1, 8})
        for (const Case &c : aCases)
        {
            SCOPED_TRACE(std::string(c.m_pWhat) + ", threads " + std::to_string(iThreads));
            omp_set_num_threads(iThreads);
            RunFixture cFixture;
            cFixture.UseOneComponent(64);
            c.m_fBreak(cFixture);
            cFixture.m_pMapper->m_bReplay = c.m_bReplay;
            // Counted after the parts are installed and broken, so only what the run itself makes
            // has to be gone.
            const int iNodes = NodeCount();
            LogCapture cLog;
            // Starts as true because a raised error skips the assignment. Only the replayed case
            // returns normally, and there the result has to be false.
            bool bResult = true;
            const std::string sRaised = RaisedMessage([&] { bResult = cFixture.m_pMapper->Execute(false); });
            // The caller gets a general message while the cause goes to the log. A replay raises
            // nothing, so a script can carry on.
            EXPECT_EQ(sRaised, c.m_bReplay ? "" : "Map extraction failed.");
            EXPECT_FALSE(bResult && c.m_bReplay);
            EXPECT_TRUE(cLog.Text().contains(QString::fromLatin1(c.m_pLogged))) << cLog.Text().toStdString();
            EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Map extraction failed.\n")));
            // The components are cleaned up even though the run broke off.
            EXPECT_NE(std::find(RunCalls().begin(), RunCalls().end(), "a cleanup"), RunCalls().end());
            EXPECT_EQ(NodeCount(), iNodes);
        }
    // Back to one thread per processor, as later tests would otherwise run with the last count set
    // here.
    omp_set_num_threads(omp_get_num_procs());
}

TEST(ExtractionRun, TheStoredValuesDoNotDependOnTheThreadCount)
{
    std::vector<std::vector<float>> aRuns;
    for (const int iThreads : {1, 2, 8})
    {
        omp_set_num_threads(iThreads);
        RunFixture cFixture;
        RecordingUtilizer *pUtilizer = cFixture.UseOneComponent(5000);
        ASSERT_TRUE(cFixture.m_pMapper->Execute(false));
        // Copied out, because the utilizer and its values go away with the fixture at the end of
        // the round.
        std::vector<float> aValues;
        for (const Data &d : pUtilizer->m_aValues)
            aValues.insert(aValues.end(), {d.r, d.g, d.b, d.a});
        aRuns.push_back(aValues);
    }
    omp_set_num_threads(omp_get_num_procs());
    // The single-threaded run is the reference for both others. The comparison is exact: each
    // value has to depend on its location alone and not on which thread computed it.
    EXPECT_EQ(aRuns[0], aRuns[1]);
    EXPECT_EQ(aRuns[0], aRuns[2]);
}

namespace {

/// Notes for each batch whether any of its values, and any on the run's own thread, were
/// computed, and asks the run to stop at one location when told to.
class AheadWatchComponent : public RecordingComponent
{
public:
    AheadWatchComponent() : RecordingComponent("a", true) {}
    void OnPhaseEvent(PhaseEventType ePhase) override
    {
        RecordingComponent::OnPhaseEvent(ePhase);
        // Counting starts at -1, so the first batch gets index 0. The upper limit of 15 keeps the
        // index inside the arrays however many batches arrive.
        if (ePhase == PhaseProcessStart)
            m_iBatch = std::min(m_iBatch + 1, int(std::size(m_aRunThreadTookPart)) - 1);
    }
    Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource) override
    {
        // Worker threads set these flags at the same time, hence the atomics.
        m_aComputed[m_iBatch] = true;
        if (std::this_thread::get_id() == m_cRunThread)
            m_aRunThreadTookPart[m_iBatch] = true;
        // The default of -1 matches no location, so nothing is cancelled unless a test sets a
        // number.
        if (int64_t(LocationNumber(cTarget)) == m_iCancelAt)
            m_pMapper->m_bCancelRequested = true;
        // The normal value is still returned at the cancelling location; the request is only a
        // flag for the run to notice.
        return RecordingComponent::ProcessSurfacePoint(cTarget, cSource);
    }
    bool SomeBatchWentAhead() const
    {
        // A batch counts as gone ahead if values were computed but none on the run's own thread,
        // which was busy taking locations from the layout. The first flag keeps the empty last
        // batch from counting.
        for (int b = 0; b <= m_iBatch; ++b)
            if (m_aComputed[b] && !m_aRunThreadTookPart[b])
                return true;
        return false;
    }
    // Taken when the component is built, so it has to be built on the thread that later calls
    // Execute.
    std::thread::id m_cRunThread = std::this_thread::get_id();
    int m_iBatch = -1;
    std::atomic<bool> m_aComputed[16] = {};
    std::atomic<bool> m_aRunThreadTookPart[16] = {};
    int64_t m_iCancelAt = -1;
};

/// A run of 1.5 M locations whose layout lets batches go ahead and pauses often enough
/// that a batch ahead pays.
struct AheadRun
{
    explicit AheadRun(int iThreads)
    {
        // Stays in force for the whole life of the object and is put back by the destructor, even
        // if an assertion ends the test early.
        omp_set_num_threads(iThreads);
        m_pUtilizer = new RecordingUtilizer("u", s_iLocations);
        m_pComponent = new AheadWatchComponent();
        m_cFixture.m_pMapper->UseComponents({{m_pComponent, m_pUtilizer}});
        m_pLayout = new RecordingLayout(s_iLocations);
        m_pLayout->m_bAhead = true;
        m_pLayout->m_iPauseEvery = 100000;
        m_cFixture.m_pMapper->UseLayout(m_pLayout);
        m_cFixture.m_pMapper->UseLocator(new RecordingLocator());
        // Makes some locations miss, so that the defaults also pass through batches that go ahead.
        dynamic_cast<RecordingLocator *>(m_cFixture.m_pMapper->GetLocator())->m_iMissStep = 7;
        RunCalls().clear();
    }
    ~AheadRun() { omp_set_num_threads(omp_get_num_procs()); }
    AheadRun(const AheadRun &) = delete;
    AheadRun &operator=(const AheadRun &) = delete;

    static constexpr uint32_t s_iLocations = 1500000;
    RunFixture m_cFixture;
    RecordingUtilizer *m_pUtilizer;
    AheadWatchComponent *m_pComponent;
    RecordingLayout *m_pLayout;
};

} // namespace

TEST(ExtractionRun, BatchesAheadStoreWhatBatchesOneAfterTheOtherStore)
{
    std::vector<std::vector<float>> aValues;
    std::vector<std::vector<std::string>> aCalls;
    for (const int iThreads : {1, 8})
    {
        SCOPED_TRACE(iThreads);
        AheadRun cRun(iThreads);
        // The run with one thread comes first and gives the reference for the one with eight.
        ASSERT_TRUE(cRun.m_cFixture.m_pMapper->Execute(false));
        // Half the store per batch while batches may go ahead, on any thread count.
        EXPECT_EQ(cRun.m_pUtilizer->m_aBatchSizes, (std::vector<unsigned>{500000, 500000, 500000, 0}));
        EXPECT_EQ(cRun.m_pUtilizer->m_iStored, int64_t(AheadRun::s_iLocations));
        // A single thread does both the handing over and the computing, so no batch can go ahead.
        // With eight threads at least one has to, or the comparison below would prove nothing.
        EXPECT_EQ(cRun.m_pComponent->SomeBatchWentAhead(), iThreads > 1);
        std::vector<float> aRun;
        for (uint32_t i = 0; i < AheadRun::s_iLocations; ++i)
        {
            const Data &d = cRun.m_pUtilizer->m_aValues[i];
            // The located mark is compared together with the value, so a default stored as a found
            // point would show.
            aRun.insert(aRun.end(), {d.r, d.g, d.b, d.a, float(cRun.m_pUtilizer->m_aLocated[i])});
        }
        aValues.push_back(std::move(aRun));
        // Copied before the next round, which clears the list.
        aCalls.push_back(RunCalls());
    }
    EXPECT_TRUE(aValues[0] == aValues[1]);
    // The same phases in the same order.
    EXPECT_EQ(aCalls[0], aCalls[1]);
}

TEST(ExtractionRun, ABatchAheadEndsWithTheRunThatFailsOrIsCancelled)
{
    // With batches of 500,000, the third starts at location 1,000,000, so all three break points
    // fall into it or its hand-over, when earlier batches may still be under way.
    const struct
    {
        const char *m_pWhat;
        std::function<void(AheadRun &)> m_fBreak;
        const char *m_pRaised;
        const char *m_pLogged;
    } aCases[] = {
        {"a component error in a batch ahead", [](AheadRun &r) { r.m_pComponent->m_iRaiseAt = 1200000; },
         "Map extraction failed.", "component failed at a texel"},
        {"a layout error while a batch is ahead", [](AheadRun &r) { r.m_pLayout->m_iRaiseAt = 1100000; },
         "Map extraction failed.", "layout failed"},
        {"a cancel from a batch ahead", [](AheadRun &r) { r.m_pComponent->m_iCancelAt = 1050001; }, "",
         "Map extraction cancelled.\n"},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        AheadRun cRun(8);
        c.m_fBreak(cRun);
        const int iNodes = NodeCount();
        LogCapture cLog;
        bool bResult = false;
        // Cancelling raises nothing and only returns false, while both errors raise the general
        // message.
        EXPECT_EQ(RaisedMessage([&] { bResult = cRun.m_cFixture.m_pMapper->Execute(false); }), c.m_pRaised);
        EXPECT_FALSE(bResult);
        EXPECT_TRUE(cLog.Text().contains(QString::fromLatin1(c.m_pLogged))) << cLog.Text().toStdString();
        EXPECT_NE(std::find(RunCalls().begin(), RunCalls().end(), "a cleanup"), RunCalls().end());
        // Equal counts show that the batch still being computed left nothing behind when the run
        // ended.
        EXPECT_EQ(NodeCount(), iNodes);
        // Fewer values than locations: the run stopped and did not quietly finish the rest.
        EXPECT_LT(cRun.m_pUtilizer->m_iStored, int64_t(AheadRun::s_iLocations));
    }
}

namespace {

/// Location i's fields as the pattern layout hands them over: every carried field differs
/// from its neighbours, with sign bits, negative UV faces and all 32 bits of the words used.
struct FieldPattern
{
    // Negative zero equals zero as a float but has another bit pattern, so it shows whether the
    // sign bit survives.
    static float Weight(uint32_t i) { return i % 3 == 0 ? -0.0f : float(i) * 0.5f; }
    // Three words per location: the number, its complement and a product that wraps at 32 bits.
    // For i = 1 the second is 0xFFFFFFFE, so a word cut short or passed through a signed or float
    // type would change.
    static uint32_t Word(uint32_t i, int k) { return k == 0 ? i : k == 1 ? ~i : i * 2654435761u; }
    // Runs from -5 to 5 and starts over: i = 0 gives -5, i = 10 gives 5, i = 11 gives -5 again.
    static int32_t UVFace(uint32_t i) { return int32_t(i % 11) - 5; }
    static float UVCoordinate(uint32_t i, int k) { return k == 0 ? float(i) * 0.25f : -float(i); }
    // The low ten bits make U and the next ten V, both from 0 up to but not including 1. Location
    // 1,025 has both at 1/1024. Dividing by a power of two is exact, so the bits can be compared.
    static float U(uint32_t i) { return float(i & 1023) / 1024.0f; }
    static float V(uint32_t i) { return float((i >> 10) & 1023) / 1024.0f; }
};

/// Hands over n locations with the pattern's fields on the first target, in one section;
/// the layout words past the third, which the run does not carry, are set too.
class FieldPatternLayout : public kalvex::Layout
{
public:
    FieldPatternLayout(uint32_t iCount, bool bAhead) : m_iCount(iCount), m_bAhead(bAhead) {}
    unsigned Prepare() override { return m_iCount; }
    void ProcessSurfaces(const QVector<SubdivisionLevel *> &aTargets) override
    {
        SubdivisionLevel *pTarget = aTargets.value(0);
        // Kept because the run hands over its own copy; the component can compare the mesh only
        // with this pointer.
        m_pTarget = pTarget;
        BeginSection();
        // Allowed just while locations are handed over, and withdrawn before the section ends.
        SetBatchesAhead(m_bAhead);
        for (uint32_t i = 0; i < m_iCount; ++i)
        {
            TargetLocation c;
            c.Fill(pTarget, i % pTarget->FaceCount(), FieldPattern::U(i), FieldPattern::V(i), FieldPattern::Weight(i));
            // The first three words carry the pattern. The others get a filler that has to be gone
            // when the location arrives.
            for (int k = 0; k < 16; ++k)
                c.m_aLayoutWords[k] = k < 3 ? FieldPattern::Word(i, k) : 0xdeadbeefu;
            c.m_iUVFace = FieldPattern::UVFace(i);
            c.m_aUVFaceCoordinates[0] = FieldPattern::UVCoordinate(i, 0);
            c.m_aUVFaceCoordinates[1] = FieldPattern::UVCoordinate(i, 1);
            // The location is a local that is overwritten in the next round, so its fields have to
            // be copied during this call.
            ProcessSurfacePoint(c);
        }
        SetBatchesAhead(false);
        EndSection();
    }
    uint32_t m_iCount;
    bool m_bAhead;
    const Mesh *m_pTarget = nullptr; ///< the run's copy of the target it handed over on
};

/// Counts the locations whose fields differ, bit for bit, from the pattern's.
class FieldCheckComponent : public RecordingComponent
{
public:
    // Borrows the layout, which has to stay installed while values are computed.
    explicit FieldCheckComponent(const FieldPatternLayout *pLayout) : RecordingComponent("a", true), m_pLayout(pLayout) {}
    Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource) override
    {
        const uint32_t i = LocationNumber(cTarget);
        // Compares the bits, because the usual comparison would take 0 and -0 as equal.
        const auto Same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
        const Vector cFace = cTarget.FaceCoordinates();
        const Mesh *pTarget = m_pLayout->m_pTarget;
        bool bSame = cTarget.Mesh() == pTarget && cTarget.FaceIndex() == i % pTarget->FaceCount() &&
                     Same(cFace.x, FieldPattern::U(i)) && Same(cFace.y, FieldPattern::V(i)) &&
                     Same(cTarget.m_fWeight, FieldPattern::Weight(i)) && cTarget.m_iUVFace == FieldPattern::UVFace(i) &&
                     Same(cTarget.m_aUVFaceCoordinates[0], FieldPattern::UVCoordinate(i, 0)) &&
                     Same(cTarget.m_aUVFaceCoordinates[1], FieldPattern::UVCoordinate(i, 1));
        // Words 3 to 15 have to arrive as 0: neither the filler nor a leftover from an earlier
        // location in the same slot may come through.
        for (int k = 0; k < 16; ++k)
            bSame = bSame && cTarget.m_aLayoutWords[k] == (k < 3 ? FieldPattern::Word(i, k) : 0u);
        m_iDiffering += bSame ? 0 : 1;
        // Goes on to the normal value, so the utilizer stores as usual and its count can be
        // checked.
        return RecordingComponent::ProcessSurfacePoint(cTarget, cSource);
    }
    const FieldPatternLayout *m_pLayout;
    std::atomic<int64_t> m_iDiffering{0};
};

} // namespace

TEST(ExtractionRun, EveryHandedOverFieldReachesTheComponentsBitForBit)
{
    // More than a full store, so that the queue wraps in both halves while batches may go ahead.
    constexpr uint32_t iLocations = 1100000;
    const struct
    {
        int m_iThreads;
        bool m_bAhead;
    } aCases[] = {{1, false}, {8, false}, {8, true}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(std::to_string(c.m_iThreads) + (c.m_bAhead ? " threads, ahead" : " threads"));
        omp_set_num_threads(c.m_iThreads);
        RunFixture cFixture;
        auto *pUtilizer = new RecordingUtilizer("u", iLocations);
        // Made before the component, which takes a pointer to it.
        auto *pLayout = new FieldPatternLayout(iLocations, c.m_bAhead);
        auto *pComponent = new FieldCheckComponent(pLayout);
        cFixture.m_pMapper->UseComponents({{pComponent, pUtilizer}});
        cFixture.m_pMapper->UseLayout(pLayout);
        cFixture.m_pMapper->UseLocator(new RecordingLocator());
        ASSERT_TRUE(cFixture.m_pMapper->Execute(false));
        // Without this check, zero differences could also mean that locations were lost on the
        // way.
        EXPECT_EQ(pUtilizer->m_iStored, int64_t(iLocations));
        EXPECT_EQ(pComponent->m_iDiffering, 0);
    }
    omp_set_num_threads(omp_get_num_procs());
}

TEST(ExtractionRun, AnInteractiveSuccessSaysSoAndNoTargetsStopTheRun)
{
    RecordingBoxes cBoxes;
    RunFixture cFixture;
    cFixture.UseOneComponent(2);
    ASSERT_TRUE(cFixture.m_pMapper->Execute(true));
    EXPECT_EQ(cBoxes.m_aBoxes, std::vector<std::string>{"Finished / Map extraction finished successfully."});
    cBoxes.m_aBoxes.clear();
    // The same successful run started from code opens no box.
    ASSERT_TRUE(cFixture.m_pMapper->Execute(false));
    EXPECT_TRUE(cBoxes.m_aBoxes.empty());

    cFixture.m_pMapper->SetTargetCount(0);
    // Missing targets are refused with their own message and not with the general one for a failed
    // run.
    ExpectError([&] { cFixture.m_pMapper->Execute(false); }, QStringLiteral("No target models were specified."));
}

TEST(ExtractionRun, ASectionWhoseTexelsMostlyFindNoSourceFailsTheRunBeforeItsMapsAreStored)
{
    /// Finds a source point for one location in every step; none with step 0.
    struct SparseLocator : RecordingLocator
    {
        bool LocateSurfacePoint(SurfacePoint &cSource, const TargetLocation &cTarget) override
        {
            // The base call comes first, so the source point is filled in and the call counted as
            // usual. Testing the step before the remainder keeps step 0 from dividing by zero.
            return RecordingLocator::LocateSurfacePoint(cSource, cTarget) && m_iStep > 0 &&
                   LocationNumber(cTarget) % m_iStep == 0;
        }
        uint32_t m_iStep = 0;
    };
    // The limit lies at a tenth. Step 11 finds 91 of 1,000 and fails; step 10 finds exactly 100
    // and passes.
    const struct
    {
        uint32_t m_iStep;
        bool m_bFails;
    } aCases[] = {{0, true}, {20, true}, {11, true}, {10, false}, {1, false}};
    for (const auto &c : aCases)
    {
        RunFixture cFixture;
        RecordingUtilizer *pUtilizer = cFixture.UseOneComponent(1000);
        auto *pLocator = new SparseLocator();
        pLocator->m_iStep = c.m_iStep;
        // Replaces the locator that UseOneComponent installed.
        cFixture.m_pMapper->UseLocator(pLocator);
        LogCapture cLog;
        const std::string sRaised = RaisedMessage([&] { cFixture.m_pMapper->Execute(false); });
        EXPECT_EQ(sRaised, c.m_bFails ? "Map extraction failed." : "") << "one in " << c.m_iStep;
        // Rounded up, because location 0 is found with any step: for 11 this is 1010 / 11 = 91,
        // for 20 it is 50.
        const long iLocated = c.m_iStep ? long(1000 + c.m_iStep - 1) / long(c.m_iStep) : 0;
        EXPECT_EQ(cLog.Text().contains(QStringLiteral("Only %1 of 1000 texels found a point on the source meshes").arg(iLocated)),
                  c.m_bFails)
            << "one in " << c.m_iStep;
        // Phase 1 marks the end of the section, where the utilizer would store its map. A failing
        // run has to stop before it, so that no nearly empty map replaces a good one.
        const bool bStored = std::find(RunCalls().begin(), RunCalls().end(), "u phase 1") != RunCalls().end();
        EXPECT_EQ(bStored, !c.m_bFails) << "the section's end reaches the utilizer only when enough was found";
        // The share is judged when the section ends, so even a failing run has computed all values
        // by then.
        EXPECT_EQ(pUtilizer->m_iStored, 1000) << "every value was computed";
    }
}

TEST(ExtractionRun, TheEndOfARunTakesItsStatusAndWaitCursorAway)
{
    struct Case
    {
        const char *m_pWhat;
        int m_iTargets;
        Bakeworks::TargetMode m_eMode;
        bool m_bFails;
    };
    // Two containers mean that the run enters its status and cursor more than once, and the
    // failing layout leaves in the middle; each way has to undo all of it.
    const Case aCases[] = {
        {"one container", 1, Bakeworks::OneMapForAllTargets, false},
        {"a map per target of two", 2, Bakeworks::MapPerTarget, false},
        {"a failing layout", 2, Bakeworks::MapPerTarget, true},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // Made anew for each case, so the text starts at "Ready" and the bar is fresh.
        StatusLineAndBar cWindow;
        RunFixture cFixture;
        cFixture.UseOneComponent(8);
        cFixture.m_pMapper->SetTargetCount(c.m_iTargets);
        for (int i = 0; i < c.m_iTargets; ++i)
            cFixture.m_pMapper->SetTarget(i, cFixture.m_pTarget->Level(0));
        cFixture.m_pMapper->SetTargetMode(c.m_eMode);
        // Makes sure the case really has the number of containers its name promises.
        ASSERT_EQ(cFixture.m_pMapper->TargetContainerCount(), c.m_eMode == Bakeworks::MapPerTarget ? c.m_iTargets : 1);
        dynamic_cast<RecordingLayout *>(cFixture.m_pMapper->Layout())->m_bRaise = c.m_bFails;
        LogCapture cLog;

        const std::string sRaised = RaisedMessage([&] { cFixture.m_pMapper->Execute(false); });
        EXPECT_EQ(sRaised, c.m_bFails ? "Map extraction failed." : "");
        EXPECT_EQ(StatusLineAndBar::Text().toStdString(), "Ready");
        // Qt keeps override cursors on a stack, so null means that each one set was also taken
        // back.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "a wait cursor is left behind";
        EXPECT_TRUE(cWindow.m_cBar.IsFinished());
        // Empties the stack if the check above failed, so that the next case does not inherit the
        // cursor.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

TEST(ExtractionRun, TheSourcesGetTheirFaceIdentifiersBackHoweverTheRunEnds)
{
    enum class End
    {
        Finished,
        Failed,
        Cancelled
    };
    for (const End eEnd : {End::Finished, End::Failed, End::Cancelled})
    {
        SCOPED_TRACE(int(eEnd));
        RunFixture cFixture;
        cFixture.UseOneComponent(4);
        SubdivisionLevel *pSource = cFixture.m_pSource->Level(0);
        // The source starts out with the identifiers; without them the checks after the run would
        // mean nothing.
        ASSERT_TRUE(pSource->FaceComponents() & Topology::compFaceID);
        auto *pLayout = dynamic_cast<RecordingLayout *>(cFixture.m_pMapper->Layout());
        pLayout->m_bRaise = eEnd == End::Failed;
        bool bSetAside = false;
        // Called while the layout works, which is the time the identifiers should be set aside.
        // The flag is checked after the run, when they are back.
        pLayout->m_fInspect = [&](const QVector<SubdivisionLevel *> &) {
            bSetAside = !(pSource->FaceComponents() & Topology::compFaceID);
            // Cancels from inside the run, after the identifiers were taken and before they are
            // returned.
            if (eEnd == End::Cancelled)
                cFixture.m_pMapper->m_bCancelRequested = true;
        };
        const std::string sRaised = RaisedMessage([&] { cFixture.m_pMapper->Execute(false); });
        // Cancelling is no error, so only the failed run raises.
        EXPECT_EQ(sRaised, eEnd == End::Failed ? "Map extraction failed." : "");
        EXPECT_TRUE(bSetAside) << "the run works without them";
        ASSERT_TRUE(pSource->FaceComponents() & Topology::compFaceID);
        // A face walk over the source, as the selection tools start one, runs through.
        struct AllFaces : FaceEnumerator
        {
            // Accepts each face, so the number counted has to equal the face count of the source.
            bool Tester(Mesh *, unsigned) override { return true; }
            void Operator(Mesh *, unsigned) override { ++m_iFaces; }
            unsigned m_iFaces = 0;
        } cWalk;
        pSource->EnumerateFaces(0, &cWalk, false);
        EXPECT_EQ(cWalk.m_iFaces, pSource->FaceCount());
    }
}
