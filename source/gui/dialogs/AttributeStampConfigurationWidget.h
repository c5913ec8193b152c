#pragma once
// The attribute editor row of a brush's stamp settings.

#include "AttributeWidget.h"
#include "StampConfiguration.h"

#include <QtGui/QImage>
#include <QtWidgets/QGroupBox>

#include <array>

class QCheckBox;
class QLabel;
class QSlider;
class QToolButton;

namespace kalvex {

template <class T> class AttributeInstance;

/// The stamp settings of a brush: a checkable group titled with the attribute's name (the
/// stamp's on switch) holding the orient, rotate and flip buttons, a 75 × 75 preview of the
/// image as flipped and turned, and the checkable group "Randomize" with five jitter sliders
/// (percent) and two random-flip boxes. Every edit writes the configuration back to the
/// attribute (announced), the fields without a control kept; `Update` shows the attribute's
/// value again without writing back. The scaled picture is cached per file and preview size.
/// Thread-safety: GUI thread only.
class AttributeStampConfigurationWidget : public AttributeWidget
{
    Q_OBJECT

public:
    /// A quarter turn in radians, as the rotate button adds it.
    static constexpr float s_fQuarterTurn = 1.570795f;

    AttributeStampConfigurationWidget(QWidget *pParent, int iIndex, AttributeInstance<StampConfiguration> *pAttribute);

    AttributeInstance<StampConfiguration> *StampAttribute() const { return m_pAttribute; }
    int Index() const { return m_iIndex; }
    QGroupBox *MainGroup() { return &m_cMainGroup; }

public slots:
    /// Copies the attribute's value into the controls and refreshes the preview.
    void Update() override;
    /// Copies the controls into the attribute's value and the stamp's on flag.
    void OnChange();
    /// Turns the stamp by a quarter turn.
    void OnRotate();

protected:
    /// Makes the stamp picture that of the file, scaled to the preview; reads the file only
    /// when the file or the preview size changed. False for an empty file name.
    bool LoadImage(const QString &sFile);
    /// Shows the stamp picture flipped and turned as the value says.
    void UpdateImage();

private:
    /// The value's jitter amounts, in the order of the sliders.
    static std::array<float *, 5> Jitters(StampConfiguration &cValue);

    AttributeInstance<StampConfiguration> *m_pAttribute;
    int m_iIndex;
    QImage m_cStampImage;
    QString m_sImageFile;
    QGroupBox m_cMainGroup;
    bool m_bUpdating = false;
    QLabel *m_pPreview = nullptr;
    QGroupBox *m_pRandomize = nullptr;
    QToolButton *m_pOrient = nullptr;
    QToolButton *m_pRotate = nullptr;
    QToolButton *m_pFlipX = nullptr;
    QToolButton *m_pFlipY = nullptr;
    std::array<QSlider *, 5> m_aJitters{};
    QCheckBox *m_pFlipRandomizeX = nullptr;
    QCheckBox *m_pFlipRandomizeY = nullptr;
};

} // namespace kalvex
