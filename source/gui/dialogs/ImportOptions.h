#pragma once
// How an imported mesh is matched to the active geometry.

#include <QtWidgets/QDialog>

#include <cstdint>

namespace GUI {

/// The modal dialog "Import Options" of an import as a sculpt layer (vertices matched by
/// vertex ID or UV position, optionally as the difference to the base layer) or of an import
/// of texture coordinates, the position mode (matched by vertex ID or position). The caller
/// builds it, runs it and reads the public fields after an accepted run; `OnOK` fills them.
/// A tolerance that is no number of 0 or more refuses OK with a message.
/// Thread-safety: GUI thread only.
class ImportOptions : public QDialog
{
    Q_OBJECT

public:
    ImportOptions(QWidget *pParent, bool bPositionMode);
    ~ImportOptions() override;

    /// A `Geometry::MatchMode`: 0 vertex ID, 1 UV position, 2 position.
    int32_t m_eMatchMode = 0;
    float m_fTolerance = 0.001f;
    /// The imported layer holds the difference to the base layer; never in position mode.
    bool m_bDeltaToBase = true;
    bool m_bPositionMode;

public slots:
    void OnOK();
};

} // namespace GUI
