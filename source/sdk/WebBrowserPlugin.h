#pragma once
/// \file WebBrowserPlugin.h
/// The window plug-in of an embedded web browser.

#include "WindowPlugin.h"

#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QStringList>

namespace kalvex {

/// A window plug-in that shows web pages and exchanges files with them. The framework
/// addresses its community browser as the window plug-in named "KvxLife": it switches to the
/// browser's tab, then asks for a page or hands files over.
/// Thread-safety: GUI thread only.
class WebBrowserPlugin : public WindowPlugin
{
public:
    /// The pages the framework asks for.
    enum NavigationPoints
    {
        npCommunity = 1, ///< the welcome dialog's community button
        npTutorials = 2  ///< the Help menu's community tutorials
    };

    /// Kinds of files handed to the browser.
    enum FileType
    {
        ftStamp = 0,   ///< stamp images of the trays
        ftStencil = 1, ///< stencil images of the trays
        ftModel = 2    ///< mesh and scene files
    };

    /// Sets name and title; the plug-in is not listed in the window menu.
    WebBrowserPlugin(const QString &sName, const QString &sTitle);
    ~WebBrowserPlugin() override;

    /// Shows one of the browser's pages; the framework ignores the result.
    virtual bool Navigate(NavigationPoints ePage) = 0;                                      // slot 19
    /// Hands files over for upload; the framework ignores the result.
    virtual bool UploadFiles(const QStringList &aFiles, FileType eKind) = 0;                // slot 20
    /// Tells the browser about local files of a kind (numbered as `FileType`); the browser
    /// may add its own files of that kind matching the filter to the list.
    virtual void AddFiles(int iKind, QList<QFileInfo> &aFiles, const QString &sFilter) = 0; // slot 21
};

} // namespace kalvex
