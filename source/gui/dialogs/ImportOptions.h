#pragma once
// How an imported mesh is matched to the active geometry.

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace GUI {

/// The modal dialog "Import Options": how the imported mesh's vertices are matched to the
/// active geometry's (by vertex ID; by position for sculpt layers, by UV position for texture
/// coordinates), the matching tolerance and, for sculpt layers, whether the layer holds the
/// difference to the base layer. Until the user changes them the results are the defaults:
/// vertex ID, 0.001, and delta to base layer unless texture coordinates are imported.
/// Thread-safety: GUI thread only.
class ImportOptions : public QDialog
{
    Q_OBJECT

public:
    enum MatchMode : int
    {
        mmVertexID = 0,
        mmPosition = 1,
        mmUVPosition = 2
    };

    static constexpr float s_fDefaultTolerance = 0.001f;

    ImportOptions(QWidget *pParent, bool bImportUVs);
    ~ImportOptions() override;

    int MatchMode() const;
    void SetMatchMode(int iMode);
    float Tolerance() const;
    void SetTolerance(float fTolerance);
    bool DeltaToBaseLayer() const;
    void SetDeltaToBaseLayer(bool bDelta);

private:
    bool m_bImportUVs;
    QComboBox *m_pMatch;
    QDoubleSpinBox *m_pTolerance;
    QCheckBox *m_pDelta;
};

} // namespace GUI
