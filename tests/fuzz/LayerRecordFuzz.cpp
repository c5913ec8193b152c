// libFuzzer target of the layer undo records: arbitrary bytes are opened as a stream file and
// read as one sculpt layer record and as one paint layer record, the way undo reads them back
// from its buffers. The sculpt record resolves against a small layered geometry (the scene's
// geometry 0) and is executed once read, so that layer data read from the file is rebuilt into
// real levels; a damaged record must end in an Error. A crash, a sanitizer report, a hang or any
// other exception is a finding.
#include "FuzzRecordRead.h"
#include "brush/Operations/LayerManager.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/SculptLayerOperation.h"
#include "mesh/LayeredGeometry.h"
#include "objectmodel/SceneServices.h"
#include "objectmodel/XStream.h"

#include <cstdlib>
#include <memory>

namespace {

/// A scene of one geometry, for the records' geometry indices.
class OneGeometryScene : public kalvex::detail::SceneServices
{
public:
    int GeometryIndex(const kalvex::Geometry *pGeometry) const override
    {
        return pGeometry && pGeometry == m_pGeometry ? 0 : -1;
    }
    kalvex::Geometry *GeometryAt(int iIndex) const override { return iIndex == 0 ? m_pGeometry : nullptr; }
    kalvex::Geometry *m_pGeometry = nullptr;
};

OneGeometryScene s_cScene;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-layerrecord-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    kalvex::detail::SceneServices::Install(&s_cScene);
    // Made before the first input, so that it is not among the nodes each input's clean-up deletes.
    LayerManager::Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    {
        auto pGeometry = std::make_unique<kalvex::XGeometry>();
        kalvex::test::BuildLayeredGeometry(*pGeometry, 2);
        s_cScene.m_pGeometry = pGeometry.get();
        {
            kalvex::XStream cStream;
            Operations::SculptLayerOperation cSculpt;
            const bool bRaised = fuzz::ReadRecordRaised(cStream, cSculpt);
            const int iKind = cSculpt.m_iKind;
            const bool bWithData = iKind == 2 || iKind == 4 || iKind == 6 || iKind == 13;
            if (!bRaised && !bWithData && cSculpt.m_cLayerData.EntryCount() != 0)
                std::abort();
            // One execution against two small levels is bounded work; the record's own layer
            // data was checked against the file's size while it was read.
            if (!bRaised)
            {
                try
                {
                    cSculpt.ExecuteAndInvert();
                }
                catch (kalvex::Error *pError)
                {
                    pError->Discard();
                }
            }
        }
        {
            kalvex::XStream cStream;
            Operations::PaintLayerOperation cPaint;
            // Without materials in the scene nothing can resolve, and no layer is held.
            if (!fuzz::ReadRecordRaised(cStream, cPaint) &&
                (cPaint.m_pMaterial || cPaint.m_pChannel || cPaint.m_pLayer || cPaint.m_pHeldLayer))
                std::abort();
        }
        s_cScene.m_pGeometry = nullptr;
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
