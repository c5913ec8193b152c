#include "Kernel.h"
#include "foundation/Interactivity.h"
#include "app/CameraStencilLink.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"
#include "app/XKernel.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/StreamHooks.h"

#include "support/ServiceFixture.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;

namespace {

// Rewrites every file event it hears to a fixed name.
class Redirector : public virtual Node
{
public:
    // Connecting to the kernel's file event makes m_cEvent take on its value, so an announcement
    // arrives below as a value change of this node's own attribute.
    Redirector() : m_cEvent(this, QStringLiteral("file")) { m_cEvent.Connect(Kernel()->m_pFileEvent); }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // The pointer may be null on a change, so it is tested before use. The new name is written
        // into the notifier itself, which is how it gets back to the code that announced the file.
        if (&cAttribute == &m_cEvent && eType == etValueChanged && m_cEvent.Value())
        {
            m_aTypes.push_back(m_cEvent.Value()->m_eType);
            m_cEvent.Value()->m_sFileName = QStringLiteral("redirected.kvx");
        }
    }
    AttributePointer<FileEventNotifier> m_cEvent;
    std::vector<FileEventNotifier::Type> m_aTypes;
};

QApplication &Application()
{
    // QApplication takes argc by reference and keeps using argv, so both must live as long as it
    // does; hence the statics.
    static int s_iArgc = 1;
    static char s_aName[] = "test_app";
    static char *s_aArgv[] = {s_aName, nullptr};
    // The platform is chosen while QApplication is constructed, so the variable must be set before
    // the next static is initialised.
    if (!qApp)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication s_cApplication(s_iArgc, s_aArgv);
    return s_cApplication;
}

// The active camera's stencil: counts matrix resets and keeps its tiling switch.
class RecordingStencil : public detail::CameraStencilLink
{
public:
    void ResetMatrix() override { ++m_iMatrixResets; }
    void SetUseTiles(bool bOn) override { m_bUseTiles = bOn; }
    int m_iMatrixResets = 0;
    bool m_bUseTiles = false;
};

// The lookup is a plain function without state of its own, so the test hands over its stencil
// through this pointer. Null stands for a camera without a stencil.
RecordingStencil *s_pStencil = nullptr;

detail::CameraStencilLink *CurrentStencil()
{
    return s_pStencil;
}

XKernel &ProcessKernel()
{
    // A cast to a reference throws std::bad_cast if the kernel is of another type, so callers need
    // no null check.
    return dynamic_cast<XKernel &>(*Kernel());
}

} // namespace

TEST(XKernel, IsTheProcessKernelUnderTheKernelClass)
{
    EXPECT_EQ(Kernel(), &detail::s_cKernel);
    EXPECT_NE(dynamic_cast<XKernel *>(Kernel()), nullptr);
    // The object is an XKernel but reports the runtime class of Kernel, so code that compares
    // runtime classes does not see the difference.
    EXPECT_EQ(Kernel()->RuntimeClass(), Kernel::StaticClass());
    // The clean-up gate reaches the concrete kernel; with nothing cached nothing changes.
    const int iBefore = Kernel()->m_eMemoryTaskBegin.Value();
    Kernel()->m_eMemoryTaskBegin.Trigger();
    EXPECT_EQ(Kernel()->m_eMemoryTaskBegin.Value(), iBefore + 1);
}

TEST(XKernel, FileStreamsAnnounceTheirFilesThroughTheKernel)
{
    // Nobody is listening yet, so the name comes back unchanged. This event is also missing from
    // the redirector's list below, which starts with its connection.
    EXPECT_EQ(detail::AnnounceFileEvent(detail::StreamFileEvent::ReadOpen, "scene.kvx"), "scene.kvx");
    Redirector cRedirector;
    EXPECT_EQ(detail::AnnounceFileEvent(detail::StreamFileEvent::WriteClosed, "scene.kvx"), "redirected.kvx");
    EXPECT_EQ(cRedirector.m_aTypes, std::vector<FileEventNotifier::Type>({FileEventNotifier::ftWriteClosed}));
}

TEST(XKernel, RealFileDialogOpensBeforeThePreferencesExist)
{
    Application();
    // A precondition and not a result: the test has a meaning only while no earlier code in the
    // process has created the preferences.
    ASSERT_EQ(Kernel()->Preferences(), nullptr);
    detail::SetNonInteractive(false);
    QTemporaryDir cFolder;
    // Cancels the dialog once it is up.
    QTimer cCloser;
    bool bSeen = false;
    // LoadFileDialog blocks in the dialog's own event loop, so the dialog can be closed only from
    // a timer running in that loop. A tick that finds no modal dialog does nothing, and the next
    // one tries again after 50 ms.
    QObject::connect(&cCloser, &QTimer::timeout, [&] {
        if (auto *pDialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        {
            bSeen = true;
            pDialog->reject();
        }
    });
    cCloser.start(50);
    const QString sChosen = Kernel()->LoadFileDialog("Open", cFolder.path(), "Scenes (*.kvx)");
    cCloser.stop();
    detail::SetNonInteractive(true);
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(sChosen, "");
}

TEST(XKernel, SteeringAttributesStartAsGivenAndTheTestFolderDoesNothing)
{
    test::ServiceFixture cServices;
    const struct
    {
        const char *pID;
        QString sValue;
    } aCases[] = {{"testfolder", ""}, {"stenciltouse", ""}, {"meshmenuhotkeyhandler", "true"}};
    for (const auto &cCase : aCases)
    {
        const Attribute *pAttribute = Kernel()->AttributeByID(QLatin1String(cCase.pID));
        ASSERT_NE(pAttribute, nullptr) << cCase.pID;
        EXPECT_EQ(pAttribute->AsString(0), cCase.sValue) << cCase.pID;
    }
    ProcessKernel().m_sTestFolder.SetValue(QStringLiteral("/bench/out/"), 0);
    EXPECT_TRUE(cServices.m_cInterface.m_aSelectedStencils.isEmpty());
    EXPECT_TRUE(cServices.m_cInterface.m_aNamedFunctionStates.isEmpty());
}

TEST(XKernel, StencilToUseSelectsByNameAndTilesOnRequest)
{
    test::ServiceFixture cServices;
    RecordingStencil cStencil;
    s_pStencil = &cStencil;
    const auto pPrevious = detail::SetCameraStencilLookup(&CurrentStencil);
    AttributeInstance<QString> &cAttribute = ProcessKernel().m_sStencilToUse;

    // Each change with a stencil present resets the matrix once: "Rock", "Rock%Tile",
    // "Pebble%tile" and "OFF" make four, and "Sand%Tile" comes after the stencil is gone. The
    // suffix "%Tile" is cut off before the selection, while "%tile" stays part of the name.
    cAttribute.SetValue(QStringLiteral("Rock"), 0);
    EXPECT_EQ(cStencil.m_iMatrixResets, 1);
    EXPECT_FALSE(cStencil.m_bUseTiles);
    cAttribute.SetValue(QStringLiteral("Rock%Tile"), 0);
    EXPECT_EQ(cStencil.m_iMatrixResets, 2);
    EXPECT_TRUE(cStencil.m_bUseTiles);
    // The name alone leaves tiling as it was; "%tile" is no request to tile.
    cAttribute.SetValue(QStringLiteral("Pebble%tile"), 0);
    EXPECT_TRUE(cStencil.m_bUseTiles);
    cAttribute.SetValue(QStringLiteral("OFF"), 0);

    // Without a stencil on the camera only the selection runs.
    s_pStencil = nullptr;
    cAttribute.SetValue(QStringLiteral("Sand%Tile"), 0);
    EXPECT_EQ(cStencil.m_iMatrixResets, 4);
    EXPECT_EQ(cServices.m_cInterface.m_aSelectedStencils,
              QStringList({"Rock", "Rock", "Pebble%tile", "OFF", "Sand"}));
    detail::SetCameraStencilLookup(pPrevious);
}

TEST(XKernel, MeshMenuHotkeysFollowTheHandlerForTheEntriesOfTheFirstChange)
{
    Application();
    test::ServiceFixture cServices;
    // Makes "Subdivide faces" a known tool action, whereas "Smooth faces" is left unknown so that
    // both routes are taken.
    cServices.m_cInterface.m_aToolActions.insert(QStringLiteral("Subdivide faces"), true);
    QMenu cMesh(QStringLiteral("Mesh"));
    cMesh.addAction(QStringLiteral("Subdivide"))->setData(QStringLiteral("Subdivide faces"));
    QMenu *pDeeper = cMesh.addMenu(QStringLiteral("Smoothing"));
    pDeeper->addAction(QStringLiteral("Smooth"))->setData(QStringLiteral("Smooth faces"));
    detail::CurrentMainWindowParts().m_pMeshMenu = &cMesh;

    AttributeInstance<bool> &cHandler = ProcessKernel().m_bMeshMenuHotkeyHandler;
    // The entries are gathered on the first change in the process, sub-menus included, so cMesh
    // must be in place before this line.
    cHandler.SetValue(false, 0);
    // A tool action takes the state; a name without one goes to the named functions.
    EXPECT_FALSE(cServices.m_cInterface.m_aToolActions.value(QStringLiteral("Subdivide faces")));
    // The digit is the new state. "Delete faces" follows although no entry of this menu names it.
    EXPECT_EQ(cServices.m_cInterface.m_aNamedFunctionStates, QStringList({"Smooth faces 0", "Delete faces 0"}));

    // Entries added after the first change are not covered.
    cMesh.addAction(QStringLiteral("Later"))->setData(QStringLiteral("Later function"));
    cServices.m_cInterface.m_aNamedFunctionStates.clear();
    cHandler.SetValue(true, 0);
    EXPECT_TRUE(cServices.m_cInterface.m_aToolActions.value(QStringLiteral("Subdivide faces")));
    EXPECT_EQ(cServices.m_cInterface.m_aNamedFunctionStates, QStringList({"Smooth faces 1", "Delete faces 1"}));
}

TEST(XKernel, StreamsAndTheBuiltInServicesReportThroughTheKernel)
{
    Application();
    GUI::ProgressBar cBar(nullptr);
    detail::CurrentMainWindowParts().m_pProgressBar = &cBar;
    detail::s_cProgressState.m_bProcessEvents = false;

    // The stream's progress is the kernel's run: repainted per hundredth of the total.
    detail::ProgressStart(QStringLiteral("Reading"), 1000, 1);
    EXPECT_FALSE(cBar.IsFinished());
    detail::ProgressSet(5);
    EXPECT_EQ(cBar.value(), 0);
    detail::ProgressSet(11);
    EXPECT_EQ(cBar.value(), 11);
    detail::ProgressEnd();
    EXPECT_TRUE(cBar.IsFinished());
    // So is the progress of the code that reaches the application through its services.
    detail::ApplicationServices::Current().ProgressStart(QStringLiteral("Merging"), 50, 1);
    // A hundredth of 50 is less than one, so a single step already moves the bar.
    detail::ApplicationServices::Current().ProgressAdd();
    EXPECT_EQ(cBar.value(), 1);
    detail::ApplicationServices::Current().ProgressEnd();
    EXPECT_TRUE(cBar.IsFinished());

    EXPECT_EQ(detail::HookedApplicationTitle(), ApplicationTitle());
    detail::InterfaceServices::Current().SetFirstModifierHeld(true);
    detail::ResetHeldModifier();
    EXPECT_FALSE(detail::InterfaceServices::Current().IsFirstModifierHeld());
    // cBar is a local, and the main window parts must not keep its address beyond the test.
    detail::CurrentMainWindowParts().m_pProgressBar = nullptr;
}
