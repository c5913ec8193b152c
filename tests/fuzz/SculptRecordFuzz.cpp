// libFuzzer target of the sculpt plug-in's records: arbitrary bytes are opened as a stream
// file and read as one patch map record followed by one sculpt brush record. A damaged
// record must end in an Error; a patch map that reads must hold only the entries the file
// gave (nothing allocated for a count the file cannot hold); a crash, a sanitizer report or
// any other exception is a finding. The work per input is bounded by its size: the map's
// count is checked against the bytes left before anything is allocated.
#include "Briskcarve/Briskcarve.h"
#include "Briskcarve/PatchMap.h"
#include "FuzzHarness.h"
#include "objectmodel/XStream.h"

#include <cstdlib>

namespace {

/// The record pair the seeds write: a map, then a brush.
struct SculptRecords
{
    kalvex::PatchMap m_cMap;
    kalvex::Briskcarve m_cBrush;

    void Serialize(kalvex::Stream &cStream)
    {
        m_cMap.Serialize(cStream);
        m_cBrush.Serialize(cStream);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-sculpt-fuzz-%2.kvx"));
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
        SculptRecords cRead;
        try
        {
            cStream.Open(fuzz::InputFile(), false);
            if (cStream.IsValid())
                cRead.Serialize(cStream);
        }
        catch (kalvex::Error *pError)
        {
            pError->Discard();
        }
        // Every entry the map claims lies inside what the input could carry.
        if (uint64_t(cRead.m_cMap.EntryCount()) * 4 > iSize)
            std::abort();
        uint64_t iSum = 0;
        for (unsigned i = 0; i < cRead.m_cMap.EntryCount(); ++i)
            iSum += cRead.m_cMap.m_aFaceNeighbours[i];
        (void)iSum;
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
