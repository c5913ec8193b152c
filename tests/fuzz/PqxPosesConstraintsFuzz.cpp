// Arbitrary bytes opened as a memory container whose top-level fields are read as poses,
// character poses, constraints and selection nodes: each field's block as a selection node
// (versions 7 and 6), a bind and a rest pose of each version over a small fixed set of nodes,
// a character pose of each version (its embedded scenes imported, nested ones included) and a
// constraint of each kind. The eight options an embedded read switches off and the file's
// layout mark must be back after every input: the run aborts when they are not. Never a crash,
// a hang or a leak. Bit 0 of the first byte sets the container's version-7 mode; the rest is
// the container.
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"

#include "PqxNativeReaders.h"

#include <cstdlib>

using namespace pqxsdk_2012_0;

namespace {

constexpr const char *cOptions[] = {"Model", "Material", "Texture", "Shape", "Gobo", "Pivot", "Animation",
                                    "Global_Settings"};

/// Settings holding the eight options, alternately on and off.
KPqxIOSettings *OptionSettings(KPqxSdkManager *pManager)
{
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(pManager, "IOSRoot");
    KPqxProperty lPqx = lSettings->GetProperty("Import|AdvOptGrp|FileFormat|Pqx");
    if (!lPqx.IsValid())
        lPqx = lSettings->AddOption(lSettings->GetProperty("Import|AdvOptGrp|FileFormat"), "Pqx", DTCompound);
    for (int i = 0; i < 8; ++i) {
        const std::string lPath = std::string("Import|AdvOptGrp|FileFormat|Pqx|") + cOptions[i];
        if (!lSettings->GetProperty(lPath.c_str()).IsValid())
            lSettings->AddOption(lPqx, cOptions[i], DTBool);
        lSettings->SetBoolProp(lPath.c_str(), i % 2 == 0);
    }
    return lSettings;
}

void CheckOptionsBack(const KPqxIOSettings &pSettings)
{
    for (int i = 0; i < 8; ++i) {
        const std::string lPath = std::string("Import|AdvOptGrp|FileFormat|Pqx|") + cOptions[i];
        if (pSettings.GetBoolProp(lPath.c_str(), i % 2 != 0) != (i % 2 == 0))
            std::abort();
    }
}

/// Every constraint kind, each read by the reader.
template <typename Reader>
void ReadEveryConstraint(KPqxSdkManager *pManager, KPqxFile &pFile, int pIndex, Reader &pReader)
{
    KPqxConstraint *const lConstraints[] = {
        KPqxConstraintPosition::Create(pManager, "A.Offset R"), KPqxConstraintRotation::Create(pManager, "c"),
        KPqxConstraintScale::Create(pManager, "c"),             KPqxConstraintParent::Create(pManager, "c"),
        KPqxConstraintSingleChainIK::Create(pManager, "c"),     KPqxConstraintAim::Create(pManager, "c")};
    for (KPqxConstraint *lConstraint : lConstraints)
        fuzz::InTopField(pFile, pIndex, [&] { pReader.ReadConstraint(lConstraint); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    fuzz::WithNativeReaders(pData, pSize,
                            [](KPqxSdkManager *pManager, KPqxImporter *pImporter) {
                                pImporter->SetIOSettings(OptionSettings(pManager));
                            },
                            [](KPqxSdkManager *pManager, KPqxFile &pFile, KPqxReaderNative7 &pReader7,
                               KPqxReaderNative6 &pReader6, KPqxReaderNative5 &pReader5) {
                                const KPqxIOSettings *lSettings = pReader5.GetIOSettings();
                                KPqxScene *lScene = KPqxScene::Create(pManager, "scene");
                                KPqxNode *lNode = KPqxNode::Create(pManager, "A");
                                lScene->GetRootNode()->AddChild(lNode);
                                pReader7.RegisterObjectId(1, lNode);
                                pReader6.mObjectNameMap.Insert("Model::A", lNode);
                                pReader5.mObjectNameMap.Insert("Model::A", lNode);
                                const int lCount = pFile.FieldGetCount();
                                for (int i = 0; i < lCount; ++i) {
                                    fuzz::InTopField(pFile, i, [&] {
                                        pReader7.ReadSelectionNode(KPqxSelectionNode::Create(pManager, "s"));
                                    });
                                    fuzz::InTopField(pFile, i, [&] {
                                        pReader6.ReadSelectionNode(KPqxSelectionNode::Create(pManager, "s"));
                                    });
                                    for (const bool lBind : {true, false}) {
                                        fuzz::InTopField(pFile, i, [&] {
                                            pReader7.ReadPose(lScene, KPqxPose::Create(pManager, "p"), lBind);
                                        });
                                        fuzz::InTopField(pFile, i, [&] {
                                            pReader6.ReadPose(lScene, KPqxPose::Create(pManager, "p"), lBind);
                                        });
                                        fuzz::InTopField(pFile, i, [&] {
                                            pReader5.ReadPose(lScene, KPqxPose::Create(pManager, "p"), lBind);
                                        });
                                    }
                                    const bool lLayout = pFile.IsBeforeVersion6();
                                    fuzz::InTopField(pFile, i, [&] {
                                        pReader7.ReadCharacterPose(KPqxCharacterPose::Create(lScene, "c"));
                                    });
                                    fuzz::InTopField(pFile, i, [&] {
                                        pReader6.ReadCharacterPose(KPqxCharacterPose::Create(lScene, "c"));
                                    });
                                    pFile.SetBeforeVersion6(lLayout);
                                    fuzz::InTopField(pFile, i, [&] {
                                        pReader5.ReadCharacterPose(KPqxCharacterPose::Create(lScene, "c"));
                                    });
                                    if (pFile.IsBeforeVersion6() != lLayout)
                                        std::abort();
                                    CheckOptionsBack(*lSettings);
                                    ReadEveryConstraint(pManager, pFile, i, pReader7);
                                    ReadEveryConstraint(pManager, pFile, i, pReader6);
                                    ReadEveryConstraint(pManager, pFile, i, pReader5);
                                }
                            });
    return 0;
}
