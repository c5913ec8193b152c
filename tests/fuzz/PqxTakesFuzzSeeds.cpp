// Writes the seed corpus of the takes target into the folder given as the argument: a
// version-6 and a version-5 file in both encodings whose "Takes" block holds a take with layer
// names, a time warp, layered and warped channels of a model in both layouts, the camera
// switcher, a material, a texture and a generic node, and a take whose take file is missing;
// with a "Definitions" and an "Objects" section of the model, so that the native read target,
// which takes them into its corpus too, reads them whole. Each seed follows the first byte that
// makes the native read target choose the file's reader.
#include "support/pqx/PqxTakeWriter.h"

#include "PqxSeedFiles.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFileHeaderInfo.h"

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace {

void Number(KPqxFile &f, const char *pType, const char *pName, const char *pProperty)
{
    Field(
        f, pType, [&] { f.FieldWriteString(pName); },
        [&] { WriteChannel(f, Leaf(pProperty, Keys({{0, 0.25f}, {1, 0.5f}}, 0.25f))); });
}

void Walk(KPqxFile &f)
{
    const PqxWrittenTimeWarp lWarp(7);
    WriteLayerNames(f, {{1, "Walk"}}, 1);
    lWarp.Write(f);
    Field(
        f, "Model", [&] { f.FieldWriteString("Model::Cube"); },
        [&] {
            KFCurveNode *lTransform = Leaf("Transform", nullptr);
            KFCurveNode *lT = Xyz("T", Keys({{0, 0}, {1, 10}}), Keys({}, 1), Keys({}, 2));
            lT->SetTimeWarp(lWarp.GetNode());
            for (int lId : {1, 3})
                AddXLayer(lT, lId, Keys({{0, 5}, {1, 5}}));
            lTransform->AddChild(lT);
            lTransform->AddChild(Leaf("Visibility", Keys({{0, 1}, {1, 0}}, 1)));
            WriteChannel(f, lTransform);
            // The version-5 layout: the channels at the top of the block.
            WriteChannel(f, Xyz("T", Keys({{0, 1}, {2, 3}}), Keys({}), Keys({})));
        });
    Number(f, "Model", "Model::Camera Switcher", "Camera Index");
    Number(f, "Material", "Material::Red", "DiffuseFactor");
    Number(f, "Texture", "Texture::Wood", "Texture alpha");
    Number(f, "GenericNode", "GenericNode::Gizmo", "Visibility");
}

std::vector<unsigned char> WriteSeed(int pVersion, bool pBinary)
{
    KPqxFile lFile(pBinary);
    KPqxFileHeaderInfo lHeader;
    lHeader.mFileVersion = pVersion;
    std::vector<unsigned char> lBytes;
    if (!lFile.ProjectCreateMemory(nullptr, 0, nullptr, pBinary, false, &lHeader))
        return lBytes;
    Field(
        lFile, "Definitions", [] {},
        [&] { Field(lFile, "ObjectType", [&] { lFile.FieldWriteString("Model"); }, [&] { lFile.FieldWriteIntField("Count", 1); }); });
    Field(
        lFile, "Objects", [] {},
        [&] {
            Field(
                lFile, "Model",
                [&] {
                    lFile.FieldWriteString("Model::Cube");
                    lFile.FieldWriteString("Mesh");
                },
                [&] { Field(lFile, "Properties60", [] {}, [] {}); });
        });
    Field(
        lFile, "Takes", [] {},
        [&] {
            lFile.FieldWriteStringField("Current", "Walk");
            Field(lFile, "Take", [&] { lFile.FieldWriteString("Walk"); }, [&] { Walk(lFile); });
            Field(
                lFile, "Take", [&] { lFile.FieldWriteString("Run"); },
                [&] {
                    lFile.FieldWriteStringField("FileName", "missing_take.pqx");
                    WriteTranslation(lFile, "Model::Cube", Keys({{2, 1}, {4, 2}}));
                });
        });
    const bool lWritten = lFile.GetLastErrorID() == -1;
    void *lMemory = nullptr;
    size_t lSize = 0;
    if (lFile.ProjectClose(&lMemory, &lSize) && lWritten && lMemory)
        lBytes.assign(static_cast<unsigned char *>(lMemory), static_cast<unsigned char *>(lMemory) + lSize);
    KPqxMemFree(lMemory);
    return lBytes;
}

/// A seed file of the version in either encoding.
struct SeedFile
{
    int mVersion;
    std::vector<unsigned char> Binary() const { return WriteSeed(mVersion, true); }
    std::vector<unsigned char> Text() const { return WriteSeed(mVersion, false); }
};

} // namespace

int main(int argc, char **argv)
{
    // The manager sets the curve library up: without it curves take no keys.
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    std::vector<std::vector<unsigned char>> lSeeds;
    // The first byte makes the native read target choose the version's reader.
    const bool lWritten =
        fuzz::AddSeedsInBothEncodings(lSeeds, {{5800, 0}, {6100, 1}}, [](int pVersion) { return SeedFile{pVersion}; });
    if (!lWritten) {
        lManager->Destroy();
        return 1;
    }
    lManager->Destroy();
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".takes");
}
