#pragma once
// The colour library's integer slider (0 to 255 unless its owner sets another range): the
// groove is the colour gradient the component runs through, a thin marker stands at the value,
// and a left click sets the value where it lands.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtGui/QLinearGradient>
#include <QtWidgets/QSlider>

class QorvtColorSlider : public QSlider
{
    Q_OBJECT

public:
    /// White at the left, black at the right.
    explicit QorvtColorSlider(QWidget *pParent = nullptr);
    QorvtColorSlider(const QorvtColor &cFirst, const QorvtColor &cSecond, QWidget *pParent = nullptr);

    /// Gradient stop 0 becomes the first colour, stop 1 the second.
    void setColors(const QorvtColor &cFirst, const QorvtColor &cSecond);
    /// Replaces every stop of the gradient.
    void setStops(const QGradientStops &aStops);

public slots:
    /// Shows a value that came from elsewhere without emitting anything; signals blocked before stay blocked.
    void syncValueTo(int i);

protected:
    void paintEvent(QPaintEvent *pEvent) override;

private:
    QLinearGradient m_cGradient;
};
