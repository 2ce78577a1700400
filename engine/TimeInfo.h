#pragma once
// The engine's copy of the host transport, filled by the processor before every block. The engine
// reads only playing, tempo and musicalPosition; the rest is kept for completeness of the record.
#include <cstdint>

struct TimeInfo
{
    bool playing = false;
    bool timeInfoUpdated = false;
    bool cycleActive = false;
    bool musicalPositionValid = false;
    bool barPositionValid = false;
    bool tempoValid = false;
    double tempo = 120.0; // beats per minute
    double timeSigNumerator = 4.0;
    double timeSigDenominator = 4.0;
    int64_t projectTimeSamples = 0;
    int64_t continuousTimeSamples = 0;
    int64_t systemTime = 0;       // nanoseconds
    double barPosition = 0.0;     // quarter notes
    double musicalPosition = 0.0; // quarter notes
    double sampleRate = 44100.0;
    double samplesPerBeat = 22050.0;
    double cycleStart = 0.0;
    double cycleEnd = 0.0;
};
