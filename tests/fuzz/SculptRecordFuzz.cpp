// libFuzzer target of the sculpt plug-in's records: arbitrary bytes are opened as a stream
// file twice, once read as a patch map record (a child node of a mesh level in a scene file)
// and once as the stored brush states with the sculpt tools registered (the brushes file). A
// damaged record must end in an Error or in skipped states; a patch map must hold only the
// entries the file gave, nothing being allocated for a count the file cannot hold; a crash,
// a sanitizer report, a hang or any other exception is a finding. The work per input is
// bounded by its size: every count read is checked against the bytes left.
#include "Briskcarve/Briskcarve.h"
#include "Briskcarve/BriskcarveTools.h"
#include "Briskcarve/PatchMap.h"
#include "BrushConfiguration.h"
#include "BrushStatesRecord.h"
#include "FuzzRecordRead.h"

#include <cstdlib>

namespace {

unsigned s_iRegistered = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-sculpt-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    // The fifteen tools live as long as the process, as the plug-in registers them.
    kalvex::BriskcarveTools::Register();
    s_iRegistered = kalvex::BrushOperation::ConfigurationCount();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    {
        kalvex::XStream cStream;
        auto *pMap = new kalvex::PatchMap();
        fuzz::ReadRecordRaised(cStream, *pMap);
        if (uint64_t(pMap->EntryCount()) * 4 > iSize)
            std::abort();
        uint32_t iAll = 0;
        for (unsigned i = 0; i < pMap->EntryCount(); ++i)
            iAll |= pMap->m_aFaceNeighbours[i];
        (void)iAll;
    }
    fuzz::ReadBrushStates(s_iRegistered);
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
