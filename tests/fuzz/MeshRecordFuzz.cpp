// libFuzzer target of the mesh stream record: arbitrary bytes are opened as a stream file and
// read as one mesh record, the way a scene, undo or level record carries a mesh. A damaged
// record must end in an Error or a memory-shortage report with an empty mesh; a crash, a
// sanitizer report, any other exception or a half-read mesh is a finding.
#include "FuzzRecordRead.h"
#include "mesh/XMesh.h"
#include "objectmodel/XStream.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-mesh-fuzz-%2.kvx"));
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
        XMesh cMesh;
        const bool bFailed = fuzz::ReadRecordRaised(cStream, cMesh) || cStream.m_bError;
        if (bFailed && (cMesh.FaceCount() != 0 || cMesh.VertexCount() != 0))
            std::abort();
        // A record read in full names only vertices it has.
        if (!bFailed && !fuzz::FacesNameOwnVertices(cMesh))
            std::abort();
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
