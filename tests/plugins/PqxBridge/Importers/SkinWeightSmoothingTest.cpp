// Imported joint weights smoothed as the user's setting asks, on the mesh's own records.
#include "PqxBridge/Importers/PqxImportPreferences.h"
#include "PqxBridge/Importers/SkinImporter.h"

#include "Preferences.h"
#include "Rovez/MeshBoneData.h"
#include "plugins/Rovez/RovezMeshes.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kalvex::test::pqxsmoothing {

namespace {

using WeightRecords = QVector<MeshBoneData::VertexData>;

bool SameWeightRecords(const WeightRecords &aLeft, const WeightRecords &aRight)
{
    return aLeft.size() == aRight.size() &&
           std::memcmp(aLeft.data(), aRight.data(), size_t(aLeft.size()) * sizeof(MeshBoneData::VertexData)) == 0;
}

/// The records smoothed by the posing plug-in itself, the passes given.
WeightRecords SmoothedDirectly(const XSubdivisionLevel &cLevel, WeightRecords aRecords, unsigned iPasses)
{
    MeshBoneData::SmoothWeights(iPasses, &cLevel, aRecords);
    return aRecords;
}

} // namespace

class SkinWeightSmoothing : public ::testing::Test
{
protected:
    SkinWeightSmoothing()
    {
        PqxImportPreferences::Register();
        m_pAmount = dynamic_cast<AttributeInstance<int> *>(
            m_pPreferences->AttributeByID(QStringLiteral("Smooth Joint Weights")));
    }

    /// A level of the mesh with joint weights holding the records.
    std::unique_ptr<XSubdivisionLevel> WeightedLevel(const PlainMesh &cMesh, const WeightRecords &aRecords)
    {
        auto pLevel = MakeLevel(cMesh);
        auto *pWeights = new MeshBoneData();
        pLevel->AddChild(pWeights);
        pWeights->m_aVertexData = aRecords;
        return pLevel;
    }
    static MeshBoneData *WeightsOf(const XSubdivisionLevel &cLevel)
    {
        return dynamic_cast<MeshBoneData *>(cLevel.ChildByClass(MeshBoneData::StaticClass(), false));
    }

    ServiceFixture m_cServices;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    AttributeInstance<int> *m_pAmount = nullptr;
};

TEST_F(SkinWeightSmoothing, TheSettingGivesThePassesClampedToZeroToHundred)
{
    ASSERT_NE(m_pAmount, nullptr);
    // A long strip with a step between two joints: it is far from settled after a few hundred
    // passes, so every count of passes leaves different weights.
    const PlainMesh cStrip = Grid(40, 1);
    WeightRecords aStep;
    for (unsigned v = 0; v < cStrip.m_aPositions.size(); ++v)
        aStep.append(cStrip.m_aPositions[v].x < 20.0f ? Record({{1, 0.9f}, {2, 0.1f}}) : Record({{1, 0.1f}, {2, 0.9f}}));
    struct PassesRow
    {
        int m_iSetting;
        unsigned m_iPasses;
    };
    for (const PassesRow &cRow : {PassesRow{250, 100}, PassesRow{10, 10}, PassesRow{0, 0}, PassesRow{-5, 0}})
    {
        SCOPED_TRACE(cRow.m_iSetting);
        m_pAmount->SetValue(cRow.m_iSetting, Attribute::tfSilent);
        const auto pLevel = WeightedLevel(cStrip, aStep);
        SkinImporter::SmoothImportedWeights(pLevel.get());
        const WeightRecords &aSmoothed = WeightsOf(*pLevel)->m_aVertexData;
        EXPECT_TRUE(SameWeightRecords(aSmoothed, SmoothedDirectly(*pLevel, aStep, cRow.m_iPasses)));
        EXPECT_FALSE(SameWeightRecords(aSmoothed, SmoothedDirectly(*pLevel, aStep, cRow.m_iPasses + 1)));
    }
}

TEST_F(SkinWeightSmoothing, OnePassOverAStripGivesTheNeighbourMeans)
{
    ASSERT_NE(m_pAmount, nullptr);
    m_pAmount->SetValue(1, Attribute::tfSilent);
    // A 2 × 1 strip: vertex 1 meets vertices 0, 2 and 4, so its joints take 2/3 and 1/3.
    const auto a = Record({{1, 1.0f}}), b = Record({{2, 1.0f}});
    const auto pLevel = WeightedLevel(Grid(2, 1), {a, Record({{1, 0.5f}, {2, 0.5f}}), a, a, b, b});
    SkinImporter::SmoothImportedWeights(pLevel.get());
    const MeshBoneData::VertexData &cMixed = WeightsOf(*pLevel)->m_aVertexData[1];
    EXPECT_EQ(cMixed.m_aBones[0], 1);
    EXPECT_EQ(cMixed.m_aBones[1], 2);
    EXPECT_NEAR(cMixed.m_aWeights[0], 2.0f / 3.0f, 2e-7f);
    EXPECT_NEAR(cMixed.m_aWeights[1], 1.0f / 3.0f, 2e-7f);
}

TEST_F(SkinWeightSmoothing, MeshesWithoutMatchingWeightsAreLeftAlone)
{
    ASSERT_NE(m_pAmount, nullptr);
    m_pAmount->SetValue(10, Attribute::tfSilent);
    EXPECT_NO_THROW(SkinImporter::SmoothImportedWeights(nullptr));

    const auto pBare = MakeLevel(Grid(2, 1));
    SkinImporter::SmoothImportedWeights(pBare.get());
    EXPECT_EQ(WeightsOf(*pBare), nullptr);

    // Five records for six vertices: the smoothing reads records by vertex index.
    const auto a = Record({{1, 1.0f}}), b = Record({{2, 1.0f}});
    const WeightRecords aShort = {a, Record({{1, 0.5f}, {2, 0.5f}}), a, a, b};
    const auto pShort = WeightedLevel(Grid(2, 1), aShort);
    SkinImporter::SmoothImportedWeights(pShort.get());
    EXPECT_TRUE(SameWeightRecords(WeightsOf(*pShort)->m_aVertexData, aShort));
}

} // namespace kalvex::test::pqxsmoothing
