#pragma once
/// \file AttributeSliderWithCheckbox.h
/// The editor of a checkable float: a checkable group with the value as a percentage.

#include "AttributeWidget.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

namespace kalvex {

class AttributeCheckableFloat;

/// A checkable group titled with the attribute's name (its check is the state) holding the
/// value's label, a field and a slider from 0 to 100 that show the value × 100. Toggling
/// the group, finishing an edit or moving the slider stores state and value with a change
/// event: a typed number differing from the one shown wins over an unmoved slider (a number
/// past the slider's range widens it), a moved slider wins over an unchanged field, and a
/// text that reads as no number keeps the value. Values set from code are shown under the
/// update guard. Thread-safety: GUI thread only.
class AttributeSliderWithCheckbox : public AttributeWidget
{
    Q_OBJECT

public:
    AttributeSliderWithCheckbox(QWidget *pParent, int iWidth, AttributeCheckableFloat *pAttribute);

    QGroupBox *Group() const { return const_cast<QGroupBox *>(&m_cGroup); }
    QLabel *ValueLabel() const { return m_pLabel; }
    QLineEdit *Edit() const { return m_pEdit; }
    QSlider *Slider() const { return m_pSlider; }

    void Update() override;

public slots:
    void OnChange();

private:
    bool m_bUpdating = false;
    QLabel *m_pLabel = nullptr;
    QSlider *m_pSlider = nullptr;
    QLineEdit *m_pEdit = nullptr;
    QGroupBox m_cGroup;
};

} // namespace kalvex
