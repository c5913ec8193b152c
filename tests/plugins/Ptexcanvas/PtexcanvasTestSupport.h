#pragma once
// What the per-face layout tests share: the process's preferences with the plug-in's
// variables set for a test, and meshes with a generator linked under them.

#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Ptexcanvas/PtexcanvasPreferences.h"
#include "Ptexcanvas/UVGenerator.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ProgressBar.h"
#include "mesh/XMesh.h"
#include "support/ServiceFixture.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kalvex::test {

/// Every progress title shown while it lives, through a progress bar of its own.
class RecordedProgress
{
public:
    RecordedProgress()
    {
        detail::CurrentMainWindowParts().m_pProgressBar = &m_cBar;
        detail::CurrentMainWindowParts().m_pSetStatus = [](int, const QString &sText) { Titles().append(sText); };
        detail::s_cProgressState.m_bProcessEvents = false;
        Titles().clear();
    }
    ~RecordedProgress()
    {
        detail::CurrentMainWindowParts().m_pProgressBar = nullptr;
        detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
        detail::s_cProgressState.m_bProcessEvents = true;
    }
    RecordedProgress(const RecordedProgress &) = delete;
    RecordedProgress &operator=(const RecordedProgress &) = delete;
    static QStringList &Titles()
    {
        static QStringList s_aTitles;
        return s_aTitles;
    }

    QApplication &m_cApplication = GuiApplication();
    GUI::ProgressBar m_cBar{nullptr};
};

/// Sets the plug-in's preferences (made once per process) for one test and puts them back.
class PtexcanvasSettings
{
public:
    PtexcanvasSettings()
    {
        static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
        (void)s_pPreferences;
        ptexcanvas::RegisterPreferences();
        SetBias(0);
        SetTileSize(2048);
        SetGridDimension(7);
        SetBleedDistance(2.0f);
        ptexcanvas::BaseFaceExponent = 6;
    }
    ~PtexcanvasSettings()
    {
        SetBias(0);
        SetTileSize(2048);
        SetGridDimension(7);
        SetBleedDistance(2.0f);
        ptexcanvas::BaseFaceExponent = 6;
    }
    PtexcanvasSettings(const PtexcanvasSettings &) = delete;
    PtexcanvasSettings &operator=(const PtexcanvasSettings &) = delete;

    static void SetBias(int b) { Integer("Create UVs bias")->SetValue(b, Attribute::tfSilent); }
    static void SetTileSize(int iSize) { Integer("PTEX Tile size")->SetValue(iSize, Attribute::tfSilent); }
    static void SetGridDimension(int d) { Integer("Max UV grid dimension")->SetValue(d, Attribute::tfSilent); }
    static void SetBleedDistance(float f) { Kernel()->Preferences()->paintbleeddistance.SetValue(f, Attribute::tfSilent); }

    static AttributeInstance<int> *Integer(const char *pKey)
    {
        auto *p = dynamic_cast<AttributeInstance<int> *>(Kernel()->Preferences()->AttributeByID(QString::fromLatin1(pKey)));
        EXPECT_TRUE(p) << pKey;
        return p;
    }

    ServiceFixture m_cServices;
    RecordedProgress m_cProgress;
};

/// A mesh with a generator linked under it (the mesh owns the generator).
struct LaidOut
{
    explicit LaidOut(std::unique_ptr<XMesh> pMesh) : m_pMesh(std::move(pMesh))
    {
        m_pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
        m_pMesh->AddChild(m_pGenerator);
    }
    std::unique_ptr<XMesh> m_pMesh;
    UVGenerator *m_pGenerator = nullptr;
};

/// The message of the error the call raises; empty when it raises none.
inline QString ErrorOf(const std::function<void()> &fCall)
{
    try
    {
        fCall();
    }
    catch (Error *pError)
    {
        const QString s = pError->Message();
        pError->Discard();
        return s;
    }
    return QString();
}

/// A triangle mesh holding the polygons as fans.
inline std::unique_ptr<XMesh> FanMesh(const std::vector<Vector> &aPositions, const PolygonList &aPolygons)
{
    auto pMesh = std::make_unique<XMesh>(0u, unsigned(aPositions.size()), 0u, 0u, false);
    for (unsigned v = 0; v < aPositions.size(); ++v)
        pMesh->SetVertexPosition(v, aPositions[v]);
    BuildFans(*pMesh, aPolygons);
    return pMesh;
}

} // namespace kalvex::test
