#pragma once
// The sculpt brush tests' set-up: the recording services, a fresh preferences node and a
// brush made through the class registry; and a set of tool configurations of the brush
// class that no other test has used, removed with their stored states afterwards.

#include "Briskcarve/Briskcarve.h"
#include "Briskcarve/BriskcarveTools.h"

#include "BrushConfiguration.h"
#include "Preferences.h"
#include "support/ServiceFixture.h"

#include <memory>
#include <vector>

namespace kalvex::test {

struct BriskcarveFixture
{
    BriskcarveFixture()
        : m_pPreferences(std::make_unique<Preferences>()),
          m_pBrush(dynamic_cast<Briskcarve *>(Briskcarve::StaticClass()->CreateInstances(1)))
    {
    }

    ServiceFixture m_cServices;
    std::unique_ptr<Preferences> m_pPreferences;
    std::unique_ptr<Briskcarve> m_pBrush;
};

/// Configurations for the identifiers 0 to 15 (15 has no tool), as the plug-in makes them.
struct ToolSet
{
    ToolSet()
    {
        for (unsigned i = 0; i <= Briskcarve::toolCount; ++i)
            m_aTools.push_back(std::make_unique<BrushConfiguration>(
                Briskcarve::StaticClass(), i, QString::fromLatin1(BriskcarveTools::Name(i)),
                QString::fromLatin1(BriskcarveTools::Name(i)), BrushConfiguration::pcSculptTools, QString()));
    }
    ~ToolSet()
    {
        for (const auto &pTool : m_aTools)
            BrushOperation::s_aConfigurationStates.remove(pTool.get());
    }
    ToolSet(const ToolSet &) = delete;
    ToolSet &operator=(const ToolSet &) = delete;

    BrushConfiguration *operator[](unsigned i) const { return m_aTools[i].get(); }

    std::vector<std::unique_ptr<BrushConfiguration>> m_aTools;
};

} // namespace kalvex::test
