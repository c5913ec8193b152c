#pragma once
// The options of a brush stroke along a curve.

#include <QtWidgets/QDialog>

class QCheckBox;
class QSpinBox;

namespace GUI {

/// A modal dialog asking how many dabs to place along the curve and whether they are spaced
/// by chord length (equal distances) rather than by curve parameter.
/// Thread-safety: GUI thread only.
class DrawOnCurveOptions : public QDialog
{
    Q_OBJECT

public:
    explicit DrawOnCurveOptions(QWidget *pParent);
    ~DrawOnCurveOptions() override;

    int Count() const;
    void SetCount(int iCount);
    bool ChordSpacing() const;
    void SetChordSpacing(bool bChordSpacing);

private:
    QSpinBox *m_pCount;
    QCheckBox *m_pChordSpacing;
};

} // namespace GUI
