#pragma once
// The layered test documents that tests/image/psd/make_psd_fixtures.py writes, and the
// sample formula they follow (the same as the script's Sample).

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

namespace kalvex::test {

/// Writes the documents into the folder; a failure of the script fails the test.
inline void MakePSDFixtures(const QString &sFolder)
{
    QProcess cProcess;
    cProcess.start(QStringLiteral("python3"), {QStringLiteral(KALVEX_PSD_FIXTURE_SCRIPT), sFolder});
    ASSERT_TRUE(cProcess.waitForFinished(60000));
    ASSERT_EQ(cProcess.exitCode(), 0) << cProcess.readAllStandardError().toStdString();
}

/// The documents are 7 × 5 with these layer rectangles (top, left, bottom, right); layer 9
/// stands for the composite.
struct PSDFixtureLayer
{
    int m_iTop, m_iLeft, m_iBottom, m_iRight;
    std::vector<int> m_aChannelIds;
};
inline const std::vector<PSDFixtureLayer> &PSDFixtureLayers()
{
    static const std::vector<PSDFixtureLayer> s_aLayers = {
        {0, 0, 5, 7, {-1, 0, 1, 2}}, {1, 2, 4, 6, {0, 1, 2, -1}}, {2, 0, 5, 3, {0, 1, 2}}};
    return s_aLayers;
}
constexpr int s_iPSDFixtureWidth = 7;
constexpr int s_iPSDFixtureHeight = 5;
constexpr int s_iPSDFixtureComposite = 9;

/// The sample of a layer's channel id at layer-local (x, y) in a document of the depth.
inline int PSDFixtureSample(int iLayer, int iChannel, int iX, int iY, int iDepth)
{
    const int iBase = (iLayer * 53 + (iChannel + 1) * 71) % 256;
    int v = iY == 0 ? iBase : (iX * 37 + iY * 11 + iBase + (iX * iY) % 7 * 19) % 256;
    if (iChannel == -1)
        v = 64 + v % 192;
    return iDepth == 8 ? v : (v * 257 + (iX + 3 * iY) % 200) % 65536;
}

} // namespace kalvex::test
