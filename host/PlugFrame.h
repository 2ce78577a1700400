#pragma once
// The host window around a plug-in view: records every resizeView request, answers it with onSize as hosts do,
// and offers the host's run loop (many Linux hosts give IRunLoop only here).

#include "host/RunLoop.h"

#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace ondrel3::host {

class PlugFrame : public Steinberg::IPlugFrame
{
public:
    explicit PlugFrame(RunLoop* runLoop);
    virtual ~PlugFrame() = default;

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    const std::vector<Steinberg::ViewRect>& resizeRequests() const { return requests_; }
    // When false the frame records requests but refuses them, like a host with a fixed-size window.
    void setAcceptsResize(bool accepts) { acceptsResize_ = accepts; }

    DECLARE_FUNKNOWN_METHODS

private:
    Steinberg::IPtr<RunLoop> runLoop_;
    std::vector<Steinberg::ViewRect> requests_;
    bool acceptsResize_ = true;
    bool inResize_ = false;
};

} // namespace ondrel3::host
