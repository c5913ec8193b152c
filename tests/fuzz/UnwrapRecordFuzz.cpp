// libFuzzer target of the unwrapper's stored records: arbitrary bytes are opened as a stream
// file and read as one flatten operation (the undo record) and, from a second stream over the
// same bytes, as one status node (the scene record). A damaged record must end in an Error;
// every count read is checked against the bytes left, so the work per input is bounded by its
// size. A crash, a sanitizer report or any other exception is a finding.
#include "FuzzRecordRead.h"
#include "objectmodel/LoadedLinkRules.h"
#include "unwrapper/UnwrapOperation.h"
#include "unwrapper/UnwrapStatus.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-unwrap-fuzz-%2.kvx"));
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
        kalvex::UnwrapOperation cOperation;
        fuzz::ReadRecordRaised(cStream, cOperation);
    }
    {
        kalvex::XStream cStream;
        kalvex::UnwrapStatus cStatus;
        fuzz::ReadRecordRaised(cStream, cStatus);
        kalvex::detail::CutLoadedLinks({&cStatus});
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
