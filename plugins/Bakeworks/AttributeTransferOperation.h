#pragma once
// The undoable step that transfers detail from one mesh onto another.

#include "AttributePointer.h"
#include "Store.h"
#include "TransferDetailOperation.h"
#include "Vector.h"

#include <QtCore/QStringList>

#include <cstdint>

namespace kalvex {

class AttributeTransfer;
class SubdivisionLevel;

/// One vertex's joint weights as the undo record keeps them: the four weights (vertex-data
/// component 1), then the four joint indices (component 0).
struct JointWeights
{
    float m_aWeights[4];
    uint16_t m_aJoints[4];
};
static_assert(sizeof(JointWeights) == 24);

/// Runs an `AttributeTransfer` node as one undoable step. Doing records the target's level
/// state, its highest level's positions, the joint weights of every level and its skeleton
/// binding, then transfers; undoing removes the created sculpt layers and levels and puts
/// back what was recorded. Every undo and redo runs on an operation re-created from its
/// stored form, with a fresh transfer node, so everything undo needs is streamed.
/// Thread-safety: GUI thread only.
class AttributeTransferOperation : public TransferDetailOperation
{
    KALVEX_DECLARE_CLASS(AttributeTransferOperation)

public:
    AttributeTransferOperation();
    ~AttributeTransferOperation() override;

    /// [state, highest level, active level: int32][positions: count, 12 bytes each]
    /// [weights: count, 24 bytes each]["OldSkeleton"][node, created-layer names]
    /// [tag, bound: 1 byte, levels: count, then per level its index and its weights].
    /// A record without the tag (written before the tag existed) reads as before.
    void Serialize(Stream &cStream) override;
    /// Does the transfer (state 0) or undoes it (state 1). False without a target, for a
    /// skin binding without a skeleton, and for an undo whose recorded counts no longer fit
    /// the target; then nothing is changed.
    bool ExecuteAndInvert() override;

    void SetSourceGeometry(Geometry *pGeometry) override;
    void SetTargetGeometry(Geometry *pGeometry) override;
    void SetSearchDistance(float fDistance) override;
    float SearchDistance() const override;
    void SetTransferOntoNewLayer(bool bOn) override;
    bool TransferOntoNewLayer() const override;
    void SetTransferSculptLayers(bool bOn) override;
    bool TransferSculptLayers() const override;
    void SetTransferJointWeights(bool bOn) override;
    bool TransferJointWeights() const override;
    void SetSelectDirtyRegions(bool bOn) override;
    bool SelectDirtyRegions() const override;
    void SetTestBothSides(bool bOn) override;
    bool TestBothSides() const override;
    void SetSearchMethod(int iMethod) override;
    int SearchMethod() const override;
    void SetTargetSubdivisionLevel(int iLevel) override;
    int TargetSubdivisionLevel() const override;
    /// The transfer node's properties window; the import form hides the source and target
    /// choices and names the gate "Import"; without a user that form is preset to accepted.
    QWidget *CreatePropertiesWindow(QWidget *pParent, bool bImportForm) override;
    using TransferDetailOperation::CreatePropertiesWindow;

    /// The owned transfer node.
    AttributeTransfer *Transfer() const { return m_pTransfer; }

    AttributePointer<Node> m_pOldSkeleton{this, QStringLiteral("OldSkeleton")};

private:
    /// The joint weights of one level, as recorded before the transfer.
    struct LevelWeights
    {
        int32_t m_iLevel = 0;
        Store<JointWeights> m_aWeights{"unknown"};
    };

    bool Do();
    bool Undo();
    /// Whether the recorded counts fit the target as it is now.
    bool UndoFits(const Geometry &cTarget) const;
    void Reset();
    void SerializeLevelWeights(Stream &cStream);

    AttributeTransfer *m_pTransfer = nullptr; ///< owned
    int32_t m_iState = 0;
    int32_t m_iPreviousHighestLevel = 0;
    int32_t m_iPreviousActiveLevel = 0;
    Store<Vector> m_aSavedPositions{"unknown"};
    QStringList m_aCreatedLayers;
    Store<JointWeights> m_aSavedWeights{"unknown"};
    bool m_bWasBound = false;
    QList<LevelWeights *> m_aLevelWeights; ///< owned
};

} // namespace kalvex
