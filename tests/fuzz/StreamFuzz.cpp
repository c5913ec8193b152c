// libFuzzer target of the file stream: arbitrary bytes go through Open, ReadContents and
// ReadPointer, the way a scene file is loaded. Corrupt input must end in an Error or a false
// result; a crash, a sanitizer report or any other exception is a finding. The nodes a run
// creates are deleted afterwards, as their owner would.
#include "FuzzHarness.h"
#include "objectmodel/XStream.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-stream-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    kalvex::XStream cStream;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    try
    {
        cStream.Open(fuzz::InputFile(), false);
        if (cStream.IsValid())
        {
            cStream.ReadContents();
            for (int i = 0; i < 4 && !cStream.Eof(); ++i)
                cStream.ReadPointer();
        }
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
