// The built plug-in loaded by the plug-in loader as the program loads it (this program links
// neither it nor the marquee plug-in): what it registers, and the framework's selections, which
// fail without a selector, run through it as one undo step each.
#include "BrushConfiguration.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "MeshSelector.h"
#include "Plugin.h"
#include "app/PluginLoader.h"
#include "interaction/EventHandler.h"
#include "interaction/InterfaceFixture.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/SceneTestSupport.h"
#include "scene/SelectionSet.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/SelectedFaces.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Loads marquee.kvp and Maskdab.kvp once per program.
const Plugin *LoadedRecord()
{
    // The lambda runs on the first call only, so every later call returns the same result,
    // including nullptr when no record named Maskdab turned up.
    static const Plugin *s_pRecord = [] {
        // Static as well, because a QTemporaryDir deletes its folder when destroyed: a plain local
        // would take the links away as soon as the lambda returned.
        static QTemporaryDir s_cFolder;
        for (const char *pName : {"marquee.kvp", "Maskdab.kvp"})
            QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/%1").arg(QLatin1String(pName)), s_cFolder.filePath(QLatin1String(pName)));
        // The loader gets a folder holding just the two links, so other plug-ins in the build
        // directory stay out of the test. A link that could not be made is not reported here; it
        // shows later as a missing record or class.
        detail::LoadPluginsFrom({s_cFolder.path() + QLatin1Char('/')});
        for (const Plugin &cPlugin : Plugin::s_aPlugins)
            if (cPlugin.m_sName == QLatin1String("Maskdab"))
                return &cPlugin;
        // The cast gives both return statements the type const Plugin *; a bare nullptr would make
        // the lambda's deduced return types conflict.
        return static_cast<const Plugin *>(nullptr);
    }();
    return s_pRecord;
}

class MaskdabLoad : public ControllerEnvironment
{
protected:
    MaskdabLoad() { Make(); }
    // The interface belongs to the base class and would otherwise outlive m_cScene, which is
    // destroyed right after this body. Resetting it here ends the controller while the scene still
    // exists.
    ~MaskdabLoad() override { m_pInterface.reset(); }

    XSubdivisionLevel *Add(const PlainMesh &cMesh) { return m_cScene.AddGeometry(cMesh)->GetActiveLevel(); }
    void Run(const char *pName) { m_pInterface->Events().Dispatch(GUI::FunctionEvent::Menu, QString::fromLatin1(pName)); }
    void Undo() { m_pInterface->UndoFrom(m_pInterface->UndoBuffer()); }
    bool NothingToUndo() { return m_pInterface->UndoBuffer()->IsEmpty(); }

    SceneFixture m_cScene;
};

} // namespace

TEST_F(MaskdabLoad, LoadingRegistersTheBrushTheSelectorAndTheTools)
{
    // This has to come before LoadedRecord, and holds only while nothing else in the process has
    // loaded the plug-in. Found at this point, the class would have come from the test program
    // itself, and the checks below would prove nothing about loading.
    ASSERT_EQ(ClassDesc::ByName(QStringLiteral("Maskdab")), nullptr) << "the test must not link the plug-in";
    const Plugin *pRecord = LoadedRecord();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("Maskdab"));

    const ClassDesc *pBrush = ClassDesc::ByName(QStringLiteral("Maskdab"));
    const ClassDesc *pSelector = ClassDesc::ByName(QStringLiteral("CustomSelector"));
    ASSERT_NE(pBrush, nullptr);
    ASSERT_NE(pSelector, nullptr);
    // The parent is looked up by name because its class too comes from a loaded plug-in, so the
    // test has no symbol to refer to.
    EXPECT_EQ(pBrush->Parent(0), ClassDesc::ByName(QStringLiteral("MarqueeBrush")));
    EXPECT_EQ(pBrush->DisplayName(), QStringLiteral("Maskdab"));
    EXPECT_EQ(pBrush->Version(), 0);
    EXPECT_EQ(pBrush->FileVersion(), 2);
    EXPECT_EQ(pSelector->Parent(0), MeshSelector::StaticClass());
    EXPECT_EQ(pSelector->DisplayName(), QStringLiteral("Custom Mesh Selector"));
    EXPECT_EQ(pSelector->Version(), 0);
    // Asking for the base class yields the loaded subclass. This is how code that knows only
    // MeshSelector gets a working selector.
    const std::unique_ptr<Node> pMade(Kernel()->CreateClassInstance(MeshSelector::StaticClass()));
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->RuntimeClass(), pSelector);

    // Tools registered earlier by others are counted first, so the new ones are found relative to
    // that number: with 5 before, they are at 5 and 6.
    const unsigned iBefore = BrushOperation::ConfigurationCount();
    pRecord->m_pInitialize();
    ASSERT_EQ(BrushOperation::ConfigurationCount(), iBefore + 2);
    const char *const aHelp[] = {
        "<div style=\"background-color:Black; color:White;\">Paint Selection</div><p>The Paint Selection Tool selects the "
        "surface as you stroke over it.\n<p>To deselect the surface instead, hold down the <b>${SHORTCUT:Draw "
        "inverse-NoMouse}</b> key as you stroke.",
        "<div style=\"background-color:Black; color:White;\">Mesh Selection</div><p>The Mesh Object Selection Tool "
        "selects mesh objects as you stroke over it.\n<p>To deselect the mesh objects instead, hold down the "
        "<b>${SHORTCUT:Draw inverse-NoMouse}</b> key as you stroke.",
    };
    const char *const aNames[] = {"Faces", "Objects"};
    for (unsigned i = 0; i < 2; ++i)
    {
        const BrushConfiguration *c = BrushOperation::Configuration(iBefore + i);
        EXPECT_EQ(c->OperationClass(), pBrush);
        // The ID counts within the brush, from 0, and not from iBefore.
        EXPECT_EQ(c->ID(), i);
        EXPECT_EQ(c->Name(), QString::fromLatin1(aNames[i]));
        EXPECT_EQ(c->DisplayName(), QString::fromLatin1(aNames[i]));
        EXPECT_EQ(c->Category(), QStringLiteral("Select/Move Tools"));
        EXPECT_EQ(c->ToolTip(), QString::fromLatin1(aHelp[i]));
    }
}

// The framework's selections, each one undo step through the loaded selector.
TEST_F(MaskdabLoad, FrameworkSelectionsAreUndoableSteps)
{
    // Loaded here too, since this test may run alone in its process.
    ASSERT_NE(LoadedRecord(), nullptr);
    XSubdivisionLevel *pA = Add(Grid(2, 2));
    XSubdivisionLevel *pB = Add(Grid(2, 2));

    // An empty history before each action is what lets a single Undo followed by NothingToUndo
    // prove that the action made exactly one step.
    m_pInterface->ClearUndoHistory();
    pA->SetSelected(true);
    EXPECT_EQ(SelectedFaces(*pA), (std::set<unsigned>{0, 1, 2, 3}));
    Undo();
    EXPECT_TRUE(SelectedFaces(*pA).empty());
    EXPECT_TRUE(NothingToUndo());

    // "Select invert" over two meshes is one step.
    pA->SetFaceSelected(0, true, true, false);
    m_pInterface->ClearUndoHistory();
    Run("Select invert");
    EXPECT_EQ(SelectedFaces(*pA), (std::set<unsigned>{1, 2, 3}));
    EXPECT_EQ(SelectedFaces(*pB), (std::set<unsigned>{0, 1, 2, 3}));
    Undo();
    EXPECT_EQ(SelectedFaces(*pA), (std::set<unsigned>{0}));
    EXPECT_TRUE(SelectedFaces(*pB).empty());
    EXPECT_TRUE(NothingToUndo());

    // "Grow selection" around face 0 of a 2 × 2 grid takes its two neighbours.
    m_pInterface->ClearUndoHistory();
    Run("Grow selection");
    // Faces 1 and 2 share an edge with face 0, while face 3 touches it only at a corner and stays
    // out. Mesh B has nothing selected, so there is nothing to grow from.
    EXPECT_EQ(SelectedFaces(*pA), (std::set<unsigned>{0, 1, 2}));
    Undo();
    EXPECT_EQ(SelectedFaces(*pA), (std::set<unsigned>{0}));
    EXPECT_TRUE(NothingToUndo());

    // A selection set over both meshes comes back as one step.
    pB->SetFaceSelected(3, true, true, false);
    XScene &cScene = *m_cScene.m_pScene;
    // At this point face 0 of A, left by the last undo, and face 3 of B are selected, and that is
    // what the set remembers. Both are cleared next, so that activating the set has something to
    // bring back.
    kalvex::SelectionSet *pSet = cScene.FindOrCreateSelectionSet(QStringLiteral("Set1"), true);
    ASSERT_NE(pSet, nullptr);
    pA->SetFaceSelected(0, false, true, false);
    pB->SetFaceSelected(3, false, true, false);
    m_pInterface->ClearUndoHistory();
    cScene.ActivateSelectionSet(pSet);
    EXPECT_EQ(SelectedFaces(*pA), (std::set<unsigned>{0}));
    EXPECT_EQ(SelectedFaces(*pB), (std::set<unsigned>{3}));
    // Undo returns to the empty selection found at activation, not to the one the set was made
    // from.
    Undo();
    EXPECT_TRUE(SelectedFaces(*pA).empty());
    EXPECT_TRUE(SelectedFaces(*pB).empty());
    EXPECT_TRUE(NothingToUndo());
}
