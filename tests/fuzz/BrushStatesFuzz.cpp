// libFuzzer target of the stored brush states: arbitrary bytes are opened as a stream file and
// read as the states of the brushes file, with one tool registered the way a plug-in registers
// it. A damaged file must end in an Error or in skipped states; a crash, a sanitizer report, a
// hang or any other exception is a finding. Every run leaves the registry as it found it.
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "BrushStatesRecord.h"
#include "FuzzRecordRead.h"

namespace {

unsigned s_iRegistered = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-brush-states-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    // Lives as long as the process, as registered tools do.
    kalvex::BrushOperation::AddConfiguration(new kalvex::BrushConfiguration(
        kalvex::BrushOperation::StaticClass(), 1, QStringLiteral("Clay"), QStringLiteral("Clay"),
        kalvex::BrushConfiguration::pcSculptTools, QString()));
    s_iRegistered = kalvex::BrushOperation::ConfigurationCount();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    fuzz::ReadBrushStates(s_iRegistered);
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
