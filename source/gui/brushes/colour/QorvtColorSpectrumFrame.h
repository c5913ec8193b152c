#pragma once
// A two-dimensional colour field of the colour library: every hue from top (0°) to bottom (360°)
// against HSL lightness from white at the left to black at the right, at full saturation, with
// a cross-hair at the chosen point. A press and every move of a drag report `interactiveEdit`,
// the release `newValues`; `setValues` only shows a point.
// Thread-safety: GUI thread only.

#include <QtGui/QPixmap>
#include <QtWidgets/QFrame>

class QorvtColorSpectrumFrame : public QFrame
{
    Q_OBJECT

public:
    explicit QorvtColorSpectrumFrame(QWidget *pParent = nullptr);

    /// Hue in degrees clamped to 0 to 360 and lightness clamped to 0 to 1, both stored truncated
    /// (the lightness as lightness × 255); repaints and emits nothing.
    void setValues(float fHue, float fLightness);

    /// Degrees, 0 to 360.
    int hue() const { return m_iHue; }
    /// Lightness × 255, 0 to 255.
    int lightness() const { return m_iLightness; }

signals:
    void interactiveEdit(int iHue, int iLightness);
    void newValues(int iHue, int iLightness);

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    /// Takes the values at a point relative to the contents' top-left corner.
    void setValuesAt(QPoint cRelative);
    QPoint clampedRelative(QPoint cPosition) const;

    QPixmap m_cMaster;
    QPixmap m_cScaled;
    int m_iHue = 0;
    int m_iLightness = 0;
    // The size the spectrum was last drawn at; the pointer mapping and the marker use it.
    int m_iWidth = 300;
    int m_iHeight = 300;
};
