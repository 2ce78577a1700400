#pragma once
// Told right before and right after the plug-in's process call, on the thread that makes it.

namespace ondrel3::host {

class ProcessObserver
{
public:
    virtual ~ProcessObserver() = default;
    virtual void beforeProcess() noexcept = 0;
    virtual void afterProcess() noexcept = 0;
};

} // namespace ondrel3::host
