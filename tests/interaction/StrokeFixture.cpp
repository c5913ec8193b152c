/*
 * Supplies the shared state behind the stroke tests: a plug-in brush that writes the calls it
 * receives into static lists, and a fixture that puts a controller on top of a scripted view. The
 * lists are static because the controller makes the operations itself, so a test has no instance
 * to ask. They outlive a test, and the fixture's constructor therefore empties them before
 * anything runs. The constructor installs the scripted environment before it builds the
 * controller, and the destructor undoes this in reverse.
 */
#include "StrokeFixture.h"

#include "Kernel.h"
#include "NURBSCurve.h"
#include "Preferences.h"
#include "SurfacePoint.h"
#include "app/MainWindowParts.h"
#include "brush/FalloffCurves.h"
#include "support/TestLevels.h"

namespace kalvex::test {

ClassDesc RecordingBrushOperation::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                              QStringLiteral("RecordingBrushOperation"), QStringLiteral("Recording Brush"),
                                              &RecordingBrushOperation::CreateInstances, 0, 0);
// Both class arguments name the recording brush, so this class sits below it rather than directly
// under BrushOperation.
ClassDesc OtherBrushOperation::s_cMyClass(RecordingBrushOperation::StaticClass(), RecordingBrushOperation::StaticClass(),
                                          QStringLiteral("OtherBrushOperation"), QStringLiteral("Other Brush"),
                                          &OtherBrushOperation::CreateInstances, 0, 0);
bool RecordingBrushOperation::s_bInited = true;
int RecordingBrushOperation::s_iSizingMode = 0;
std::vector<RecordingStrokeOperation::Dab> RecordingStrokeOperation::s_aDabs;
std::vector<Mesh *> RecordingStrokeOperation::s_aFloods;
std::vector<int> RecordingStrokeOperation::s_aFloodModifiers;

namespace {

// Kept outside the fixture because the status callback captures nothing and can reach the list
// only through a function.
QStringList &StrokeStatusLines()
{
    static QStringList s_aLines;
    return s_aLines;
}

} // namespace

RecordingBrushOperation::RecordingBrushOperation()
{
    // The brush takes the global size, as brushes do unless told to remember their own.
    m_bRememberSize.SetValue(false, 0);
}

RecordingBrushOperation::~RecordingBrushOperation()
{
    // The list is static, so this entry can still be read once the instance is gone.
    Events() << QStringLiteral("destroyed");
}

QStringList &RecordingBrushOperation::Events()
{
    static QStringList s_aEvents;
    return s_aEvents;
}

std::vector<std::pair<Vector, float>> &RecordingBrushOperation::Patches()
{
    static std::vector<std::pair<Vector, float>> s_aPatches;
    return s_aPatches;
}

void RecordingBrushOperation::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
    // Modifier first, then trigger: modifier 3 with trigger 0 reads "begin 3 0".
    Events() << QStringLiteral("begin %1 %2").arg(int(eModifier)).arg(int(eTrigger));
}

void RecordingBrushOperation::EndStroke()
{
    Events() << QStringLiteral("end");
}

void RecordingBrushOperation::MouseMove(float fX, float fY, float fDX, float fDY, AxisAlignedBoundingBox &cDirty)
{
    // Logged before the base runs, so the move precedes anything the base causes to be logged.
    Events() << QStringLiteral("move%1").arg(CurrentSample().m_pSurfacePoint ? " on surface" : "");
    BrushOperation::MouseMove(fX, fY, fDX, fDY, cDirty);
}

void RecordingBrushOperation::AddPatch(const SurfacePoint *, const Vector &cPosition, float fSize, float, float,
                                       AxisAlignedBoundingBox &cDirty)
{
    Patches().emplace_back(cPosition, fSize);
    // The box grows by the centre alone; the patch size does not enter it.
    cDirty.Extend(cPosition);
}

void RecordingBrushOperation::Flood(Mesh *, float, bool)
{
    Events() << QStringLiteral("flood");
}

void RecordingBrushOperation::SetActiveConfiguration(const QString &sName)
{
    Events() << QStringLiteral("configuration ") + sName;
}

void RecordingBrushOperation::SetFalloff(const NURBSCurve *pCurve)
{
    Events() << QStringLiteral("falloff");
    BrushOperation::SetFalloff(pCurve);
}

void RecordingBrushOperation::SetBrushSize(float fSize)
{
    Events() << QStringLiteral("size %1").arg(double(fSize));
    BrushOperation::SetBrushSize(fSize);
}

StrokeFixture::StrokeFixture()
{
    RecordingBrushOperation::Events().clear();
    RecordingBrushOperation::Patches().clear();
    RecordingBrushOperation::s_bInited = true;
    RecordingBrushOperation::s_iSizingMode = 0;
    RecordingStrokeOperation::s_aDabs.clear();
    RecordingStrokeOperation::s_aFloods.clear();
    RecordingStrokeOperation::s_aFloodModifiers.clear();
    StrokeStatusLines().clear();
    ::Brush::s_fGlobalSize = 25.0f;
    detail::CurrentMainWindowParts().m_pSetStatus = [](int, const QString &sText) { StrokeStatusLines() << sText; };
    // The curves are shared and survive the fixture. Without this check a second test would append
    // the presets again.
    if (detail::SharedFalloffCurves().empty())
        for (int i = 0; i < ::Brush::s_iFalloffPresetCount; ++i)
            detail::SharedFalloffCurves().push_back(::Brush::MakeFalloffPreset(i));
    m_pPreviousEnvironment = GUI::StrokeEnvironment::Install(&m_cEnvironment);
    m_cPlugin.m_pBrushClass = RecordingBrushOperation::StaticClass();
    m_cPlugin.m_sConfigurationName = QStringLiteral("First");
    // With pressure off, dab sizes do not depend on the pen unless a test asks for it.
    m_cBuiltIn.m_bPressureControlsSize = false;
    m_cBuiltIn.m_bPressureControlsStrength = false;
    auto pInterface = std::make_unique<StrokeInterface>();
    // The typed pointer is taken before ownership moves to the base's member, and is valid as long
    // as that member holds the controller.
    m_pStroke = pInterface.get();
    m_pInterface = std::move(pInterface);
}

StrokeFixture::~StrokeFixture()
{
    // The controller goes first, while the environment it was built on is still installed.
    m_pInterface.reset();
    GUI::StrokeEnvironment::Install(m_pPreviousEnvironment);
    detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
}

void StrokeFixture::AddHit(PickerLS &cHits, XGeometry &cGeometry, const Vector &cPosition, int iPass)
{
    const int iPrevious = cHits.m_iPass;
    cHits.m_iPass = iPass;
    // The fifth argument is 1 for the first hit and 2 for the second, so hits added later never
    // tie with earlier ones.
    cHits.AddHit(cGeometry.GetLowestLevel(), 0, cPosition, Vector(0.0f, 0.0f, 1.0f), 1.0f + float(cHits.HitCount()), 0);
    cHits.m_iPass = iPrevious;
}

void StrokeFixture::PickAlways(XGeometry &cGeometry, const Vector &cPosition, bool bMirrored)
{
    // The geometry is captured by reference and must outlive the picks; the position is copied.
    m_cEnvironment.m_fPick = [&cGeometry, cPosition, bMirrored](PickerLS &cHits, float, float) {
        AddHit(cHits, cGeometry, cPosition);
        if (bMirrored)
            AddHit(cHits, cGeometry, Vector(-cPosition.x, cPosition.y, cPosition.z), 1);
    };
}

void StrokeFixture::MirrorX(::Brush &cBrush)
{
    I().SelectBrush(&cBrush, false);
    I().SetMirrorMode(1);
    // A failing ASSERT leaves this helper only, and the calling test goes on.
    ASSERT_EQ(I().MirrorPlanes(), 1);
}

StrokeFixture::TestMode::TestMode() : m_cPrevious(detail::CurrentStartupOptions())
{
    // Starts from the current options so that test mode is the one setting that changes.
    detail::StartupOptions cTest = m_cPrevious;
    cTest.testMode = true;
    detail::SetStartupOptions(cTest);
}

StrokeFixture::TestMode::~TestMode()
{
    detail::SetStartupOptions(m_cPrevious);
}

QStringList StrokeFixture::Status() const
{
    return StrokeStatusLines();
}

} // namespace kalvex::test
