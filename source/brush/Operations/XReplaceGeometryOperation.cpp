/*
 * Swaps two geometries by driving two embedded removal records, one for each, and gives the old
 * name and material to the geometry that takes the place. A removal record alternates between
 * removing and restoring, so the state decides which one gets a mark before it runs and which one
 * just runs to restore. Pointers are dropped when their geometry leaves and found again by
 * identifier.
 */
#include "brush/Operations/XReplaceGeometryOperation.h"

#include "Material.h"
#include "Stream.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"

namespace Operations {

namespace {

kalvex::XGeometry *GeometryWithID(int iID)
{
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(kalvex::XScene::GeometryByID(iID));
    // A geometry that answers with another identifier counts as not found, so callers get either
    // the right one or null.
    return pGeometry && pGeometry->GeometryID() == iID ? pGeometry : nullptr;
}

} // namespace

XReplaceGeometryOperation::XReplaceGeometryOperation() = default;
XReplaceGeometryOperation::~XReplaceGeometryOperation() = default;

void XReplaceGeometryOperation::SetGeometries(kalvex::Geometry *pExisting, kalvex::Geometry *pNew)
{
    m_pOld = dynamic_cast<kalvex::XGeometry *>(pExisting);
    m_pNew = dynamic_cast<kalvex::XGeometry *>(pNew);
    m_iOldID = kalvex::XScene::GeometryID(m_pOld);
    m_iNewID = kalvex::XScene::GeometryID(m_pNew);
    m_sName = m_pOld ? m_pOld->Name() : QString();
    m_pMaterial = m_pOld ? m_pOld->Material() : nullptr;
}

void XReplaceGeometryOperation::TakeOver(kalvex::XGeometry *pGeometry) const
{
    if (!pGeometry)
        return;
    pGeometry->SetName(m_sName);
    pGeometry->SetMaterial(m_pMaterial);
}

bool XReplaceGeometryOperation::ExecuteAndInvert()
{
    switch (m_iState)
    {
    case 0:
        // The identifier is read again just before the removal, because undo has nothing else to
        // find this geometry by.
        if (m_pOld)
            m_iOldID = m_pOld->GeometryID();
        m_cRemoveOld.MarkForDeletion(m_pOld);
        m_cRemoveOld.ExecuteAndInvert();
        TakeOver(m_pNew);
        m_pOld = nullptr;
        m_iState = 1;
        break;
    case 1:
        // The old geometry has to be restored before its lookup, and the new one looked up before
        // it is marked, since marking takes a pointer.
        m_cRemoveOld.ExecuteAndInvert();
        m_pOld = GeometryWithID(m_iOldID);
        m_pNew = GeometryWithID(m_iNewID);
        m_cRemoveNew.MarkForDeletion(m_pNew);
        m_cRemoveNew.ExecuteAndInvert();
        m_pNew = nullptr;
        TakeOver(m_pOld);
        m_iState = 2;
        break;
    case 2:
        m_pOld = GeometryWithID(m_iOldID);
        // The old geometry's record has removed and restored by now, so it needs a fresh mark; the
        // new one's last removed, so running it restores.
        m_cRemoveOld.MarkForDeletion(m_pOld);
        m_cRemoveOld.ExecuteAndInvert();
        m_pOld = nullptr;
        m_cRemoveNew.ExecuteAndInvert();
        m_pNew = GeometryWithID(m_iNewID);
        TakeOver(m_pNew);
        m_iState = 1;
        break;
    default:
        break;
    }
    return true;
}

void XReplaceGeometryOperation::Serialize(kalvex::Stream &cStream)
{
    cStream == m_iState;
    cStream == m_iOldID;
    cStream == m_iNewID;
    cStream == m_sName;
    if (cStream.IsStoring())
        cStream.WritePointer(m_pMaterial);
    else
        m_pMaterial = dynamic_cast<kalvex::Material *>(cStream.ReadPointer());
    m_cRemoveOld.Serialize(cStream);
    m_cRemoveNew.Serialize(cStream);
}

} // namespace Operations
