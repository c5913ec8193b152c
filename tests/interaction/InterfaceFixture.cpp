/*
 * Backs the test fixtures with function-local statics that outlive the objects writing to them, so
 * a test can still read the dispatch calls and brush events after those objects are gone. The
 * environment's constructor empties this shared state and then installs the recording widgets and
 * dispatcher. Its destructor puts the previous ones back, so tests using it must not overlap.
 */
#include "InterfaceFixture.h"

#include "Kernel.h"
#include "gui/GuiApplication.h"

namespace kalvex::test {

ClassDesc FakeBrushOperation::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                         QStringLiteral("FakeBrushOperation"), QStringLiteral("Fake Brush"),
                                         &FakeBrushOperation::CreateInstances, 0, 0);

namespace {

BrushConfiguration &FakeConfiguration()
{
    static BrushConfiguration s_cConfiguration;
    return s_cConfiguration;
}

} // namespace

std::vector<DispatchCall> &DispatchCalls()
{
    static std::vector<DispatchCall> s_aCalls;
    return s_aCalls;
}

std::function<void(GUI::Interface &, int, const QString &)> &DispatchAction()
{
    static std::function<void(GUI::Interface &, int, const QString &)> s_fAction;
    return s_fAction;
}

void RecordingDispatcher(GUI::Interface &cInterface, int iKind, const QString &sName)
{
    // A null and an empty QString compare equal, so nullness is stored apart from the name. The
    // push precedes the action, so a call whose action throws is still recorded.
    DispatchCalls().push_back({iKind, sName, sName.isNull(), GUI::Interface::Current() == &cInterface});
    if (DispatchAction())
        DispatchAction()(cInterface, iKind, sName);
}

FakeBrushOperation::FakeBrushOperation() = default;

FakeBrushOperation::~FakeBrushOperation()
{
    Events() << QStringLiteral("destroyed");
    if (OnDestroy())
        OnDestroy()();
}

BrushConfiguration *FakeBrushOperation::ActiveConfiguration() const
{
    Events() << QStringLiteral("active");
    return &FakeConfiguration();
}

void FakeBrushOperation::StoreConfiguration(BrushConfiguration *pConfiguration)
{
    // Compares addresses: only the object that ActiveConfiguration hands out counts as "store".
    Events() << (pConfiguration == &FakeConfiguration() ? QStringLiteral("store") : QStringLiteral("store other"));
}

QStringList &FakeBrushOperation::Events()
{
    static QStringList s_aEvents;
    return s_aEvents;
}

std::function<void()> &FakeBrushOperation::OnDestroy()
{
    static std::function<void()> s_fOnDestroy;
    return s_fOnDestroy;
}

ControllerEnvironment::ControllerEnvironment()
{
    GuiApplication();
    DispatchCalls().clear();
    DispatchAction() = nullptr;
    FakeBrushOperation::Events().clear();
    FakeBrushOperation::OnDestroy() = nullptr;
    m_pPreferences = std::make_unique<Preferences>();
    m_pPreferences->temppath.SetValue(m_cFolder.path(), 0);
    detail::SetInstanceSuffix(QString());
    m_pPreviousWidgets = GUI::Interface::SetWidgets(&m_cWidgets);
    m_fPreviousDispatcher = GUI::Interface::SetDispatcher(&RecordingDispatcher);
}

ControllerEnvironment::~ControllerEnvironment()
{
    // Members are destroyed after this body, so without the explicit reset the controller would go
    // down with the previous widgets and dispatcher already reinstalled.
    m_pInterface.reset();
    FakeBrushOperation::OnDestroy() = nullptr;
    GUI::Interface::SetDispatcher(m_fPreviousDispatcher);
    GUI::Interface::SetWidgets(m_pPreviousWidgets);
    detail::SetInstanceSuffix(QString());
}

} // namespace kalvex::test
