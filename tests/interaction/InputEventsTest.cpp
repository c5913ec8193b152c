// The controller's input entry points, driven with synthetic events: the script lines they
// record and the functions they press, drag and release, seen through recording actions
// bound to key codes. A 400 × 300 3D view sits at the top left of a stand-in main window.
#include "FunctionBlockFixture.h"

#include "Action.h"
#include "Error.h"
#include "Scene.h"
#include "app/Interactivity.h"
#include "objectmodel/KernelState.h"
#include "render/XCamera.h"

#include <QtCore/QTextStream>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using GUI::PointerEvent;

namespace {

/// One action per bound name; every call lands in the shared log as "name:call".
class LoggingAction : public Action
{
public:
    LoggingAction(const QString &sName, QStringList &aLog) : m_aLog(aLog) { SetName(sName); }
    int DefaultHotkey() const override { return 0; }
    void OnActivate(bool bRepeat) override
    {
        m_aLog << Name() + (bRepeat ? QStringLiteral(":repeat") : QStringLiteral(":press"));
    }
    void OnDeactivate() override { m_aLog << Name() + QStringLiteral(":release"); }
    void OnCursorMove(float, float, float, float) override
    {
        m_aLog << Name() + QStringLiteral(":drag");
        if (m_bThrowOnMove)
            throw new Error(QStringLiteral("drag failed"), Error::ecGeneral, nullptr, nullptr, 0);
    }

    QStringList &m_aLog;
    bool m_bThrowOnMove = false;
};

class InputEvents : public test::FunctionBlockFixture
{
protected:
    InputEvents()
    {
        if (!m_pView)
            return;
        m_cWindow.resize(600, 400);
        View().setParent(&m_cWindow);
        View().setGeometry(0, 0, 400, 300);
        View().show();
        m_pOther = new QLabel(&m_cWindow);
        m_pOther->setGeometry(450, 0, 100, 100);
        m_pOther->show();
        detail::SetMainWindow(&m_cWindow);
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cStream);
        I().Events().table.Clear();
        // The view is the current one before the first press, which would otherwise record
        // the camera it makes active.
        View().MakeCurrent();
        m_sScript.clear();
    }
    ~InputEvents() override
    {
        detail::SetScriptStream(nullptr);
        detail::SetCommandRecording(false);
        detail::SetMainWindow(nullptr);
        m_aActions.clear();
        if (m_pView)
            View().setParent(nullptr);
    }

    SceneView &View() { return *m_pView->m_pView; }
    /// Binds the code to a new logging action of the name.
    LoggingAction &Bind(int32_t iCode, const char *pName, bool bSticky = false)
    {
        m_aActions.push_back(std::make_unique<LoggingAction>(QLatin1String(pName), m_aLog));
        I().Events().table.Add({iCode, QLatin1String(pName), bSticky, false, true});
        return *m_aActions.back();
    }
    /// The lines written since the last call.
    QStringList Lines()
    {
        const QStringList aLines = m_sScript.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        m_sScript.clear();
        return aLines;
    }
    void Key(QEvent::Type eType, int iKey, Qt::KeyboardModifiers eModifiers = {}, bool bRepeat = false)
    {
        QKeyEvent cEvent(eType, iKey, eModifiers, QString(), bRepeat);
        if (eType == QEvent::KeyPress)
            I().KeyPressed(&cEvent);
        else
            I().KeyReleased(&cEvent);
    }
    static PointerEvent Pointer(float fX, float fY, bool bLeft, int iModifiers = 0, float fWheel = 0.0f)
    {
        PointerEvent cEvent;
        cEvent.m_fX = fX;
        cEvent.m_fY = fY;
        cEvent.m_bLeft = bLeft;
        cEvent.m_iModifiers = iModifiers;
        cEvent.m_fWheelDelta = fWheel;
        cEvent.m_fPressure = 0.5f;
        return cEvent;
    }
    QStringList TakeLog() { return std::exchange(m_aLog, QStringList()); }

    QWidget m_cWindow;
    QLabel *m_pOther = nullptr;
    QString m_sScript;
    QTextStream m_cStream{&m_sScript};
    QStringList m_aLog;
    std::vector<std::unique_ptr<LoggingAction>> m_aActions;
};

} // namespace

TEST(InputBindings, ModifierFlagsBecomeBindingBits)
{
    EXPECT_EQ(GUI::Interface::ModifierBits(Qt::ControlModifier), 0x40000);
    EXPECT_EQ(GUI::Interface::ModifierBits(Qt::AltModifier), 0x10000);
    EXPECT_EQ(GUI::Interface::ModifierBits(Qt::ShiftModifier), 0x20000);
    EXPECT_EQ(GUI::Interface::ModifierBits(Qt::MetaModifier), 0x80000);
    EXPECT_EQ(GUI::Interface::ModifierBits(Qt::KeypadModifier | Qt::GroupSwitchModifier), 0);
    EXPECT_EQ(GUI::Interface::ModifierBits(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier), 0x60000);
}

TEST_F(InputEvents, KeyPressesRecordAndPressTheFunctionOfKeyButtonsAndModifiers)
{
    Bind(0x46, "F");
    Bind(0x146, "F with left");
    Bind(0x20047, "Shift G");

    Key(QEvent::KeyPress, Qt::Key_F, {}, true); // auto-repeat: only the line
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // Qt reports a modifier key's own flag toggled: the Shift press carries no Shift.
    EXPECT_EQ(Lines(), (QStringList{"keypress 1 0 70", QStringLiteral("keypress 0 0 %1").arg(int(Qt::Key_Shift))}));
    EXPECT_TRUE(TakeLog().isEmpty());

    Key(QEvent::KeyPress, Qt::Key_G, Qt::ShiftModifier);
    EXPECT_EQ(TakeLog(), QStringList{"Shift G:press"});
    Key(QEvent::KeyRelease, Qt::Key_G, Qt::ShiftModifier);
    EXPECT_EQ(TakeLog(), QStringList{"Shift G:release"});

    // F with the left button held; a second key with another code releases it first.
    I().PointerButton(Pointer(10, 10, true), true);
    TakeLog();
    Key(QEvent::KeyPress, Qt::Key_F);
    EXPECT_EQ(TakeLog(), QStringList{"F with left:press"});
    Key(QEvent::KeyPress, Qt::Key_G, Qt::ShiftModifier);
    EXPECT_EQ(TakeLog(), QStringList{"F with left:release"}) << "0x20147 is bound to nothing";
    I().PointerButton(Pointer(10, 10, false), false);
    Key(QEvent::KeyRelease, Qt::Key_G);
    TakeLog();

    // Nothing but the line without an active camera.
    Lines();
    Scene *pScene = Kernel()->Scene();
    kalvex::Camera *pCamera = pScene->ActiveCamera();
    pScene->SetActiveCamera(nullptr);
    Key(QEvent::KeyPress, Qt::Key_F);
    EXPECT_EQ(Lines(), QStringList{"keypress 0 0 70"});
    EXPECT_TRUE(TakeLog().isEmpty());
    pScene->SetActiveCamera(pCamera);
}

TEST_F(InputEvents, AHeldFunctionBlocksPressesUntilAKeyRelease)
{
    Bind(0x20, "Held", true);
    Bind(0x46, "F");
    Key(QEvent::KeyPress, Qt::Key_Space);
    Key(QEvent::KeyPress, Qt::Key_F);
    EXPECT_EQ(TakeLog(), QStringList{"Held:press"});
    EXPECT_EQ(I().StateTable()[5].second.toInt(), 0) << "the held key is cleared once a held function runs";

    // A repeated release hands the repeat to both slots and releases nothing.
    I().PointerButton(Pointer(10, 10, true), true);
    Bind(0x100, "Left");
    I().PointerButton(Pointer(10, 10, false), false);
    I().Events().PressByCode(0x100);
    TakeLog();
    Key(QEvent::KeyRelease, Qt::Key_F, {}, true);
    EXPECT_EQ(TakeLog(), (QStringList{"Left:repeat", "Held:repeat"}));
    // Shift and Alt only store the modifiers; Meta goes on to release both.
    Key(QEvent::KeyRelease, Qt::Key_Shift);
    Key(QEvent::KeyRelease, Qt::Key_Alt);
    EXPECT_TRUE(TakeLog().isEmpty());
    Key(QEvent::KeyRelease, Qt::Key_Meta);
    EXPECT_EQ(TakeLog(), (QStringList{"Left:release", "Held:release"}));
    EXPECT_EQ(I().Events().pressed, nullptr);
    EXPECT_EQ(I().Events().stickyPressed, nullptr);
}

TEST_F(InputEvents, ControlRestoresTheViewsCursor)
{
    View().setCursor(Qt::CrossCursor);
    Key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(View().cursor().shape(), View().m_cCursor.shape());
    View().setCursor(Qt::CrossCursor);
    Key(QEvent::KeyRelease, Qt::Key_Control);
    EXPECT_EQ(View().cursor().shape(), View().m_cCursor.shape());
}

TEST_F(InputEvents, ButtonsRecordViewFractionsAndSwitchFunctionsByTheRemainingButtons)
{
    Bind(0x10100, "Alt left");
    Bind(0x10000, "Alt");
    const int iAlt = int(Qt::AltModifier);
    I().PointerButton(Pointer(100, 75, true, iAlt), true);
    EXPECT_EQ(TakeLog(), QStringList{"Alt left:press"});
    EXPECT_TRUE(View().m_bNoContextMenu);
    I().PointerButton(Pointer(100, 75, false, iAlt), false);
    EXPECT_EQ(TakeLog(), (QStringList{"Alt left:release", "Alt:press"}));
    EXPECT_FALSE(View().m_bNoContextMenu);
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("inputbutton 1 0 0 0.5 0.25 0.25 %1 1").arg(iAlt),
                                    QStringLiteral("inputbutton 0 0 0 0.5 0.25 0.25 %1 0").arg(iAlt)}));

    // A press over another widget is recorded and dropped; a wheel value adds the wheel bit.
    I().Events().Release(false);
    TakeLog();
    I().PointerButton(Pointer(500, 50, true), true);
    EXPECT_EQ(Lines().size(), 1);
    EXPECT_TRUE(TakeLog().isEmpty());
    Bind(0x900, "Left wheel");
    I().PointerButton(Pointer(200, 150, true, 0, 2.0f), true);
    EXPECT_EQ(TakeLog(), QStringList{"Left wheel:press"});
    EXPECT_EQ(I().WheelValue(), 2.0f);
}

TEST_F(InputEvents, MovesDragTheActiveFunctionWhileItsButtonsAreHeld)
{
    LoggingAction &cDrag = Bind(0x100, "Left");
    I().PointerButton(Pointer(40, 30, true), true);
    TakeLog();
    Lines();
    I().PointerMoved(Pointer(200, 150, true));
    EXPECT_EQ(Lines(), QStringList{"inputmove 1 0 0 0.5 0.5 0.5 0"});
    EXPECT_EQ(TakeLog(), QStringList{"Left:drag"});
    EXPECT_FLOAT_EQ(I().CursorX(), 0.5f);
    EXPECT_FLOAT_EQ(I().PenPressure(), 0.5f);

    // An error of the drag frees the function and passes on.
    cDrag.m_bThrowOnMove = true;
    try
    {
        I().PointerMoved(Pointer(210, 150, true));
        ADD_FAILURE() << "the error passes on";
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    EXPECT_EQ(TakeLog(), (QStringList{"Left:drag", "Left:release"}));
    EXPECT_EQ(I().Events().pressed, nullptr);
    cDrag.m_bThrowOnMove = false;

    // The buttons changed under the function: it is released.
    I().PointerButton(Pointer(40, 30, true), true);
    I().Events().table[0].key = 0x300; // bound to left and middle now
    TakeLog();
    I().PointerMoved(Pointer(40, 30, true));
    EXPECT_EQ(TakeLog(), QStringList{"Left:release"});
}

TEST_F(InputEvents, AWheelTurnPressesAndReleasesTheWheelFunctionThenResumes)
{
    Bind(0x40900, "Ctrl left wheel");
    Bind(0x40100, "Ctrl left");
    I().PointerButton(Pointer(40, 30, true, int(Qt::ControlModifier)), true);
    EXPECT_EQ(TakeLog(), QStringList{"Ctrl left:press"});
    Lines();
    I().WheelTurned(Pointer(40, 30, false, 0, -120.0f)); // its own buttons and modifiers count for nothing
    EXPECT_EQ(Lines(), QStringList{"inputWheel 0 0 0 0.5 0.1 0.1 0 -120"});
    EXPECT_EQ(TakeLog(), (QStringList{"Ctrl left:release", "Ctrl left wheel:press", "Ctrl left wheel:release", "Ctrl left:press"}));

    // Outside the view's frame only the line.
    I().WheelTurned(Pointer(500, 30, false, 0, 120.0f));
    EXPECT_EQ(Lines().size(), 1);
    EXPECT_TRUE(TakeLog().isEmpty());
}

TEST_F(InputEvents, PressIgnoresCodeZeroAndReleaseEmptiesTheSlotOfARaisingFunction)
{
    Bind(0, "No key");
    I().Events().Press(nullptr);
    I().Events().Press(&I().Events().table[0]);
    EXPECT_EQ(I().Events().pressed, nullptr);
    EXPECT_TRUE(TakeLog().isEmpty());

    struct Failing : LoggingAction
    {
        using LoggingAction::LoggingAction;
        void OnDeactivate() override { throw new Error(QStringLiteral("release failed"), Error::ecGeneral, nullptr, nullptr, 0); }
    };
    Failing cFailing(QStringLiteral("Failing"), m_aLog);
    I().Events().table.Add({0x41, QStringLiteral("Failing"), false, false, true});
    I().SetNormalizedCursor(0.25f, 0.75f);
    I().Events().PressByCode(0x41);
    EXPECT_EQ(I().Events().PressX(), 0.25f);
    EXPECT_EQ(I().Events().PressY(), 0.75f);
    ASSERT_NE(I().Events().pressed, nullptr);
    try
    {
        I().Events().Release(true);
        ADD_FAILURE() << "the error passes on";
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    EXPECT_EQ(I().Events().pressed, nullptr);
}

TEST_F(InputEvents, WithoutAUsableViewFractionsAreZero)
{
    View().resize(0, 300);
    I().PointerMoved(Pointer(100, 100, false));
    EXPECT_EQ(Lines(), QStringList{"inputmove 0 0 0 0.5 0 0 0"});
    View().resize(400, 300);
}
