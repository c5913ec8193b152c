// The version-7, version-6 and version-5 writers over geometry built from arbitrary bytes (see
// PqxWriteGeometryInput.h): written into memory files of both encodings (the version-7 writer
// in both of its layouts, the version-5 writer into a handed-in file and into its own) and read
// back through the block reader; each geometry also through the version-6 geometry writers, for
// an old and a new version id. A write may fail with an error; a crash, a leak or a read outside
// a buffer may not.
#include "PqxWriteGeometryInput.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "writers/KPqxWriterPqx5.h"
#include "writers/KPqxWriterPqx6.h"
#include "writers/KPqxWriterPqx7.h"

#include "support/pqx/PqxFileTree.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace pqxsdk_2012_0;

/// The block reader must read what a writer reports as written.
void PqxCheckWrittenMemory(KPqxFile &pFile, const char *pWhat, bool pBinary, bool pReported)
{
    void *lBytes = nullptr;
    size_t lSize = 0;
    if (pFile.ProjectClose(&lBytes, &lSize) && lBytes) {
        test::PqxFileTree lTree;
        if (!lTree.ReadMemory(lBytes, lSize) && pReported) {
            std::fprintf(stderr, "%s %s: %s\n", pWhat, pBinary ? "binary" : "text", lTree.GetError().c_str());
            std::abort();
        }
    }
    KPqxMemFree(lBytes);
}

/// The version-5 writer's body into a handed-in memory file, then into a file of its own.
void PqxWriteVersion5(KPqxSdkManager &pManager, KPqxExporter *pExporter, KPqxScene &pScene, bool pBinary)
{
    {
        KPqxWriterPqx5 lWriter(pManager, pExporter, 0);
        KPqxFile lFile(pBinary);
        if (lFile.ProjectCreateMemory(nullptr, 0, &lWriter, pBinary, false)) {
            lFile.SetBeforeVersion6(true);
            const bool lWritten = lWriter.WriteBody(&pScene, &lFile, 0);
            PqxCheckWrittenMemory(lFile, "version 5", pBinary, lWritten);
        }
    }
    const std::string lPath = "/tmp/fuzz_pqx_write_geometry_" + std::to_string(getpid()) + ".pqx";
    KPqxWriterPqx5 lOwn(pManager, pExporter, 0);
    lOwn.SetFileMode(pBinary ? 1 : 0);
    if (lOwn.FileCreate(lPath.c_str())) {
        const bool lWritten = lOwn.Write(&pScene);
        if (lOwn.FileClose() && lWritten) {
            test::PqxFileTree lTree;
            if (!lTree.ReadFile(lPath)) {
                std::fprintf(stderr, "version 5 own %s: %s\n", pBinary ? "binary" : "text", lTree.GetError().c_str());
                std::abort();
            }
        }
    }
    std::remove(lPath.c_str());
}

} // namespace

namespace {

using namespace pqxsdk_2012_0;

/// The version-6 writer of the geometry's kind, inside a "Geometry" block.
void FuzzWriteGeometry6(KPqxWriterPqx6 &pWriter, KPqxGeometry &pGeometry)
{
    KPqxFile &lFile = *pWriter.GetFile();
    lFile.FieldWriteBegin("Geometry");
    lFile.FieldWriteBlockBegin();
    if (auto *lMesh = KPqxCast<KPqxMesh>(&pGeometry))
        pWriter.WriteMesh(lMesh);
    else if (auto *lNurb = KPqxCast<KPqxNurb>(&pGeometry))
        pWriter.WriteNurb(lNurb);
    else if (auto *lSurface = KPqxCast<KPqxNurbsSurface>(&pGeometry))
        pWriter.WriteNurbsSurface(lSurface);
    else if (auto *lPatch = KPqxCast<KPqxPatch>(&pGeometry))
        pWriter.WritePatch(lPatch);
    else if (auto *lCurve = KPqxCast<KPqxNurbsCurve>(&pGeometry))
        pWriter.WriteNurbsCurve(lCurve);
    else if (auto *lTrim = KPqxCast<KPqxTrimNurbsSurface>(&pGeometry))
        pWriter.WriteTrimNurbsSurface(lTrim);
    else if (auto *lBoundary = KPqxCast<KPqxBoundary>(&pGeometry))
        pWriter.WriteBoundary(lBoundary);
    else
        pWriter.WriteGeometry(&pGeometry);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

/// Writes every geometry of the scene into a version-6 memory file of the encoding and reads
/// the file back.
void FuzzWriteVersion6(KPqxSdkManager &pManager, KPqxExporter &pExporter, KPqxScene &pScene, const char *pVersion,
                       bool pBinary)
{
    // The writer's own file slot takes the memory file for the time of the write.
    class MemoryWriter6 : public KPqxWriterPqx6
    {
    public:
        using KPqxWriterPqx6::KPqxWriterPqx6;
        void Use(KPqxFile *pFile) { mFile = pFile; }
    };
    MemoryWriter6 lWriter(pManager, pExporter, 0);
    lWriter.SetFileExportVersion(pVersion);
    KPqxFile lFile(pBinary);
    KPqxFileHeaderInfo lHeader;
    lHeader.mFileVersion = 6100;
    if (!lFile.ProjectCreateMemory(nullptr, 0, &lWriter, pBinary, false, &lHeader))
        return;
    lWriter.Use(&lFile);
    for (int i = 0; i < pScene.RootProperty.GetSrcObjectCountOfClass(KPqxGeometry::ClassId); ++i)
        FuzzWriteGeometry6(lWriter,
                           *static_cast<KPqxGeometry *>(pScene.RootProperty.GetSrcObjectOfClass(KPqxGeometry::ClassId, i)));
    lWriter.Use(nullptr);
    void *lBytes = nullptr;
    size_t lSize = 0;
    if (lFile.ProjectClose(&lBytes, &lSize) && lBytes) {
        test::PqxFileTree lTree;
        if (!lTree.ReadMemory(lBytes, lSize)) {
            std::fprintf(stderr, "version 6 %s %s: %s\n", pVersion, pBinary ? "binary" : "text",
                         lTree.GetError().c_str());
            std::abort();
        }
    }
    KPqxMemFree(lBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    using namespace pqxsdk_2012_0;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxExporter *lExporter = KPqxExporter::Create(lManager, "exporter");
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    lExporter->SetIOSettings(lSettings);
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    fuzz::PqxGeometryBytes lIn(pData, pSize);
    fuzz::PqxGeometryBuild(*lScene, lIn);
    for (const char *lVersion : {"PQX201200", "PQX201100"})
        for (const bool lBinary : {true, false}) {
            KPqxWriterPqx7 lWriter(*lManager, lExporter, lBinary ? 1 : 0, 0);
            lWriter.SetFileExportVersion(lVersion);
            KPqxFile lFile;
            lFile.SetVersion7(true);
            if (!lFile.ProjectCreateMemoryDirect(nullptr, 0, &lWriter, lWriter.GetContainerVersion(), lBinary, false))
                continue;
            lWriter.WriteBody(lScene, &lFile);
            PqxCheckWrittenMemory(lFile, lVersion, lBinary, lWriter.GetLastErrorID() == -1);
        }
    for (const char *lVersion : {"PQX200611", "PQX201000"})
        for (const bool lBinary : {true, false})
            FuzzWriteVersion6(*lManager, *lExporter, *lScene, lVersion, lBinary);
    for (const bool lBinary : {true, false})
        PqxWriteVersion5(*lManager, lExporter, *lScene, lBinary);
    lScene->Destroy();
    lExporter->Destroy();
    lSettings->Destroy();
    lManager->Destroy();
    return 0;
}
