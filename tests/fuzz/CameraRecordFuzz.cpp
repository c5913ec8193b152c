// libFuzzer target of the camera record: arbitrary bytes are opened as a stream file and read
// as one camera record, the way scene files carry cameras. A damaged record must end in an
// Error; a crash, a sanitizer report, a hang or any other exception is a finding. The camera
// projects and describes itself after every load, since both use the loaded lens.
#include "FuzzRecordRead.h"
#include "objectmodel/XStream.h"
#include "render/XCamera.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-camera-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    {
        kalvex::XStream cStream;
        auto *pCamera = new kalvex::XCamera();
        fuzz::ReadRecordRaised(cStream, *pCamera);
        pCamera->UpdateProjection(true);
        pCamera->UnProject(pCamera->Project(kalvex::Vector(1.0f, 2.0f, 3.0f)));
        pCamera->Info();
        // The camera goes first, taking its screen layer container (a member, not a node of
        // its own) with it; whatever else the load made goes after.
        kalvex::detail::CutLoadedLinks({pCamera});
        delete pCamera;
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
