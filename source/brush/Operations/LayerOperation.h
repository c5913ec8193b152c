#pragma once
// The base of the undo records of paint and sculpt layers.

#include "objectmodel/InternalOperation.h"

#include <QtCore/QString>

#include <cstdint>

namespace Operations {

/// The fields that every layer record shares and streams first: the kind of change (one
/// numbering for paint and sculpt layers), a transparency, a visibility and a name. A derived
/// record fills them in its constructor and reports its change after executing while announce
/// is set; announce is not streamed, so every undo and redo reports. Executing the base does
/// nothing and succeeds.
/// Thread-safety: GUI thread only.
class LayerOperation : public Operation
{
public:
    enum Kind
    {
        kindNone = 0,
        kindDelete = 1,
        kindInsert = 2,
        kindFlatten = 3,
        kindUnflatten = 4,
        kindMerge = 5,
        kindUnmerge = 6,
        kindDuplicate = 7,
        kindSelect = 8,
        kindSetTransparency = 9,
        kindSetVisibility = 10,
        kindRename = 11,
        kindResetTransparency = 12,
        kindRestoreTransparency = 13
    };

    LayerOperation();
    ~LayerOperation() override;

    bool ExecuteAndInvert() override;
    /// [kind: int32][transparency: float][visible: 1 byte][name: text].
    void Serialize(kalvex::Stream &cStream) override;

    /// The line a record of the kind writes to the log ("Delete layer\n" ...); empty for a kind
    /// without one of its own (0, and the paint layers' own kinds from 14).
    static QString LogText(int iKind);

    bool m_bAnnounce = true;
    float m_fTransparency = 0.0f;
    bool m_bVisible = false;
    int32_t m_iKind = kindNone;
    QString m_sName;
};

} // namespace Operations
