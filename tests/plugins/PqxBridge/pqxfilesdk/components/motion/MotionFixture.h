#pragma once
// A scene and I/O settings on which the motion base and BVH option fillers ran, the BVH reader
// and writer made through the create callbacks of the formats the registry leaves out, and a
// folder of its own for the files a test writes.
#include "animation/KFCurveSettings.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxReader.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxWriter.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pqxsdk_2012_0::test {

/// The curve library's import filters as a test sets them, put back after it.
class BvhFilterSettings
{
public:
    BvhFilterSettings(int pRotationFilter, bool pReduce)
        : mRotationFilter(GetRotationFilterMode())
        , mReduce(GetConstantKeyReductionOnImport())
    {
        SetRotationFilterMode(pRotationFilter);
        SetConstantKeyReductionOnImport(pReduce);
    }
    ~BvhFilterSettings()
    {
        SetRotationFilterMode(mRotationFilter);
        SetConstantKeyReductionOnImport(mReduce);
    }

private:
    int mRotationFilter;
    bool mReduce;
};

class MotionFixture : public ManagedObjects
{
protected:
    MotionFixture()
        : mScene(KPqxScene::Create(mManager, "scene"))
        , mImporter(KPqxImporter::Create(mManager, "importer"))
        , mExporter(KPqxExporter::Create(mManager, "exporter"))
        , mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        mImporter->SetIOSettings(mSettings);
        mExporter->SetIOSettings(mSettings);
        BvhImportOptionsFiller(*mSettings, nullptr);
        BvhExportOptionsFiller(*mSettings, nullptr);
        const ::testing::TestInfo *lTest = ::testing::UnitTest::GetInstance()->current_test_info();
        mFolder = std::filesystem::temp_directory_path() /
                  ("pqx_motion_" + std::to_string(::getpid()) + "_" + lTest->test_suite_name() + "_" + lTest->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    ~MotionFixture() override
    {
        std::error_code lIgnored;
        std::filesystem::remove_all(mFolder, lIgnored);
    }

public:
    // Public for the table rows' checks.

    Owned<KPqxReader> NewBvhReader()
    {
        return Owned<KPqxReader>(cPqxUnregisteredReaders[0].mCreate(*mManager, *mImporter, 0, 0));
    }
    Owned<KPqxWriter> NewBvhWriter()
    {
        return Owned<KPqxWriter>(cPqxUnregisteredWriters[1].mCreate(*mManager, *mExporter, 0, 0));
    }

    /// Writes the text into the folder under the name; the path.
    std::string WriteText(const std::string &pName, const std::string &pText)
    {
        const std::string lPath = (mFolder / pName).string();
        std::ofstream(lPath, std::ios::binary) << pText;
        return lPath;
    }
    std::string PathOf(const std::string &pName) const { return (mFolder / pName).string(); }

    static std::string ReadText(const std::string &pPath)
    {
        std::ifstream lIn(pPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(lIn), std::istreambuf_iterator<char>());
    }

    KPqxNode *FindNode(const char *pName) const { return mScene->GetRootNode()->FindChild(pName, true); }
    static KPqxVector4 Vec(const pqxDouble3 &pValue) { return KPqxVector4(pValue[0], pValue[1], pValue[2]); }
    static pqxDouble3 Triple(double x, double y, double z)
    {
        pqxDouble3 lValue;
        lValue[0] = x;
        lValue[1] = y;
        lValue[2] = z;
        return lValue;
    }

    static constexpr const char *cImport = "Import|AdvOptGrp|FileFormat|Motion_Base|";
    static constexpr const char *cExport = "Export|AdvOptGrp|FileFormat|Motion_Base|";
    static std::string ImportKey(const char *pName) { return std::string(cImport) + pName; }
    static std::string ExportKey(const char *pName) { return std::string(cExport) + pName; }

    KPqxScene *mScene;
    KPqxImporter *mImporter;
    KPqxExporter *mExporter;
    KPqxIOSettings *mSettings;
    std::filesystem::path mFolder;
};

} // namespace pqxsdk_2012_0::test
