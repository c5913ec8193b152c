/*
 * Runs the base brush step first, then hands this object to the mesh as enumerator, so a
 * subclass's Tester and Operator see the faces.
 */
#include "brush/Operations/FaceOperation.h"

#include "Mesh.h"
#include "PickHit.h"
#include "mesh/XMesh.h"
#include "objectmodel/InterfaceServices.h"

namespace Operations {

FaceOperation::FaceOperation() : FaceOperation(nullptr, nullptr, 0)
{
}

FaceOperation::FaceOperation(const ToolSettings *pTool, StrokeRecord *pStrokeRecord, int iModifier)
    : BrushOperation(pTool, pStrokeRecord, iModifier)
{
    m_bCanLockLayer = false;
}

FaceOperation::~FaceOperation() = default;

bool FaceOperation::ProcessPoint(const kalvex::PickHit &cPoint, float fSize, float fStrength,
                                 const kalvex::Vector &cOffset, int iSide)
{
    // A refused base step ends here, before the dirty box is emptied or a face is visited.
    if (!BrushOperation::ProcessPoint(cPoint, fSize, fStrength, cOffset, iSide))
        return false;
    m_cDirtyBox.Reset();
    const bool bMirror = kalvex::detail::InterfaceServices::Current().MirrorPlanes() == -1;
    cPoint.m_pMesh->EnumerateFaces(cPoint.m_iFace, this, bMirror);
    return true;
}

void FaceOperation::Flood(kalvex::Mesh *pMesh, bool bFacing)
{
    BrushOperation::Flood(pMesh, bFacing);
    // The base step runs even for a null mesh; the walk needs a current target that belongs to
    // this very mesh.
    if (!pMesh || !m_pCurrentTarget || m_pCurrentTarget->m_pMesh != pMesh)
        return;
    m_cDirtyBox.Reset();
    pMesh->EnumerateFaces(0, this, false);
}

} // namespace Operations
