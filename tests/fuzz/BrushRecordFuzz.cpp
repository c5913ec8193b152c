// libFuzzer target of the tool entry record: arbitrary bytes are opened as a stream file and
// read as one entry record, the way the settings file carries the entries, then the read entry
// is merged into an entry as the settings load does and written back. A damaged record must
// end in an Error with a falloff curve whose counts fit its points; a crash, a sanitizer
// report, a hang or any other exception is a finding.
#include "FuzzRecordRead.h"
#include "NURBSCurve.h"
#include "brush/Brush.h"
#include "objectmodel/MemoryStream.h"
#include "objectmodel/XStream.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-brush-fuzz-%2.kvx"));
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
        Brush cRead;
        const bool bRaised = fuzz::ReadRecordRaised(cStream, cRead);
        const kalvex::NURBSCurve &cFalloff = cRead.Falloff();
        const auto iKnots = int64_t(cFalloff.m_aKnots.ItemCount());
        if (cFalloff.m_iCount != int(cFalloff.m_aCPs.ItemCount()) || cFalloff.GetDegree() < 0 ||
            (iKnots != 0 && iKnots != int64_t(cFalloff.m_iCount) + cFalloff.GetDegree() + 1))
            std::abort();
        if (!bRaised)
        {
            // Bounded work: a merge and one record written to memory.
            Brush cTarget(QStringLiteral("Target"));
            cTarget.CopyFrom(cRead);
            kalvex::detail::MemoryStream cOut;
            cTarget.Serialize(cOut);
        }
    }
    Brush::s_fGlobalSize = Brush::s_fGlobalScreenSize = 25.0f;
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
