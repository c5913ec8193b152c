#include "app/TestingHooks.h"

#include "ScriptWriter.h"
#include "Kernel.h"
#include "ViewPort.h"
#include "render/HUD.h"
#include "render/SceneView.h"

#include <QtCore/QPoint>

#include <csignal>

namespace kalvex::detail {
namespace {

struct HUDTest
{
    const char *m_pText;
    const char *m_pFile;
    /// The messages at the positions 0 to 8 (null: none).
    const char *m_aMessages[9];
};

const HUDTest s_aHUDTests[] = {
    {"Test HUD Positions",
     "/hud_position.jpg",
     {"top left", "top center", "top right", "middle left", "middle center", "middle right", "lower left",
      "lower center", "lower right"}},
    {"Test HTML",
     "/hud_html.jpg",
     {nullptr, nullptr, nullptr, nullptr,
      "normal font<br><font size=\"+2\">bigger font</font><br><font size=\"+4\">even bigger font</font>"}},
    {"Test HTML 2",
     "/hud_html_2.jpg",
     {nullptr, nullptr, nullptr, nullptr,
      "normal font<br><b>this is our &lt;b&gt;(bold) fonts</b><br><h1>this is our &lt;h1&gt;(header) fonts</h1>"}}};

} // namespace

void RunTestingEntry(const QString &sData, const QString &sText, const QString &sBenchmarkFolder)
{
    ScriptWriter::TestMenu(sData, sText);
    if (sData != QLatin1String("HUD"))
        return;
    SceneView *pView = SceneView::Current();
    if (!pView)
        return;
    RunHUDTest(sText, *pView->HeadsUpDisplay(), *pView, sBenchmarkFolder);
}

bool RunHUDTest(const QString &sText, HUD &cHUD, ViewPort &cView, const QString &sBenchmarkFolder)
{
    for (const HUDTest &cTest : s_aHUDTests)
    {
        if (sText != QLatin1String(cTest.m_pText))
            continue;
        cHUD.Clear();
        for (int iPosition = 0; iPosition < 9; ++iPosition)
            if (cTest.m_aMessages[iPosition])
                cHUD.AddMessage(HUD::Always, 1, iPosition, QString::fromUtf8(cTest.m_aMessages[iPosition]), QPoint(0, 0),
                                HUD::Shown);
        // Laid out and painted before the picture is taken.
        cHUD.updateHUD();
        cView.Redraw(ViewPort::RedrawNow, 0.0f, 0.0f, 0.0f, 0.0f);
        // Without a benchmark folder the path would name the root folder.
        if (sBenchmarkFolder.isEmpty())
            Kernel()->Log(QStringLiteral("%1: no benchmark folder, no screenshot saved\n").arg(sText));
        else
            cView.SaveScreenshot(sBenchmarkFolder + QLatin1String(cTest.m_pFile));
        return true;
    }
    return false;
}

void ForceCrash()
{
    // The pointer is read through a volatile, so that the compiler can neither prove it null
    // nor drop the write; the signal the write raises is the one a real crash raises. Should
    // the process survive it (a handler that returns), the default action of the same signal
    // ends it.
    static int *volatile s_pNull = nullptr;
    *s_pNull = 0;
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
    std::abort();
}

} // namespace kalvex::detail
