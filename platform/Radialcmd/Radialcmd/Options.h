#pragma once
// How the radial-menu library's pop-ups look; kept and handed back, not interpreted.

namespace Radialcmd {

using Theme = int;
using Layout = int;

class Options
{
public:
    Theme theme() const { return m_iTheme; }
    void setTheme(Theme iTheme) { m_iTheme = iTheme; }
    Layout layout() const { return m_iLayout; }
    void setLayout(Layout iLayout) { m_iLayout = iLayout; }

private:
    Theme m_iTheme = 0;
    Layout m_iLayout = 0;
};

} // namespace Radialcmd
