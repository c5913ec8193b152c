/*
 * Supports tests that play a script and compare what it asked of its host. ScriptPlayerTest owns a
 * RecordingScriptHost, installs it for the length of a test and runs players against it. Queries
 * are answered from public fields, which a test sets before it plays, and most actions end as text
 * in m_aCalls. Deliveries, HUD clears and log output are kept apart from that list, so they do not
 * show up when a test compares calls.
 */
#pragma once
// A recording host for script playback: every call the player makes becomes one line of
// text, the clock and the free memory are set by the test, and the scene's cameras, layers
// and the 3D view's size are plain values.

#include "interaction/ScriptHost.h"
#include "interaction/ScriptPlayer.h"

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

/// Lists of texts print as texts in failure messages.
inline void PrintTo(const QString &sText, std::ostream *pOut)
{
    *pOut << '"' << sText.toStdString() << '"';
}

namespace kalvex::test {

// Recorded actions do not change the fields that answer queries: after "new scene" or "delete
// curve 0" the counts and names are what the test set. A test that needs a different answer has to
// change the field itself.
class RecordingScriptHost : public GUI::ScriptHost
{
public:
    // Counted instead of recorded, so expected lists of calls do not depend on how often events
    // are delivered.
    void DeliverDeferredEvents() override { ++m_iDeliveries; }
    void ClearHUD() override { ++m_iHUDClears; }
    // Nothing in this class advances the clock. Two readings within a playback are equal unless
    // the test changes m_iNow in between, for example from a slot that the script triggers.
    int64_t Nanoseconds() override { return m_iNow; }
    int64_t FreeMemory() override { return m_iFreeMemory; }
    // Texts are joined exactly as they come, with no separator; a line break has to be part of the
    // text.
    void Log(const QString &sText) override { m_sLog += sText; }
    QString BenchmarkFolder() override { return m_sBenchmarkFolder; }
    QSize ViewSize() override { return m_cViewSize; }
    // Leaves m_iPrimitives as it is, so PrimitiveCount still returns the test's number after a
    // reset.
    void ResetPrimitiveCount() override { Call(QStringLiteral("primitives 0")); }
    uint32_t PrimitiveCount() override { return m_iPrimitives; }
    void SetWindowTitle(const QString &sTitle) override { Call(QStringLiteral("title ") + sTitle); }
    void ResetProfiling() override { Call(QStringLiteral("profiling reset")); }
    // Puts a fixed marker into the log instead of the list of calls, which shows where the profile
    // falls among the other logged texts.
    void LogProfiling() override { m_sLog += QStringLiteral("[profiling]\n"); }
    void ProcessEvents() override { Call(QStringLiteral("process events")); }
    void SaveViewScreenshot(const QString &sFile) override { Call(QStringLiteral("view screenshot ") + sFile); }
    void SaveWindowScreenshot(const QString &sFile) override { Call(QStringLiteral("window screenshot ") + sFile); }
    void Redraw() override { Call(QStringLiteral("redraw")); }
    QMenuBar *MenuBar() override { return m_pMenuBar; }
    void RunTestingHook(QAction &cAction) override;
    void KeyPressed(QKeyEvent &cEvent) override;
    void KeyReleased(QKeyEvent &cEvent) override;
    void ClearHeldKey() override { Call(QStringLiteral("held key 0")); }
    void PointerButton(const GUI::PointerEvent &cPointer, bool bPressed) override;
    void PointerMoved(const GUI::PointerEvent &cPointer) override;
    void WheelTurned(const GUI::PointerEvent &cPointer) override;
    void ExecuteFunction(const QString &sName) override { Call(QStringLiteral("function ") + sName); }
    // The brackets make an empty line, or spaces at its ends, visible.
    void NextCommand(const QString &sLine) override { Call(QStringLiteral("next [") + sLine + QLatin1Char(']')); }
    void NewScene() override { Call(QStringLiteral("new scene")); }
    void NewDefaultScene() override { Call(QStringLiteral("default scene")); }
    void ImportMesh(const QString &sFile, bool bMerge) override;
    unsigned GeometryCount() override { return m_iGeometries; }
    // The index is recorded without being checked against m_iGeometries, so an index out of range
    // shows up in the calls too.
    void ActivateGeometry(unsigned iIndex) override { Call(QStringLiteral("activate %1").arg(iIndex)); }
    void LoadFiles(const QString &sFile, int iMode, Scene::LoadData &cData) override;
    void SaveScene(const QString &sFile) override { Call(QStringLiteral("save scene ") + sFile); }
    void ExportSelection(const QString &sFile) override { Call(QStringLiteral("export ") + sFile); }
    void SaveHiResScreenImage(int iWidth, int iHeight, const QString &sFile, bool bFirst, bool bSecond) override;
    void LoadImagePlane(const QString &sFile) override { Call(QStringLiteral("image plane ") + sFile); }
    unsigned CameraCount() override { return unsigned(m_aCameras.size()); }
    // value() returns an empty string for an index outside the list instead of asserting, so a
    // wrong index gives an empty name.
    QString CameraName(unsigned iIndex) override { return m_aCameras.value(int(iIndex)); }
    void ChangeActiveCamera(unsigned iIndex) override { Call(QStringLiteral("camera %1").arg(iIndex)); }
    void SelectSelectionSets(const QString &sName) override { Call(QStringLiteral("selection set ") + sName); }
    void DeleteMaterial(Material *pMaterial) override;
    void DeleteCurve(int iIndex) override { Call(QStringLiteral("delete curve %1").arg(iIndex)); }
    void DrawOnCurve(int iValue, bool bFlag) override { Call(QStringLiteral("draw on curve %1 %2").arg(iValue).arg(bFlag)); }
    bool SelectBrush(const QString &sName) override;
    void Flood(bool bFlag) override { Call(QStringLiteral("flood %1").arg(bFlag)); }
    void SetStamp(const QString &sName) override { Call(QStringLiteral("stamp ") + sName); }
    void SetStencil(const QString &sName) override { Call(QStringLiteral("stencil ") + sName); }
    void ChangeBrushSize(float fSize) override { Call(QStringLiteral("size %1").arg(double(fSize))); }
    void ChangeBrushStrength(float fStrength) override { Call(QStringLiteral("strength %1").arg(double(fStrength))); }
    bool HasBrushOperation() override { return m_bBrushOperation; }
    void SetBrushOperationAttribute(const QString &sName, const QString &sValue) override;
    void SetBrushColor(const Color &cColor) override;
    void SetBlurRadius(float fRadius) override { Call(QStringLiteral("blur %1").arg(double(fRadius))); }
    void ToggleTrayItem(const QString &sTray, const QString &sItem) override;
    bool HasActiveGeometry() override { return m_bActiveGeometry; }
    int SculptLayerCount() override { return int(m_aSculptLayers.size()); }
    // As with the cameras, an index outside the list gives an empty name.
    QString SculptLayerName(int iIndex) override { return m_aSculptLayers.value(iIndex); }
    void StoreSculptLayerSelection(int iIndex) override { Call(QStringLiteral("store sculpt layer %1").arg(iIndex)); }
    void RefreshLayerPanels(int iLayerSystem) override { Call(QStringLiteral("refresh %1").arg(iLayerSystem)); }
    bool HasLayerPanel() override { return m_bLayerPanel; }
    // The overloads share one form, the slot's name followed by its arguments. This one has none,
    // so the line is the bare name, such as "OnNewLayerSculpt".
    void CallLayerPanel(const char *pSlot) override { Call(QLatin1String(pSlot)); }
    void CallLayerPanel(const char *pSlot, QAction *pAction) override;
    void CallLayerPanel(const char *pSlot, float fValue) override;
    void CallLayerPanel(const char *pSlot, float fFirst, float fSecond) override;
    void CreatePaintLayer(const QString &sName, int iA, int iB, const QString &sChannel, const QString &sFormat) override;
    void ImportPaintLayer(const QString &sFile, const QString &sChannel) override;
    void ExportPaintLayer(const QString &sFile, const QString &sFormat) override;
    void SelectTextureLayer(const QString &sContainer, int iIndex) override;
    void SetPaintLayerVisible(bool bVisible) override { Call(QStringLiteral("paint layer visible %1").arg(bVisible)); }
    void RenamePaintLayer(const QString &sName) override { Call(QStringLiteral("rename paint layer ") + sName); }
    void SelectPaintLayer(const QString &sLayer, const QString &sChannel) override;
    void SetPaintLayerBlendMode(const QString &sMode) override { Call(QStringLiteral("blend mode ") + sMode); }
    void MovePaintLayer(const QString &sMaterial, const QString &sContainer, const QString &sLayer) override;
    void SetViewportFilterVisible(const QString &sName, bool bVisible) override;
    void AddViewportFilter(const QString &sClassName) override { Call(QStringLiteral("add filter ") + sClassName); }

    // Recording members append through here, so the position in m_aCalls is the order of the calls
    // across all kinds of actions.
    void Call(const QString &sCall) { m_aCalls << sCall; }

    QStringList m_aCalls;
    QString m_sLog;
    // This counter and the next grow for the life of the host. ScriptPlayerTest::Calls does not
    // reset them, so a test with several playbacks has to compare differences.
    int m_iDeliveries = 0;
    int m_iHUDClears = 0;
    int64_t m_iNow = 0;
    int64_t m_iFreeMemory = 0;
    QString m_sBenchmarkFolder;
    QSize m_cViewSize{1000, 800};
    uint32_t m_iPrimitives = 0;
    // Borrowed from the test, which must keep the bar alive while a script that uses the menus is
    // playing. It is null until a test sets it.
    QMenuBar *m_pMenuBar = nullptr;
    unsigned m_iGeometries = 0;
    QStringList m_aCameras;
    // SelectBrush succeeds for the names in this list, compared with case: "Sculpt" is accepted
    // from the start, "sculpt" is not.
    QStringList m_aBrushes{QStringLiteral("Sculpt")};
    bool m_bBrushOperation = false;
    // True from the start, like m_bLayerPanel, so a test has to clear the flag to see what a
    // script does without it.
    bool m_bActiveGeometry = true;
    QStringList m_aSculptLayers;
    bool m_bLayerPanel = true;
};

/// A recording host installed as the current one, and a fresh folder for the scripts.
class ScriptPlayerTest : public testing::Test
{
protected:
    // Installs m_cHost and keeps the host that Install returns, which the destructor puts back.
    ScriptPlayerTest();
    ~ScriptPlayerTest() override;

    /// Writes the script into the folder under the name and returns its path.
    QString Write(const QString &sName, const QString &sText) const;
    /// Plays the text as a script and returns the report.
    QString Play(const QString &sText);
    /// Plays one line and returns the host's calls.
    QStringList Calls(const QString &sLine);

    // The folder and its scripts are removed when the fixture is destroyed. GoogleTest builds a
    // new fixture for each test, so tests do not see each other's files.
    QTemporaryDir m_cFolder;
    // Must stay declared before m_pPrevious: members are built in this order, and the initializer
    // of m_pPrevious installs this host, which has to exist by then.
    RecordingScriptHost m_cHost;

private:
    // Not owned; it is kept just to be installed again.
    GUI::ScriptHost *m_pPrevious = nullptr;
};

} // namespace kalvex::test
