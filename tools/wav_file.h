// Writes 16-bit mono PCM samples as a WAV file, for the sound tools.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace wav {

inline void PutLe(std::FILE* file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

// False when the file cannot be written.
inline bool WriteMono16(const char* path, const std::vector<std::int16_t>& pcm, std::uint32_t rate) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    PutLe(file, 36 + bytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, file);
    PutLe(file, 16, 4);
    PutLe(file, 1, 2);  // PCM
    PutLe(file, 1, 2);  // mono
    PutLe(file, rate, 4);
    PutLe(file, rate * 2, 4);
    PutLe(file, 2, 2);
    PutLe(file, 16, 2);
    std::fwrite("data", 1, 4, file);
    PutLe(file, bytes, 4);
    for (const std::int16_t sample : pcm) PutLe(file, static_cast<std::uint16_t>(sample), 2);
    return std::fclose(file) == 0;
}

}  // namespace wav
