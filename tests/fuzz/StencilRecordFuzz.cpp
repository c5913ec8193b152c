// libFuzzer target of the stencil records: arbitrary bytes are opened as a stream file and read
// as one stencil, image plane or projection plane record (chosen by the input's length), the way
// scene files carry a camera's screen pictures. A damaged record must end in an Error; a crash,
// a sanitizer report, a hang or any other exception is a finding. Without a scene there is no
// active camera, and this program's image class reads no files, so the file a record names is
// never opened: the work per input is the record's own bytes. The placement is computed after
// every load, since it divides by the loaded aspect and scale.
#include "FuzzRecordRead.h"
#include "objectmodel/XStream.h"
#include "render/ImagePlane.h"
#include "render/ProjectionPlane.h"

#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-stencil-fuzz-%2.kvx"));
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
        std::unique_ptr<kalvex::Stencil> pStencil;
        switch (iSize % 3)
        {
        case 0:
            pStencil = std::make_unique<kalvex::Stencil>();
            break;
        case 1:
            pStencil = std::make_unique<kalvex::ImagePlane>();
            break;
        default:
            pStencil = std::make_unique<kalvex::ProjectionPlane>();
            break;
        }
        fuzz::ReadRecordRaised(cStream, *pStencil);
        pStencil->TMatrix();
        pStencil->UpdateMatrix();
        kalvex::detail::CutLoadedLinks({pStencil.get()});
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
