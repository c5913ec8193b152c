#pragma once
// What the controller tests share: recording widgets and a recording dispatcher installed
// behind the controller's seams, preferences whose temporary folder is a fresh folder, and a
// fake plug-in brush class that records what the controller asks of it.

#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "Preferences.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"
#include "subdivision/InstanceSuffix.h"

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace kalvex::test {

/// Records every call the controller makes to its widgets.
class RecordingWidgets : public GUI::InterfaceWidgets
{
public:
    struct HUDCall
    {
        int m_iCategory;
        bool m_bExpires;
        int m_iPosition;
        QString m_sHtml;
    };

    void AddHUDMessage(int iCategory, bool bExpires, int iPosition, const QString &sHtml) override
    {
        m_aHUD.push_back({iCategory, bExpires, iPosition, sHtml});
    }
    void HideHUDMessages(int iPosition, bool bFast) override
    {
        m_aCalls << QStringLiteral("hide %1 %2").arg(iPosition).arg(bFast ? "fast" : "slow");
    }
    void SetLayerListGeometry(Geometry *) override { m_aCalls << QStringLiteral("layer list"); }
    void RefreshLayerDialogs(int iLayerSystem) override { m_aCalls << QStringLiteral("refresh %1").arg(iLayerSystem); }
    int LayerDialogSystem() const override { return m_iLayerSystem; }
    void SetLayerDialogSystem(int iLayerSystem) override
    {
        m_aCalls << QStringLiteral("switch %1").arg(iLayerSystem);
        m_iLayerSystem = iLayerSystem;
    }
    void ShowNewPaintLayerDialog() override { m_aCalls << QStringLiteral("new paint layer"); }
    bool ShowFloatingProperties(Node *) override
    {
        m_aCalls << QStringLiteral("floating");
        return m_bMainWindow;
    }
    bool ShowPropertiesInPanel(Node *) override
    {
        if (m_bPanel)
            m_aCalls << QStringLiteral("panel");
        return m_bPanel;
    }
    void RecordMovie() override { m_aCalls << QStringLiteral("movie"); }

    std::vector<HUDCall> m_aHUD;
    QStringList m_aCalls;
    int m_iLayerSystem = -1; ///< −1: no combined layer dialog
    bool m_bMainWindow = true;
    bool m_bPanel = false;
};

/// One call of the recording dispatcher.
struct DispatchCall
{
    int m_iKind;
    QString m_sName;
    bool m_bNullName;
    bool m_bControllerSet;
};

/// The calls the recording dispatcher received, and what it does on each (nothing until set).
std::vector<DispatchCall> &DispatchCalls();
std::function<void(GUI::Interface &, int, const QString &)> &DispatchAction();
void RecordingDispatcher(GUI::Interface &cInterface, int iKind, const QString &sName);

/// A plug-in brush class that answers each query with a value of its own and records the
/// configuration calls and its destruction.
class FakeBrushOperation : public BrushOperation
{
    KALVEX_DECLARE_CLASS(FakeBrushOperation)

public:
    FakeBrushOperation();
    ~FakeBrushOperation() override;

    QString Name(const ClassDesc * = nullptr) const override { return QStringLiteral("Fake tool"); }
    float BrushSize() const override { return m_fSize; }
    void SetBrushSize(float fSize) override { m_fSize = fSize; }
    float BrushStrength() const override { return 0.75f; }
    float BrushSizeBias() const override { return 0.3f; }
    float BrushStrengthBias() const override { return 0.4f; }
    bool IsScreenSpace() const override { return true; }
    bool PatchesAtRelease() const override { return true; }
    bool IsInverted() const override { return true; }
    float StrokeSmoothingDistance() const override { return 0.5f; }
    bool UsesStrokeSmoothing() const override { return true; }
    bool UsesSteadyStroke() const override { return true; }
    float SteadyStrokeDistance() const override { return 0.6f; }
    bool UsesFalloffBasedOnFacingAngle() const override { return true; }
    bool UsesStampRandomize() const override { return true; }
    bool PressureControlsBrushSize() const override { return false; }
    bool PressureControlsBrushStrength() const override { return false; }
    bool IsOrientedToSurface() const override { return true; }
    bool CanLockLayer() const override { return true; }
    BrushConfiguration *ActiveConfiguration() const override;
    void StoreConfiguration(BrushConfiguration *pConfiguration) override;

    float m_fSize = 42.0f;
    /// Shared with the test: what happened, in order ("active", "store", "destroyed").
    static QStringList &Events();
    /// Run by the destructor, so a test can look at the controller while it goes.
    static std::function<void()> &OnDestroy();
};

/// Preferences with a fresh temporary folder, the recording widgets and dispatcher, and the
/// first instance's suffix; `Make` builds the controller.
class ControllerEnvironment : public testing::Test
{
protected:
    ControllerEnvironment();
    ~ControllerEnvironment() override;

    void Make() { m_pInterface = std::make_unique<GUI::Interface>(); }

    QTemporaryDir m_cFolder;
    std::unique_ptr<Preferences> m_pPreferences;
    RecordingWidgets m_cWidgets;
    std::unique_ptr<GUI::Interface> m_pInterface;

private:
    GUI::InterfaceWidgets *m_pPreviousWidgets = nullptr;
    GUI::Interface::Dispatcher m_fPreviousDispatcher = nullptr;
};

/// The environment with a controller made.
class InterfaceFixture : public ControllerEnvironment
{
protected:
    InterfaceFixture() { Make(); }
    GUI::Interface &I() { return *m_pInterface; }
};

} // namespace kalvex::test
