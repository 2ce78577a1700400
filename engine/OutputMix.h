#pragma once
// The delay line's output mix for a block: the dry and wet gains from the smoothed dry/wet knob, and ping-pong
// panning, which moves the wet signal to the other side every period samples behind a 10 ms glide. Loaded from
// the delay line when a block starts and stored back when it ends, like the packed filters.
#include "Delay.h"

#include <algorithm>
#include <cstdint>

class Delay::OutputMix
{
public:
    explicit OutputMix(Delay& delay) noexcept
        : delay(delay),
          period(delay.pingPongPeriod()),
          fadeStep(delay.pingPongFadeStep()),
          untilSideChange(delay.sideChangeStart(period)),
          counter(delay.pingPongCounter),
          fade(delay.pingPongFade),
          side(delay.pingPongSide),
          mixKnob(delay.derived.mixKnob),
          dryGain(delay.derived.dryGain),
          wetGain(delay.derived.wetGain)
    {}
    OutputMix(const OutputMix&) = delete;
    OutputMix& operator=(const OutputMix&) = delete;
    ~OutputMix()
    {
        delay.pingPongCounter = counter;
        delay.pingPongFade = fade;
        delay.pingPongSide = side;
        delay.derived.mixKnob = mixKnob;
        delay.derived.dryGain = dryGain;
        delay.derived.wetGain = wetGain;
        delay.sideChangeEnd(period, untilSideChange);
    }

    // The gains for the smoothed dry/wet knob: worked out again only when it moves.
    __attribute__((always_inline)) void follow(double dw) noexcept
    {
        if (dw != mixKnob) {
            mixKnob = dw;
            dryGain = std::min(2.0 * (1.0 - dw), 1.0);
            wetGain = std::min(2.0 * dw, 1.0);
        }
    }

    // One sample: dry and wet at volume `vol`; panned, the wet signal is the left one moving between the sides.
    __attribute__((always_inline)) void mix(double dryL, double dryR, double wetL, double wetR, double vol, bool panned,
                                            double& oL, double& oR) noexcept
    {
        if (untilSideChange == 0) {
            side = !side;
            fade = 1.0;
            counter = 0;
            untilSideChange = period;
        }
        if (!panned) {
            oL = dryGain * dryL + wetL * vol * wetGain;
            oR = dryGain * dryR + wetR * vol * wetGain;
        } else {
            const double towards = fade * vol * wetGain * wetL;
            const double away = (1.0 - fade) * vol * wetGain * wetL;
            oL = dryGain * dryL + (side ? away : towards);
            oR = dryGain * dryR + (side ? towards : away);
        }
        fade = std::max(fade - fadeStep, 0.0);
        ++counter;
        --untilSideChange;
    }

private:
    Delay& delay;
    const std::int32_t period;
    const double fadeStep;
    std::int32_t untilSideChange, counter;
    double fade;
    bool side;
    double mixKnob, dryGain, wetGain;
};
