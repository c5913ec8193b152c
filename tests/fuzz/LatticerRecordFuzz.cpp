// libFuzzer target of the face-count reduction grid: arbitrary bytes are opened as a stream
// file and read as one grid record, with the mesh it refers to. A damaged grid must end in an Error and leave no grid; a grid that loads must
// cover every face of its mesh exactly once, so that its queries stay inside the mesh. A
// crash, a sanitizer report or any other exception is a finding. The work per input is
// bounded by its size: every count read is checked against the bytes left.
#include "FuzzRecordRead.h"
#include "Latticer/KalvexLatticer.h"
#include "Mesh.h"

#include <cstdlib>
#include <vector>

namespace {

void CheckGrid(const kalvex::KalvexLatticer &cGrid)
{
    if (!cGrid.HasGrid())
        return;
    const kalvex::Mesh *pMesh = cGrid.GridMesh();
    if (!pMesh || pMesh->Type() != kalvex::Topology::typeQuad)
        std::abort();
    const unsigned iFaces = pMesh->FaceCount();
    std::vector<unsigned char> aCovered(iFaces, 0);
    for (unsigned g = 0; g < cGrid.LatticerCount(); ++g)
    {
        const unsigned iLevel = cGrid.LatticerLevel(g);
        if (iLevel > 2)
            std::abort();
        const unsigned s = 1u << iLevel;
        for (unsigned y = 0; y < s; ++y)
            for (unsigned x = 0; x < s; ++x)
            {
                const unsigned f = cGrid.LatticerFaceIndex(g, x, y);
                if (f >= iFaces || aCovered[f]++ || cGrid.LatticerIndexByFaceIndex(f) != g)
                    std::abort();
            }
        cGrid.LatticerVertexIndex(g, s, s);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-latticer-fuzz-%2.kvx"));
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
        kalvex::KalvexLatticer cGrid;
        fuzz::ReadRecordRaised(cStream, cGrid);
        CheckGrid(cGrid);
        kalvex::detail::CutLoadedLinks({&cGrid});
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
