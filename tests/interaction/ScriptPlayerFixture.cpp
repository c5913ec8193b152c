/*
 * Turns the calls a script player makes on its host into lines of text, and runs the scripts that
 * cause them. The host's members here format their arguments and hand the line to Call, which
 * appends it to m_aCalls in the order of the calls. Calls ties both halves together: it empties
 * that list, has Play write the text to a file and run a player on it, and returns what was
 * recorded.
 */
#include "ScriptPlayerFixture.h"

#include "Material.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>

namespace kalvex::test {
namespace {

// Flags print as 1 or 0, so a press of the left button at (10, 20) with pressure 1 gives "1 0 0 p1
// (10, 20) m0 w0". Button, move and wheel lines share this form and differ in their first word.
QString Pointer(const GUI::PointerEvent &c)
{
    return QStringLiteral("%1 %2 %3 p%4 (%5, %6) m%7 w%8")
        .arg(c.m_bLeft)
        .arg(c.m_bMiddle)
        .arg(c.m_bRight)
        .arg(double(c.m_fPressure))
        .arg(double(c.m_fX))
        .arg(double(c.m_fY))
        .arg(c.m_iModifiers)
        .arg(double(c.m_fWheelDelta));
}

QString Key(const QKeyEvent &c)
{
    return QStringLiteral("key %1 m%2 repeat %3").arg(c.key()).arg(int(c.modifiers())).arg(c.isAutoRepeat());
}

} // namespace

void RecordingScriptHost::RunTestingHook(QAction &cAction)
{
    // The brackets keep an empty text or empty data visible in the recorded line.
    Call(QStringLiteral("testing [%1] [%2]").arg(cAction.text(), cAction.data().toString()));
}

void RecordingScriptHost::KeyPressed(QKeyEvent &cEvent)
{
    Call(QStringLiteral("press ") + Key(cEvent));
}

void RecordingScriptHost::KeyReleased(QKeyEvent &cEvent)
{
    Call(QStringLiteral("release ") + Key(cEvent));
}

void RecordingScriptHost::PointerButton(const GUI::PointerEvent &cPointer, bool bPressed)
{
    Call(QStringLiteral("button %1 ").arg(bPressed) + Pointer(cPointer));
}

void RecordingScriptHost::PointerMoved(const GUI::PointerEvent &cPointer)
{
    Call(QStringLiteral("move ") + Pointer(cPointer));
}

void RecordingScriptHost::WheelTurned(const GUI::PointerEvent &cPointer)
{
    Call(QStringLiteral("wheel ") + Pointer(cPointer));
}

void RecordingScriptHost::ImportMesh(const QString &sFile, bool bMerge)
{
    Call(QStringLiteral("import %1 merge %2").arg(sFile).arg(bMerge));
}

void RecordingScriptHost::LoadFiles(const QString &sFile, int iMode, Scene::LoadData &cData)
{
    // The include filter is written in base 16 without a prefix or padding, so 255 appears as ff.
    Call(QStringLiteral("load %1 mode %2 merge %3 include %4")
             .arg(sFile)
             .arg(iMode)
             .arg(cData.Merge())
             .arg(cData.IncludeFilter(), 0, 16));
}

void RecordingScriptHost::SaveHiResScreenImage(int iWidth, int iHeight, const QString &sFile, bool bFirst, bool bSecond)
{
    Call(QStringLiteral("hires %1x%2 %3 %4 %5").arg(iWidth).arg(iHeight).arg(sFile).arg(bFirst).arg(bSecond));
}

void RecordingScriptHost::DeleteMaterial(Material *pMaterial)
{
    // The name is read through the pointer, which must not be null; the material itself is left
    // alone.
    Call(QStringLiteral("delete material ") + pMaterial->Name());
}

bool RecordingScriptHost::SelectBrush(const QString &sName)
{
    // The request is recorded before the answer is known, so a name missing from m_aBrushes still
    // leaves a line and then returns false.
    Call(QStringLiteral("brush ") + sName);
    return m_aBrushes.contains(sName);
}

void RecordingScriptHost::SetBrushOperationAttribute(const QString &sName, const QString &sValue)
{
    Call(QStringLiteral("operation %1 = %2").arg(sName, sValue));
}

void RecordingScriptHost::SetBrushColor(const Color &cColor)
{
    Call(QStringLiteral("colour %1 %2 %3 %4").arg(double(cColor.r)).arg(double(cColor.g)).arg(double(cColor.b)).arg(double(cColor.a)));
}

void RecordingScriptHost::ToggleTrayItem(const QString &sTray, const QString &sItem)
{
    // Both texts go into one arg call, so a percent sign in the first is not taken as the place of
    // the second.
    Call(QStringLiteral("tray %1 [%2]").arg(sTray, sItem));
}

void RecordingScriptHost::CallLayerPanel(const char *pSlot, QAction *pAction)
{
    // An action with the text "dummy" and the data 1 sent to OnMirrorSculpt is recorded as
    // "OnMirrorSculpt dummy 1".
    Call(QStringLiteral("%1 %2 %3").arg(QLatin1String(pSlot), pAction->text(), pAction->data().toString()));
}

void RecordingScriptHost::CallLayerPanel(const char *pSlot, float fValue)
{
    Call(QStringLiteral("%1 %2").arg(QLatin1String(pSlot)).arg(double(fValue)));
}

void RecordingScriptHost::CallLayerPanel(const char *pSlot, float fFirst, float fSecond)
{
    Call(QStringLiteral("%1 %2 %3").arg(QLatin1String(pSlot)).arg(double(fFirst)).arg(double(fSecond)));
}

void RecordingScriptHost::CreatePaintLayer(const QString &sName, int iA, int iB, const QString &sChannel, const QString &sFormat)
{
    // Each arg call fills the lowest places left, so the final pair lands in %4 and %5.
    Call(QStringLiteral("create paint layer %1 %2 %3 %4 %5").arg(sName).arg(iA).arg(iB).arg(sChannel, sFormat));
}

void RecordingScriptHost::ImportPaintLayer(const QString &sFile, const QString &sChannel)
{
    Call(QStringLiteral("import paint layer %1 into %2").arg(sFile, sChannel));
}

void RecordingScriptHost::ExportPaintLayer(const QString &sFile, const QString &sFormat)
{
    Call(QStringLiteral("export paint layer %1 as %2").arg(sFile, sFormat));
}

void RecordingScriptHost::SelectTextureLayer(const QString &sContainer, int iIndex)
{
    Call(QStringLiteral("texture layer %1 %2").arg(sContainer).arg(iIndex));
}

void RecordingScriptHost::SelectPaintLayer(const QString &sLayer, const QString &sChannel)
{
    Call(QStringLiteral("select paint layer %1 in %2").arg(sLayer, sChannel));
}

void RecordingScriptHost::MovePaintLayer(const QString &sMaterial, const QString &sContainer, const QString &sLayer)
{
    Call(QStringLiteral("move paint layer %1 %2 %3").arg(sMaterial, sContainer, sLayer));
}

void RecordingScriptHost::SetViewportFilterVisible(const QString &sName, bool bVisible)
{
    Call(QStringLiteral("filter %1 visible %2").arg(sName).arg(bVisible));
}

ScriptPlayerTest::ScriptPlayerTest() : m_pPrevious(GUI::ScriptHost::Install(&m_cHost)) {}

ScriptPlayerTest::~ScriptPlayerTest()
{
    // This runs before the members are destroyed, so the recording host is no longer installed
    // when it goes away.
    GUI::ScriptHost::Install(m_pPrevious);
}

QString ScriptPlayerTest::Write(const QString &sName, const QString &sText) const
{
    const QString sPath = m_cFolder.filePath(sName);
    QFile cFile(sPath);
    // A failed open marks the test as failed but does not stop it; the path is returned either
    // way. Truncate lets a later script reuse the name without leftovers.
    EXPECT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cFile.write(sText.toUtf8());
    // Leaving the function destroys cFile, which flushes and closes it, so the text is complete
    // before a player opens the path.
    return sPath;
}

QString ScriptPlayerTest::Play(const QString &sText)
{
    // Each script gets a new player, while the host and what it has recorded carry over from one
    // playback to the next.
    GUI::ScriptPlayer cPlayer(m_cHost);
    return cPlayer.Play(Write(QStringLiteral("script.kalvexscript"), sText));
}

QStringList ScriptPlayerTest::Calls(const QString &sLine)
{
    // Only the list of calls starts afresh; the log, the counters and the values set by the test
    // stay.
    m_cHost.m_aCalls.clear();
    // The last line break is added here, so callers may pass several lines and leave the final one
    // open. The report is dropped; a test that needs it uses Play.
    Play(sLine + QLatin1Char('\n'));
    return m_cHost.m_aCalls;
}

} // namespace kalvex::test
