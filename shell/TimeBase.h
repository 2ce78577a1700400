#pragma once
// The host's sample rate and tempo as the processor last reported them: what the time read-outs
// need to show the echo the engine makes. Until a report arrives: 44.1 kHz at 120 BPM.
struct TimeBase
{
    double sampleRate = 44100.0;
    double tempo = 120.0;

    bool isValid() const { return sampleRate > 0.0 && tempo > 0.0; }
    double samplesPerBeat() const { return 60.0 * sampleRate / tempo; }
};
