// The selection brush's per-mesh records and its stream form, which is also its undo record.
#include "Maskdab.h"

#include "FacesPerMesh.h"

#include "Error.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Stream.h"

#include <memory>

namespace kalvex {

// The list owns its records through plain pointers, so each is deleted before the list is emptied.
// The patch cache goes with them, because m_pPatchRecord may point at one of the records just
// freed.
void Maskdab::ClearRecords()
{
    for (FacesPerMesh *pRecord : m_aRecords)
        delete pRecord;
    m_aRecords.Clear();
    m_pPatchMesh = nullptr;
    m_pPatchRecord = nullptr;
}

// Searches the list from the front, so where two records name the same mesh the earlier one is
// returned.
FacesPerMesh *Maskdab::FindRecord(const Mesh *pMesh) const
{
    for (FacesPerMesh *pRecord : m_aRecords)
        if (pRecord->m_pMesh == pMesh)
            return pRecord;
    return nullptr;
}

FacesPerMesh &Maskdab::AppendRecord(Mesh *pMesh)
{
    // The holder keeps ownership until the list has the pointer: if Add reports failure with an
    // index of all ones, the throw frees the record.
    auto pRecord = std::make_unique<FacesPerMesh>(pMesh);
    if (m_aRecords.Add(pRecord.get()) == ~uint32_t(0))
        Error::ThrowBadAlloc();
    if (pMesh)
        pMesh->ClearFaceTempStates();
    // A record appended for a mesh the cache already names takes over from the older one.
    if (pMesh == m_pPatchMesh)
        m_pPatchRecord = pRecord.get();
    return *pRecord.release();
}

// A mesh that already has a record keeps it along with its faces; its temporary face states are
// cleared only when a record is appended.
FacesPerMesh &Maskdab::RecordFor(Mesh *pMesh)
{
    if (FacesPerMesh *pRecord = FindRecord(pMesh))
        return *pRecord;
    return AppendRecord(pMesh);
}

// Replaces all records by one that holds the listed faces in their order, duplicates included, and
// returns how many indices were out of range. With 10 faces, the list 3, 12, 7 stores 3, 7 and
// returns 1. A null mesh counts as having no faces, so every index is skipped and the record stays
// empty.
unsigned Maskdab::PrepareListedFaces(Mesh *pMesh, bool bSelect, const Store<unsigned int> &aFaces)
{
    ClearRecords();
    m_iSelectionState = bSelect ? 1 : 0;
    m_iUndoState = usReverted;
    FacesPerMesh &cRecord = AppendRecord(pMesh);
    const unsigned iFaceCount = pMesh ? pMesh->FaceCount() : 0;
    unsigned iSkipped = 0;
    // Sized for the case that every index is valid; the count is cut to the n entries written once
    // the loop ends.
    if (!cRecord.m_aFaces.SetItemCountForOverwrite(aFaces.ItemCount()))
        Error::ThrowBadAlloc();
    unsigned n = 0;
    for (unsigned f : aFaces)
    {
        if (f < iFaceCount)
            cRecord.m_aFaces[n++] = f;
        else
            ++iSkipped;
    }
    cRecord.m_aFaces.SetItemCount(n);
    return iSkipped;
}

void Maskdab::Serialize(Stream &cStream)
{
    const int iVersion = cStream.ClassVersion(StaticClass());
    if (iVersion > 0)
        MarqueeBrush::Serialize(cStream);
    else
        BrushOperation::Serialize(cStream);

    if (cStream.IsStoring())
    {
        uint32_t iCount = m_aRecords.ItemCount();
        cStream << iCount;
        for (FacesPerMesh *pRecord : m_aRecords)
            pRecord->Serialize(cStream);
    }
    else
    {
        // Loading replaces the present records and also resets the patch cache, which would
        // otherwise name a freed record.
        ClearRecords();
        uint32_t iCount = 0;
        cStream >> iCount;
        if (iVersion == 0 || iVersion == 1)
        {
            // Streams of these versions hold one in-process handle per record, meaningless
            // outside the run that wrote them: they are skipped.
            cStream.RequireBytes(uint64_t(iCount) * 8);
            // The count is widened before it is multiplied: 0x20000000 records times 8 would wrap
            // to 0 in 32 bits, and the position would not move.
            cStream.SetCurrentPosition(cStream.CurrentPosition() + uint64_t(iCount) * 8);
        }
        else
        {
            cStream.RequireBytes(uint64_t(iCount) * FacesPerMesh::s_iFixedBytes);
            for (uint32_t i = 0; i < iCount; ++i)
            {
                if (cStream.Eof())
                    cStream.ReportCorruption();
                // Held here until the list has taken it, so an exception while the record is read
                // does not leak it.
                auto pRecord = std::make_unique<FacesPerMesh>();
                pRecord->Serialize(cStream);
                if (m_aRecords.Add(pRecord.get()) == ~uint32_t(0))
                    Error::ThrowBadAlloc();
                pRecord.release();
            }
        }
    }
    // These three fields follow the records in both directions, so their order is part of the
    // stream form.
    cStream == m_iSelectionState;
    cStream == m_iUndoState;
    cStream == m_bInverted;
}

} // namespace kalvex
