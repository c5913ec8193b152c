#pragma once
// The script lines the kernel records, captured in a buffer for the lifetime of the object.

#include "objectmodel/KernelState.h"

#include <QtCore/QBuffer>
#include <QtCore/QString>
#include <QtCore/QTextStream>

namespace kalvex::test {

struct ScriptCapture
{
    ScriptCapture()
    {
        m_cBuffer.open(QIODevice::WriteOnly);
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cScript);
    }
    ~ScriptCapture()
    {
        detail::SetCommandRecording(false);
        detail::SetScriptStream(nullptr);
    }
    ScriptCapture(const ScriptCapture &) = delete;
    ScriptCapture &operator=(const ScriptCapture &) = delete;

    /// Everything recorded so far.
    QString Text()
    {
        m_cScript.flush();
        return QString::fromUtf8(m_cBuffer.data());
    }

    QBuffer m_cBuffer;
    QTextStream m_cScript{&m_cBuffer};
};

} // namespace kalvex::test
