// libFuzzer target of the scene body: arbitrary bytes are opened as a scene file and read the
// way the loader reads them, through the container (ReadContents and the scene's reference) for
// files from 503 on, and straight into a new scene for files from 300 to 502. The body brings
// geometries, levels, layers, cameras, lights and selection sets with it. A damaged file must end
// in an Error or a false result; a crash, a sanitizer report or any other exception is a finding.
// The nodes a run creates are deleted afterwards, as their owner would.
#include "Error.h"
#include "FuzzHarness.h"
#include "NURBSCurve.h"
#include "objectmodel/XStream.h"
#include "render/XCamera.h"
#include "scene/XScene.h"

namespace {

/// Larger inputs take the time of their size without reaching other code: each run stays short
/// while many targets share the machine.
constexpr size_t s_iLargestSceneInput = 256 * 1024;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-scene-body-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (iSize > s_iLargestSceneInput || !fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    {
        kalvex::XStream cStream;
        try
        {
            cStream.Open(fuzz::InputFile(), false);
            if (cStream.IsValid() && !cStream.IsOlderThan(503))
            {
                cStream.ReadContents();
                cStream.ReadPointer();
            }
            else if (cStream.IsValid() && !cStream.IsOlderThan(300))
                (new kalvex::XScene())->Serialize(cStream);
        }
        catch (kalvex::Error *pError)
        {
            pError->Discard();
        }
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
