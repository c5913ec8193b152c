// What the Latticer plug-in registers when it loads.
#include "KalvexLatticer.h"

#include "Plugin.h"

namespace kalvex {

ClassDesc KalvexLatticer::s_cMyClass(Latticer::StaticClass(), Latticer::StaticClass(), QStringLiteral("KalvexLatticer"),
                                     QStringLiteral("Latticer"), &KalvexLatticer::CreateInstances, 0, 0);

namespace {
const Plugin s_cLatticerPlugin(QStringLiteral("Latticer"), QStringLiteral("Preprocessed Face Count Reduction"),
                               QStringLiteral("Orvantis"), QString(), QStringLiteral(__DATE__ " " __TIME__), nullptr);

/// The preferences exist once the plug-in loader runs; a program that links the plug-in
/// directly gets them registered on the first link instead.
const bool s_bLatticerPreferences = (KalvexLatticer::RegisterPreferences(), true);
} // namespace

} // namespace kalvex
