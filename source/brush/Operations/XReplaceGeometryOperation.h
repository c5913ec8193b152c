#pragma once
// The framework's undoable replacement of one geometry by another.

#include "ReplaceGeometryOperation.h"
#include "brush/Operations/XDeleteGeometryOperation.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex {
class Material;
class Stream;
class XGeometry;
} // namespace kalvex

namespace Operations {

/// Puts a new geometry in the place of an existing one: the existing geometry leaves the
/// scene and the new one takes its node name and material. Undo brings the old geometry
/// back (with its name and material) and removes the new one; redo does the reverse. Each
/// geometry leaves and returns through an embedded removal record, so a removed geometry
/// lives only in its temporary file while the record is stored; the geometries are found
/// again by their identifiers.
///
/// State: 0 not yet executed, 1 replaced, 2 undone; executions go 0 → 1 → 2 → 1 → 2 ….
/// Thread-safety: GUI thread only.
class XReplaceGeometryOperation : public kalvex::ReplaceGeometryOperation
{
    KALVEX_DECLARE_CLASS(XReplaceGeometryOperation)

public:
    XReplaceGeometryOperation();
    ~XReplaceGeometryOperation() override;
    XReplaceGeometryOperation(const XReplaceGeometryOperation &) = delete;
    XReplaceGeometryOperation &operator=(const XReplaceGeometryOperation &) = delete;

    /// Keeps both geometries (framework geometries only), their identifiers, and the old
    /// one's name and material. The state stays 0.
    void SetGeometries(kalvex::Geometry *pExisting, kalvex::Geometry *pNew) override;
    /// Always true.
    bool ExecuteAndInvert() override;
    /// [state: int32][old id: int32][new id: int32][name: text][material: node reference],
    /// then the removal of the old and the removal of the new geometry in their own layout.
    void Serialize(kalvex::Stream &cStream) override;

    int State() const { return m_iState; }

private:
    /// Gives the geometry the old name and material.
    void TakeOver(kalvex::XGeometry *pGeometry) const;

    int32_t m_iState = 0;
    kalvex::XGeometry *m_pOld = nullptr;
    kalvex::XGeometry *m_pNew = nullptr;
    int32_t m_iOldID = 0;
    int32_t m_iNewID = 0;
    QString m_sName;
    kalvex::Material *m_pMaterial = nullptr;
    XDeleteGeometryOperation m_cRemoveOld;
    XDeleteGeometryOperation m_cRemoveNew;
};

} // namespace Operations
