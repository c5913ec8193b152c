#pragma once
/// \file Plugin.h
/// The registration record of a plug-in library.

#include "Store.h"

#include <QtCore/QString>

namespace kalvex {

/// Each plug-in defines one static record; its constructor, run while the library loads,
/// appends a copy to the framework's list of plug-in records (`s_aPlugins`), in load order.
/// The main window calls the records' initialisation functions once every plug-in is loaded.
/// Thread-safety: records are added while libraries load, on the GUI thread.
class Plugin
{
public:
    using InitializeFunction = void (*)();

    /// An empty record, not listed.
    Plugin() = default;
    /// Fills the record (folder and version empty) and appends a copy to the list; when the
    /// list cannot grow, the copy is left out without a report.
    Plugin(const QString &sName, const QString &sDescription, const QString &sAuthor, const QString &sURL,
           const QString &sBuildTime, InitializeFunction pInitialize);
    Plugin(const Plugin &) = default;
    Plugin &operator=(const Plugin &) = default;
    ~Plugin() = default;

    QString m_sName;
    QString m_sDescription;
    QString m_sAuthor;
    QString m_sURL;
    QString m_sBuildTime;
    /// Absolute folder the library was loaded from, set by the loader; empty before.
    QString m_sFolder;
    /// Called once all plug-ins are loaded; may be null.
    InitializeFunction m_pInitialize = nullptr;
    QString m_sVersion;

    /// Sets the version of every listed record whose name is exactly the name.
    static void SetVersion(const QString &sName, const QString &sVersion);

    /// Every plug-in record, in the order the constructors ran ("plugin store").
    static Store<Plugin> s_aPlugins;
};

} // namespace kalvex
