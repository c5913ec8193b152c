// The plug-in's settings follow the preferences node: a later node of the same process (a
// second main window) gets them registered anew, and the node they are on keeps them as they are.
#include "Bakeworks/BakeworksPreferences.h"

#include "Kernel.h"
#include "Preferences.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

/// Whether each handle is the variable of its name on the current node.
bool HandlesOnCurrentNode()
{
    using P = BakeworksPreferences;
    const Preferences &cNode = *Kernel()->Preferences();
    auto On = [&](const auto &cHandle, const char *pName) {
        return cHandle && static_cast<const Attribute *>(cHandle->m_pAttribute) == cNode.AttributeByID(QLatin1String(pName));
    };
    return On(P::s_cNormalMapsPath, "Extracted Normal Maps Path") &&
           On(P::s_cDisplacementMapsPath, "Extracted Displacement Maps Path") &&
           On(P::s_cApplyToSculptLayer, "Apply to sculpt layer") &&
           On(P::s_cTransferJointWeights, "Transfer joint weights") &&
           On(P::s_cTransferSculptLayers, "Transfer sculpt layers") &&
           On(P::s_cSelectDirtyRegions, "Select dirty regions") && On(P::s_cSearchDistance, "Search distance");
}

} // namespace

TEST(BakeworksPreferences, ALaterPreferencesNodeGetsTheSettingsAnew)
{
    if (Kernel()->Preferences())
        GTEST_SKIP() << "the program's preferences node exists";
    auto pFirst = std::make_unique<Preferences>();
    BakeworksPreferences::RegisterOnCurrentNode();
    ASSERT_TRUE(HandlesOnCurrentNode());
    const auto *pKept = BakeworksPreferences::s_cApplyToSculptLayer->m_pAttribute;
    BakeworksPreferences::RegisterOnCurrentNode();
    EXPECT_EQ(BakeworksPreferences::s_cApplyToSculptLayer->m_pAttribute, pKept) << "registered once per node";

    pFirst.reset();
    auto pSecond = std::make_unique<Preferences>();
    BakeworksPreferences::RegisterOnCurrentNode();
    EXPECT_TRUE(HandlesOnCurrentNode());
    BakeworksPreferences::HideTransferSettings();
    EXPECT_FALSE(BakeworksPreferences::s_cSearchDistance->m_pAttribute->Visible());
    EXPECT_EQ(*BakeworksPreferences::s_cSearchDistance, 4.0f);

    // Leave no handle into the node that ends with the test.
    using P = BakeworksPreferences;
    P::s_cNormalMapsPath.reset();
    P::s_cDisplacementMapsPath.reset();
    P::s_cApplyToSculptLayer.reset();
    P::s_cTransferJointWeights.reset();
    P::s_cTransferSculptLayers.reset();
    P::s_cSelectDirtyRegions.reset();
    P::s_cSearchDistance.reset();
}
