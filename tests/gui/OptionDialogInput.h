#pragma once
// What a user does to an option dialog: retype a field, and answer its message boxes (without
// a modal loop, keeping their texts).

#include "app/Interactivity.h"

#include <QtCore/QStringList>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

namespace kalvex::test {

/// Replaces the field's text as typed: all of it selected and erased, then the new text.
inline void Retype(QLineEdit &cField, const QString &sText)
{
    cField.selectAll();
    QTest::keyClick(&cField, Qt::Key_Backspace);
    QTest::keyClicks(&cField, sText);
}

class RecordingPresenter : public detail::MessageBoxPresenter
{
public:
    RecordingPresenter() : m_pPrevious(detail::InstallMessageBoxPresenter(this)) {}
    ~RecordingPresenter() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    RecordingPresenter(const RecordingPresenter &) = delete;
    RecordingPresenter &operator=(const RecordingPresenter &) = delete;

    int Present(QMessageBox &cBox) override
    {
        m_aTexts << cBox.text();
        return QMessageBox::Ok;
    }

    QStringList m_aTexts;

private:
    detail::MessageBoxPresenter *m_pPrevious;
};

} // namespace kalvex::test
