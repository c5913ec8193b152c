/*
 * Makes a detail transfer undoable by wrapping a transfer node that it owns. ExecuteAndInvert
 * alternates between Do and Undo according to m_iState. Do records the target's level indices, the
 * positions of its highest level and, when joint weights are transferred, the weights of its
 * levels, then runs the transfer and notes the names of the new layers. Undo first checks with
 * UndoFits that the record still matches the target, then strips what the transfer added and
 * writes the record back. The record can be stored in a stream, and the setters pass settings on
 * to the node.
 */
#include "AttributeTransferOperation.h"

#include "AttributeTransfer.h"

#include "Geometry.h"
#include "Kernel.h"
#include "LayerMeshData.h"
#include "Mesh.h"
#include "MeshRenderer.h"
#include "StoreStream.h"
#include "Stream.h"
#include "SubdivisionLevel.h"
#include "TransformationPalette.h"
#include "VertexDataProvider.h"
#include "foundation/Interactivity.h"

#include <QtWidgets/QDialog>

#include <cstring>
#include <memory>

namespace kalvex {

namespace {

// Marks the part of the stored form that follows the created-layer names: the skin binding
// flag and the weights of every level. Records written before it existed end there.
constexpr int32_t s_iLevelWeightsTag = 0x4B585457;

// Without bCreate a null result means that the level has no weight data, which Do and Undo use as
// a test.
VertexDataProvider *LevelWeightData(const SubdivisionLevel &cLevel, bool bCreate)
{
    return dynamic_cast<VertexDataProvider *>(cLevel.ChildByClass(VertexDataProvider::StaticClass(), bCreate));
}

TreeNode *SkinBinding(const Geometry &cGeometry)
{
    return cGeometry.ChildByClass(TransformationPalette::StaticClass(), false);
}

// Element 1 of a vertex holds its weights and element 0 its joints; WriteWeights must use the same
// numbers. Both arrays of a vertex are copied whole, so the data has to cover iCount vertices.
void ReadWeights(VertexDataProvider &cData, unsigned iCount, Store<JointWeights> &aInto)
{
    aInto.SetItemCountForOverwrite(iCount);
    for (unsigned v = 0; v < iCount; ++v)
    {
        std::memcpy(aInto[v].m_aWeights, cData.VertexData(v, 1), sizeof aInto[v].m_aWeights);
        std::memcpy(aInto[v].m_aJoints, cData.VertexData(v, 0), sizeof aInto[v].m_aJoints);
    }
}

// The loop runs over the record's length, not the level's, so the counts must agree beforehand;
// UndoFits checks that.
void WriteWeights(VertexDataProvider &cData, const Store<JointWeights> &aFrom)
{
    for (unsigned v = 0; v < aFrom.ItemCount(); ++v)
        for (unsigned k = 0; k < 4; ++k)
        {
            cData.SetVertexData(v, 0, k, &aFrom[v].m_aJoints[k]);
            cData.SetVertexData(v, 1, k, &aFrom[v].m_aWeights[k]);
        }
}

// The child is unlinked before it is deleted, so the parent keeps no pointer to freed memory. Null
// is accepted, which lets callers pass the result of a lookup directly.
void DeleteChild(const TreeNode &cParent, TreeNode *pChild)
{
    if (!pChild)
        return;
    cParent.RemoveChild(pChild);
    delete pChild;
}

// Lets the level's renderers and listeners see that its positions changed.
void RefreshLevel(SubdivisionLevel &cLevel)
{
    cLevel.IncreaseCollectionID();
    cLevel.ContentChanged();
    cLevel.RecalculateNormals(false);
    // A level can have several renderers, so the index rises until no further one is returned.
    for (unsigned i = 0; auto *pRenderer = dynamic_cast<MeshRenderer *>(cLevel.ChildByClass(MeshRenderer::StaticClass(), i)); ++i)
        pRenderer->OnVertexPositionChange(unsigned(-1), unsigned(-1));
}

} // namespace

// The cast leaves m_pTransfer null if the kernel delivers no transfer node. Serialize and
// ExecuteAndInvert allow for that; the setters and getters need a node.
AttributeTransferOperation::AttributeTransferOperation()
    : m_pTransfer(dynamic_cast<AttributeTransfer *>(Kernel()->CreateClassInstance(AttributeTransfer::StaticClass())))
{
    Reset();
}

AttributeTransferOperation::~AttributeTransferOperation()
{
    delete m_pTransfer;
    qDeleteAll(m_aLevelWeights);
}

// Do calls this before it records and Undo after it has restored, so no data of an earlier run
// mixes with the next.
void AttributeTransferOperation::Reset()
{
    m_iState = 0;
    m_iPreviousHighestLevel = 0;
    m_iPreviousActiveLevel = 0;
    m_aSavedPositions.Clear();
    m_aCreatedLayers.clear();
    m_aSavedWeights.Clear();
    m_bWasBound = false;
    // qDeleteAll frees the records but leaves their pointers in the list, so the list must be
    // cleared right after.
    qDeleteAll(m_aLevelWeights);
    m_aLevelWeights.clear();
}

void AttributeTransferOperation::Serialize(Stream &cStream)
{
    cStream == m_iState;
    cStream == m_iPreviousHighestLevel;
    cStream == m_iPreviousActiveLevel;
    cStream == m_aSavedPositions;
    cStream == m_aSavedWeights;
    cStream == m_pOldSkeleton;
    if (m_pTransfer)
    {
        m_pTransfer->Serialize(cStream);
        // When loading, the stream replaces this count, so the loop below runs over the stored
        // number of names and not over the list's own size.
        int32_t iCount = int32_t(m_aCreatedLayers.size());
        cStream == iCount;
        for (int32_t i = 0; i < iCount; ++i)
        {
            QString sName = cStream.IsStoring() ? m_aCreatedLayers[i] : QString();
            cStream == sName;
            if (!cStream.IsStoring())
                m_aCreatedLayers.append(sName);
        }
    }
    SerializeLevelWeights(cStream);
}

void AttributeTransferOperation::SerializeLevelWeights(Stream &cStream)
{
    // When storing, the tag is written and the test below passes. When loading, the stream's value
    // replaces it; a different value leaves the level records empty, and Undo then falls back on
    // m_aSavedWeights.
    int32_t iTag = s_iLevelWeightsTag;
    cStream == iTag;
    if (iTag != s_iLevelWeightsTag)
        return;
    cStream == m_bWasBound;
    int32_t iLevels = int32_t(m_aLevelWeights.size());
    cStream == iLevels;
    for (int32_t i = 0; i < iLevels; ++i)
    {
        // The record must exist before its fields are read into it by the lines below.
        if (!cStream.IsStoring())
            m_aLevelWeights.append(new LevelWeights);
        cStream == m_aLevelWeights[i]->m_iLevel;
        cStream == m_aLevelWeights[i]->m_aWeights;
    }
}

// State 0 leads to Do, which sets 1; state 1 leads to Undo, whose Reset brings back 0. Repeated
// successful calls therefore undo and redo in turn. A refusal returns false and keeps the state.
bool AttributeTransferOperation::ExecuteAndInvert()
{
    if (!m_pTransfer || !m_pTransfer->m_pTarget.Value())
        return false;
    switch (m_iState)
    {
    case 0:
        return Do();
    case 1:
        return Undo();
    default:
        return true;
    }
}

// The refusals all come before Reset, so a refused call leaves both the record and the target
// untouched.
bool AttributeTransferOperation::Do()
{
    Geometry &cTarget = *m_pTransfer->m_pTarget.Value();
    SubdivisionLevel *pHighest = cTarget.HighestLevel();
    if (!pHighest || !cTarget.ActiveLevel())
        return false;
    Node *pOldSkeleton = nullptr;
    if (m_pTransfer->m_bTransferJointWeights.Value())
        if (TreeNode *pBinding = SkinBinding(cTarget))
        {
            // A target that is already bound must name its skeleton, because Undo needs that
            // skeleton to bind the target again.
            Attribute *pSkeleton = pBinding->AttributeByID(QStringLiteral("Skeleton"));
            if (!pSkeleton || !pSkeleton->PointerValue())
                return false;
            pOldSkeleton = pSkeleton->PointerValue();
        }

    Reset();
    // Both indices are taken before the run, which may subdivide the target and change its active
    // level.
    m_iPreviousActiveLevel = int32_t(cTarget.ActiveLevel()->Index());
    m_iPreviousHighestLevel = int32_t(pHighest->Index());
    m_aSavedPositions.SetItemCountForOverwrite(pHighest->VertexCount());
    for (unsigned v = 0; v < pHighest->VertexCount(); ++v)
        m_aSavedPositions[v] = pHighest->VertexPosition(v);
    if (m_pTransfer->m_bTransferJointWeights.Value())
    {
        // Every level's weights are kept, not only the highest one's: the transfer replaces
        // them all, and undo must give each level its own back.
        for (SubdivisionLevel *pLevel = cTarget.LowestLevel(); pLevel; pLevel = pLevel->NextLevel())
            if (VertexDataProvider *pData = LevelWeightData(*pLevel, false))
            {
                auto *pRecord = new LevelWeights;
                pRecord->m_iLevel = int32_t(pLevel->Index());
                ReadWeights(*pData, pLevel->VertexCount(), pRecord->m_aWeights);
                m_aLevelWeights.append(pRecord);
                // The highest level's weights are kept a second time in the simple form that Undo
                // uses when there are no level records.
                if (pLevel == pHighest)
                    ReadWeights(*pData, pLevel->VertexCount(), m_aSavedWeights);
            }
        m_bWasBound = pOldSkeleton != nullptr;
        m_pOldSkeleton.SetValue(pOldSkeleton, Attribute::tfSilent);
    }

    // An Error raised by the run leaves this method with m_iState still 0, so the operation is not
    // taken for one that can be undone.
    m_pTransfer->Run();

    // Names can be stored in a stream and looked up again by Undo, which pointers could not.
    for (LayerMeshData *pLayer : m_pTransfer->m_aCreatedLayers)
        m_aCreatedLayers.append(pLayer->Name());
    m_pTransfer->m_aCreatedLayers.Clear();
    m_iState = 1;
    return true;
}

bool AttributeTransferOperation::UndoFits(const Geometry &cTarget) const
{
    // The level count decides, not the active level: a transfer onto a target that already
    // had more levels than it needed ends with a lower level active, and the user may change
    // levels afterwards; only levels removed by hand make the record unusable.
    const SubdivisionLevel *pHighest = cTarget.HighestLevel();
    // With 2 recorded as the highest level, a target now reaching level 4 passes and one reaching
    // only level 1 is refused.
    if (!cTarget.ActiveLevel() || !pHighest || int32_t(pHighest->Index()) < m_iPreviousHighestLevel)
        return false;
    const SubdivisionLevel *pRestored = cTarget.Level(unsigned(m_iPreviousHighestLevel));
    if (!pRestored)
        return false;
    // An empty list passes, as there is nothing to write back. Otherwise the counts must be equal,
    // since Undo writes one saved position to each vertex index.
    if (m_aSavedPositions.ItemCount() && m_aSavedPositions.ItemCount() != pRestored->VertexCount())
        return false;
    if (m_aSavedWeights.ItemCount() && m_aSavedWeights.ItemCount() != pRestored->VertexCount())
        return false;
    // A record above the restored highest level would refer to a level that Undo removes before it
    // writes weights.
    for (const LevelWeights *pRecord : m_aLevelWeights)
    {
        const SubdivisionLevel *pLevel = cTarget.Level(unsigned(pRecord->m_iLevel));
        if (!pLevel || pRecord->m_iLevel > m_iPreviousHighestLevel || pRecord->m_aWeights.ItemCount() != pLevel->VertexCount())
            return false;
    }
    return true;
}

bool AttributeTransferOperation::Undo()
{
    Geometry &cTarget = *m_pTransfer->m_pTarget.Value();
    // Every count is checked first, so that an undo that cannot complete changes nothing.
    if (!UndoFits(cTarget))
        return false;
    // Read before any level is removed: the loop below needs a fixed end, while HighestLevel moves
    // down with each removal.
    const int32_t iHighestAtStart = int32_t(cTarget.HighestLevel()->Index());

    // A layer that is no longer found under its name is skipped, so one deleted by hand does not
    // stop the undo.
    for (const QString &sName : m_aCreatedLayers)
        if (LayerMeshData *pLayer = cTarget.LayerData(sName))
            if (kalvex::Mesh *pMesh = pLayer->Mesh())
            {
                cTarget.ChangeActiveLevel(dynamic_cast<SubdivisionLevel *>(pMesh));
                pMesh->RemoveLayer(pLayer);
            }
    // Weights and binding are removed from the whole target first. Only recorded levels get their
    // weights written back below, so values from the transfer do not linger on the others.
    if (m_pTransfer->m_bTransferJointWeights.Value())
    {
        for (SubdivisionLevel *pLevel = cTarget.LowestLevel(); pLevel; pLevel = pLevel->NextLevel())
            DeleteChild(*pLevel, LevelWeightData(*pLevel, false));
        DeleteChild(cTarget, SkinBinding(cTarget));
    }
    // The level to be restored becomes active before those above it go, so the active level is not
    // one of the removed ones.
    cTarget.ChangeActiveLevel(cTarget.Level(unsigned(m_iPreviousHighestLevel)));
    // With 2 recorded and 4 at the start, the loop runs for i = 2 and 3 and removes levels 4 and
    // 3.
    for (int32_t i = m_iPreviousHighestLevel; i < iHighestAtStart; ++i)
        cTarget.RemoveHighestLevel();

    // This is the recorded highest level, made active above, the one whose positions Do saved.
    SubdivisionLevel &L = *cTarget.ActiveLevel();
    // Read once before the loop, so that all restored vertices carry the same stroke ID;
    // RefreshLevel increases the collection ID later.
    const uint32_t iStamp = L.CollectionID();
    for (unsigned j = 0; j < m_aSavedPositions.ItemCount(); ++j)
    {
        L.SetVertexPosition(j, m_aSavedPositions[j]);
        L.SetVertexStrokeID(j, iStamp);
    }
    // The former skeleton is made the active one first (through none, so that it hears it):
    // the weight data created below binds the target to the active skeleton.
    if (Node *pSkeleton = m_pOldSkeleton.Value())
    {
        Kernel()->m_pActiveSkeleton.SetValue(nullptr, 0);
        Kernel()->m_pActiveSkeleton.SetValue(pSkeleton, 0);
    }
    // Highest level first: weight data made for a level starts from the weights of the level
    // written last, which a coarser level copies cheaply and a finer one only by subdividing
    // and smoothing them; every value is overwritten by the record anyway.
    for (auto it = m_aLevelWeights.crbegin(); it != m_aLevelWeights.crend(); ++it)
        if (VertexDataProvider *pData = LevelWeightData(*cTarget.Level(unsigned((*it)->m_iLevel)), true))
            WriteWeights(*pData, (*it)->m_aWeights);
    // Serves records whose stored form ended before the level weights: only the highest level's
    // weights are known then.
    if (m_aLevelWeights.isEmpty() && m_aSavedWeights.ItemCount())
        if (VertexDataProvider *pData = LevelWeightData(L, true))
            WriteWeights(*pData, m_aSavedWeights);
    RefreshLevel(L);
    // The formerly active level comes last, because the restoring above works on the highest one.
    // With 2 as highest and 1 as active level before the transfer, the target ends on level 1.
    if (SubdivisionLevel *pActive = cTarget.Level(unsigned(m_iPreviousActiveLevel)))
    {
        cTarget.ChangeActiveLevel(pActive);
        RefreshLevel(*pActive);
    }
    Kernel()->Redraw();
    Kernel()->RefreshUI();
    // The record is dropped only after everything has been written back; state 0 makes the next
    // call run the transfer again with a fresh record.
    Reset();
    return true;
}

// The source level follows the geometry's active level. A null geometry, or one without an active
// level, leaves the former index in place.
void AttributeTransferOperation::SetSourceGeometry(Geometry *pGeometry)
{
    m_pTransfer->m_pSource.SetValue(pGeometry, 0);
    if (pGeometry && pGeometry->ActiveLevel())
        m_pTransfer->m_iSourceLevel.SetValue(int(pGeometry->ActiveLevel()->Index()), 0);
}

void AttributeTransferOperation::SetTargetGeometry(Geometry *pGeometry)
{
    m_pTransfer->m_pTarget.SetValue(pGeometry, 0);
}

// Method 0 compares this value with the squared distance, so 4 reaches faces up to 2 units away.
void AttributeTransferOperation::SetSearchDistance(float fDistance)
{
    m_pTransfer->m_fSearchDistance.SetValue(fDistance, 0);
}

float AttributeTransferOperation::SearchDistance() const
{
    return m_pTransfer->m_fSearchDistance.Value();
}

// This is the node's "Transfer Base as Sculpt Layer" setting under another name.
void AttributeTransferOperation::SetTransferOntoNewLayer(bool bOn)
{
    m_pTransfer->m_bTransferBaseAsSculptLayer.SetValue(bOn, 0);
}

bool AttributeTransferOperation::TransferOntoNewLayer() const
{
    return m_pTransfer->m_bTransferBaseAsSculptLayer.Value();
}

void AttributeTransferOperation::SetTransferSculptLayers(bool bOn)
{
    m_pTransfer->m_bTransferSculptLayers.SetValue(bOn, 0);
}

bool AttributeTransferOperation::TransferSculptLayers() const
{
    return m_pTransfer->m_bTransferSculptLayers.Value();
}

void AttributeTransferOperation::SetTransferJointWeights(bool bOn)
{
    m_pTransfer->m_bTransferJointWeights.SetValue(bOn, 0);
}

bool AttributeTransferOperation::TransferJointWeights() const
{
    return m_pTransfer->m_bTransferJointWeights.Value();
}

// Maps to "Select Missed Regions"; the node's dirty tolerance is a separate value that this does
// not touch.
void AttributeTransferOperation::SetSelectDirtyRegions(bool bOn)
{
    m_pTransfer->m_bSelectMissedRegions.SetValue(bOn, 0);
}

bool AttributeTransferOperation::SelectDirtyRegions() const
{
    return m_pTransfer->m_bSelectMissedRegions.Value();
}

void AttributeTransferOperation::SetTestBothSides(bool bOn)
{
    m_pTransfer->m_bTestBothSides.SetValue(bOn, 0);
}

bool AttributeTransferOperation::TestBothSides() const
{
    return m_pTransfer->m_bTestBothSides.Value();
}

// 0 takes the nearest face and 1 casts rays along the normal; with other values LocateSource finds
// nothing.
void AttributeTransferOperation::SetSearchMethod(int iMethod)
{
    m_pTransfer->m_iMethod.SetValue(iMethod, 0);
}

int AttributeTransferOperation::SearchMethod() const
{
    return m_pTransfer->m_iMethod.Value();
}

void AttributeTransferOperation::SetTargetSubdivisionLevel(int iLevel)
{
    m_pTransfer->m_iSubdivideTargetTo.SetValue(iLevel, 0);
}

int AttributeTransferOperation::TargetSubdivisionLevel() const
{
    return m_pTransfer->m_iSubdivideTargetTo.Value();
}

QWidget *AttributeTransferOperation::CreatePropertiesWindow(QWidget *pParent, bool bImportForm)
{
    // The import form hides the source and target choices, so the caller has to set them through
    // the setters. The changes are made on the node itself, before the panel is built from it, and
    // stay after the window is gone.
    if (bImportForm)
    {
        m_pTransfer->m_pSource.SetVisible(false);
        m_pTransfer->m_iSourceLevel.SetVisible(false);
        m_pTransfer->m_pTarget.SetVisible(false);
        m_pTransfer->m_pSourceMesh.SetVisible(false);
        // Only the name changes: the dialog finds the gate's button by the attribute's ID, so the
        // renamed button still accepts.
        m_pTransfer->m_eTransferDetails.SetName(QStringLiteral("Import"));
    }
    QWidget *pWindow = m_pTransfer->CreatePropertiesWindow(pParent);
    // Without a user the import reads the dialog's result as it stands: it goes ahead.
    if (auto *pDialog = qobject_cast<QDialog *>(pWindow); pDialog && bImportForm && detail::IsNonInteractive())
        pDialog->setResult(QDialog::Accepted);
    // Null when the program has no widget application, so callers must test it.
    return pWindow;
}

} // namespace kalvex
