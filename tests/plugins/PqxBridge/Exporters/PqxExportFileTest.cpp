// A whole export written to a file, binary and text, listed by the independent listing and
// read back through the SDK's own reader into a scene equal to the one the assembly built.
#include "SculptLayerExportFixture.h"

#include "render/XCamera.h"
#include "gui/CurrentScene.h"
#include "scene/XScene.h"
#include "support/pqx/PqxSceneSnapshot.h"

#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kalvex::test::pqxexportfile {

namespace {

/// Keeps a record of the scene the assembly built, just before the file is written.
class SnapshotPqxExporter : public PqxExporter
{
public:
    void ExportScene(PqxExportOptions &cContext) override
    {
        PqxExporter::ExportScene(cContext);
        m_oBuilt.emplace(*cContext.m_pScene);
    }
    std::optional<pqxsdk_2012_0::test::PqxSceneSnapshot> m_oBuilt;
};

/// The listing's lines of a binary file; empty when the listing fails.
std::string ExportFileListing(const QString &sPath)
{
    const std::string sCommand = "'" KALVEX_PYTHON "' '" PQX_FILE_LISTING "' '" + sPath.toStdString() + "' --lines";
    std::string sOut;
    if (FILE *pPipe = popen(sCommand.c_str(), "r"))
    {
        char aBuffer[4096];
        size_t n = 0;
        while ((n = fread(aBuffer, 1, sizeof aBuffer, pPipe)) > 0)
            sOut.append(aBuffer, n);
        if (pclose(pPipe) != 0)
            return std::string();
    }
    return sOut;
}

/// The lines of a text, without their line ends.
std::vector<std::string> ExportFileLines(const std::string &sText)
{
    std::vector<std::string> aLines;
    size_t iStart = 0;
    while (iStart < sText.size())
    {
        size_t iEnd = sText.find('\n', iStart);
        if (iEnd == std::string::npos)
            iEnd = sText.size();
        aLines.push_back(sText.substr(iStart, iEnd - iStart));
        iStart = iEnd + 1;
    }
    return aLines;
}

/// The number of listing lines that begin with the text.
int ListingLinesStarting(const std::vector<std::string> &aListing, const std::string &sStart)
{
    int iCount = 0;
    for (const std::string &sLine : aListing)
        iCount += sLine.compare(0, sStart.size(), sStart) == 0 ? 1 : 0;
    return iCount;
}

/// The numbers of the first listing value line that begins with the text, from its "[...]".
std::vector<double> ListingNumbers(const std::vector<std::string> &aListing, const std::string &sStart)
{
    std::vector<double> aNumbers;
    for (const std::string &sLine : aListing)
    {
        if (sLine.compare(0, sStart.size(), sStart) != 0)
            continue;
        std::istringstream cIn(sLine.substr(sLine.find('[') + 1));
        double d = 0.0;
        char cSeparator = 0;
        while (cIn >> d)
        {
            aNumbers.push_back(d);
            cIn >> cSeparator;
        }
        break;
    }
    return aNumbers;
}

/// A snapshot's lines as one block per object, under the object's header line.
std::map<std::string, std::vector<std::string>> SnapshotBlocks(const pqxsdk_2012_0::test::PqxSceneSnapshot &cSnapshot)
{
    std::map<std::string, std::vector<std::string>> aBlocks;
    std::vector<std::string> *pBlock = nullptr;
    for (const std::string &sLine : cSnapshot.Lines())
    {
        if (!sLine.empty() && sLine[0] != ' ')
            pBlock = &aBlocks[sLine];
        else if (pBlock)
            pBlock->push_back(sLine);
    }
    return aBlocks;
}

/// The numbers of a snapshot value ("1,2,3" or a points line's list); empty when it is not
/// all numbers.
std::vector<double> SnapshotNumbers(const std::string &sText, char cSeparator)
{
    std::vector<double> aNumbers;
    std::istringstream cIn(sText);
    std::string sItem;
    while (std::getline(cIn, sItem, cSeparator))
    {
        if (sItem.empty())
            continue;
        char *pEnd = nullptr;
        const double d = std::strtod(sItem.c_str(), &pEnd);
        if (pEnd == sItem.c_str() || *pEnd != 0)
            return {};
        aNumbers.push_back(d);
    }
    return aNumbers;
}

bool SameSnapshotNumbers(const std::vector<double> &a, const std::vector<double> &b, size_t iStride)
{
    if (a.size() != b.size() || a.empty())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        // A control point's w is not in the file: the reader gives 0 where the export gave 1.
        if (iStride == 4 && i % 4 == 3)
            continue;
        if (std::abs(a[i] - b[i]) > 1e-12 * std::max(1.0, std::abs(a[i])))
            return false;
    }
    return true;
}

/// The read scene has every object of the built one with the same connections in the same
/// order (the scene's own members in any order), the same control points and, property by
/// property, the same values (text files hold 15 digits). Left out, as the reader's own: a
/// node's "ScalingMax" (the reader's template default), the letter case of "ShadingModel" and
/// the properties the reader adds.
void ExpectReadAsBuilt(const pqxsdk_2012_0::test::PqxSceneSnapshot &cBuilt, const pqxsdk_2012_0::test::PqxSceneSnapshot &cRead)
{
    const auto aBuilt = SnapshotBlocks(cBuilt);
    auto aRead = SnapshotBlocks(cRead);
    ASSERT_EQ(aBuilt.size(), aRead.size());
    for (const auto &[sHeader, aLines] : aBuilt)
    {
        SCOPED_TRACE(sHeader);
        const auto it = aRead.find(sHeader);
        ASSERT_NE(it, aRead.end());
        std::vector<std::string> aBuiltLinks, aReadLinks;
        std::map<std::string, std::string> aReadValues;
        std::string sReadPoints;
        for (const std::string &sLine : it->second)
        {
            if (sLine.rfind("  <- ", 0) == 0)
                aReadLinks.push_back(sLine);
            else if (sLine.rfind("  points ", 0) == 0)
                sReadPoints = sLine.substr(9);
            else if (sLine.rfind("  P ", 0) == 0)
                aReadValues[sLine.substr(4, sLine.find(" = ") - 4)] = sLine.substr(sLine.find(" = ") + 3);
        }
        for (const std::string &sLine : aLines)
        {
            if (sLine.rfind("  <- ", 0) == 0)
            {
                aBuiltLinks.push_back(sLine);
                continue;
            }
            if (sLine.rfind("  points ", 0) == 0)
            {
                EXPECT_TRUE(SameSnapshotNumbers(SnapshotNumbers(sLine.substr(9), ' '), SnapshotNumbers(sReadPoints, ' '), 4));
                continue;
            }
            if (sLine.rfind("  P ", 0) != 0)
                continue;
            const std::string sKey = sLine.substr(4, sLine.find(" = ") - 4);
            if (sKey.rfind("ScalingMax ", 0) == 0 || sKey.rfind("ShadingModel ", 0) == 0)
                continue;
            const std::string sValue = sLine.substr(sLine.find(" = ") + 3);
            const auto itValue = aReadValues.find(sKey);
            ASSERT_NE(itValue, aReadValues.end()) << sKey;
            const std::string sNumbers = sValue.substr(0, sValue.find(" flags "));
            const std::string sReadNumbers = itValue->second.substr(0, itValue->second.find(" flags "));
            const std::vector<double> aNumbers = SnapshotNumbers(sNumbers, ',');
            if (aNumbers.empty())
                EXPECT_EQ(itValue->second, sValue) << sKey;
            else
            {
                EXPECT_TRUE(SameSnapshotNumbers(aNumbers, SnapshotNumbers(sReadNumbers, ','), 0))
                    << sKey << ": " << sValue << " read " << itValue->second;
                EXPECT_EQ(itValue->second.substr(itValue->second.find(" flags ")), sValue.substr(sValue.find(" flags ")))
                    << sKey;
            }
        }
        if (sHeader.rfind("KPqxScene::", 0) == 0)
        {
            std::sort(aBuiltLinks.begin(), aBuiltLinks.end());
            std::sort(aReadLinks.begin(), aReadLinks.end());
        }
        EXPECT_EQ(aReadLinks, aBuiltLinks);
    }
}

} // namespace

using PqxExportFile = SculptLayerExportFixture;

TEST_F(PqxExportFile, AQuadMeshWithLayersAndACameraIsWrittenAndReadBackAsBuilt)
{
    CurrentScene cCurrent;
    XScene *pApplicationScene = XScene::Current();
    pApplicationScene->CreateDefaultCameras();
    pApplicationScene->AddCamera(new XCamera())->SetName(QStringLiteral("Shot"));

    XSubdivisionLevel *pLevel = AddHead(nullptr, true);
    ASSERT_TRUE(pLevel->HasTC());
    AddDentsAndScars(*pLevel);
    SetLayersAsBlendShapes(true);

    for (bool bAscii : {false, true})
    {
        SCOPED_TRACE(bAscii ? "text" : "binary");
        *PqxExportPreferences::s_cExportAscii->m_pAttribute = bAscii;
        const QString sFile = m_cTemp.filePath(bAscii ? QStringLiteral("head-text.pqx") : QStringLiteral("head.pqx"));
        SnapshotPqxExporter cExporter;
        cExporter.SetMeshCount(1);
        cExporter.SetMesh(0, pLevel);
        m_cLog.Clear();
        cExporter.Export(sFile, QString());
        EXPECT_EQ(m_cLog.Text(), QStringLiteral("Exporting PQX file %1\n").arg(sFile));
        EXPECT_TRUE(m_cServices.m_cInterface.m_aHUDMessages.empty());
        ASSERT_TRUE(cExporter.m_oBuilt.has_value());

        if (!bAscii)
        {
            const std::vector<std::string> aListing = ExportFileLines(ExportFileListing(sFile));
            ASSERT_FALSE(aListing.empty());
            EXPECT_EQ(ListingLinesStarting(aListing, "value /Objects/Model 1 S Model::"), 2);
            EXPECT_EQ(ListingLinesStarting(aListing, "value /Objects/Model 1 S Model::Head"), 1);
            EXPECT_EQ(ListingLinesStarting(aListing, "value /Objects/Model 1 S Model::Shot"), 1);
            EXPECT_EQ(ListingLinesStarting(aListing, "value /Objects/Geometry 1 S Geometry::Head"), 1);
            EXPECT_EQ(ListingLinesStarting(aListing, "value /Objects/Geometry/Vertices 0 d"), 3) << "the mesh and two shapes";
            const std::vector<double> aCorners = ListingNumbers(aListing, "value /Objects/Geometry/PolygonVertexIndex 0 ");
            ASSERT_EQ(aCorners.size(), size_t(pLevel->FaceCount()) * 4);
            for (size_t i = 0; i < aCorners.size(); ++i)
                EXPECT_EQ(aCorners[i] < 0, i % 4 == 3) << "corner " << i;
            for (const char *pLine : {"value /Objects/Geometry/LayerElementUV/Name 0 S uvSet1",
                                      "value /Objects/Geometry/LayerElementUV/MappingInformationType 0 S ByPolygonVertex",
                                      "value /Objects/Geometry/LayerElementUV/ReferenceInformationType 0 S IndexToDirect",
                                      "record /Objects/Geometry/LayerElementMaterial ",
                                      "value /Objects/Deformer 1 S Deformer::HeadBlendShape",
                                      "value /Objects/Deformer 1 S SubDeformer::DentsChannel",
                                      "value /Objects/Deformer 1 S SubDeformer::ScarsChannel"})
                EXPECT_EQ(ListingLinesStarting(aListing, pLine), 1) << pLine;
            EXPECT_EQ(ListingLinesStarting(aListing, "value /Objects/Deformer 2 S BlendShapeChannel"), 2);
        }

        pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
        pqxsdk_2012_0::KPqxImporter *pImporter = pqxsdk_2012_0::KPqxImporter::Create(pManager, "");
        pqxsdk_2012_0::KPqxScene *pRead = pqxsdk_2012_0::KPqxScene::Create(pManager, "");
        ASSERT_TRUE(pImporter->Initialize(sFile.toUtf8().constData(), -1, pManager->GetIOSettings()));
        EXPECT_TRUE(pImporter->Import(pRead));
        ExpectReadAsBuilt(*cExporter.m_oBuilt, pqxsdk_2012_0::test::PqxSceneSnapshot(*pRead));
        pImporter->Destroy();
        pRead->Destroy(true, false);
    }
}

} // namespace kalvex::test::pqxexportfile
