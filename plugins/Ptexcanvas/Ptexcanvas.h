#pragma once
// The controller of the per-face painting set-up: the meshes the next set-up applies to, the
// Mesh menu's state, the attributes the framework sets by name and the set-up flow.

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "EventGate.h"
#include "Node.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtGui/QAction>

#include <memory>

namespace kalvex {

class Action;
class Geometry;
class Mesh;
class PtexcanvasDialogs;

/// The one node named "Ptexcanvas". It collects the meshes a set-up applies to (the active
/// levels of the geometries with selected faces, else the active geometry's), keeps "PTEX
/// Setup...", "Flatten to UV Space", "Unflatten from UV Space" and the unwrap action enabled
/// to match them, and runs the set-up: the resolution dialog puts the meshes at status 1, its
/// Done lays them out per face (status 2), its Cancel gives them their saved status back.
///
/// Handled meshes are held by node identifier and looked up when used, so a mesh deleted
/// meanwhile is skipped. Every dialog is reached through `PtexcanvasDialogs`, which a test
/// replaces by a recording one.
/// Thread-safety: GUI thread only.
class Ptexcanvas : public QObject, public Node
{
    Q_OBJECT
    KALVEX_DECLARE_CLASS(Ptexcanvas)

public:
    Ptexcanvas();
    ~Ptexcanvas() override;
    Ptexcanvas(const Ptexcanvas &) = delete;
    Ptexcanvas &operator=(const Ptexcanvas &) = delete;

    /// The controller the plug-in made; null before its initialisation.
    static Ptexcanvas *Instance();
    static void SetInstance(Ptexcanvas *pController);

    void OnEvent(const EventGate &cGate) override;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

    /// Takes the dialogs (null: the program's own) and returns the ones used before.
    std::unique_ptr<PtexcanvasDialogs> InstallDialogs(std::unique_ptr<PtexcanvasDialogs> pDialogs);
    PtexcanvasDialogs &Dialogs() const { return *m_pDialogs; }

    /// Finds the Mesh menu, its three items and the unwrap action, as the start-up gate does.
    /// What is missing is logged and shown once as a warning, and left alone afterwards.
    void FindMenuItems();

    int MeshCount() const { return int(m_aMeshIDs.size()); }
    /// The handled mesh i, or null when it no longer exists.
    Mesh *HandledMesh(int i) const;
    unsigned SavedStatus(int i) const { return m_aSavedStatuses.value(i); }
    unsigned TotalFaceCount() const;
    bool FacesSelected() const { return m_bFacesSelected; }
    /// Whether a handled mesh is set up (status 2), or being prepared (status 1). Both raise
    /// on an empty list and on a mesh that no longer exists.
    bool HasMeshSetup() const;
    bool HasMeshPreparing() const;
    int CollectMeshes();
    void UpdateMenuItemStatus(bool bCollect);
    void ClearMeshes();
    void UpdateSelectionFlag();
    void RestoreStatuses();
    /// Closes an open resolution dialog (its close discards the set-up), releases the preview
    /// and forgets the handled meshes.
    void Reset();

    /// The start level of the resolution dialog from the face count (kept for later set-ups),
    /// then the dialog itself.
    void ShowResolutionDialog();
    int ResolutionLevel() const { return m_iResolutionLevel; }
    void SetResolutionLevel(int iLevel) { m_iResolutionLevel = iLevel; }

    /// The whole set-up when the resolution dialog closes with Done: per-face materials, rows,
    /// layouts, then an empty undo queue, a refreshed interface and a redraw.
    void ApplySetup();
    /// The set-up when the dialog closes otherwise: every handled mesh gets its status back.
    void DiscardSetup();
    /// What every close of the resolution dialog ends with: the menu state, then `Reset`.
    void FinishSetup(bool bApply);

    /// Leaves only the base layer in every layer stack of the handled meshes' materials.
    void DeleteUVPaintLayers();
    /// Makes "<name> (ptex)" beside every material of the handled meshes that has none.
    void EnsurePtexMaterials();
    /// Moves a per-face layout that shares its row with another geometry's to the first free
    /// row, with every layer's and mask's tiles.
    void RelocatePtexLayout(Geometry *pGeometry);
    /// Tells the user that per-face paint cannot be written to UV textures; changes nothing.
    void TransferUVlessPaintToUVs();

    /// The row a mesh is laid out in during the set-up (0 without per-face material).
    int SetupRow(const Mesh &cMesh) const;

    QAction *SetupAction() const { return m_pSetupAction; }
    QAction *MeshMenuAction() const { return m_pMeshMenuAction; }
    QAction *FlattenAction() const { return m_pFlattenAction; }
    QAction *UnflattenAction() const { return m_pUnflattenAction; }
    Action *UnwrapAction() const { return m_pUnwrapAction; }

public slots:
    void UVlessMenuItemStatus();

public:
    EventGate m_eStartup;
    EventGate m_eGeometryAdded;
    EventGate m_eGeometryRemoving;
    EventGate m_eSceneReset;
    AttributeInstance<bool> m_bNoTextureCoordinates;   ///< "NoTextureCoordinates"
    AttributeInstance<bool> m_bDeleteUVlessPaintLayers; ///< "DeleteUVlessPaintLayers"
    AttributeInstance<bool> m_bTransferUVlessToUVs;    ///< "TransferUVlessToUVs"
    AttributeInstance<int> m_iRadialcmdMap;            ///< "RadialcmdMap": 0 … 3 an action, 4 idle
    EventGate m_eViewportDraw;
    AttributeInstance<bool> m_bCheckPtexUVLayout;      ///< "CheckPtexUVLayout"

private:
    void OnRadialCommand();
    void OnCheckLayouts();
    /// The handled mesh, or the error "Multiple Objects include some invalid Meshes.".
    Mesh *CheckedMesh(int i) const;
    bool HasMeshWithStatus(unsigned iStatus, const char *pEmptyText) const;
    /// Lays out every mesh whose generator exists; the failures are named in one message.
    void LayOutMeshes();

    QPointer<QAction> m_pSetupAction;
    QPointer<QAction> m_pMeshMenuAction;
    QPointer<QAction> m_pFlattenAction;
    QPointer<QAction> m_pUnflattenAction;
    Action *m_pUnwrapAction = nullptr;
    int m_iResolutionLevel = 0;
    std::unique_ptr<PtexcanvasDialogs> m_pDialogs;
    QVector<int> m_aMeshIDs;
    QVector<unsigned> m_aSavedStatuses;
    bool m_bFacesSelected = false;
};

namespace ptexcanvas {

/// Set while the resolution dialog is open.
extern bool s_bResolutionDialogActive;

/// Creates the controller, adds "Create UVs..." and "PTEX Setup..." to the Mesh menu and
/// sets up the preferences; the plug-in's initialisation function.
void InitializePtexcanvas();

/// "Please step down mesh(es) %1 …" for the names, or empty when there are none.
QString StepDownMessage(const QStringList &aNames);

} // namespace ptexcanvas

/// "PTEX Setup...": refuses meshes above level 0, asks once about UV paint layers, opens the
/// resolution dialog over the handled meshes, then the help.
void PtexSetupCommand();

} // namespace kalvex
