/*
 * Keeps a palette as two parallel lists, colours and the labels that show them, and arranges the
 * labels in a grid inside a scrolled strip. A new colour is first appended to the colour list,
 * then given a label, and then the grid is rebuilt; loading does the rebuild once for the whole
 * batch. Deleting works on the selected label and finds its colour through the map. Files are read
 * and written as streamed XML, where the format attribute decides whether the bytes or the doubles
 * of a colour are stored, and the other representation is derived after reading.
 */
#include "gui/brushes/Swatches.h"

#include "app/Interactivity.h"
#include "foundation/RegularFile.h"
#include "gui/brushes/ClickableQLabel.h"
#include "gui/brushes/KineticScrollFilter.h"

#include "Kernel.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>
#include <QtCore/QtDebug>
#include <QtGui/QImage>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollArea>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The position in this table is the format number of a colour, used both to write the attribute
// and to recognise it, so reordering the entries changes the meaning of the numbers.
const char *const s_aFormats[] = {"RGB 8bit", "RGB 16bit", "RGB 32bit"};

/// A component of the file as a number; text that is no number, or no finite one, reads 0.
double Number(const QString &sText)
{
    bool bNumber = false;
    const double d = sText.trimmed().toDouble(&bNumber);
    return bNumber && std::isfinite(d) ? d : 0.0;
}

/// Elements nest at most this deep in a swatch file; the file's own structure needs three.
constexpr int s_iSwatchDepthLimit = 256;

/// The text of the element the reader has just started, with that of the elements inside it,
/// read up to its end element without recursion; a file nesting deeper than the limit is
/// stopped with an error.
QString ElementText(QXmlStreamReader &cReader, int iDepth)
{
    QString sText;
    // Starts at 1 for the element already open and ends when its own end element brings the count
    // to 0. The caller must therefore not expect to see that end element again. Raising an error
    // also ends the loop, since atEnd() is then true.
    for (int iInside = 1; iInside > 0 && !cReader.atEnd();)
    {
        const QXmlStreamReader::TokenType eToken = cReader.readNext();
        if (eToken == QXmlStreamReader::StartElement && ++iInside + iDepth > s_iSwatchDepthLimit)
            cReader.raiseError(QStringLiteral("elements nest deeper than %1 levels").arg(s_iSwatchDepthLimit));
        else if (eToken == QXmlStreamReader::EndElement)
            --iInside;
        else if (eToken == QXmlStreamReader::Characters || eToken == QXmlStreamReader::EntityReference)
            sText += cReader.text();
    }
    return sText;
}

} // namespace

Swatches::Swatches(QWidget *pParent) : QWidget(pParent)
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    m_pScrollArea = new QScrollArea(this);
    pLayout->addWidget(m_pScrollArea);
    m_pScroller = new KineticScrollFilter(this, m_pScrollArea);
    // The layout is installed before the scroller is handed to the area, as QScrollArea requires
    // for the contents to be sized and shown properly.
    m_pGrid = new QGridLayout(m_pScroller);
    m_pGrid->setSpacing(3);
    m_pScrollArea->setWidget(m_pScroller);
    m_pScrollArea->setWidgetResizable(true);
    // The two spacers have no fixed size, unlike the swatches, so they take up the spare room
    // below and to the right and the swatches stay packed at the top left.
    m_pBottomSpacer = new QWidget(m_pScroller);
    m_pBottomSpacer->setMinimumSize(1, 1);
    m_pRightSpacer = new QWidget(m_pScroller);
    m_pRightSpacer->setMinimumSize(1, 1);
    resize(600, 150);
}

Swatches::~Swatches()
{
    // The grid goes first, so that the swatches leave without a search of it each.
    delete m_pGrid;
    delete m_pPreview;
    qDeleteAll(m_aColours);
}

void Swatches::setC(Colour c)
{
    auto *pColour = new Colour(c);
    // The heap copy belongs to this list from here on; the label and the map only refer to it.
    m_aColours.append(pColour);
    addSwatch(pColour);
    layoutSwatches();
}

void Swatches::addSwatch(Colour *pColour)
{
    auto *pLabel = new ClickableQLabel(m_pScroller);
    QImage cPicture(128, 128, QImage::Format_RGB32);
    cPicture.fill(pColour->color.rgb());
    // Handed over, not copied: the label keeps the one full picture.
    pLabel->setImage(QPixmap::fromImage(std::move(cPicture)));
    pLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(pLabel, &ClickableQLabel::leftButtonClicked, this, &Swatches::imageLeftClicked);
    connect(pLabel, &ClickableQLabel::rightButtonClicked, this, &Swatches::imageRightClicked);
    // Callers add labels in the order of m_aColours, which keeps both lists parallel.
    m_aLabels.append(pLabel);
    m_aLabelColours.insert(pLabel, pColour);
    // A child made after its parent was shown stays hidden until shown itself; before that,
    // this only marks it to show with the parent.
    pLabel->show();
}

QSize Swatches::GridSize(int iCount, QSize cWidget, QSize cSwatch)
{
    // At least one row, so that a very low widget does not cause a division by zero below. A
    // widget 600 × 150 with swatches of 45 gives 110 / 48 = 2 rows; the 3 added to the swatch size
    // matches the grid's spacing.
    const int iRows = std::max(1, (cWidget.height() - 1 - 39) / (cSwatch.height() + 3));
    // The columns that hold the count, rounded up, or those that fit the width if that is more. In
    // the 2 rows above, 25 swatches need 13 columns although 560 / 48 = 11 fit, so the strip
    // becomes wider than the widget and scrolls.
    const int iColumns = std::max((iCount + iRows - 1) / iRows, (cWidget.width() - 1 - 39) / (cSwatch.width() + 3));
    return {iColumns, iRows};
}

void Swatches::layoutSwatches()
{
    // The size of the first label's pixmap stands for them all below, so there has to be one.
    if (m_aLabels.isEmpty())
        return;
    const QSize cGrid = GridSize(int(m_aLabels.size()), size(), m_aLabels.first()->pixmap().size());
    const int iRows = cGrid.height();
    // The grid is filled anew: the widgets are children of the scroller already, and placing
    // items directly avoids the search of the whole grid that adding a widget makes.
    while (m_pGrid->count() > 0)
        delete m_pGrid->takeAt(m_pGrid->count() - 1);
    // Fills column by column from row 1: with 2 rows, k = 5 lands in row 2, column 2. Deleting the
    // old items above left the widgets alone, since a QWidgetItem does not own its widget.
    for (int k = 0; k < m_aLabels.size(); ++k)
        m_pGrid->addItem(new QWidgetItem(m_aLabels[k]), k % iRows + 1, k / iRows);
    m_pGrid->addItem(new QWidgetItem(m_pBottomSpacer), iRows + 1, 0, 1, cGrid.width());
    m_pGrid->addItem(new QWidgetItem(m_pRightSpacer), 0, cGrid.width() + 1, iRows + 2, 1);
}

void Swatches::resizeEvent(QResizeEvent *pEvent)
{
    QWidget::resizeEvent(pEvent);
    layoutSwatches();
}

void Swatches::imageLeftClicked()
{
    delete m_pPreview;
    m_pPreview = nullptr;
    if (m_pSelected != nullptr)
        m_pSelected->setSelected(false);
    // Only a signal sets sender(); after a direct call it is null and the selection is simply
    // cleared.
    m_pSelected = qobject_cast<ClickableQLabel *>(sender());
    if (m_pSelected != nullptr)
        m_pSelected->setSelected(true);
}

void Swatches::imageRightClicked() {}

void Swatches::deleteColour()
{
    if (m_pSelected == nullptr)
        return;
    // Every reference to the label and its colour is dropped before either is deleted, because
    // layoutSwatches() dereferences the labels and the map uses the label as its key.
    m_aLabels.removeOne(m_pSelected);
    Colour *pColour = m_aLabelColours.take(m_pSelected);
    m_aColours.removeOne(pColour);
    delete pColour;
    delete m_pSelected;
    m_pSelected = nullptr;
    layoutSwatches();
}

void Swatches::warn(const QString &sTitle, const QString &sText) const
{
    // Where no message box can be presented, the text goes to the kernel's log as one line
    // instead.
    if (!kalvex::detail::CanPresentMessageBox())
    {
        kalvex::Kernel()->Log(sTitle + QStringLiteral(": ") + sText + QLatin1Char('\n'));
        return;
    }
    QMessageBox cBox(QMessageBox::Warning, sTitle, sText, QMessageBox::Ok);
    kalvex::detail::PresentMessageBox(cBox);
}

void Swatches::writeSwatches(QString sPath)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so leaving before
    // that keeps the old contents.
    QSaveFile cFile(sPath);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text))
    {
        warn(tr("File Failed To Open"), tr("%1 could not be written").arg(sPath));
        return;
    }
    QXmlStreamWriter cWriter(&cFile);
    cWriter.setAutoFormatting(true);
    cWriter.writeStartDocument();
    cWriter.writeStartElement(QStringLiteral("colour_palette"));
    for (const Colour *pColour : m_aColours)
    {
        // The clamped value indexes s_aFormats, so a format outside 0 to 2 cannot read past the
        // table.
        const int iFormat = std::clamp(pColour->format, 0, 2);
        cWriter.writeStartElement(QStringLiteral("colour"));
        cWriter.writeAttribute(QStringLiteral("format"), QLatin1String(s_aFormats[iFormat]));
        cWriter.writeTextElement(QStringLiteral("Name"), pColour->name);
        const int aBytes[] = {pColour->color.red(), pColour->color.green(), pColour->color.blue()};
        const double aDoubles[] = {pColour->r, pColour->g, pColour->b};
        const char *const aNames[] = {"Red", "Green", "Blue"};
        for (int i = 0; i < 3; ++i)
        {
            // Format 0 stores the bytes, the others the doubles. The 16-bit value is truncated,
            // not rounded: 0.5 · 65535 = 32767.5 is written as 32767.
            const QString sValue = iFormat == 0   ? QString::number(aBytes[i])
                                   : iFormat == 1 ? QString::number(int(aDoubles[i] * 65535))
                                                  : QString::number(aDoubles[i], 'f', 128);
            cWriter.writeTextElement(QLatin1String(aNames[i]), sValue);
        }
        cWriter.writeEndElement();
    }
    cWriter.writeEndElement();
    cWriter.writeEndDocument();
    // Only a complete document replaces the previous file.
    if (cWriter.hasError() || !cFile.commit())
        warn(tr("File Failed To Open"), tr("%1 could not be written").arg(sPath));
}

void Swatches::loadSwatches(QString sPath)
{
    QFile cFile(sPath);
    if (!kalvex::detail::OpenRegularFile(cFile, QIODevice::ReadOnly | QIODevice::Text))
    {
        warn(tr("File Failed To Open"), tr("%1 could not be opened").arg(sPath));
        return;
    }
    QXmlStreamReader cReader(&cFile);
    // Colours before this index have their labels already; only those from here on get one at the
    // end.
    const qsizetype iFirstNew = m_aColours.size();
    bool bInPalette = false;
    int iDepth = 0;
    while (!cReader.atEnd())
    {
        cReader.readNext();
        if (cReader.isEndElement())
            --iDepth;
        if (!cReader.isStartElement())
            continue;
        if (++iDepth > s_iSwatchDepthLimit)
        {
            cReader.raiseError(QStringLiteral("elements nest deeper than %1 levels").arg(s_iSwatchDepthLimit));
            break;
        }
        if (cReader.name() == QLatin1String("colour_palette"))
        {
            bInPalette = true;
            continue;
        }
        if (!bInPalette || cReader.name() != QLatin1String("colour"))
            continue;
        const QXmlStreamAttributes cAttributes = cReader.attributes();
        const QStringView sFormat = cAttributes.value(QLatin1String("format"));
        const int iFormat = int(std::find_if(std::begin(s_aFormats), std::end(s_aFormats),
                                             [&](const char *pFormat) { return sFormat == QLatin1String(pFormat); }) -
                                std::begin(s_aFormats));
        // find_if returns the end for an unknown format, which is index 3. The colour's children
        // are then passed over by the outer loop, which goes on counting their depth.
        if (iFormat > 2)
        {
            qDebug("Error format missing or incorrect.");
            continue;
        }
        // Made only once the whole element has been read: a colour cut off stays out.
        Colour cColour;
        cColour.format = iFormat;
        bool bComplete = false;
        // Counts the elements open inside the colour. An end element met at 0 is the colour's own;
        // if the input breaks off or fails earlier, bComplete stays false and the colour is
        // dropped.
        for (int iInside = 0; !cReader.atEnd();)
        {
            cReader.readNext();
            if (cReader.isEndElement() && iInside-- == 0)
            {
                bComplete = cReader.name() == QLatin1String("colour");
                break;
            }
            if (!cReader.isStartElement())
                continue;
            if (++iInside + iDepth > s_iSwatchDepthLimit)
            {
                cReader.raiseError(QStringLiteral("elements nest deeper than %1 levels").arg(s_iSwatchDepthLimit));
                break;
            }
            const QStringView sElement = cReader.name();
            const int iChannel = sElement == QLatin1String("Red")     ? 0
                                 : sElement == QLatin1String("Green") ? 1
                                 : sElement == QLatin1String("Blue")  ? 2
                                                                      : -1;
            if (sElement == QLatin1String("Name"))
            {
                cColour.name = ElementText(cReader, iDepth + iInside);
                // ElementText() has consumed the end element, so the count is lowered here;
                // otherwise the colour's own end would be taken for that of a child.
                --iInside;
            }
            else if (iChannel >= 0)
            {
                const double dValue = Number(ElementText(cReader, iDepth + iInside));
                --iInside;
                double *aDoubles[] = {&cColour.r, &cColour.g, &cColour.b};
                if (iFormat == 0)
                {
                    // The first clamp is done on the double, since converting a value beyond the
                    // range of int is undefined: 1e300 becomes 256 and then 255, −5 becomes −1 and
                    // then 0.
                    const int iByte = std::clamp(int(std::clamp(dValue, -1.0, 256.0)), 0, 255);
                    if (iChannel == 0)
                        cColour.color.setRed(iByte);
                    else if (iChannel == 1)
                        cColour.color.setGreen(iByte);
                    else
                        cColour.color.setBlue(iByte);
                }
                else
                    *aDoubles[iChannel] = std::clamp(iFormat == 1 ? dValue / 65535 : dValue, 0.0, 1.0);
            }
        }
        if (!bComplete)
            break;
        --iDepth; // the colour's end element was read here
        // Format 0 filled only the bytes and the other formats only the doubles, so the red, green
        // and blue of the other side are derived here.
        if (iFormat == 0)
            cColour.syncFromRgb();
        else
            cColour.applyRgb();
        m_aColours.append(new Colour(cColour));
    }
    // Reached after an error too, so the colours completed before it still get their swatches, and
    // the warning follows once they are laid out.
    for (qsizetype i = iFirstNew; i < m_aColours.size(); ++i)
        addSwatch(m_aColours[i]);
    layoutSwatches();
    if (cReader.hasError())
        warn(tr("Load Swatches File"),
             tr("%1: %2 (line %3)").arg(sPath, cReader.errorString()).arg(cReader.lineNumber()));
}
