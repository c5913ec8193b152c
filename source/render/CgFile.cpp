#include "CgFile.h"

#include "Kernel.h"
#include "render/CgCode.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cstring>

namespace kalvex {

namespace {

constexpr char s_aIncludeMarker[] = "#include \"";
constexpr uint32_t s_iIncludeMarkerLength = sizeof(s_aIncludeMarker) - 1;
static_assert(s_iIncludeMarkerLength == 10);

// Sizes the store exactly, turning an allocator failure into a refusal like the memory
// limit's: a shader that cannot be held is a shader that cannot be read.
bool SetCount(Store<char> &aStore, uint32_t iCount)
{
    try
    {
        return aStore.SetItemCount(iCount, false);
    }
    catch (Error *pError)
    {
        // The store logged the block list; the caller reports the file as unreadable.
        pError->Discard();
        aStore.Clear();
        return false;
    }
}

} // namespace

CgFile::CgFile(const QString &sFileName)
    : m_sFileName(sFileName), m_sFolder(QFileInfo(sFileName).absoluteDir().absolutePath())
{
    Open();
}

CgFile::CgFile(const QString &sFolder, const QString &sFileName) : CgFile(sFolder, sFileName, 0)
{
}

CgFile::CgFile(const QString &sFolder, const QString &sFileName, int iDepth)
    : m_sFileName(sFileName), m_sFolder(sFolder), m_iDepth(iDepth)
{
    Open();
}

CgFile::CgFile(CgFile &cOther)
    : m_sFileName(cOther.m_sFileName), m_sFolder(cOther.m_sFolder), m_aContent(cOther.m_aContent),
      m_iDepth(cOther.m_iDepth)
{
}

CgFile &CgFile::operator=(CgFile &cOther)
{
    if (this != &cOther)
    {
        m_sFileName = cOther.m_sFileName;
        m_sFolder = cOther.m_sFolder;
        m_aContent = cOther.m_aContent;
        m_iDepth = cOther.m_iDepth;
    }
    return *this;
}

CgFile::~CgFile() = default;

bool CgFile::Open()
{
    if (!Load(m_sFileName))
        return false;
    Preprocess();
    return true;
}

bool CgFile::Load(const QString &sFileName)
{
    QFile cFile(sFileName);
    if (!cFile.open(QIODevice::ReadOnly))
        return false;
    const qint64 iSize = cFile.size();
    if (iSize < 0 || iSize >= qint64(UINT32_MAX))
        return false;
    const uint32_t iCount = uint32_t(iSize) + 1;
    if (m_aContent.ItemCount() < iCount)
    {
        m_aContent.Clear();
        if (!SetCount(m_aContent, iCount))
            return false;
    }
    else
        m_aContent.SetItemCount(iCount);

    const qint64 iRead = iSize ? cFile.read(m_aContent.Items(), iSize) : 0;
    if (iRead < 0)
    {
        m_aContent.Clear();
        return false;
    }
    // A file that shrank since its size was taken ends where the reading ended.
    m_aContent.SetItemCount(uint32_t(iRead) + 1);
    m_aContent[uint32_t(iRead)] = '\0';

    if (sFileName.endsWith(QLatin1String(".bin")))
        Code();
    return true;
}

void CgFile::Code()
{
    if (m_aContent.ItemCount() < 2)
        return;
    // UTF-8 is what the build tool sees of the same name, so both agree on any file name.
    const QByteArray aName = m_sFileName.toUtf8();
    detail::CgCode(detail::CgKeyName(std::string_view(aName.constData(), size_t(aName.size()))),
                   m_aContent.Items(), m_aContent.ItemCount() - 1);
}

void CgFile::Preprocess()
{
    uint32_t i = 0;
    while (i < m_aContent.ItemCount())
    {
        const char *pText = m_aContent.Items();
        const uint32_t iEnd = m_aContent.ItemCount() - 1; // the terminating zero
        if (pText[i] != '#' || iEnd - i < s_iIncludeMarkerLength ||
            std::memcmp(pText + i, s_aIncludeMarker, s_iIncludeMarkerLength) != 0)
        {
            ++i;
            continue;
        }
        const uint32_t iNameStart = i + s_iIncludeMarkerLength;
        const void *pQuote = std::memchr(pText + iNameStart, '"', iEnd - iNameStart);
        if (!pQuote)
            return; // the name runs to the end of the content: nothing more to expand
        const uint32_t iQuote = uint32_t(static_cast<const char *>(pQuote) - pText);
        const uint32_t iAfter = iQuote + 1;
        const QString sName = QString::fromUtf8(pText + iNameStart, qsizetype(iQuote - iNameStart));

        if (m_iDepth >= s_iMaxIncludeDepth)
        {
            Kernel()->Log(QStringLiteral("Shader includes nest deeper than %1 levels at \"%2\" in %3\n")
                              .arg(s_iMaxIncludeDepth)
                              .arg(sName, m_sFileName));
            i = iAfter;
            continue;
        }
        CgFile cIncluded(m_sFolder, m_sFolder + QLatin1Char('/') + sName, m_iDepth + 1);
        if (!cIncluded.Text())
        {
            Kernel()->Log(QStringLiteral("Cannot open the shader include \"%1\" in %2\n").arg(sName, m_sFileName));
            i = iAfter;
            continue;
        }
        if (!Splice(i, iAfter, cIncluded.m_aContent))
        {
            i = iAfter;
            continue;
        }
        // The included text has had its own includes expanded against the same folder: what
        // is left in it could not be opened there and cannot be here, so the scan goes on
        // after it (rescanning it would open a too-deep include again and again).
        i += cIncluded.m_aContent.ItemCount() - 1;
    }
}

bool CgFile::Splice(uint32_t iFrom, uint32_t iTo, const Store<char> &aIncluded)
{
    const uint32_t iIncluded = aIncluded.ItemCount() - 1;
    const uint32_t iTail = m_aContent.ItemCount() - iTo; // up to and including the terminating zero
    const uint64_t iCount = uint64_t(iFrom) + iIncluded + iTail;
    if (iCount > UINT32_MAX)
        return false;
    Store<char> aTemp("cg file temp");
    if (!SetCount(aTemp, uint32_t(iCount)))
        return false;
    std::memcpy(aTemp.Items(), m_aContent.Items(), iFrom);
    std::memcpy(aTemp.Items() + iFrom, aIncluded.Items(), iIncluded);
    std::memcpy(aTemp.Items() + iFrom + iIncluded, m_aContent.Items() + iTo, iTail);
    m_aContent = aTemp;
    return true;
}

} // namespace kalvex
