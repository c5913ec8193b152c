#pragma once
// The undo record of changes to the sculpt layers of one geometry.

#include "objectmodel/InternalOperation.h"

class Layer3D;

namespace kalvex {
class XGeometry;
}

namespace Operations {

/// The undoable change of a geometry's sculpt layers. This holds the two changes that the
/// geometry and the levels need now: inserting a new layer after a given one (kind 2, first
/// when none is given), whose undo deletes it again (kind 1), and selecting the active layer
/// (kind 8), whose undo selects the one before. Executing performs the change and turns the
/// record into its inverse, so one record serves undo and redo.
/// Thread-safety: GUI thread only.
class SculptLayerOperation : public Operation
{
public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 13;

    enum Kind
    {
        kindDeleteLayer = 1,  ///< "Delete layer": the layer goes
        kindInsertLayer = 2,  ///< "Insert new layer": a new layer after the layer
        kindSelectLayer = 8   ///< "Select layer": the layer becomes the active one
    };

    /// An empty record, ready to read itself.
    SculptLayerOperation();
    SculptLayerOperation(kalvex::XGeometry *pGeometry, int iKind, Layer3D *pLayer, float fTransparency);
    ~SculptLayerOperation() override;

    /// True when the change was made; the record then holds its inverse.
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }

    kalvex::XGeometry *m_pGeometry;
    int m_iKind;
    Layer3D *m_pLayer;       ///< the layer the change is about (the one to insert after, for kind 2)
    float m_fTransparency;
};

} // namespace Operations
