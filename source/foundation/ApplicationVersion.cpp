#include "foundation/ApplicationVersion.h"

namespace kalvex {

QString ApplicationTitle()
{
    // A version text that starts with its number gets a blank before it ("Kalvex 0.1.0");
    // one that brings its own separator keeps it.
    const QString sVersion = detail::ApplicationVersion();
    const bool bBlank = !sVersion.isEmpty() && sVersion.at(0).isLetterOrNumber();
    return QStringLiteral("Kalvex") + (bBlank ? QStringLiteral(" ") : QString()) + sVersion;
}

QString ApplicationVersion()
{
    return detail::ApplicationVersionFolder();
}

QString VersionText()
{
    return detail::ApplicationVersionFolder();
}

} // namespace kalvex

namespace kalvex::detail {
namespace {

QString &VersionText()
{
    static QString s_sVersion;
    return s_sVersion;
}

} // namespace

QString ApplicationVersion()
{
    const QString &sVersion = VersionText();
    return sVersion.isEmpty() ? QStringLiteral(KALVEX_APP_VERSION) : sVersion;
}

void SetApplicationVersion(const QString &sVersion)
{
    VersionText() = sVersion;
}

QString ApplicationVersionFolder()
{
    return ApplicationVersion() + QStringLiteral("-x64");
}

} // namespace kalvex::detail
