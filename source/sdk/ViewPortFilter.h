#pragma once
/// \file ViewPortFilter.h
/// The base of the 3D view's post-process filters.

#include "Layer.h"
#include "ViewPortState.h"

namespace kalvex {

/// A post-process filter of the 3D view: one layer of the view's layer container. Each
/// frame the view renders the textures that the union of its visible filters' requirement
/// masks asks for, then lets every visible filter rewrite the colour texture in list order.
/// `Requirement` and `Process` raise "Pure virtual function %1 is not overriden in derived
/// class %2" in this base.
/// Thread-safety: GUI thread only.
class ViewPortFilter : public Layer
{
    KALVEX_DECLARE_CLASS(ViewPortFilter)

public:
    /// Bits of the requirement mask: what the view must render for the filter.
    enum Requirements
    {
        RequireColor = 1,        ///< nothing extra: colour and depth always exist
        RequireFloatColor = 2,   ///< colour in 16-bit floats
        RequireNormal = 16,      ///< normals, 16-bit floats
        RequirePosition = 32,    ///< positions, 32-bit floats
        RequireLinearDepth = 512, ///< linear depth, 32-bit floats
        RequireFaceNormal = 1024 ///< face normals, 16-bit floats
    };

    ViewPortFilter();
    ~ViewPortFilter() override;

    /// Sets the container to null and the calibration lock off.
    void Initialize() override;
    /// The name of the run-time class; the argument is ignored.
    QString StringID(const ClassDesc *pClass = nullptr) const override;
    /// The display name of the run-time class.
    QString DisplayName() const override;
    /// Sets the visibility and records "setviewportfiltervisibility \"name\" 1|0", the name
    /// quoted as a script argument.
    void SetVisible(bool bVisible) override;

    /// 1.0: filters have no transparency.
    float Transparency() const override;
    /// Ignored.
    void SetTransparency(float fTransparency) override;
    Layer *Children() const override;
    Layer *Next() const override;
    Layer *Prev() const override;
    /// The view that holds the filter.
    LayerContainer *Container() const override;

    /// The filter's requirement mask.
    virtual int Requirement() const;            // slot 21
    /// Runs the filter on the frame's textures; may replace `m_pColor`.
    virtual void Process(ViewPortState &cState); // slot 22
    /// Stores the calibration lock: a filter that adapts itself from frame to frame keeps
    /// one calibration while it is set.
    virtual void LockCalibration(bool bLock);   // slot 23

    bool CalibrationLocked() const { return m_bCalibrationLocked; }

    LayerContainer *m_pContainer = nullptr;
    bool m_bCalibrationLocked = false;
};

} // namespace kalvex
