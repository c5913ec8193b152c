#pragma once
// The fixture of the DXF writer's tests: the cube scenes of the OBJ writer's fixture with a
// red material or a pentagon, written into a scratch folder, the file read back as records of
// group codes and values or through the DXF reader.
#include "../obj/ObjWriterFixture.h"

#include "dxf/KPqxReaderDxf.h"
#include "dxf/KPqxWriterDxf.h"
#include "fileio/KPqxFormatOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test {

/// One record of a written file: the value of its code 0 and the pairs up to the next one,
/// values as written.
struct DxfWrittenRecord
{
    std::string mName;
    std::vector<std::pair<int, std::string>> mPairs;

    std::vector<std::string> ValuesOf(int pCode) const
    {
        std::vector<std::string> lValues;
        for (const auto &lPair : mPairs)
            if (lPair.first == pCode)
                lValues.push_back(lPair.second);
        return lValues;
    }
    /// The first value of the code; "(none)" without one.
    std::string ValueOf(int pCode) const
    {
        const std::vector<std::string> lValues = ValuesOf(pCode);
        return lValues.empty() ? std::string("(none)") : lValues.front();
    }
    /// The face record's vertex numbers, codes 71 to 74 in order.
    std::vector<int> Corners() const
    {
        std::vector<int> lCorners;
        for (const auto &lPair : mPairs)
            if (lPair.first >= 71 && lPair.first <= 74)
                lCorners.push_back(std::stoi(lPair.second));
        return lCorners;
    }
};

class DxfWriterFixture : public ObjWriterFixture
{
protected:
    DxfWriterFixture()
    {
        DxfExportOptionsFiller(*mSettings, nullptr);
        DxfImportOptionsFiller(*mSettings, nullptr);
        SetOption(KPqxWriterDxf::cTriangulateOption, false);
    }

    /// Writes the scene to the name below the scratch folder; whether `Write` succeeded.
    bool WriteDxf(const std::string &pName = "scene.dxf")
    {
        mDxfPath = (mFolder / pName).string();
        KPqxWriterDxf lWriter(*mManager, 9);
        lWriter.SetIOSettings(mSettings);
        if (!lWriter.FileCreate(mDxfPath.c_str()))
            return false;
        const bool lWritten = lWriter.Write(mScene);
        mErrorCode = lWriter.GetLastErrorID();
        lWriter.FileClose();
        return lWritten;
    }
    std::string DxfText() const { return FileText(mDxfPath); }

    /// The records of the written file, in order; the lines before the first code 0 are left out.
    std::vector<DxfWrittenRecord> Records() const
    {
        std::vector<DxfWrittenRecord> lRecords;
        std::istringstream lText(DxfText());
        for (std::string lCode, lValue; std::getline(lText, lCode) && std::getline(lText, lValue);) {
            const int lNumber = std::stoi(lCode);
            if (lNumber == 0)
                lRecords.push_back({lValue, {}});
            else if (!lRecords.empty())
                lRecords.back().mPairs.emplace_back(lNumber, lValue);
        }
        return lRecords;
    }
    /// The VERTEX records of the file with the flag value, "   192" for points and "   128"
    /// for faces.
    std::vector<DxfWrittenRecord> VertexRecords(const std::string &pFlag) const
    {
        std::vector<DxfWrittenRecord> lFound;
        for (const DxfWrittenRecord &lRecord : Records())
            if (lRecord.mName == "VERTEX" && lRecord.ValueOf(70) == pFlag)
                lFound.push_back(lRecord);
        return lFound;
    }
    std::vector<DxfWrittenRecord> RecordsNamed(const std::string &pName) const
    {
        std::vector<DxfWrittenRecord> lFound;
        for (const DxfWrittenRecord &lRecord : Records())
            if (lRecord.mName == pName)
                lFound.push_back(lRecord);
        return lFound;
    }

    /// A cube whose Phong material has the diffuse colour at factor 1.
    KPqxNode *AddColoredCube(const char *pName, const pqxDouble3 &pDiffuse, double pOffsetX = 0.0)
    {
        KPqxNode *lNode = AddCube(pName, pOffsetX);
        AddPhong(*lNode, (std::string(pName) + " colour").c_str(), pDiffuse);
        return lNode;
    }
    /// A regular pentagon of radius 1 in the xy plane, one polygon of five corners.
    KPqxNode *AddPentagon(const char *pName)
    {
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, "");
        lMesh->InitControlPoints(5);
        lMesh->BeginPolygon();
        for (int i = 0; i < 5; ++i) {
            const double lAngle = 2.0 * M_PI * i / 5.0;
            lMesh->SetControlPointAt(KPqxVector4(std::cos(lAngle), std::sin(lAngle), 0.0, 1.0), i);
            lMesh->AddPolygon(i);
        }
        lMesh->EndPolygon();
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        lNode->SetNodeAttribute(lMesh);
        mScene->GetRootNode()->AddChild(lNode);
        return lNode;
    }

    /// Reads the written file into the scene with the reader's default options.
    bool ReadBackDxf(KPqxScene *pScene)
    {
        KPqxReaderDxf lReader(*mManager, 2);
        lReader.SetIOSettings(mSettings);
        if (!lReader.FileOpen(mDxfPath.c_str()))
            return false;
        const bool lRead = lReader.Read(pScene);
        lReader.FileClose();
        return lRead;
    }

    std::string mDxfPath;
};

} // namespace pqxsdk_2012_0::test
