// libFuzzer target of the binary level file (".bio"): arbitrary bytes are opened as a level
// file and read through its reading operations in the file's order, as an importer reads it
// (header, vertices, coordinates, faces with a coordinate list exactly when the header counts
// coordinates). A damaged file must end in an Error before any count is trusted; a crash, a
// sanitizer report, a hang, an allocation the file cannot back or any other exception is a
// finding.
#include "FuzzHarness.h"
#include "subdivision/LevelFileBin.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-bio-fuzz-%2.bio"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    try
    {
        kalvex::LevelFileBin cFile(fuzz::InputFile(), false, 0);
        QString sName;
        int32_t iIndex = 0, iType = 0, iFaces = 0, iVertices = 0, iTCs = 0;
        kalvex::Vector cPosition;
        kalvex::TC cCoordinate;
        kalvex::Store<int> aVertices("fuzz vertices"), aTCs("fuzz tcs");
        for (int32_t o = 0; o < cFile.LevelCount(); ++o)
        {
            cFile.ReadLevel(sName, iIndex, iType, iFaces, iVertices, iTCs);
            for (int32_t v = 0; v < iVertices; ++v)
                cFile.ReadVertex(cPosition);
            for (int32_t t = 0; t < iTCs; ++t)
                cFile.ReadTC(cCoordinate);
            for (int32_t f = 0; f < iFaces; ++f)
                cFile.ReadFace(aVertices, iTCs != 0 ? &aTCs : nullptr);
        }
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    return 0;
}
