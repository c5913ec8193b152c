// The picker's widgets: the sections, the relay of every page's colour to all the others, the
// settings and the saved position.
#include "gui/brushes/colour/QorvtColorBlendWidget.h"
#include "gui/brushes/colour/QorvtColorHistoryWidget.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"
#include "gui/brushes/colour/QorvtColorRingWidget.h"
#include "gui/brushes/colour/QorvtColorSpectrumWidget.h"
#include "gui/brushes/colour/QorvtFrameLayout.h"
#include "gui/brushes/colour/QorvtHSVInputWidget.h"
#include "gui/brushes/colour/QorvtImageColorWidget.h"
#include "gui/brushes/colour/QorvtLayoutWidget.h"
#include "gui/brushes/colour/QorvtPaletteWidget.h"
#include "gui/brushes/colour/QorvtRGBInputWidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QString Text(const char *pText)
{
    return QCoreApplication::translate("ColorPicker", pText);
}

// The group and keys are shared by `createWidgets`, which reads them, and `hideEvent`, which
// writes them; changing one drops the tab choice users have stored.
const QString s_sGroup = QStringLiteral("ColorPicker");
const QString s_sWheelTab = QStringLiteral("ColorRingActiveTab");
const QString s_sNumericTab = QStringLiteral("NumericInputActiveTab");

/// A titled section of the dialog's layout; collapsible.
QorvtFrameLayout *AddSection(QVBoxLayout &cLayout, QWidget *pParent, const char *pTitle)
{
    // The host is the frame's parent, so callers reach it through `parentWidget()` to put widgets
    // into the section.
    auto *pHost = new QorvtLayoutWidget(pParent);
    auto *pFrame = new QorvtFrameLayout(pHost);
    pFrame->setTitle(Text(pTitle));
    pFrame->setCollapsible(true);
    cLayout.addWidget(pHost);
    return pFrame;
}

} // namespace

// The order of steps matters. The layout comes first because `createSections` fetches it through
// `layout()`, the history strip supplies the swatch, and all pages must exist before
// `connectPages` looks them up by type. The stored tabs are selected last, once there are pages to
// select.
void QorvtColorPicker::createWidgets()
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    // The dialog follows its size hint, so it can shrink and grow as sections collapse and expand;
    // the user cannot resize it.
    pLayout->setSizeConstraint(QLayout::SetFixedSize);

    auto *pHistoryBox = new QGroupBox(Text("Color History"), this);
    auto *pHistoryLayout = new QVBoxLayout(pHistoryBox);
    pHistoryLayout->setContentsMargins(0, 0, 0, 0);
    m_pHistory = new QorvtColorHistoryWidget(pHistoryBox);
    pHistoryLayout->addWidget(m_pHistory);
    // The swatch is part of the history strip, not a separate widget. Setting it is what lets the
    // base class begin to emit, as its methods test this pointer.
    m_pSwatch = m_pHistory->swatch();
    pLayout->addWidget(pHistoryBox);

    createSections();

    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    pButtons->setContentsMargins(2, 0, 2, 2);
    // A modeless picker has been writing colours while open, so its buttons speak of finishing and
    // reverting; a modal one keeps the standard texts. The modality must therefore be set before
    // the widgets are made.
    if (windowModality() == Qt::NonModal)
    {
        pButtons->button(QDialogButtonBox::Ok)->setText(Text("Done"));
        pButtons->button(QDialogButtonBox::Cancel)->setText(Text("Revert"));
    }
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QorvtColorPicker::revertAndClose);
    // Tied before `connectPages`, and Qt calls slots in the order of connection, so the target is
    // written before the pages are refreshed. `interactiveEdit` has no such tie here: a drag on a
    // page reaches the target when it settles.
    connect(this, &QorvtColorPickerBase::colorChanged, this, &QorvtColorPicker::SetColor);
    // A rejection that comes through `QDialog::reject`, such as the Escape key, arrives here by
    // way of `rejectColor` and writes the swatch's initial colour to the target.
    connect(this, &QorvtColorPickerBase::colorRejected, this, &QorvtColorPicker::SetColor);

    connectPages();

    QSettings cSettings;
    cSettings.beginGroup(s_sGroup);
    m_pWheelFrame->setCollapsed(false);
    m_pNumericFrame->setCollapsed(true);
    m_pPaletteFrame->setCollapsed(true);
    // Without a stored value the first pages, Ring and RGB, are selected.
    m_pWheelTabs->setCurrentIndex(cSettings.value(s_sWheelTab, 0).toInt());
    m_pNumericTabs->setCurrentIndex(cSettings.value(s_sNumericTab, 0).toInt());
}

void QorvtColorPicker::createSections()
{
    // The cast relies on `createWidgets` having installed a `QVBoxLayout` on the dialog.
    auto &cLayout = *static_cast<QVBoxLayout *>(layout());

    m_pWheelFrame = AddSection(cLayout, this, "Color Wheel");
    m_pWheelTabs = new QTabWidget(m_pWheelFrame->parentWidget());
    auto *pRing = new QorvtColorRingWidget(m_pWheelTabs);
    pRing->setObjectName(QStringLiteral("Color Ring"));
    m_pWheelTabs->addTab(pRing, Text("Ring"));
    auto *pSpectrum = new QorvtColorSpectrumWidget(m_pWheelTabs);
    pSpectrum->setObjectName(QStringLiteral("Spectrum"));
    m_pWheelTabs->addTab(pSpectrum, Text("Spectrum"));
    auto *pImage = new QorvtImageColorWidget(m_pWheelTabs);
    pImage->setObjectName(QStringLiteral("Image"));
    m_pWheelTabs->addTab(pImage, Text("Image"));
    auto *pBlend = new QorvtColorBlendWidget(m_pWheelTabs);
    pBlend->setObjectName(QStringLiteral("Blend"));
    m_pWheelTabs->addTab(pBlend, Text("Blend"));

    m_pNumericFrame = AddSection(cLayout, this, "Numeric Input");
    m_pNumericTabs = new QTabWidget(m_pNumericFrame->parentWidget());
    m_pNumericTabs->addTab(new QorvtRGBInputWidget(m_pNumericTabs), Text("RGB"));
    // The HSV input sits in a plain page with its own layout; `findChild` still finds it, since it
    // searches through all levels.
    auto *pHsvPage = new QWidget(m_pNumericTabs);
    (new QHBoxLayout(pHsvPage))->addWidget(new QorvtHSVInputWidget(pHsvPage));
    m_pNumericTabs->addTab(pHsvPage, Text("HSV"));

    m_pPaletteFrame = AddSection(cLayout, this, "Color Palettes");
    // Widgets made inside a section's host join its frame.
    new QorvtPaletteWidget(m_pPaletteFrame->parentWidget());
}

// The dialog's own signals are the hub: a page's signal is connected to the dialog's signal of the
// same meaning, which fans out to the slots of the pages, the sender included. Releasing a drag on
// the ring, for example, emits the dialog's `colorChanged`, which updates the target, history,
// ring, spectrum, blend, RGB, HSV and palette. A slot connected to `colorChanged` must therefore
// not emit that signal in turn, or the relay would recurse without end.
void QorvtColorPicker::connectPages()
{
    using Base = QorvtColorPickerBase;
    QorvtColorHistoryWidget *pHistory = m_pHistory;
    // Connected inside `createWidgets`, and so in time for the initial colour that `setupPicker`
    // emits right after it.
    connect(this, &Base::initialColor, m_pSwatch, &QorvtColorPickerSwatch::setInitialColor);
    connect(pHistory, &QorvtColorHistoryWidget::colorChanged, this, &Base::colorChanged);
    connect(this, &Base::colorChanged, pHistory, &QorvtColorHistoryWidget::newColor);
    connect(this, &Base::interactiveEdit, pHistory, &QorvtColorHistoryWidget::colorChanging);
    connect(this, &Base::colorAccepted, pHistory, &QorvtColorHistoryWidget::acceptColor);
    connect(this, &QorvtColorPicker::eyeDropperBtnReleased, pHistory, &QorvtColorHistoryWidget::eyeDropperBtnReleased);
    connect(this, &QorvtColorPicker::eyeDropperBtnPressed, pHistory, &QorvtColorHistoryWidget::eyeDropperBtnPressed);
    connect(this, &QorvtColorPicker::switchQueueUpdate, pHistory, &QorvtColorHistoryWidget::switchQueueUpdate);

    // The lookups go by type alone and take the first match, so the dialog must hold one widget of
    // each of these types, created before this runs. A second ring would stay unconnected.
    auto *pRing = findChild<QorvtColorRingWidget *>();
    connect(pRing, &QorvtColorRingWidget::colorChanged, this, &Base::colorChanged);
    connect(this, &Base::colorChanged, pRing, &QorvtColorRingWidget::newColor);
    // The ring keeps no separate starting colour, so the initial colour is simply shown; the RGB
    // and HSV inputs have a slot of their own for it.
    connect(this, &Base::initialColor, pRing, &QorvtColorRingWidget::newColor);
    connect(pRing, &QorvtColorRingWidget::interactiveEdit, this, &Base::interactiveEdit);
    // The ring gets its own edits back this way and depends on it: during a drag it drops its
    // square picture and rebuilds it when the colour returns.
    connect(this, &Base::interactiveEdit, pRing, &QorvtColorRingWidget::colorChanging);

    auto *pSpectrum = findChild<QorvtColorSpectrumWidget *>();
    // The spectrum follows settled and initial colours but not the running edits of other pages.
    connect(this, &Base::colorChanged, pSpectrum, &QorvtColorSpectrumWidget::newColor);
    connect(this, &Base::initialColor, pSpectrum, &QorvtColorSpectrumWidget::newColor);
    // Signal and slot names are overloaded here, so `qOverload` has to pick the variant that
    // carries a `QorvtColor`.
    connect(pSpectrum, qOverload<const QorvtColor &>(&QorvtColorSpectrumWidget::colorChanged), this, &Base::colorChanged);
    connect(pSpectrum, qOverload<const QorvtColor &>(&QorvtColorSpectrumWidget::interactiveEdit), this,
            &Base::interactiveEdit);

    // The image page is a source only; nothing is sent back to it.
    auto *pImage = findChild<QorvtImageColorWidget *>();
    connect(pImage, &QorvtImageColorWidget::colorChanged, this, &Base::colorChanged);
    connect(pImage, &QorvtImageColorWidget::interactiveEdit, this, &Base::interactiveEdit);

    auto *pBlend = findChild<QorvtColorBlendWidget *>();
    connect(pBlend, &QorvtColorBlendWidget::colorChanged, this, &Base::colorChanged);
    connect(pBlend, &QorvtColorBlendWidget::interactiveEdit, this, &Base::interactiveEdit);
    connect(this, &Base::colorChanged, pBlend, &QorvtColorBlendWidget::newColor);

    auto *pRgb = findChild<QorvtRGBInputWidget *>();
    connect(pRgb, &QorvtRGBInputWidget::colorChanged, this, &Base::colorChanged);
    connect(pRgb, &QorvtRGBInputWidget::interactiveEdit, this, &Base::interactiveEdit);
    connect(this, &Base::colorChanged, pRgb, &QorvtRGBInputWidget::newColor);
    // Both running and settled colours go to the same slot, so the numbers keep pace with a drag
    // on another page.
    connect(this, &Base::interactiveEdit, pRgb, &QorvtRGBInputWidget::newColor);
    connect(this, &Base::initialColor, pRgb, &QorvtRGBInputWidget::setInitialColor);

    auto *pHsv = findChild<QorvtHSVInputWidget *>();
    connect(pHsv, &QorvtHSVInputWidget::colorChanged, this, &Base::colorChanged);
    connect(pHsv, qOverload<QorvtColor>(&QorvtHSVInputWidget::interactiveEdit), this, &Base::interactiveEdit);
    connect(this, &Base::colorChanged, pHsv, &QorvtHSVInputWidget::newColor);
    connect(this, &Base::interactiveEdit, pHsv, &QorvtHSVInputWidget::newColor);
    connect(this, &Base::initialColor, pHsv, &QorvtHSVInputWidget::setInitialColor);

    auto *pPalette = findChild<QorvtPaletteWidget *>();
    connect(pPalette, &QorvtPaletteWidget::colorChanged, this, &Base::colorChanged);
    // The palette does not listen to `initialColor`; it learns the opening colour from the
    // `colorChanged` that `showEvent` emits.
    connect(this, &Base::colorChanged, pPalette, &QorvtPaletteWidget::newColor);
}

// Each show sends the initial colour through the full relay, which also reaches the pages that
// listen to `colorChanged` alone, and writes it to the target through `SetColor`. The two
// `switchQueueUpdate` signals must enclose it: the connections are direct within the GUI thread,
// so the history strip gets false, then the colour, then true.
void QorvtColorPicker::showEvent(QShowEvent *pEvent)
{
    QorvtColorPickerBase::showEvent(pEvent);
    emit switchQueueUpdate(false);
    emit colorChanged(m_cInitialColor);
    emit switchQueueUpdate(true);
    // A null point, the default, means that no position has been saved, and the dialog stays where
    // it was placed.
    if (!m_cSavedPosition.isNull())
        move(m_cSavedPosition);
}

void QorvtColorPicker::hideEvent(QHideEvent *pEvent)
{
    QorvtColorPickerBase::hideEvent(pEvent);
    // Kept in the object and not in the settings, so the position lasts as long as this dialog
    // does.
    m_cSavedPosition = pos();
    // Before `createWidgets` there are no tabs or frames to read, and the stored settings stay as
    // they are.
    if (!m_pWheelTabs)
        return;
    QSettings cSettings;
    cSettings.beginGroup(s_sGroup);
    cSettings.setValue(s_sWheelTab, m_pWheelTabs->currentIndex());
    cSettings.setValue(s_sNumericTab, m_pNumericTabs->currentIndex());
    cSettings.setValue(QStringLiteral("ColorRingCollapseState"), m_pWheelFrame->isCollapsed());
    cSettings.setValue(QStringLiteral("NumericInputCollapseState"), m_pNumericFrame->isCollapsed());
    cSettings.setValue(QStringLiteral("PalletsCollapseState"), m_pPaletteFrame->isCollapsed());
}
