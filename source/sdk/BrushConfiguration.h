#pragma once
/// \file BrushConfiguration.h
/// One tool of a brush class: a named preset in a tool category.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <cstdint>

namespace kalvex {

class BrushAction;
class ClassDesc;
class Stream;

/// A named preset of a brush class: the tool number the class interprets, the name (also its
/// string identifier), texts for the user and the tray category it belongs to. Plug-ins make
/// their configurations in their initialisation functions and register them with
/// `BrushOperation::AddConfiguration`; they live until the process ends. Each owns the
/// `BrushAction` that selects it from a hotkey or a menu.
/// Not a node. Thread-safety: GUI thread only.
class BrushConfiguration
{
public:
    /// The tray categories that the constructor turns into texts; any other value gives none
    /// (reported as "Other").
    enum PredefinedCategory : int
    {
        pcPaintTools = 0,
        pcSculptTools = 1,
        pcPoseTools = 2,
        pcSelectTools = 3
    };

    /// Empty texts, no class and no action: a configuration about to be read from a stream.
    BrushConfiguration();
    /// Stores the arguments and creates the action (tray name the category, brush name the
    /// name).
    BrushConfiguration(const ClassDesc *pOperationClass, unsigned iID, const QString &sName, const QString &sDisplayName,
                       const QString &sCategory, const QString &sDisplayCategory, const QString &sToolTip);
    /// The same, with category and display category ("Paint Tools", "Sculpt Tools", "Pose
    /// Tools", "Select Tools", translated in the context "Kalvex") from the predefined value.
    BrushConfiguration(const ClassDesc *pOperationClass, unsigned iID, const QString &sName, const QString &sDisplayName,
                       PredefinedCategory eCategory, const QString &sToolTip);
    BrushConfiguration(const BrushConfiguration &) = delete;
    BrushConfiguration &operator=(const BrushConfiguration &) = delete;

    virtual QString Name() const;                       ///< `StringID`()
    virtual QString StringID() const;                   ///< the name
    virtual QString DisplayName() const;
    virtual void SetDisplayName(const QString &sDisplayName);
    virtual QString ToolTip() const;
    virtual const ClassDesc *OperationClass() const;
    /// The category, or "Other" when it is empty.
    virtual QString Category() const;
    /// The display category, or "Other" translated when it is empty.
    virtual QString DisplayCategory() const;
    /// The identifier (4 bytes), the name, display name, tool tip and category as stream
    /// texts, and the class name; reading looks the class up by name (null when unknown). The
    /// display category and the action are not stored.
    virtual void Serialize(Stream &cStream);
    /// Deletes the action. Virtual (after the operations above), so that deleting a
    /// configuration of a derived class through this type is sound.
    virtual ~BrushConfiguration();

    unsigned ID() const { return m_iID; }
    /// The action that selects this tool; null for a configuration read from a stream.
    BrushAction *Action() const { return m_pAction; }
    /// The class name read from a stream when no class of that name is registered; empty
    /// otherwise.
    const QString &UnknownClassName() const { return m_sUnknownClassName; }

private:
    const ClassDesc *m_pOperationClass = nullptr;
    uint32_t m_iID = 0;
    QString m_sName;
    QString m_sToolTip;
    QString m_sCategory;
    QString m_sDisplayName;
    QString m_sDisplayCategory;
    BrushAction *m_pAction = nullptr; ///< owned
    QString m_sUnknownClassName;
};

} // namespace kalvex
