#include "PushButtonSlider.h"

#include "Kernel.h"
#include "Scene.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

namespace {

constexpr int s_iPopupHeight = 120;
constexpr int s_iPopupMaximum = 100;
/// Of the changes during one press, the first and every this many after it are reported at once.
constexpr int s_iReportEvery = 5;
constexpr int s_iThrottleMs = 100;

void AnnounceSceneChange()
{
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        pScene->ContentChanged();
}

} // namespace

PushButtonSlider::Slider::Slider(Qt::Orientation eOrientation, QWidget *pParent)
    : QSlider(eOrientation, pParent)
{
}

QPoint PushButtonSlider::Slider::HandleCentre() const
{
    QStyleOptionSlider cOption;
    initStyleOption(&cOption);
    return style()->subControlRect(QStyle::CC_Slider, &cOption, QStyle::SC_SliderHandle, this).center();
}

void PushButtonSlider::Slider::paintEvent(QPaintEvent *pEvent)
{
    QSlider::paintEvent(pEvent);
    QPainter cPainter(this);
    cPainter.setPen(palette().color(QPalette::Dark));
    cPainter.setBrush(Qt::NoBrush);
    cPainter.drawRect(0, 0, width() - 1, height() - 1);
}

PushButtonSlider::PushButtonSlider(QWidget *pParent, Qt::Orientation eOrientation)
    : QPushButton(pParent)
    , orientation(eOrientation)
{
    setIcon(QIcon(QStringLiteral("Icons/buttonSliderIcon.png")));
    throttleTimer.setSingleShot(true);
    // Connected once here: a connection per press would report each held-back change once
    // for every press so far.
    connect(&throttleTimer, &QTimer::timeout, this, &PushButtonSlider::Timeout);
}

PushButtonSlider::~PushButtonSlider() = default;

void PushButtonSlider::setValue(int iValue)
{
    value = iValue;
}

void PushButtonSlider::Forward(const QMouseEvent &cEvent)
{
    const QPointF cGlobal = cEvent.globalPosition();
    QMouseEvent cCopy(cEvent.type(), popup->mapFromGlobal(cGlobal), cGlobal, cEvent.button(), cEvent.buttons(),
                      cEvent.modifiers());
    // Straight to the handler: the event filter must not take it for a release on the pop-up.
    static_cast<QObject *>(popup.data())->event(&cCopy);
}

void PushButtonSlider::ClosePopup()
{
    popup->close();
    popup->deleteLater();
    popup = nullptr;
}

void PushButtonSlider::mousePressEvent(QMouseEvent *pEvent)
{
    QPushButton::mousePressEvent(pEvent);
    if (!popup)
    {
        popup = new Slider(orientation, this);
        popup->setMaximum(s_iPopupMaximum);
        popup->setFixedHeight(s_iPopupHeight);
        popup->setValue(value);
        popup->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        connect(popup.data(), &QSlider::valueChanged, this, &PushButtonSlider::OnValueChanged);
        popup->setGeometry(QRect(QPoint(0, 0), popup->sizeHint()));
        // The handle goes under the cursor, so that the drag starts on it.
        const QPoint cHandle = popup->mapToGlobal(popup->HandleCentre());
        popup->move(popup->pos() + pEvent->globalPosition().toPoint() - cHandle);
        popup->show();
        Forward(*pEvent);
        popup->installEventFilter(this);
    }
    changeCount = 0;
}

void PushButtonSlider::mouseMoveEvent(QMouseEvent *pEvent)
{
    QPushButton::mouseMoveEvent(pEvent);
    if (popup)
    {
        Forward(*pEvent);
        // The button lets moves outside itself go to its parents; the drag belongs to the
        // slider, so a view below must not select rows with it.
        pEvent->accept();
    }
}

void PushButtonSlider::mouseReleaseEvent(QMouseEvent *pEvent)
{
    QPushButton::mouseReleaseEvent(pEvent);
    throttleTimer.stop();
    if (!popup)
        return;
    emit valueChanged(popup->value());
    Forward(*pEvent);
    pEvent->accept();
    if (pEvent->type() == QEvent::MouseButtonRelease)
        ClosePopup();
    AnnounceSceneChange();
}

bool PushButtonSlider::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (popup && pWatched == popup && pEvent->type() == QEvent::MouseButtonRelease)
        ClosePopup();
    return false;
}

void PushButtonSlider::Timeout()
{
    if (popup)
        emit valueChanged(popup->value());
}

void PushButtonSlider::OnValueChanged(int iValue)
{
    throttleTimer.stop();
    if (changeCount++ % s_iReportEvery == 0)
        emit valueChanged(iValue);
    else
        throttleTimer.start(s_iThrottleMs);
}
