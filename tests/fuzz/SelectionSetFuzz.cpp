// libFuzzer target of the selection set record: arbitrary bytes are opened as a stream file and
// read as one selection set, the way scene files carry them (the layout follows the file's
// version). A damaged record must end in an Error, and every face index kept must lie below its
// mesh's face count; a crash, a sanitizer report, a hang or any other exception is a finding.
#include "FuzzRecordRead.h"
#include "Mesh.h"
#include "objectmodel/XStream.h"
#include "scene/SelectionSet.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-selectionset-fuzz-%2.kvx"));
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
        kalvex::SelectionSet cSet;
        fuzz::ReadRecordRaised(cStream, cSet);
        for (const auto &pInfo : cSet.MeshInfos())
        {
            if (!pInfo || !pInfo->m_pMesh)
                continue;
            for (uint32_t i = 0; i < pInfo->m_aFaces.ItemCount(); ++i)
                if (pInfo->m_aFaces[i] >= pInfo->m_pMesh->FaceCount())
                    std::abort();
        }
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
