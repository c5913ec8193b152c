#pragma once
// The paint brush tests' set-up: the recording services, a fresh preferences node (with "Enable
// paint buffer" when asked), the fifteen tool configurations as the plug-in makes them (their
// stored states removed afterwards), and a brush that records the calls the drawing code gets.

#include "Pigmentstroke/Pigmentstroke.h"
#include "Pigmentstroke/PigmentstrokeTools.h"

#include "BrushConfiguration.h"
#include "Preferences.h"
#include "support/DataFolderScope.h"
#include "support/ServiceFixture.h"

#include <memory>
#include <vector>

namespace kalvex::test {

/// A paint brush that records what it hands to the drawing, stencil and source code.
class RecordingPigmentstroke : public Pigmentstroke
{
public:
    void Operator(Mesh *, unsigned iFace) override { m_aOperated.push_back(iFace); }
    /// The stencil as the test switches it; the stamp as the interface has it.
    bool IsMaskEnabled(MaskType eType) const override
    {
        return eType == mtStencil ? m_bStencilEnabled : Pigmentstroke::IsMaskEnabled(eType);
    }
    std::vector<unsigned> m_aOperated;
    bool m_bStencilEnabled = false;
    int m_iProgramLoads = 0;
    int m_iStencilSetUps = 0;
    int m_iSourceCaptures = 0;
    int m_iRenders = 0;

protected:
    void LoadPrograms() override { ++m_iProgramLoads; }
    void SetupStencil() override { ++m_iStencilSetUps; }
    /// Counts the capture without making one: the view it would read does not exist here.
    void CaptureSource() override
    {
        ++m_iSourceCaptures;
        m_bSourceNeedsRefresh = false;
    }
    void RenderDab() override
    {
        ++m_iRenders;
        Pigmentstroke::RenderDab();
    }
};

/// The fifteen tools in registration order, for the test's own brushes.
struct PaintTools
{
    PaintTools()
    {
        for (unsigned i = 0; i < PigmentstrokeTools::s_iToolCount; ++i)
            m_aTools.push_back(std::make_unique<BrushConfiguration>(
                Pigmentstroke::StaticClass(), PigmentstrokeTools::ID(i), QString::fromLatin1(PigmentstrokeTools::Name(i)),
                QString::fromLatin1(PigmentstrokeTools::Name(i)), BrushConfiguration::pcPaintTools, QString()));
    }
    ~PaintTools()
    {
        for (const auto &pTool : m_aTools)
            BrushOperation::s_aConfigurationStates.remove(pTool.get());
    }
    PaintTools(const PaintTools &) = delete;
    PaintTools &operator=(const PaintTools &) = delete;

    BrushConfiguration *operator[](unsigned i) const { return m_aTools[i].get(); }
    /// The tool of that name.
    BrushConfiguration *Named(const char *pName) const
    {
        for (const auto &pTool : m_aTools)
            if (pTool->Name() == QLatin1String(pName))
                return pTool.get();
        return nullptr;
    }

    std::vector<std::unique_ptr<BrushConfiguration>> m_aTools;
};

struct PigmentstrokeFixture
{
    /// bPaintBuffer: register "Enable paint buffer" with that value before the brush is made.
    explicit PigmentstrokeFixture(bool bPaintBuffer = false) : m_pPreferences(std::make_unique<Preferences>())
    {
        if (bPaintBuffer)
            m_pPreferences->RegisterBoolVariable(QStringLiteral("Enable paint buffer"), QStringLiteral("Paint"),
                                                 QStringLiteral("Enable paint buffer"), QStringLiteral("Paint"), true);
        m_pBrush = std::make_unique<RecordingPigmentstroke>();
    }

    ServiceFixture m_cServices;
    std::unique_ptr<Preferences> m_pPreferences;
    std::unique_ptr<RecordingPigmentstroke> m_pBrush;
};

} // namespace kalvex::test
