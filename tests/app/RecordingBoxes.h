#pragma once
// Answers every message box of the kernel with Ok, without a modal loop, and records its
// icon, title and text, so that a test reads exactly which boxes a command showed.

#include "app/Interactivity.h"

#include <QtWidgets/QMessageBox>

#include <vector>

namespace kalvex::test {

class RecordingBoxes : public detail::MessageBoxPresenter
{
public:
    struct Box
    {
        QMessageBox::Icon m_eIcon;
        QString m_sTitle;
        QString m_sText;
    };

    RecordingBoxes() : m_pPrevious(detail::InstallMessageBoxPresenter(this)) {}
    ~RecordingBoxes() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    RecordingBoxes(const RecordingBoxes &) = delete;
    RecordingBoxes &operator=(const RecordingBoxes &) = delete;

    int Present(QMessageBox &cBox) override
    {
        m_aBoxes.push_back({cBox.icon(), cBox.windowTitle(), cBox.text()});
        return QMessageBox::Ok;
    }

    std::vector<Box> m_aBoxes;

private:
    detail::MessageBoxPresenter *m_pPrevious;
};

} // namespace kalvex::test
