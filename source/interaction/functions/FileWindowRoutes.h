#pragma once
// The routines the window, capture and texture-saving functions hand over to: the 3D view's
// picture, expert mode, the main window with its menus and the scene file it shows. One small
// interface, so that what the functions decide is tested without the main window: the
// built-in routes reach the view and the main window, tests install recording ones
// (`FileWindowRoutes::Install`).
// Thread-safety: GUI thread only.

#include <QtCore/QString>

class QDir;
class QWidget;

namespace GUI {

class FileWindowRoutes
{
public:
    virtual ~FileWindowRoutes();

    /// Saves the 3D view's picture into the file.
    virtual void SaveScreenshot(const QString &sFileName);
    virtual void ToggleExpertMode();
    /// The scene file the main window shows; empty for a scene never saved. While a save
    /// writes the scene's textures it is the name being saved under (`SetSavingFileName`).
    virtual QString CurrentFileName();
    /// The main window, or null.
    virtual QWidget *MainWindow();
    /// Sets the check marks of the main window's menus from the states they show.
    virtual void UpdateMenuChecks();

    /// The installed routes, or the built-in ones.
    static FileWindowRoutes &Current();
    /// Installs the routes (null: the built-in ones again) and returns the previous ones;
    /// the object must outlive its installation.
    static FileWindowRoutes *Install(FileWindowRoutes *pRoutes);
    /// The name a scene save is writing (empty when none runs): the main window takes it as
    /// its current file before the textures are written, while the scene keeps its old name
    /// until its own file is written.
    static void SetSavingFileName(const QString &sName);
};

/// The path of the next numbered screenshot in the folder: "screenshot" with the number after
/// the largest of the names "screenshot<four or more digits>.png" there (1 without any), at
/// least four digits, and never a file that exists.
QString NextScreenshotName(const QDir &cFolder);

} // namespace GUI
