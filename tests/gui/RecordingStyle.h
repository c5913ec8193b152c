#pragma once
// A base style for style tests: it draws nothing and records what it was asked to draw, so a
// test sees exactly the option (palette, rectangle, state) that the style under test passed on.

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtWidgets/QCommonStyle>
#include <QtWidgets/QStyleOption>

#include <vector>

namespace kalvex::test {

struct RecordedStyleCall
{
    bool m_bPrimitive;
    int m_iElement;
    int m_iOptionType;
    QPalette m_cPalette;
    QRect m_rRect;
    QStyle::State m_iState;
    QFont m_cPainterFont;
};

class RecordingStyle : public QCommonStyle
{
public:
    void drawPrimitive(PrimitiveElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                       const QWidget *) const override
    {
        Record(true, eElement, pOption, pPainter);
    }
    void drawControl(ControlElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                     const QWidget *) const override
    {
        Record(false, eElement, pOption, pPainter);
    }

    /// Pressed buttons shift their label by 2 pixels both ways, so a shift shows in a test.
    int pixelMetric(PixelMetric eMetric, const QStyleOption *pOption = nullptr,
                    const QWidget *pWidget = nullptr) const override
    {
        if (eMetric == PM_ButtonShiftHorizontal || eMetric == PM_ButtonShiftVertical)
            return 2;
        return QCommonStyle::pixelMetric(eMetric, pOption, pWidget);
    }

    /// The last call for the element, null when there was none.
    const RecordedStyleCall *Last(bool bPrimitive, int iElement) const
    {
        for (auto it = m_aCalls.rbegin(); it != m_aCalls.rend(); ++it)
            if (it->m_bPrimitive == bPrimitive && it->m_iElement == iElement)
                return &*it;
        return nullptr;
    }
    const RecordedStyleCall *LastPrimitive(PrimitiveElement eElement) const { return Last(true, eElement); }
    const RecordedStyleCall *LastControl(ControlElement eElement) const { return Last(false, eElement); }

    mutable std::vector<RecordedStyleCall> m_aCalls;

private:
    void Record(bool bPrimitive, int iElement, const QStyleOption *pOption, QPainter *pPainter) const
    {
        m_aCalls.push_back({bPrimitive, iElement, pOption->type, pOption->palette, pOption->rect, pOption->state,
                            pPainter ? pPainter->font() : QFont()});
    }
};

} // namespace kalvex::test
