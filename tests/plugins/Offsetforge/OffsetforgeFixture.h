#pragma once
// A scene with the recording services and a creator node whose smoothing parameters the
// test sets; levels reached by index.

#include "Offsetforge/Offsetforge.h"

#include "app/MainWindowParts.h"
#include "app/ProgressState.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ProgressBar.h"
#include "scene/SceneTestSupport.h"

namespace kalvex::test {

/// Grid(2, 2) with its centre vertex 4 lifted to (1, 1, 1).
inline PlainMesh Tent()
{
    PlainMesh m = Grid(2, 2);
    m.m_aPositions[4].z = 1.0f;
    return m;
}

/// The kernel's progress shown on a bar of its own, the title recorded from the status line.
struct RecordedProgress
{
    RecordedProgress()
    {
        detail::CurrentMainWindowParts().m_pProgressBar = &m_cBar;
        detail::CurrentMainWindowParts().m_pSetStatus = [](int, const QString &sText) { Title() = sText; };
        detail::s_cProgressState.m_bProcessEvents = false;
        Title().clear();
    }
    ~RecordedProgress()
    {
        detail::CurrentMainWindowParts().m_pProgressBar = nullptr;
        detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
        detail::s_cProgressState.m_bProcessEvents = true;
    }
    static QString &Title()
    {
        static QString s_sTitle;
        return s_sTitle;
    }

    QApplication &m_cApplication = GuiApplication();
    GUI::ProgressBar m_cBar{nullptr};
};

struct OffsetforgeFixture : SceneFixture
{
    /// Sets the smoothing parameters (steps, weight type, strength, lock; the rest as given).
    void Smoothing(int iSteps, int iType, float fStrength, int iLock, float fVolume = 1.0f, float fLockWeight = 1.0f,
                   float fEdgeWeight = 1.0f, bool bReset = false)
    {
        m_cNode.m_iSteps.SetValue(iSteps, Attribute::tfSilent);
        m_cNode.m_iWeightType.SetValue(iType, Attribute::tfSilent);
        m_cNode.m_fStrength.SetValue(fStrength, Attribute::tfSilent);
        m_cNode.m_iLock.SetValue(iLock, Attribute::tfSilent);
        m_cNode.m_fVolumeFactor.SetValue(fVolume, Attribute::tfSilent);
        m_cNode.m_fLockWeight.SetValue(fLockWeight, Attribute::tfSilent);
        m_cNode.m_fEdgeWeight.SetValue(fEdgeWeight, Attribute::tfSilent);
        m_cNode.m_bReset.SetValue(bReset, Attribute::tfSilent);
    }

    Offsetforge m_cNode;
};

} // namespace kalvex::test
