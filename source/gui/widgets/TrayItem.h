#pragma once
// An item of a tray window: a stamp, a stencil, a camera bookmark or another kind, with its
// picture.

#include <QtCore/QString>

#include <memory>

class QTemporaryFile;

namespace GUI {

/// Kind, name, label, the path of its picture and, for a picture the item owns, the temporary
/// file that holds it (removed with the item). Items of the current scene carry the scene
/// flag; a new scene takes them out of every tray.
/// Thread-safety: GUI thread only.
class TrayItem
{
public:
    TrayItem(const QString &sType, const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile);
    virtual ~TrayItem();
    TrayItem(const TrayItem &) = delete;
    TrayItem &operator=(const TrayItem &) = delete;

    const QString &Type() const { return m_sType; }
    const QString &Name() const { return m_sName; }
    const QString &Label() const { return m_sLabel; }
    void SetLabel(const QString &sLabel) { m_sLabel = sLabel; }
    /// Whether the user gave the label (a tray file keeps the mark).
    bool IsLabelEdited() const { return m_bLabelEdited; }
    void SetLabelEdited(bool bOn) { m_bLabelEdited = bOn; }
    /// The item's further text kept in its tray file: empty, a bookmark's camera name.
    virtual QString Extra() const;
    /// Takes the further text of a tray file line; plain items ignore it.
    virtual void SetExtra(const QString &sExtra);
    const QString &ToolTip() const { return m_sToolTip; }
    void SetToolTip(const QString &sToolTip) { m_sToolTip = sToolTip; }
    /// What choosing the item in its tray does; plain items do nothing.
    virtual void Activate();
    const QString &ImagePath() const { return m_sImagePath; }
    /// The picture the item owns, null when it only names a file.
    QTemporaryFile *ImageFile() const { return m_pImageFile.get(); }
    bool SceneFlag() const { return m_bSceneFlag; }
    void SetSceneFlag(bool bOn) { m_bSceneFlag = bOn; }

private:
    QString m_sType;
    QString m_sName;
    QString m_sLabel;
    QString m_sToolTip;
    QString m_sImagePath;
    std::unique_ptr<QTemporaryFile> m_pImageFile;
    bool m_bSceneFlag = false;
    bool m_bLabelEdited = false;
};

/// A new item of the class for the kind: a `BookmarkItem` for "Camera Bookmark", the item
/// class of the other tray kinds (which own no picture file: it is deleted), a plain item
/// otherwise. It takes the temporary file. The label goes to the kinds that show one (tools,
/// falloffs, material presets).
TrayItem *CreateTrayItem(const QString &sType, const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                         const QString &sLabel);

} // namespace GUI
