// The named functions the main window runs itself: expert mode, full screen and movie
// recording. Each display toggle refreshes the menus' check marks.
#include "app/Kalvex.h"

#include "interaction/FunctionTable.h"

namespace {

constexpr const char *s_aWindowFunctions[] = {"Expert mode", "Full screen", "Record movie"};

} // namespace

void Kalvex::RegisterWindowFunctions()
{
    using kalvex::detail::FunctionTable;
    UnregisterWindowFunctions();
    FunctionTable::Register(QStringLiteral("Expert mode"), [this](int iKind) {
        if (iKind == kalvex::detail::fekMenuCommand)
            ToggleExpertMode();
    });
    FunctionTable::Register(QStringLiteral("Full screen"), [this](int iKind) {
        if (iKind != kalvex::detail::fekMenuCommand)
            return;
        if (isFullScreen())
            showNormal();
        else
            showFullScreen();
        UpdateMenuChecks();
    });
    FunctionTable::Register(QStringLiteral("Record movie"), [this](int iKind) {
        if (iKind == kalvex::detail::fekMenuCommand)
            StartMovieRecording();
    });
}

void Kalvex::UnregisterWindowFunctions()
{
    for (const char *pName : s_aWindowFunctions)
        kalvex::detail::FunctionTable::Unregister(QLatin1String(pName));
}
