#pragma once
// The ASF and AMC readers and writers of the motion fixture, with their options filled, and
// the import and export sequences that pass a skeleton from the ASF to the AMC format.
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxReader.h"
#include "writers/KPqxWriter.h"

#include "MotionFixture.h"

#include <functional>
#include <string>

namespace pqxsdk_2012_0::test {

class AmcFixture : public MotionFixture
{
public:
    static constexpr int cAsfReader = 3, cAmcReader = 4, cAsfWriter = 4, cAmcWriter = 5;

    AmcFixture()
    {
        AsfImportOptionsFiller(*mSettings, nullptr);
        AsfExportOptionsFiller(*mSettings, nullptr);
        AmcImportOptionsFiller(*mSettings, nullptr);
        AmcExportOptionsFiller(*mSettings, nullptr);
    }
    ~AmcFixture() override
    {
        mSettings->GetImportMotionInfo().Reset(0);
        mSettings->GetExportMotionInfo().Reset(1);
    }

    Owned<KPqxReader> NewAmcReader(int pIndex = cAmcReader)
    {
        return Owned<KPqxReader>(cPqxUnregisteredReaders[pIndex].mCreate(*mManager, *mImporter, 0, 0));
    }
    Owned<KPqxWriter> NewAmcWriter(int pIndex = cAmcWriter)
    {
        return Owned<KPqxWriter>(cPqxUnregisteredWriters[pIndex].mCreate(*mManager, *mExporter, 0, 0));
    }

    /// The import sequence: AMC options, ASF read, then the callback and the AMC read into the
    /// scene. -1 on success, else the first failing reader's error.
    int ImportAmc(const std::string &pAsfPath, const std::string &pAmcPath, KPqxScene *pScene,
                  const std::function<void()> &pOptions = nullptr)
    {
        Owned<KPqxReader> lAmc = NewAmcReader();
        if (!lAmc->FileOpen(pAmcPath.c_str()) || !lAmc->GetReadOptions(true))
            return lAmc->GetLastErrorID();
        Owned<KPqxReader> lAsf = NewAmcReader(cAsfReader);
        if (!lAsf->FileOpen(pAsfPath.c_str()) || !lAsf->GetReadOptions(true) || !lAsf->Read(pScene))
            return lAsf->GetLastErrorID();
        if (pOptions)
            pOptions();
        return lAmc->Read(pScene) ? -1 : lAmc->GetLastErrorID();
    }
    /// The export sequence: writer options, ASF write, then the callback and the AMC write of
    /// the scene. -1 on success, else the failing writer's error with its text in mWriterText.
    int ExportAmc(KPqxScene *pScene, const std::string &pAsfPath, const std::string &pAmcPath,
                  const std::function<void()> &pOptions = nullptr)
    {
        Owned<KPqxWriter> lAmc = NewAmcWriter();
        if (!lAmc->FileCreate(pAmcPath.c_str()))
            return lAmc->GetLastErrorID();
        lAmc->GetWriteOptions();
        Owned<KPqxWriter> lAsf = NewAmcWriter(cAsfWriter);
        if (!lAsf->FileCreate(pAsfPath.c_str()) || !lAsf->Write(pScene) || !lAsf->FileClose())
            return lAsf->GetLastErrorID();
        if (pOptions)
            pOptions();
        const bool lOk = lAmc->Write(pScene);
        mWriterText = lAmc->GetLastErrorString();
        const bool lClosed = lAmc->FileClose();
        return lOk && lClosed ? -1 : lAmc->GetLastErrorID();
    }

    static std::string AmcFixturePath(const char *pName) { return std::string(PQX_MOTION_FIXTURES) + "/amc/" + pName; }

    std::string mWriterText;
};

} // namespace pqxsdk_2012_0::test
