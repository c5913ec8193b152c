// libFuzzer target of the binary level file importer: arbitrary bytes are imported as a ".bio"
// file, with and without texture-coordinate references. Every count and reference must be
// checked against the file and its level before use: the import ends in levels whose faces
// name their own vertices, or in an Error with no level left.
#include "FuzzHarness.h"
#include "Error.h"
#include "scene/BioImporter.h"
#include "subdivision/XSubdivisionLevel.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-bioimport-fuzz-%2.bio"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    for (int32_t iOption : {0, 1})
        try
        {
            const QList<XSubdivisionLevel *> aLevels = BioImporter(fuzz::InputFile()).Import(iOption);
            for (XSubdivisionLevel *pLevel : aLevels)
                if (!fuzz::FacesNameOwnVertices(*pLevel))
                    __builtin_trap();
            qDeleteAll(aLevels);
        }
        catch (kalvex::Error *pError)
        {
            pError->Discard();
        }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
