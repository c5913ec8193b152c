#pragma once
/// \file AttributeSliderArrayWithCheckbox.h
/// The editor of a checkable float array: a checkable group with two labelled sliders.

#include "AttributeWidget.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <vector>

namespace kalvex {

class AttributeCheckableFloatArray;

/// A checkable group titled with the attribute's name whose check is the on/off state that
/// every checkable float array shares; two rows of the element's label, a field and a slider
/// over the element's range. Any change stores the shared state and both values with a change
/// event: per element a typed number differing from the one shown wins over an unmoved
/// slider, a moved slider wins over an unchanged field, and a text that reads as no number
/// keeps the value. A complementary array limits the second slider to 180 minus the first
/// value (never below its minimum). Values set from code are shown under the update guard.
/// Thread-safety: GUI thread only.
class AttributeSliderArrayWithCheckbox : public AttributeWidget
{
    Q_OBJECT

public:
    static constexpr int s_iElements = 2;

    AttributeSliderArrayWithCheckbox(QWidget *pParent, int iWidth, AttributeCheckableFloatArray *pAttribute);

    QGroupBox *Group() const { return const_cast<QGroupBox *>(&m_cGroup); }
    QLabel *ValueLabel(int iIndex) const { return m_aLabels.at(size_t(iIndex)); }
    QLineEdit *Edit(int iIndex) const { return m_aEdits.at(size_t(iIndex)); }
    QSlider *Slider(int iIndex) const { return m_aSliders.at(size_t(iIndex)); }

    void Update() override;

public slots:
    void OnChange();

private:
    bool m_bUpdating = false;
    std::vector<QLabel *> m_aLabels;
    std::vector<QLineEdit *> m_aEdits;
    std::vector<QSlider *> m_aSliders;
    QGroupBox m_cGroup;
};

} // namespace kalvex
