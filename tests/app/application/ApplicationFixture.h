#pragma once
// The one application object of this suite, made on first use on the offscreen platform
// (unless the test command chose one), and a usage module that records what it is told.

#include "InsightModule.h"
#include "app/KalvexApplication.h"

#include <QtCore/QStringList>

namespace kalvex::test {

inline KalvexApplication &Application()
{
    if (!KalvexApplication::Instance())
    {
        static int s_iArgc = 1;
        static char s_aName[] = "test_application";
        static char *s_aArgv[] = {s_aName, nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new KalvexApplication(s_iArgc, s_aArgv);
    }
    return *KalvexApplication::Instance();
}

class RecordingInsight : public InsightModule
{
public:
    RecordingInsight() : m_pPrevious(Install(this)) {}
    ~RecordingInsight() override { Install(m_pPrevious); }

    void ReportMouseClick() override { m_aCalls << QStringLiteral("click"); }
    void ShowOptInDialog(bool bStartup) override { m_aCalls << QStringLiteral("opt-in %1").arg(bStartup); }
    void CheckPreviousClose() override { m_aCalls << QStringLiteral("previous close"); }

    QStringList m_aCalls;

private:
    InsightModule *m_pPrevious;
};

} // namespace kalvex::test
