#pragma once
// The node that transfers detail, sculpt layers and joint weights from one mesh onto another.

#include "AttributeSubdivisionLevelPtr.h"

#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "EventGate.h"
#include "Geometry.h"
#include "Store.h"
#include "TreeNode.h"

#include <QtCore/QVector>

#include <atomic>
#include <mutex>

namespace kalvex {

class AttributeSampler;
class LayerMeshData;
class Mapper;
class Mesh;
class Picker;
class RayCaster;
class SubdivisionLevel;
class SurfacePoint;
class Vector;

/// Carries the shape of a source geometry over to a target geometry of another face layout:
/// every vertex of the target's highest level is located on a working level of the source
/// (the closest point, or a ray along the vertex normal), and what the source has there is
/// copied. Every setting is a node attribute, so panels edit it, scene files store it and
/// scripts address it by name.
///
/// `Preprocess` checks the settings, asks the user where the settings look wrong, subdivides
/// the target to the level that can hold the source's detail and chooses the working level
/// (a temporary subdivided copy in the scene when the source base is not made of quads).
///
/// Thread-safety: GUI thread only, except `LocateSource`, which may run on any number of
/// threads at once once `Preprocess` has prepared the working level.
class AttributeTransfer : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(AttributeTransfer)

public:
    AttributeTransfer();
    ~AttributeTransfer() override;

    /// The menu set-up of detail transfer, run by the plug-in's initialisation: hides the
    /// remembered transfer settings from the preferences window and adds the Mesh menu's
    /// "Transfer Details".
    static void AddMenuItem();
    /// The menu entry: one modal "Transfer Details" dialog over a new undoable transfer, which
    /// runs through the undo system when the dialog is accepted. A call while the dialog is
    /// open does nothing.
    static void OnTransferDetailsMenu();

    /// The modal "Transfer Details" dialog: the node's attribute panel, whose gate button
    /// accepts, then "Help..." and Cancel. The caller runs and deletes it.
    QWidget *CreatePropertiesWindow(QWidget *pParent) override;
    /// The gate without a "Target" raises "Please select a target model"; a played-back line
    /// `attributetransfer "<name>"` with this node's name runs its transfer as a new undoable
    /// step. Other events are ignored.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

    /// Copies every setting of the other node (the pointers with all their settings and a
    /// change event); a null node changes nothing.
    virtual void CopyFrom(const AttributeTransfer *pOther);
    /// Removes the temporary source copy of the run, if any, and refreshes the interface.
    virtual void Finish();

    /// The `TreeNode` part, then the stored settings; "Source Mesh" last, from class version 1.
    void Serialize(Stream &cStream) override;

    /// One complete transfer with the current settings: records the command line, then
    /// `Preprocess`, `Transfer` (unless the levels are identical) and `Finish`. `Finish` runs on
    /// every way out once `Preprocess` succeeded; errors pass on to the caller.
    void Run();
    /// Whether the last `Run` got past `Preprocess` (the user declined none of its questions).
    bool TransferRan() const { return m_bTransferRan; }
    /// Locates every vertex of the target's highest level on the working level, on all
    /// processors, and lets the samplers write what the source has there.
    void Transfer();
    /// Appends the samplers of a run: positions, then one per source sculpt layer (with
    /// "Transfer Sculpt Layers"), then joint weights (with "Transfer Joint Weights" and a
    /// source level holding them).
    void CreateSamplers(QVector<AttributeSampler *> &aSamplers);

    /// Checks the settings, asks the user's questions and prepares the run; false when the
    /// user declined one of the questions (nothing else happens then). Raises an `Error` for
    /// settings that cannot be run.
    bool Preprocess();
    /// Whether the world boxes of the source level "Source Level" and the target's active
    /// level touch. Raises an `Error` when the target has no active level.
    bool SrcOverlapsDst();
    /// The lowest target level that has at least as many faces as source level iLevel, with
    /// that level's face count in *pFaceCount when given. Raises an `Error` for a target base
    /// without faces.
    unsigned MapSrcLevelToDstLevel(unsigned iLevel, int *pFaceCount = nullptr);
    /// Whether the source level "Source Level" and the target's active level are the same mesh
    /// (vertex positions compared exactly, faces corner by corner).
    bool LevelsIdentical() const;
    /// Applies the active level's changes down to the base and steps the source to its highest
    /// level and back; false when a level change failed.
    bool SynchronizeSource(Geometry *pSource);
    /// The base level of a new scene geometry that copies the mesh (positions and faces) at the
    /// placement of the mesh's geometry.
    SubdivisionLevel *CopySourceBase(Mesh *pMesh);
    /// Finds the point of the working mesh that matches target position P (normal N) by
    /// "Method": 0 the nearest face within the squared "Search Distance" (through the working
    /// mesh's picker), 1 three rays through the node's locator; other methods find nothing.
    /// Raises the picker's error when no picker can answer.
    bool LocateSource(Mesh *pTargetMesh, const Vector &P, const Vector &N, Mesh *pWorkingMesh, SurfacePoint &outFound);

    /// The working source level chosen by `Preprocess`; null before.
    SubdivisionLevel *WorkingSourceLevel() const { return m_pWorkingSourceLevel; }
    RayCaster *Locator() const { return m_pRayCaster; }

    AttributePointer<Geometry> m_pTarget{this, QStringLiteral("Target")};
    AttributeSubdivisionLevelPtr m_pSourceMesh{this, QStringLiteral("Source Mesh")};
    AttributePointer<Geometry> m_pSource{this, QStringLiteral("Source")};
    AttributeInstance<int> m_iSourceLevel{this, QStringLiteral("Source Level"), 0};
    AttributeEnumeration m_iMethod{this, QStringLiteral("Method")};
    AttributeFloatRange m_fSearchDistance{this, QStringLiteral("Search Distance"), 0.0f, 40.0f, 1.0f, 2};
    AttributeInstance<bool> m_bTestBothSides{this, QStringLiteral("Test Both Sides"), true};
    AttributeEnumeration m_iChooseSamples{this, QStringLiteral("Choose samples")};
    AttributeEnumeration m_iSubdivideTargetTo{this, QStringLiteral("Subdivide target to")};
    AttributeFloatRange m_fDirtyTolerance{this, QStringLiteral("Dirty tolerance"), 0.0f, 0.5f, 1.0f, 2};
    AttributeInstance<int> m_iSmoothAtLevel{this, QStringLiteral("Smooth At Level"), 1};
    AttributeInstance<bool> m_bSmoothSourceModel{this, QStringLiteral("Smooth source model"), false};
    AttributeInstance<bool> m_bSelectMissedRegions{this, QStringLiteral("Select Missed Regions"), false};
    AttributeInstance<bool> m_bTransferJointWeights{this, QStringLiteral("Transfer Joint Weights"), true};
    AttributeInstance<bool> m_bTransferSculptLayers{this, QStringLiteral("Transfer Sculpt Layers"), true};
    AttributeInstance<bool> m_bTransferBaseAsSculptLayer{this, QStringLiteral("Transfer Base as Sculpt Layer"), false};
    EventGate m_eTransferDetails{this, QStringLiteral("Transfer Details")};
    AttributeInstance<QString> m_sNextCommand{this, QStringLiteral("nextcommand")};

    /// The sculpt-layer data the runs created, for the undoable step to name and forget.
    Store<LayerMeshData *> m_aCreatedLayers{"unknown"};

protected:
    /// The source level of the index, searched upwards from the base; the highest level when
    /// none has that index.
    static SubdivisionLevel *SourceLevelOfIndex(const Geometry &cSource, int iIndex);
    /// Deletes the working level's picker and forgets it, so the next query builds it afresh
    /// over the positions of now.
    void DropWorkingPicker(SubdivisionLevel *pLevel);

    SubdivisionLevel *m_pWorkingSourceLevel = nullptr;
    Mapper *m_pExtraction = nullptr;   ///< owned; carries the working level to the locator
    RayCaster *m_pRayCaster = nullptr; ///< owned
    int32_t m_iTargetLevelOneFaces = -1;
    bool m_bTransferRan = false;
    bool m_bHearsCommands = false; ///< from the end of construction on

private:
    /// Runs a played-back "attributetransfer" line addressed to this node; the first transfer
    /// node also tells when no node bears the line's name.
    void ReplayCommand(const QString &sLine);

    /// The picker of the working mesh, created as its child on first use (under a lock, since
    /// the first use may come from any thread).
    Picker *NearestPicker(Mesh *pMesh);
    void ChooseWorkingLevel(SubdivisionLevel *pSourceBase, SubdivisionLevel *pTargetBase);
    void PrepareLocator(SubdivisionLevel *pTargetLevel);

    std::mutex m_cPickerLock;
    std::atomic<Picker *> m_pNearestPicker{nullptr};
    std::atomic<Mesh *> m_pNearestPickerMesh{nullptr};
};

} // namespace kalvex
