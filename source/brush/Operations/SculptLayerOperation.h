#pragma once
// The undo record of changes to the sculpt layers of one geometry.

#include "brush/Operations/SculptLayerData.h"
#include "brush/Operations/LayerOperation.h"

#include <QtCore/QString>

class Layer3D;
class XSubdivisionLevel;

namespace kalvex {
class Stream;
class XGeometry;
} // namespace kalvex

namespace Operations {

/// The undoable change of a geometry's sculpt layers: insert, delete, flatten, merge,
/// duplicate, select, rename, show or hide, change, reset or restore the transparency.
/// Executing performs the kind and turns the record into its inverse, so one record serves
/// undo and redo. Where a layer goes away, the record copies its per-vertex data of every
/// level and rebuilds a new layer from that copy when the removal is undone; a record refers
/// to its layer by its position in the geometry's list once stored, since the object changes.
/// Thread-safety: GUI thread only.
class SculptLayerOperation : public LayerOperation
{
public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 13;

    /// The factory form: no geometry, kind 1, no layer, transparency 1.
    SculptLayerOperation();
    SculptLayerOperation(kalvex::XGeometry *pGeometry, int iKind, Layer3D *pLayer, float fTransparency);
    SculptLayerOperation(kalvex::XGeometry *pGeometry, int iKind, Layer3D *pLayer, bool bVisible);
    SculptLayerOperation(kalvex::XGeometry *pGeometry, int iKind, Layer3D *pLayer, const QString &sName);
    ~SculptLayerOperation() override;

    /// False for kind 0, for an insert or unflatten whose layer cannot be made, for a merge
    /// that fails and for a delete or merge that left the layer in place (nothing to record);
    /// true otherwise, also when the kind's needs are missing.
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }
    /// The layer prefix, geometry index, layer index, the layer data for the kinds that
    /// rebuild from it (2, 4, 6, 13), then the locked level as geometry and level index.
    void Serialize(kalvex::Stream &cStream) override;

    Layer3D *m_pLayer = nullptr;               ///< the layer; after a removal the one it followed
    kalvex::XGeometry *m_pGeometry = nullptr;  ///< the geometry that owns the layers
    XSubdivisionLevel *m_pLockedLevel = nullptr; ///< the removed layer's locked level, or null
    SculptLayerData m_cLayerData;              ///< the removed or reset layer's records

private:
    enum class Redraw
    {
        Always,
        ShowLayerMask,
        Never
    };
    SculptLayerOperation(kalvex::XGeometry *pGeometry, int iKind, Layer3D *pLayer);

    /// Performs the kind; false when nothing may be recorded. outRedraw says which redraw
    /// follows; it stays Never when the kind's needs are missing.
    bool Perform(Redraw &outRedraw);
    /// Notes the layer's name, place, transparency (and visibility), lock and data before it
    /// goes away.
    void Remember(Layer3D &cLayer, bool bVisibility);
    /// A new layer right after the record's layer, given the remembered lock, data,
    /// transparency and name; null when it cannot be made.
    Layer3D *CreateFromRecord(bool bHideFirst);
    /// Removes the layer through the action after remembering it; when the layer is still in
    /// the geometry afterwards (the geometry refused), the record is put back as it was and
    /// the answer is false.
    template <class Action>
    bool RemoveRemembered(Layer3D &cLayer, bool bVisibility, Action fRemove);
};

} // namespace Operations
