#pragma once
// A named set of faces over one or more meshes, stored with the scene.

#include "Store.h"
#include "TreeNode.h"

#include <QtCore/QList>

#include <memory>

namespace kalvex {

class Mesh;

/// A named group of faces across meshes of the scene, a direct child of the scene. The user
/// makes one from the face selection, selects its faces again later and shows or hides
/// them. Copies of a set share its mesh infos; an info stays valid while any set lists it.
/// A mesh info whose mesh could not be found (null) is skipped by every operation.
/// Thread-safety: GUI thread only.
class SelectionSet : public virtual TreeNode
{
    Q_DECLARE_TR_FUNCTIONS(SelectionSet)
    KALVEX_DECLARE_CLASS(SelectionSet)

public:
    /// The faces of one mesh (a subdivision level) in the set, in the order they were added.
    struct MeshInfo
    {
        Mesh *m_pMesh = nullptr; ///< not owned
        Store<unsigned int> m_aFaces{"meshinfo faces"};
    };
    using MeshInfoList = QList<std::shared_ptr<MeshInfo>>;

    explicit SelectionSet(const QString &sName = QString());
    /// The tree node, the active flag and the list of mesh infos, which both sets then share.
    SelectionSet(const SelectionSet &cOther);
    SelectionSet &operator=(const SelectionSet &cOther);
    ~SelectionSet() override;

    MeshInfoList &MeshInfos() { return m_aMeshInfos; }
    const MeshInfoList &MeshInfos() const { return m_aMeshInfos; }
    bool Active() const { return m_bActive; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    /// Appends an info for the mesh with no faces and returns it; the caller adds the faces.
    MeshInfo *AddMesh(Mesh *pMesh);

    void SetName(const QString &sName) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;
    /// [tree node][count][per info: mesh reference, face count, faces]. Files before version
    /// 355 name the meshes by level identifier and put the tree node last. Face indices not
    /// below their mesh's face count are dropped.
    void Serialize(Stream &cStream) override;
    /// Shows or hides the set's faces as one undo step, then sets the node's own visibility.
    void SetVisible(bool bVisible) override;

private:
    void ReadMeshInfos(Stream &cStream, bool bByLevelID);

    MeshInfoList m_aMeshInfos;
    bool m_bActive = false;
};

} // namespace kalvex
