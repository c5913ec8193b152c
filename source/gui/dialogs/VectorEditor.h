#pragma once
// Three number fields that edit a vector in place.

#include <QtWidgets/QFrame>

class QLineEdit;

namespace kalvex {
class Vector;
}

namespace GUI {

/// The x, y and z fields of a bound `Vector`, not owned. Leaving a field or Return writes
/// its number into the vector and emits `valueChanged()`; text that is no number changes
/// nothing. In angle mode the vector holds radians and the fields show degrees.
/// Thread-safety: GUI thread only.
class VectorEditor : public QFrame
{
    Q_OBJECT

public:
    explicit VectorEditor(QWidget *pParent = nullptr);

    /// Binds the vector (null: none) and shows it with three decimals.
    void SetVector(kalvex::Vector *pVector);

    /// Radians in the vector, degrees in the fields; set by the owner before binding.
    bool m_bAngleMode = false;

public slots:
    void SetX();
    void SetY();
    void SetZ();

signals:
    void valueChanged();

private:
    void SetComponent(int iComponent);

    bool m_bUpdating = false;
    QLineEdit *m_aFields[3];
    kalvex::Vector *m_pVector = nullptr;
};

} // namespace GUI
