#pragma once
// The base of the usage client's object: where its product-paths file lives and the lock
// under which it is read and written, and the per-product schedule kept in that file.
// Each read, change and save of the file happens under one hold of the file's lock, so two
// programs scheduling different products at once both keep their entries.
// Thread-safety: any thread; the file operations take the file's named lock.

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

class UlgDisplayOptInDialogLogic
{
public:
    /// The answers of ReadNextDisplayDate that are no time.
    static constexpr int64_t s_iNotListed = -2;  ///< no product path given, or no entry for it
    static constexpr int64_t s_iUnreadable = -3; ///< the file can't be loaded
    static constexpr int64_t s_iNoDate = -1;     ///< listed without a due time

    /// The texts are taken from the per-user data folder as it is now.
    UlgDisplayOptInDialogLogic();
    virtual ~UlgDisplayOptInDialogLogic();
    UlgDisplayOptInDialogLogic(const UlgDisplayOptInDialogLogic &) = delete;
    UlgDisplayOptInDialogLogic &operator=(const UlgDisplayOptInDialogLogic &) = delete;

    const QString &Folder() const { return m_sFolder; }
    const QString &ProductPathsFile() const { return m_sProductPathsFile; }
    const QString &ProductPathsLock() const { return m_sProductPathsLock; }

    /// The product's due time (0 for a text that is no number, or a negative one), or one of
    /// the answers above.
    int64_t ReadNextDisplayDate(const QString &sProductPath) const;
    /// Lists the product with the due time, creating the folder and the file as needed; false
    /// for no product path, a negative time, or a path that the file can't hold.
    bool WriteNextDisplayDate(const QString &sProductPath, int64_t iTime) const;
    /// Removes the product's due time; false (and nothing saved) when it is not listed.
    bool ClearNextDisplayDate(const QString &sProductPath) const;

protected:
    QString m_sFolder;           ///< the per-user data folder and "/Orvantis/Usagelog/"
    QString m_sProductPathsFile; ///< the folder and "ProductPaths.usagelog"
    QString m_sProductPathsLock; ///< "ProductPaths_Mutex"
};

} // namespace kalvex::detail
