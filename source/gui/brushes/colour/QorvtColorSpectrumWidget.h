#pragma once
// The HSL page of the colour picker: a spectrum field of hue against lightness above a
// saturation slider. Dragging either emits `interactiveEdit`; a release in the field, the
// slider's release, and a keyboard or wheel change of the slider emit `colorChanged`, always
// with alpha 1. `newColor` only shows a colour.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QWidget>

class QorvtColorSlider;
class QorvtColorSpectrumFrame;

class QorvtColorSpectrumWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtColorSpectrumWidget(QWidget *pParent = nullptr);

    QSize sizeHint() const override { return QSize(180, 180); }

    QorvtColorSpectrumFrame *spectrumFrame() const { return m_pFrame; }
    QorvtColorSlider *saturationSlider() const { return m_pSlider; }

signals:
    void colorChanged(const QorvtColor &c);
    void interactiveEdit(const QorvtColor &c);

public slots:
    void newColor(const QorvtColor &c);

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private slots:
    void colorChanged(int iHue, int iLightness);
    void interactiveEdit(int iHue, int iLightness);
    void interactiveEdit(int iSaturation);

private:
    void setSliderGradient(float fHue, float fLightness);
    /// Emits the settled colour if the slider moved while the pointer held it.
    void settleHeldSlider();

    QorvtColorSpectrumFrame *m_pFrame;
    QorvtColorSlider *m_pSlider;
    // The pointer holds the slider (from the press on, before the slider counts itself as down),
    // and the value moved meanwhile: the release then settles the colour once.
    bool m_bHeld = false;
    bool m_bMovedWhileHeld = false;
};
