#pragma once
// The controller of the marking-menu library: one per process, with the options that set
// how marking menus look. This system draws no marking menus; the controller only keeps the
// options applied to it.
// Thread-safety: GUI thread only.

namespace orvt::Radialcmd {

struct RadialOptions
{
    int m_iTheme = 0;
    int m_iLayout = 0;
};

class RadialController
{
public:
    /// The process-wide controller, made on first use.
    static RadialController &Instance();

    const RadialOptions &Options() const { return m_cOptions; }
    void ApplyOptions(const RadialOptions &cOptions) { m_cOptions = cOptions; }

private:
    RadialOptions m_cOptions;
};

} // namespace orvt::Radialcmd
