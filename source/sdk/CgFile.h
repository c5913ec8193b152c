#pragma once
/// \file CgFile.h
/// A shader source file read into memory, unscrambled and with its includes expanded.

#include "Store.h"

#include <QtCore/QString>

namespace kalvex {

/// The text of one shader file, ready for the shader program layer. A ".bin" file is kept
/// scrambled on disk and unscrambled on loading; every `#include "name"` (the exact
/// ten-character marker, anywhere in the text, comments included) is replaced by the
/// content of folder/name, where folder is the top file's folder for every nesting level.
/// An include that cannot be opened, or that would nest deeper than `s_iMaxIncludeDepth`,
/// stays in the text and is logged once. A file that cannot be read leaves the content
/// without buffer: `Text` answers null, nothing throws.
///
/// A short-lived value: construct it, read `Text`, let it go. Copying transfers the content,
/// as the framework's arrays do.
/// Thread-safety: one thread at a time per object; no shared state.
class CgFile
{
public:
    /// Includes deeper than this are not opened: a file that includes itself stops here.
    static constexpr int s_iMaxIncludeDepth = 32;

    /// Includes resolve against the absolute folder of the file; opens the file at once.
    explicit CgFile(const QString &sFileName);
    /// Includes resolve against the folder given; opens the file at once.
    CgFile(const QString &sFolder, const QString &sFileName);
    /// Copies name and folder and takes over the other's content, leaving it empty.
    CgFile(CgFile &cOther);
    /// Frees this content, copies name and folder and takes over the other's content.
    CgFile &operator=(CgFile &cOther);
    virtual ~CgFile();

    /// Loads the file and expands its includes; false when it cannot be read.
    bool Open();
    /// The content as zero-terminated text; null when nothing was loaded.
    const char *Text() const { return m_aContent.Items(); }
    /// The content; its count includes the terminating zero byte.
    const Store<char> &Buffer() const { return m_aContent; }

private:
    CgFile(const QString &sFolder, const QString &sFileName, int iDepth);

    /// Reads the file with its terminating zero and unscrambles a name ending in ".bin".
    /// False, content untouched, when the file cannot be opened; false when the buffer is
    /// refused.
    bool Load(const QString &sFileName);
    void Preprocess();
    /// Scrambles or unscrambles every byte before the terminating zero.
    void Code();
    /// Replaces the bytes [iFrom, iTo) by the included content; false when refused.
    bool Splice(uint32_t iFrom, uint32_t iTo, const Store<char> &aIncluded);

    QString m_sFileName;
    QString m_sFolder;
    Store<char> m_aContent{"cg file content"};
    int m_iDepth = 0; ///< 0 for the top file, n for a file included n levels down
};

} // namespace kalvex
