// The hotkey editor over 400 functions: building the rows, and one edit read back by the
// editor (every row compared, one stored), beside composing the 400 row codes alone.
#include "gui/GuiApplication.h"
#include "gui/dialogs/HotkeyEditor.h"
#include "interaction/GUIInterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int s_iFunctions = 400;

void Ignore(const QString &) {}

struct Editor400
{
    Editor400()
    {
        kalvex::test::GuiApplication();
        GUI::HotkeyEditor::SetAnnouncer(&Ignore);
        m_pInterface = std::make_unique<GUI::Interface>();
        kalvex::Store<GUI::Handler> &aTable = m_pInterface->Events().table;
        aTable.SetItemCount(0);
        // Distinct codes: a letter with one of 16 modifier and button sets, some without a key.
        for (int i = 0; i < s_iFunctions; ++i)
            aTable.Add({i % 7 == 0 ? 0 : 0x41 + i % 26 + ((i / 26) << 16 & 0xF0000), QStringLiteral("Function %1").arg(i, 3, 10, QLatin1Char('0'))});
        m_pEditor = std::make_unique<GUI::HotkeyEditor>(nullptr, QStringLiteral("Hotkeys"));
    }
    ~Editor400() { GUI::HotkeyEditor::SetAnnouncer(nullptr); }

    std::unique_ptr<GUI::Interface> m_pInterface;
    std::unique_ptr<GUI::HotkeyEditor> m_pEditor;
};

Editor400 &Fixture()
{
    static Editor400 s_cFixture;
    return s_cFixture;
}

void BM_BuildRows400(benchmark::State &cState)
{
    Editor400 &cFixture = Fixture();
    auto *pScroll = cFixture.m_pEditor->findChild<QScrollArea *>(QStringLiteral("scrollarea"));
    // As a preset switch does: the new rows replace the old ones, which are deleted; then
    // the events the program's loop would handle (the layouts' requests).
    for (auto _ : cState)
    {
        pScroll->setWidget(cFixture.m_pEditor->BuildRows());
        QCoreApplication::sendPostedEvents();
    }
    cState.SetLabel("ms per build");
}
BENCHMARK(BM_BuildRows400)->Unit(benchmark::kMillisecond);

void BM_EditThenOnOK400(benchmark::State &cState)
{
    Editor400 &cFixture = Fixture();
    QLineEdit *pKey = cFixture.m_pEditor->findChild<QScrollArea *>(QStringLiteral("scrollarea"))
                          ->widget()
                          ->findChild<QLineEdit *>(QStringLiteral("Function 007"));
    bool bEven = false;
    for (auto _ : cState)
    {
        {
            const QSignalBlocker cBlocker(pKey);
            pKey->setText((bEven = !bEven) ? QStringLiteral("pgup") : QStringLiteral("pgdn"));
        }
        cFixture.m_pEditor->OnOK();
    }
    cState.SetLabel("ms per edit");
}
BENCHMARK(BM_EditThenOnOK400)->Unit(benchmark::kMillisecond);

void BM_ComposeCodes400(benchmark::State &cState)
{
    const QString aTexts[] = {QStringLiteral("q"), QStringLiteral("pgdn"), QString(), QStringLiteral("mwheel")};
    for (auto _ : cState)
    {
        int32_t iSum = 0;
        for (int i = 0; i < s_iFunctions; ++i)
            iSum += GUI::HotkeyEditor::RowCode(aTexts[i % 4], (i & 7) << 16);
        benchmark::DoNotOptimize(iSum);
    }
    cState.SetLabel("ms per 400 codes");
}
BENCHMARK(BM_ComposeCodes400)->Unit(benchmark::kMillisecond);

} // namespace
