#pragma once
// The framework's undoable removal of whole geometries.

#include "DeleteGeometryOperation.h"
#include "Store.h"

#include <QtCore/QCoreApplication>

#include <cstdint>

namespace kalvex {
class Stream;
class TreeNode;
class XGeometry;
} // namespace kalvex

namespace Operations {

/// Removes the marked geometries from the scene, and brings them back on the next execution.
/// A removal keeps each geometry's transformation node (with the geometry below it) until
/// the record is stored: storing writes every removed geometry into a temporary scene file of
/// its own ("tmp…​.tmp" in the preferences' temporary folder) and deletes it, so the undo
/// history never keeps whole meshes in memory. Reading the record back reads the files,
/// deletes them and puts the geometries back under their transformations with their
/// identifiers and materials; the next execution then makes the record a removal again.
///
/// Geometries are named by their identifiers, never by address: the marked list holds one
/// identifier per geometry (written as 8 bytes), resolved when the record executes, so a
/// record read back from the undo history cannot reach a geometry that went away. Identifiers
/// that no longer resolve, and files that are missing or unreadable, are logged and skipped.
/// The skeleton binding ("SkeletonReference") and the levels' bone data ("MeshBoneData") of a
/// removed geometry are deleted for good.
/// Thread-safety: GUI thread only.
class XDeleteGeometryOperation : public kalvex::DeleteGeometryOperation
{
    Q_DECLARE_TR_FUNCTIONS(Operations::XDeleteGeometryOperation)
    KALVEX_DECLARE_CLASS(XDeleteGeometryOperation)

public:
    XDeleteGeometryOperation();
    /// Deletes the transformation nodes of geometries removed but never stored.
    ~XDeleteGeometryOperation() override;
    XDeleteGeometryOperation(const XDeleteGeometryOperation &) = delete;
    XDeleteGeometryOperation &operator=(const XDeleteGeometryOperation &) = delete;

    /// Ignores null and geometries of other classes; a geometry marked twice is removed once.
    void MarkForDeletion(kalvex::Geometry *pGeometry) override;
    /// Removes the marked geometries, or restores the removed ones; always true.
    bool ExecuteAndInvert() override;
    /// [removed count: int32][identifiers: int32 each][marked count: int32][identifiers: 8
    /// bytes each], then per removed geometry the name of its temporary file (text). Storing
    /// writes the files and deletes the removed geometries; reading puts them back.
    void Serialize(kalvex::Stream &cStream) override;

    const kalvex::Store<int> &RemovedIDs() const { return m_aRemovedIDs; }
    const kalvex::Store<int64_t> &MarkedIDs() const { return m_aMarked; }

private:
    void Remove();
    void Restore();
    /// Puts the geometries still held by their transformation nodes back into the scene.
    void PutBackHeld();
    void StoreRemoved(kalvex::Stream &cStream);
    void ReadRemoved(kalvex::Stream &cStream);

    kalvex::Store<int> m_aRemovedIDs{"delete object operation ids"};
    kalvex::Store<int64_t> m_aMarked{"delete objects operation"};
    kalvex::Store<kalvex::TreeNode *> m_aRemovedParents{"unknown"};
};

} // namespace Operations
