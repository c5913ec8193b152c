#pragma once
// The routines the file, window and capture functions hand over to: loading and importing,
// the new scene, saving and exporting, the screen images, the movie, expert mode, the main
// window and the welcome dialog. One small interface, so that what the functions decide is
// tested without the main window: the built-in routes reach the controller and the main
// window, tests install recording ones (`FileWindowRoutes::Install`).
// Thread-safety: GUI thread only.

#include "Scene.h"

#include <QtCore/QString>

class QDir;
class QWidget;

namespace GUI {

class FileWindowRoutes
{
public:
    virtual ~FileWindowRoutes();

    /// The load routine: the load data, a file name (empty: the user is asked for files)
    /// and the mode (0 a scene or mesh, 1 a mesh as a sculpt layer, 2 UVs).
    virtual void Load(const kalvex::Scene::LoadData &cData, const QString &sFileName, int iMode);
    /// Makes a new scene after asking to save a modified one; true when a scene was made.
    virtual bool CreateNewScene();
    virtual void SaveScene(bool bSaveAs);
    virtual void SaveScreenImage();
    virtual void ExportScreenToPSD();
    virtual void ReimportFromPSD();
    virtual void ExportSelection(bool bTextureBaking);
    /// Saves the 3D view's picture into the file.
    virtual void SaveScreenshot(const QString &sFileName);
    virtual void ToggleExpertMode();
    /// Shows the welcome dialog modally.
    virtual void ShowWelcomeDialog();
    /// The scene file the main window shows; empty for a scene never saved.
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
};

/// The path of the next numbered screenshot in the folder: "screenshot" with the number after
/// the largest of the names "screenshot<four or more digits>.png" there (1 without any), at
/// least four digits, and never a file that exists.
QString NextScreenshotName(const QDir &cFolder);

} // namespace GUI
