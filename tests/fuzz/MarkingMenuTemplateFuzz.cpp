// libFuzzer target of the marking-menu and hot box templates: arbitrary bytes are read as a
// template file, every template it gives is built, and the same bytes are read as the hot
// box's buttons. A crash, a sanitizer report or an exception is a finding.
#include "FuzzHarness.h"
#include "gui/widgets/Hotbox.h"
#include "gui/widgets/MarkingMenuManager.h"

#include <QtCore/QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int s_iArgc = 1;
    static char s_aName[] = "fuzz_marking_menu_template";
    static char *s_aArgv[] = {s_aName, nullptr};
    static QCoreApplication s_cApplication(s_iArgc, s_aArgv);
    fuzz::SetUp(QStringLiteral("%1/kalvex-radialcmd-fuzz-%2.xml"));
    fuzz::RemoveInputFileAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    GUI::MarkingMenuManager &cManager = GUI::MarkingMenuManager::Instance();
    cManager.LoadTemplateFile(fuzz::InputFile());
    for (bool bContext : {false, true})
        for (const QString &sName : cManager.TemplateNames(bContext))
        {
            std::unique_ptr<GUI::MarkingMenuInstance> pMenu = cManager.CreateMarkingMenu(sName);
            if (!pMenu)
                std::abort();
            for (const QString &sItem : pMenu->ItemNames())
                pMenu->AddItem(sItem, sItem + QLatin1Char('+'), sItem, QStringLiteral("dontCare"));
        }
    GUI::Hotbox::ReadTemplate(fuzz::InputFile());
    // The next input starts from no templates: the manager reads an empty folder again.
    cManager.LoadTemplates();
    return 0;
}
