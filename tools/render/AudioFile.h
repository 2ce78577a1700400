#pragma once
// Audio files through libsndfile: WAV, FLAC and AIFF, mono or stereo, read and written as 32-bit float frames.

#include <sndfile.h>

#include <optional>
#include <string>

namespace ondrel3::render {

class AudioFile
{
public:
    // Opens `path` for reading; null and a one-line reason in `error` when unreadable or unsupported.
    static std::optional<AudioFile> openForReading(const std::string& path, std::string& error);
    // Creates `path` as 24-bit PCM in `majorFormat` (see formatForPath), or fails with the library's reason.
    static std::optional<AudioFile> create(const std::string& path, int majorFormat, int channels, int rate,
                                           std::string& error);
    // The libsndfile major format for an output path's extension, or 0 when the extension is not supported.
    static int formatForPath(const std::string& path);

    AudioFile(AudioFile&& other) noexcept;
    AudioFile& operator=(AudioFile&&) = delete;
    ~AudioFile();

    int channels() const { return info_.channels; }
    int rate() const { return info_.samplerate; }
    long long frames() const { return info_.frames; }

    // Interleaved frames; answers how many were read (0 at the end).
    long long read(float* interleaved, long long frames);
    bool write(const float* interleaved, long long frames);
    bool close();

private:
    AudioFile(SNDFILE* file, SF_INFO info) : file_(file), info_(info) {}

    SNDFILE* file_;
    SF_INFO info_;
};

} // namespace ondrel3::render
