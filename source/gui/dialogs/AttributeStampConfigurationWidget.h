#pragma once
// The attribute editor row of a brush's stamp settings.

#include "AttributeWidget.h"
#include "StampConfiguration.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace kalvex {

template <class T> class AttributeInstance;

/// Check boxes for the stamp's use flag, orientation, flips and random flips, five sliders
/// for the jitter amounts in percent, a quarter-turn button and a preview of the image.
/// Every edit writes the whole configuration back to the attribute (announced) and copies
/// the use flag to the interface's stamp node; `Update` shows the attribute's value again.
class AttributeStampConfigurationWidget : public AttributeWidget
{
    Q_OBJECT

public:
    /// A quarter turn in radians, as the rotation button adds it.
    static constexpr float s_fQuarterTurn = 1.570795f;

    AttributeStampConfigurationWidget(QWidget *pParent, int iIndex, AttributeInstance<StampConfiguration> *pAttribute);

    AttributeInstance<StampConfiguration> *StampAttribute() const { return m_pAttribute; }
    int Index() const { return m_iIndex; }
    /// Reloads the controls from the attribute without writing back.
    void Update() override;

    /// The controls, in the order of the configuration's fields.
    QCheckBox *UseBox() const { return m_pUse; }
    QCheckBox *OrientBox() const { return m_aFlags[0]; }
    QCheckBox *FlipXBox() const { return m_aFlags[1]; }
    QCheckBox *FlipYBox() const { return m_aFlags[2]; }
    QCheckBox *RandomizeBox() const { return m_aFlags[3]; }
    QCheckBox *FlipRandomizeXBox() const { return m_aFlags[4]; }
    QCheckBox *FlipRandomizeYBox() const { return m_aFlags[5]; }
    /// Scale, rotate, position X, position Y and strength jitter.
    QSlider *JitterSlider(int i) const { return m_aJitters[size_t(i)]; }
    QPushButton *RotateButton() const { return m_pRotate; }
    QLabel *Preview() const { return m_pPreview; }

private:
    void WriteBack();

    AttributeInstance<StampConfiguration> *m_pAttribute;
    int m_iIndex;
    bool m_bLoading = false;
    QString m_sPreviewFile;
    QCheckBox *m_pUse = nullptr;
    std::array<QCheckBox *, 6> m_aFlags{};
    std::array<QSlider *, 5> m_aJitters{};
    QPushButton *m_pRotate = nullptr;
    QLabel *m_pPreview = nullptr;
};

} // namespace kalvex
