// The vector displacement map creator's whole run with the map extraction, the images, the
// picking plug-in and the mesh services loaded as the program loads them: the map it writes
// holds the detail of the selected patch.
#include "OffsetforgeFixture.h"

#include "Error.h"
#include "SubdivisionLevel.h"
#include "app/PluginLoader.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cmath>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A 32-bit floating-point TIFF file read back: its size, channels and samples row by row.
struct FloatTiff
{
    explicit FloatTiff(const QString &sFile)
    {
        TIFF *pTiff = TIFFOpen(QFile::encodeName(sFile).constData(), "r");
        if (!pTiff)
            return;
        uint16_t iBits = 0, iFormat = 0;
        TIFFGetField(pTiff, TIFFTAG_IMAGEWIDTH, &m_iWidth);
        TIFFGetField(pTiff, TIFFTAG_IMAGELENGTH, &m_iHeight);
        TIFFGetFieldDefaulted(pTiff, TIFFTAG_SAMPLESPERPIXEL, &m_iChannels);
        TIFFGetFieldDefaulted(pTiff, TIFFTAG_BITSPERSAMPLE, &iBits);
        TIFFGetFieldDefaulted(pTiff, TIFFTAG_SAMPLEFORMAT, &iFormat);
        m_bFloat = iBits == 32 && iFormat == SAMPLEFORMAT_IEEEFP;
        if (m_bFloat)
        {
            std::vector<float> aRow(size_t(TIFFScanlineSize(pTiff)) / sizeof(float));
            for (uint32_t y = 0; y < m_iHeight && TIFFReadScanline(pTiff, aRow.data(), y, 0) == 1; ++y)
                m_aSamples.insert(m_aSamples.end(), aRow.begin(), aRow.end());
        }
        TIFFClose(pTiff);
    }
    uint32_t m_iWidth = 0, m_iHeight = 0;
    uint16_t m_iChannels = 0;
    bool m_bFloat = false;
    std::vector<float> m_aSamples;
};

} // namespace

TEST(OffsetforgeFullRun, ThePatchRaisedOnTheTopLevelGivesItsHeightOnTheNormalAxis)
{
    QTemporaryDir cPlugins, cMaps;
    for (const char *pPlugin : {"Bakeworks.kvp", "ImageStore.kvp", "MeshRenderer.kvp", "Rayforest.kvp"})
        ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/") + QLatin1String(pPlugin),
                                cPlugins.filePath(QLatin1String(pPlugin))));
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cPlugins.path() + QLatin1Char('/')}));
    RecordedProgress cProgress;

    // A flat grid subdivided twice; its top level raised by 0.1, its base left flat. The four
    // middle base faces are selected through all their top faces.
    OffsetforgeFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(4, 4), 3);
    XSubdivisionLevel *pTop = SceneFixture::Level(*pGeometry, 2);
    for (unsigned v = 0; v < pTop->VertexCount(); ++v)
        pTop->SetVertexPosition(v, pTop->VertexPosition(v) + Vector(0.0f, 0.0f, 0.1f));
    pTop->RecalculateNormals(true);
    pGeometry->SetActiveLevel(pTop);
    for (unsigned iBase : {5u, 6u, 9u, 10u})
        for (unsigned k = 0; k < 16; ++k)
            pTop->SetFaceSelected(iBase * 16 + k, true, false, false);
    f.Smoothing(2, 0, 0.0f, 1); // not relaxed
    f.m_cNode.m_iResolution.SetValue(0, Attribute::tfSilent);
    const QString sFile = cMaps.filePath(QStringLiteral("patch.tif"));
    f.m_cNode.m_sTargetFileName.SetValue(sFile, Attribute::tfSilent);
    try
    {
        f.m_cNode.m_eExecute.Trigger();
    }
    catch (Error *pError)
    {
        ADD_FAILURE() << pError->Message().toStdString();
        pError->Discard();
    }

    const FloatTiff cMap(sFile);
    ASSERT_EQ(cMap.m_iWidth, 256u);
    ASSERT_EQ(cMap.m_iHeight, 256u);
    ASSERT_EQ(cMap.m_iChannels, 3u);
    ASSERT_TRUE(cMap.m_bFloat);
    ASSERT_EQ(cMap.m_aSamples.size(), size_t(256 * 256 * 3));
    // Scaled tangent space: the normal axis is the second channel, divided by the frame's scale.
    const Vector &T = f.m_cNode.m_vTangent, &B = f.m_cNode.m_vBinormal;
    const float fExpected = 0.1f / std::sqrt(B.Length() * T.Length());
    unsigned iCovered = 0, iWrong = 0;
    for (size_t t = 0; t < cMap.m_aSamples.size(); t += 3)
    {
        const float n = cMap.m_aSamples[t + 1];
        if (n == 0.0f && cMap.m_aSamples[t] == 0.0f && cMap.m_aSamples[t + 2] == 0.0f)
            continue; // not covered
        ++iCovered;
        iWrong += !(std::abs(n - fExpected) <= 1e-4f);
    }
    EXPECT_GT(iCovered, 256u * 256u / 2);
    EXPECT_EQ(iWrong, 0u) << "expected " << fExpected << " on the normal axis";
}
