// The controller's lifetime: the nine construction steps and the six destruction steps, the
// controller pointer, the undo and redo buffers and the script being recorded.
#include "interaction/GUIInterface.h"
#include "render/CameraView.h"

#include "Error.h"
#include "Kernel.h"
#include "Manipulator.h"
#include "Preferences.h"
#include "TextVariables.h"
#include "objectmodel/LoadTimeObjects.h"
#include "foundation/StartupSwitches.h"
#include "brush/Stamp.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "interaction/InterfaceActions.h"
#include "interaction/InterfaceWidgets.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/InstanceSuffix.h"

#include "BrushOperation.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtWidgets/QApplication>

namespace GUI {
namespace {

// These pointers belong to the file, not to one controller. constinit makes them null before any
// dynamic initialisation, so Current can be asked that early and answers null.
constinit Interface *s_pCurrentInterface = nullptr;
constinit kalvex::OperationBuffer *s_pUndoBuffer = nullptr;
constinit kalvex::OperationBuffer *s_pRedoBuffer = nullptr;
// Null stands for the built-in choice, here and for the widgets below. Both settings survive a
// controller, so they can be installed before one is made.
constinit Interface::Dispatcher s_fInstalledDispatcher = nullptr;
constinit InterfaceWidgets *s_pInstalledWidgets = nullptr;

/// Registration goes to the event handler; every other kind runs as `RunFunction` runs it.
void DispatchToEventHandler(Interface &cInterface, int iEventKind, const QString &sName)
{
    if (iEventKind == Interface::feRegister)
        cInterface.Events().Dispatch(FunctionEvent::Register, sName);
    else
        cInterface.RunFunction(sName, iEventKind);
}

} // namespace

// The order matters: the controller is published, its input state is set, the functions register,
// and only then are the picker, the buffers, the script stream and the tool actions made. A
// registering function can therefore reach the controller, but finds none of those later objects
// through it yet.
Interface::Interface(void *, void *)
    : m_aStrokeStartPoints("interface starting points"), m_aStrokeStartNormals("interface starting normals"),
      m_pMeshUnderCursor(nullptr, QString()), m_pPaintLayerTexture(nullptr, QString()), m_pPaintLayer(nullptr, QString())
{
    // Published before the functions register, which reach the controller through it.
    s_pCurrentInterface = this;
    // The services replaced here are remembered, because the destructor puts them back.
    m_pPreviousServices = kalvex::detail::InterfaceServices::Install(this);
    // The current view is read once, since the listener below hears only of later activations.
    m_pActiveView = CameraView::CurrentView();
    // The listener captures nothing and asks for the current controller at each activation, so it
    // does nothing while there is none.
    CameraView::SetActivationListener([](CameraView *pView) {
        if (Interface *pInterface = Interface::Current())
            pInterface->m_pActiveView = pView;
    });
    // These values are in place before the dispatch below, whose functions may already read them.
    m_pStamp = nullptr;
    m_pMeshUnderCursor.SetValue(nullptr, 0);
    m_iHeldKey = 0;
    m_bLeft = m_bMiddle = m_bRight = false;
    m_bSizeDrag = m_bRingAdjust = false;
    m_iModifiers = 0;
    m_bBrushCursor = true;
    m_pStrokeOperation = nullptr;

    (s_fInstalledDispatcher ? s_fInstalledDispatcher : &DispatchToEventHandler)(*this, feRegister, QString());

    // From here on the values are set after registration, so whatever a registering function
    // stored in them is overwritten.
    m_fPressure = 1.0f;
    m_bSnapToCurve = true;
    m_iSnapDistance = 60;
    m_iFalloffPresetIndex = 2;
    m_pPaintLayerTexture.SetValue(nullptr, 0);

    // Widgets need the application object; a run without one has no colour chooser.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
    {
        m_pColorPicker = new QorvtColorPicker(1);
        m_pColorPicker->setupPicker();
    }

    // Without preferences there is no folder for the files; both buffers then stay null, and
    // UndoBuffer and RedoBuffer answer null.
    if (const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences())
    {
        const QString sFolder = pPreferences->temppath.Value();
        const QString &sSuffix = kalvex::detail::InstanceSuffix();
        // For the folder "/work" and the suffix "_2" the files are "/work/undo_2.tmp" and
        // "/work/redo_2.tmp". Both arguments go into one arg call, so a "%2" inside the folder
        // name is not taken for a placeholder.
        s_pUndoBuffer = new kalvex::OperationBuffer(QStringLiteral("%1/undo%2.tmp").arg(sFolder, sSuffix));
        s_pRedoBuffer = new kalvex::OperationBuffer(QStringLiteral("%1/redo%2.tmp").arg(sFolder, sSuffix));
    }

    if (kalvex::detail::CurrentStartupSwitches().m_bSaveBenchmark)
        OpenScriptStream();

    // −1 marks the tablet position as unknown, since 0 is a valid position.
    m_fTabletX = m_fTabletY = -1.0;
    m_fLaggedX = m_fLaggedY = 0.0f;
    m_fScreenRadius = 0.0f;
    m_fGlobalBrushSize = 0.0f;

    m_pFloodAction = new FloodAction();
    // One action is made for each marking menu template that exists now; templates added later get
    // none here.
    for (const QString &sGroup : MarkingMenuManager::Instance().TemplateNames(false))
        m_aRadialActions.append(new RadialcmdAction(sGroup));
    m_pHotboxAction = new HotboxAction();
}

QorvtColorPicker *Interface::ColorPicker() const
{
    return m_pColorPicker.data();
}

// Current keeps answering this object until the last lines, so whatever is torn down before them
// can still reach the controller. The kernel must outlive it, as it is used below without a null
// check.
Interface::~Interface()
{
    // Removed first, so that a view activated during the teardown no longer writes into this
    // object.
    CameraView::SetActivationListener(nullptr);
    delete s_pUndoBuffer;
    // Set to null at once, because the pointers outlive the controller and UndoBuffer would
    // otherwise hand out a deleted object.
    s_pUndoBuffer = nullptr;
    delete s_pRedoBuffer;
    s_pRedoBuffer = nullptr;

    delete m_pFloodAction;
    m_pFloodAction = nullptr;
    // The loop variable is a reference to the stored pointer, so the entry itself becomes null and
    // the list keeps its length.
    for (RadialcmdAction *&pAction : m_aRadialActions)
    {
        delete pAction;
        pAction = nullptr;
    }
    delete m_pHotboxAction;
    m_pHotboxAction = nullptr;
    SetCurrentManipulator(nullptr);
    // The shared stream pointer is withdrawn before the stream is deleted. After a failed open the
    // member is null and nothing was published.
    if (m_pScriptStream)
        kalvex::detail::SetScriptStream(nullptr);
    // The stream goes before its file, because a QTextStream writes its buffered text to the
    // device when it is destroyed.
    delete m_pScriptStream;
    m_pScriptStream = nullptr;
    delete m_pScriptFile;
    m_pScriptFile = nullptr;

    kalvex::Kernel()->m_pActiveBrush.ClearTargets();

    // The operation may still reach the colour picker while it goes.
    if (m_pOperation && kalvex::Kernel()->m_pActiveBrush.Value() == m_pOperation.get())
        kalvex::Kernel()->m_pActiveBrush.SetValue(nullptr, 0);
    DeleteStrokeOperation();
    // Reset by hand: as a member the operation would be destroyed only after this body, when the
    // picker is already gone.
    m_pOperation.reset();
    // The main window may have deleted the picker already (it is the picker's parent).
    delete m_pColorPicker.data();
    m_pColorPicker = nullptr;
    delete m_pStamp;
    m_pStamp = nullptr;

    // Both checks leave a newer controller in place. If B was made after A and A is destroyed
    // first, B stays current and stays installed as the services.
    if (s_pCurrentInterface == this)
        s_pCurrentInterface = nullptr;
    if (&kalvex::detail::InterfaceServices::Current() == this)
        kalvex::detail::InterfaceServices::Install(m_pPreviousServices);
}

Interface *Interface::Current()
{
    return s_pCurrentInterface;
}

// The caller gets the former setting, null for the built-in one, and can pass it back to restore
// it.
Interface::Dispatcher Interface::SetDispatcher(Dispatcher fDispatcher)
{
    Dispatcher fPrevious = s_fInstalledDispatcher;
    s_fInstalledDispatcher = fDispatcher;
    return fPrevious;
}

InterfaceWidgets *Interface::SetWidgets(InterfaceWidgets *pWidgets)
{
    InterfaceWidgets *pPrevious = s_pInstalledWidgets;
    s_pInstalledWidgets = pWidgets;
    return pPrevious;
}

InterfaceWidgets &Interface::Widgets()
{
    // Built at the first call, even when other widgets are installed at that time.
    static InterfaceWidgets s_cRealWidgets;
    return s_pInstalledWidgets ? *s_pInstalledWidgets : s_cRealWidgets;
}

// The dispatcher is chosen at each call, so a replaced one takes effect with the next event. Only
// errors thrown as `kalvex::Error *` are reported here; any other exception passes to the caller.
void Interface::DispatchReporting(int iEventKind, const QString &sName)
{
    try
    {
        (s_fInstalledDispatcher ? s_fInstalledDispatcher : &DispatchToEventHandler)(*this, iEventKind, sName);
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
    }
}

kalvex::OperationBuffer *Interface::UndoBuffer()
{
    return s_pUndoBuffer;
}

kalvex::OperationBuffer *Interface::RedoBuffer()
{
    return s_pRedoBuffer;
}

// Either both the file and the stream exist afterwards or both members are null; the stream is
// published only in the first case.
void Interface::OpenScriptStream()
{
    const QString &sName = kalvex::detail::s_sBenchmarkScriptName;
    kalvex::Kernel()->Log(QStringLiteral("Creating benchmark file %1\n").arg(sName));
    m_pScriptFile = new QFile(sName);
    // Truncate discards what an earlier recording left under the same name.
    if (!m_pScriptFile->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    {
        // A recording that cannot be written is said once; the run goes on without it.
        const QString sMessage = QCoreApplication::translate("GUI::Interface", "Cannot create the script file %1: %2")
                                     .arg(sName, m_pScriptFile->errorString());
        kalvex::Kernel()->Log(sMessage + QLatin1Char('\n'));
        // Deleted only now, since the message above still needed the file's error string.
        delete m_pScriptFile;
        m_pScriptFile = nullptr;
        (new kalvex::Error(sMessage, kalvex::Error::ecGeneral, nullptr, nullptr, 0))->Report(QString());
        return;
    }
    // The stream only borrows the file, so both are deleted separately in the destructor.
    m_pScriptStream = new QTextStream(m_pScriptFile);
    kalvex::detail::SetScriptStream(m_pScriptStream);
}

void Interface::ClearCursorHits()
{
    m_cPicker.Clear();
}

// The table is a snapshot: later changes of the controller do not show in it.
QList<QPair<QString, QVariant>> Interface::StateTable() const
{
    // Pointers become plain numbers, so a reader can compare them but does not follow them; null
    // reads as 0.
    auto Address = [](const void *p) { return QVariant::fromValue(quintptr(p)); };
    return {
        {QStringLiteral("overlay stamp"), Address(m_pStamp)},
        {QStringLiteral("cursor hits"), QVariant::fromValue(m_cPicker.HitCount())},
        {QStringLiteral("size drag"), m_bSizeDrag},
        {QStringLiteral("brush cursor"), m_bBrushCursor},
        {QStringLiteral("ring adjust"), m_bRingAdjust},
        {QStringLiteral("held key"), m_iHeldKey},
        {QStringLiteral("left button"), m_bLeft},
        {QStringLiteral("middle button"), m_bMiddle},
        {QStringLiteral("right button"), m_bRight},
        {QStringLiteral("cursor x"), m_fCursorX},
        {QStringLiteral("cursor y"), m_fCursorY},
        {QStringLiteral("cursor dx"), m_fCursorDX},
        {QStringLiteral("cursor dy"), m_fCursorDY},
        {QStringLiteral("wheel delta"), m_fWheelDelta},
        {QStringLiteral("pressure"), m_fPressure},
        {QStringLiteral("size drag depth"), m_fSizeDragDepth},
        {QStringLiteral("tablet x"), m_fTabletX},
        {QStringLiteral("tablet y"), m_fTabletY},
        {QStringLiteral("stroke start points"), m_aStrokeStartPoints.ItemCount()},
        {QStringLiteral("stroke start normals"), m_aStrokeStartNormals.ItemCount()},
        {QStringLiteral("stroke start node"), Address(m_pStrokeStartNode)},
        {QStringLiteral("lagged x"), m_fLaggedX},
        {QStringLiteral("lagged y"), m_fLaggedY},
        {QStringLiteral("screen radius"), m_fScreenRadius},
        {QStringLiteral("queried name"), queryName},
        {QStringLiteral("queried state"), queryValue.isValid()},
        {QStringLiteral("current brush"), Address(m_pBrush)},
        {QStringLiteral("alternate stroke"), smoothingStroke},
        {QStringLiteral("modifier keys"), m_iModifiers},
        {QStringLiteral("manipulator"), Address(m_pManipulator)},
        {QStringLiteral("skip redraw"), m_bSkipRedraw},
        {QStringLiteral("overlay icon shown"), m_cOverlayIcon.m_bShown},
        {QStringLiteral("overlay offset x"), m_cOverlayIcon.m_fOffsetX},
        {QStringLiteral("overlay offset y"), m_cOverlayIcon.m_fOffsetY},
        {QStringLiteral("overlay texture"), Address(m_cOverlayIcon.m_pTexture)},
        {QStringLiteral("active view"), Address(m_pActiveView)},
        {QStringLiteral("temporary brush"), temporaryBrush},
        {QStringLiteral("selection"), int(m_aSelection.size())},
        {QStringLiteral("stroke operation"), Address(m_pStrokeOperation)},
        {QStringLiteral("stroke level"), Address(m_pStrokeLevel)},
        {QStringLiteral("snap to curve"), m_bSnapToCurve},
        {QStringLiteral("snap distance"), m_iSnapDistance},
        {QStringLiteral("current operation"), Address(m_pOperation.get())},
        {QStringLiteral("active geometry"), Address(m_pActiveGeometry)},
        {QStringLiteral("previous brush"), Address(m_pPreviousBrush)},
        {QStringLiteral("external tool"), Address(m_pExternalTool)},
        {QStringLiteral("mesh under cursor"), m_pMeshUnderCursor.AsString()},
        {QStringLiteral("face under cursor"), m_iFaceUnderCursor},
        {QStringLiteral("paint layer texture"), m_pPaintLayerTexture.AsString()},
        {QStringLiteral("paint layer"), m_pPaintLayer.AsString()},
        {QStringLiteral("previous falloff"), Address(m_pPreviousFalloff)},
        {QStringLiteral("falloff preset index"), m_iFalloffPresetIndex},
        {QStringLiteral("colour pick"), m_bColorPick},
        {QStringLiteral("stroke in progress"), m_bStrokeInProgress},
        {QStringLiteral("global brush size"), m_fGlobalBrushSize},
    };
}

} // namespace GUI
