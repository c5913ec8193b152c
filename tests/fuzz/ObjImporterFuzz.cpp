// libFuzzer target of the OBJ reader: arbitrary bytes are imported as an OBJ file into a
// current scene, so that groups become selection sets. The import must end in levels or in
// an Error; a crash, a sanitizer report, a hang or a leak is a finding. The levels and sets
// of each run are deleted before the next.
#include "FuzzHarness.h"
#include "Error.h"
#include "Kernel.h"
#include "scene/ObjImporter.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-obj-fuzz-%2.obj"));
    fuzz::RemoveInputFileAtExit();
    // The scene lives for the whole process, as the application's does.
    kalvex::detail::MakeSceneCurrent(new kalvex::XScene());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    auto *pScene = dynamic_cast<kalvex::XScene *>(kalvex::Kernel()->Scene());
    try
    {
        const QList<XSubdivisionLevel *> aLevels = ObjImporter(fuzz::InputFile()).Import(0);
        for (XSubdivisionLevel *pLevel : aLevels)
        {
            if (!fuzz::FacesNameOwnVertices(*pLevel))
                __builtin_trap();
            pScene->RemoveMeshFromSelectionSets(pLevel);
        }
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
