/*
 * Wraps a libsndfile handle in a movable object that owns it. The two factory functions open the
 * file, check or set its format and answer either a ready object or nothing with a reason in
 * `error`. Reading and writing then pass interleaved frames straight to the library until close()
 * or the destructor gives the handle back. A null handle marks a closed or moved-from object, and
 * the methods that use the handle test for it first.
 */
#include "AudioFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ondrel3::render {

namespace {

bool supportedMajor(int format)
{
    // The mask strips the sample encoding and byte order, so WAV with 16-bit and WAV with 24-bit
    // samples both compare equal to SF_FORMAT_WAV.
    int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_FLAC || major == SF_FORMAT_AIFF;
}

std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // tolower is undefined for negative values, hence the unsigned char parameter for bytes
    // outside ASCII.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

int AudioFile::formatForPath(const std::string& path)
{
    std::string extension = lowerExtension(path);
    if (extension == ".wav")
        return SF_FORMAT_WAV;
    if (extension == ".flac")
        return SF_FORMAT_FLAC;
    if (extension == ".aif" || extension == ".aiff")
        return SF_FORMAT_AIFF;
    return 0;
}

std::optional<AudioFile> AudioFile::openForReading(const std::string& path, std::string& error)
{
    // The error code keeps is_directory from throwing; a path that does not exist falls through to
    // sf_open, which supplies the reason.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read " + path + ": it is a directory";
        return std::nullopt;
    }
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return std::nullopt;
    }
    // From here the object owns the handle, so the early returns below close the file through the
    // destructor.
    AudioFile audio(file, info);
    if (!supportedMajor(info.format)) {
        error = "unsupported input format in " + path + " (WAV, FLAC and AIFF are supported)";
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > 2) {
        error = path + " has " + std::to_string(info.channels) + " channels; only mono and stereo are supported";
        return std::nullopt;
    }
    sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    return audio;
}

std::optional<AudioFile> AudioFile::create(const std::string& path, int major, int channels, int rate,
                                           std::string& error)
{
    SF_INFO info {};
    info.channels = channels;
    info.samplerate = rate;
    info.format = major | SF_FORMAT_PCM_24;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    // Echoes can sum above full scale: clip rather than wrap around.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return AudioFile(file, info);
}

// Clearing the source's handle leaves one owner; otherwise both destructors would close the same
// file.
AudioFile::AudioFile(AudioFile&& other) noexcept : file_(other.file_), info_(other.info_) { other.file_ = nullptr; }

AudioFile::~AudioFile() { close(); }

long long AudioFile::read(float* interleaved, long long frames)
{
    return file_ ? sf_readf_float(file_, interleaved, frames) : 0;
}

// A short write counts as a failure, as does writing after close().
bool AudioFile::write(const float* interleaved, long long frames)
{
    return file_ && sf_writef_float(file_, interleaved, frames) == frames;
}

bool AudioFile::close()
{
    if (!file_)
        return true;
    bool ok = sf_close(file_) == 0;
    // Cleared even when closing failed, so a second call or the destructor finds nothing to close
    // and answers true.
    file_ = nullptr;
    return ok;
}

} // namespace ondrel3::render
