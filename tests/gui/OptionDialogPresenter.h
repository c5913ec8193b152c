#pragma once
// Answers the message boxes of an option dialog without a modal loop and keeps their texts.

#include "app/Interactivity.h"

#include <QtCore/QStringList>
#include <QtWidgets/QMessageBox>

namespace kalvex::test {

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
