#include "StepMsg.h"

#include "Step.h"

#include <type_traits>

// Queue slots are zeroed and copied wholesale; keep the record trivially copyable.
static_assert(std::is_trivially_copyable_v<StepMsg>);

StepMsg StepMsg::fromStep(const Step& step) noexcept
{
    StepMsg msg;
    msg.value = step.value;
    msg.index = step.index;
    msg.reserved = 0;
    msg.sampleOffset = step.sampleOffset;
    return msg;
}
