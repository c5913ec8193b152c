#pragma once
// The one application object of this suite, the one the program makes (it owns the
// translators the setup dialog switches), on the offscreen platform unless the test command
// chose one; and a message box presenter that records each box and answers as told.

#include "app/Interactivity.h"
#include "app/KalvexApplication.h"

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <vector>

namespace kalvex::test {

inline KalvexApplication &SetupApplication()
{
    if (!KalvexApplication::Instance())
    {
        static int s_iArgc = 1;
        static char s_aName[] = "test_guisetup";
        static char *s_aArgv[] = {s_aName, nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new KalvexApplication(s_iArgc, s_aArgv);
    }
    return *KalvexApplication::Instance();
}

class AnsweringPresenter : public detail::MessageBoxPresenter
{
public:
    struct Box
    {
        QString m_sTitle;
        QString m_sText;
        QWidget *m_pParent;
        int m_iDefault;
        int m_iEscape;
    };

    explicit AnsweringPresenter(int iAnswer = QMessageBox::Yes)
        : m_iAnswer(iAnswer), m_pPrevious(detail::InstallMessageBoxPresenter(this))
    {
    }
    ~AnsweringPresenter() override { detail::InstallMessageBoxPresenter(m_pPrevious); }

    int Present(QMessageBox &cBox) override
    {
        QAbstractButton *pEscape = cBox.escapeButton();
        m_aBoxes.push_back({cBox.windowTitle(), cBox.text(), cBox.parentWidget(), int(cBox.standardButton(cBox.defaultButton())),
                            pEscape ? int(cBox.standardButton(pEscape)) : 0});
        return m_iAnswer;
    }

    int m_iAnswer;
    std::vector<Box> m_aBoxes;

private:
    detail::MessageBoxPresenter *m_pPrevious;
};

} // namespace kalvex::test
