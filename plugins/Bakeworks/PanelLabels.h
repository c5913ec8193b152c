#pragma once
// The small widgets the extraction panels and dialog share: bold labels and separator lines.

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace kalvex::bakeworks {

/// A parentless label in its own font made bold.
inline QLabel *BoldLabel(const QString &sText)
{
    auto *pLabel = new QLabel(sText);
    QFont cFont = pLabel->font();
    cFont.setWeight(QFont::Bold);
    pLabel->setFont(cFont);
    return pLabel;
}

inline QFrame *HorizontalLine()
{
    auto *pLine = new QFrame();
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    return pLine;
}

} // namespace kalvex::bakeworks
