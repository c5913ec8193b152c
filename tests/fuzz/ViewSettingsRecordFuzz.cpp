// libFuzzer target of the view's settings record: arbitrary bytes are opened as a stream file
// and read as one record, as scene files and the settings file carry it. A damaged record must
// end in an Error; a crash, a sanitizer report or any other exception is a finding. Inputs of
// odd length are read as a merge, which skips the first two switches.
#include "FuzzHarness.h"
#include "objectmodel/XStream.h"
#include "render/ViewSettingsRecord.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-view-settings-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    kalvex::XStream cStream;
    kalvex::ViewSettingsRecord cRecord;
    try
    {
        cStream.Open(fuzz::InputFile(), false);
        cStream.m_bMerging = (iSize % 2) != 0;
        if (cStream.IsValid())
            kalvex::SerializeViewSettings(cStream, cRecord, nullptr);
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    return 0;
}
