#pragma once
// What the settings file and the preference change handling need from subsystems built
// later: the brush tools and their records, the obsolete material record of old files, the
// main window's placement, recent files and style sheet, the viewport's record and size, the
// current camera's sensitivities and the shared list of falloff curves. One narrow interface,
// so that the settings code is built and tested before those exist: the code calls
// `SettingsServices::Current()`, each owner fills its part once it exists, and tests install
// a recording one. The built-in services have no brushes and no viewport: they
// write empty lists and empty records, and cannot read records that only the missing classes
// know how to read. Their curves are the shared falloff-curve list, read and written through
// the curve's own record; a load works on a staged copy that replaces the list only when the
// whole load succeeded. The camera sensitivities go to the current scene's active camera.
// Declared here, below every folder that calls it; the built-in services are the application
// core's (app/SettingsServices.cpp).
// Thread-safety: GUI thread only.

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class Brush;

namespace kalvex {
class NURBSCurve;
class Stream;
} // namespace kalvex

namespace kalvex::detail {

/// The main window's placement as the settings file keeps it.
struct WindowPlacement
{
    bool m_bMaximized = true;
    int m_iX = 0;
    int m_iY = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

/// The three sensitivities of the current camera.
enum class CameraSensitivity
{
    Dolly,
    Track,
    Rotate
};

class SettingsServices
{
public:
    SettingsServices();
    virtual ~SettingsServices();

    /// The number of brush tools in the brush list.
    virtual int BrushCount() const;
    /// Writes the record of the brush tool at the index, as the brush writes itself.
    virtual void WriteBrush(Stream &cStream, int iIndex);
    /// Reads one record into a new brush tool: one of the dropped kind is discarded, one whose
    /// identifier names an existing tool gives that tool its settings, any other joins the
    /// list. False when nothing can read the record (its length is known only to the brush).
    virtual bool ReadBrush(Stream &cStream);
    /// Creates the extra brushes of the `softbrush` start-up mode; while a brush load is
    /// staged, once it is committed.
    virtual void CreateSoftBrushes();
    /// Starts reading brush records: until the load is committed or discarded, records read
    /// go to a staged list and the brush list stays as it is.
    virtual void BeginBrushLoad();
    /// Applies the staged records in file order (class-brush entries dropped, an entry of a
    /// known id given the read settings in place, any other appended), then the `softbrush`
    /// entries when they were asked for.
    virtual void CommitBrushLoad();
    /// Drops the staged records and restores the global brush sizes that they changed.
    virtual void DiscardBrushLoad();
    /// Reads or writes the brush configurations ("brushes.sav").
    virtual void SerializeBrushConfigurations(Stream &cStream);

    /// Reads and discards the material record of files older than 300 through a temporary
    /// instance of the class registered as "IBLMaterial"; false when no class has that name.
    /// A failure inside the record is the caller's to ignore.
    virtual bool ReadObsoleteMaterial(Stream &cStream);

    /// The main window's placement, to be written.
    virtual WindowPlacement Placement() const;
    /// Applies a placement read from the file (or the maximized default when none was read):
    /// maximized, or moved and resized to the stored rectangle.
    virtual void ApplyPlacement(const WindowPlacement &cPlacement);
    /// The recent file names, oldest first.
    virtual QStringList RecentFiles() const;
    /// The application's style sheet.
    virtual QString StyleSheet() const;

    /// Reads or writes the scene view's settings record (one function for both, see
    /// `SerializeViewSettings`). Without a view: writes the record of a view as built (11 bytes in a current file: grid, gradient, 0, 0, light, shading, geometry,
    /// cube, 0, selection highlight, curves; on where they are on) and reads past one of the
    /// stream's version. False when a record cannot be read.
    virtual bool SerializeViewPort(Stream &cStream);
    /// The viewport's size; invalid when there is no viewport.
    virtual QSize ViewPortSize() const;
    /// Runs the viewport's OpenGL resize handling with that size, making its buffers again.
    virtual void ResizeViewPort(const QSize &cSize);
    /// Gives the scene's current camera, when there is one, the sensitivity.
    virtual void SetCameraSensitivity(CameraSensitivity eKind, float fValue);

    /// The number of curves in the shared falloff-curve list.
    virtual int CurveCount() const;
    /// Appends a new curve (degree 3) to the list.
    virtual void AppendCurve();
    /// Deletes the last curve of the list.
    virtual void RemoveLastCurve();
    /// Reads or writes the record of the curve at the index; false when it cannot be read.
    virtual bool SerializeCurve(Stream &cStream, int iIndex);
    /// Starts reading curves: until the end, the four curve operations above work on a copy
    /// of the list.
    virtual void BeginCurveLoad();
    /// Ends reading curves: the copy replaces the list when bApply, else it is dropped and
    /// the list stays as it was.
    virtual void EndCurveLoad(bool bApply);

    /// The installed services, or the built-in ones.
    static SettingsServices &Current();
    /// Makes the object current (null: the built-in services again) and returns the
    /// previously installed one. The object must outlive its installation.
    static SettingsServices *Install(SettingsServices *pServices);

private:
    std::vector<std::unique_ptr<NURBSCurve>> &Curves();
    const std::vector<std::unique_ptr<NURBSCurve>> &Curves() const;

    WindowPlacement m_cPlacement;
    std::vector<std::unique_ptr<NURBSCurve>> m_aStagedCurves;
    bool m_bStaging = false;
    std::vector<std::unique_ptr<Brush>> m_aStagedBrushes;
    float m_fStagedGlobalSize = 0.0f;
    float m_fStagedGlobalScreenSize = 0.0f;
    bool m_bStagingBrushes = false;
    bool m_bSoftBrushesAsked = false;
};

} // namespace kalvex::detail
