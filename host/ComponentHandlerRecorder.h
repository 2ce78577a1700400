/*
 * Declares a handler that keeps what the controller calls in two lists, one for edit calls and one
 * for restart flags. Each list has its own order, so together they do not tell whether a restart
 * came before or after a given edit. Clearing empties both.
 */
#pragma once
// The host's IComponentHandler: records every edit gesture and restart request of the controller, in order.

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <vector>

namespace ondrel3::host {

// One call, not a whole gesture: a single change made as a full gesture gives Begin, Perform and
// End, three entries with the same id.
struct EditCall
{
    enum class Kind
    {
        Begin,
        Perform,
        End
    };
    Kind kind;
    Steinberg::Vst::ParamID id;
    double value; // for Perform only
};

class ComponentHandlerRecorder : public Steinberg::Vst::IComponentHandler
{
public:
    ComponentHandlerRecorder();
    virtual ~ComponentHandlerRecorder() = default;

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    // Both accessors refer to the live lists, which later callbacks and clear() change.
    const std::vector<EditCall>& edits() const { return edits_; }
    const std::vector<Steinberg::int32>& restarts() const { return restarts_; }
    void clear()
    {
        edits_.clear();
        restarts_.clear();
    }

    DECLARE_FUNKNOWN_METHODS

private:
    std::vector<EditCall> edits_;
    std::vector<Steinberg::int32> restarts_;
};

} // namespace ondrel3::host
