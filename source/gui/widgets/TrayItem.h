#pragma once
// An item of a tray window: what one tray button stands for (a stamp, a stencil, a tool, a
// falloff curve, a preset or a camera bookmark), its picture, label and tool tip, and what
// picking it does.

#include <QtCore/QString>

#include <memory>

class QTemporaryFile;
class QWidget;

namespace GUI {

/// Kind, name (what the item designates, the key by which a tray refuses duplicates), label,
/// the path of its picture and, for a picture the item owns, the temporary file that holds it
/// (removed with the item). Scene items (camera bookmarks) are not written to tray files and
/// leave every tray with their scene.
/// Thread-safety: GUI thread only.
class TrayItem
{
public:
    /// The label is the one given, or the name when that is empty; kinds without labels
    /// empty it again. The item takes the temporary file.
    TrayItem(const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile, const QString &sLabel,
             const QString &sToolTip, bool bSceneItem);
    virtual ~TrayItem();
    TrayItem(const TrayItem &) = delete;
    TrayItem &operator=(const TrayItem &) = delete;

    /// Called after a tray took the item and before a tray deletes it.
    virtual void OnAdded();
    virtual void OnRemoved();
    /// Marks the label as the user's and gives it to the brush configuration and the tool
    /// of the item's name; an open properties dialog then shows the current tool again.
    virtual void OnLabelChanged();
    /// What picking the item in its tray does; nothing in the base.
    virtual void Activate();
    virtual bool IsSceneItem() const;
    virtual void SetSceneItem(bool bSceneItem);
    virtual QString Kind() const;
    virtual void SetKind(const QString &sKind);
    virtual QString Name() const;
    virtual void SetName(const QString &sName);
    virtual QString ImagePath() const;
    /// The picture the item owns, null when it only names a file.
    virtual QTemporaryFile *TemporaryFile() const;
    /// Deletes the file held before and holds this one.
    virtual void SetTemporaryFile(QTemporaryFile *pFile);
    virtual QString Label() const;
    /// Sets the label, then `OnLabelChanged`.
    virtual void SetLabel(const QString &sLabel);
    virtual bool IsLabelEdited() const;
    /// The tool tip with its variables (preferences, environment, hotkeys) expanded.
    virtual QString ToolTip() const;
    /// The item's further text kept in its tray file: empty, a bookmark's camera name.
    virtual QString Extra() const;
    /// A widget drawn over the button's icon, owned by the caller; null for most kinds.
    virtual QWidget *CreateIconWidget();
    /// Takes the further text of a tray file line; plain items ignore it.
    virtual void SetExtra(const QString &sExtra);

    /// The tool tip as given, before its variables are expanded.
    const QString &ToolTipTemplate() const { return m_sToolTip; }
    /// Sets or clears the mark of a label the user gave, without renaming anything (a tray
    /// file or a moved button carries the mark).
    void SetLabelEdited(bool bEdited) { m_bLabelEdited = bEdited; }

protected:
    QString m_sName;
    QString m_sLabel;
    QString m_sImagePath;
    QString m_sKind;
    QString m_sToolTip;

private:
    std::unique_ptr<QTemporaryFile> m_pTemporaryFile;
    bool m_bLabelEdited = false;
    bool m_bSceneItem = false;
};

/// A new item of the class of the kind text, owned by the caller; null for a text that is
/// none of the seven kinds. Only camera bookmarks keep the temporary file (the other kinds
/// name their picture by path: it is deleted). A tool item without an image shows the
/// current tool's icon, a preset without one the generic render icon; a falloff item has no
/// image.
TrayItem *CreateTrayItem(const QString &sKind, const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                         const QString &sLabel);

} // namespace GUI
