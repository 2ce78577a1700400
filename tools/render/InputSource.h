#pragma once
// Where the renderer's input comes from: a file or the generated demo.

namespace ondrel3::render {

class InputSource
{
public:
    virtual ~InputSource() = default;
    virtual int channels() const = 0;
    virtual int rate() const = 0;
    virtual long long frames() const = 0;
    // Interleaved frames; answers how many were read (0 at the end).
    virtual long long read(float* interleaved, long long frames) = 0;
};

} // namespace ondrel3::render
