#pragma once

#include "engine/math_types.h"

#include <functional>
#include <string>
#include <vector>

namespace bm {

class AudioSource;

// The sounds whose volume follows the camera: every car's engine and the airport's sounds.
// Their owners add them here (reached through the scene's services) and remove them when
// they go; the camera sets their volumes while environment sounds are on.
class EnvironmentSounds {
public:
    struct Entry {
        std::string name;                // object name, used for the fade-in exemption
        std::function<Vec3()> position;  // where the sound is heard from
        AudioSource* source = nullptr;
        bool startWhenSilent = false;    // cars restart their sound; the airport's do not
    };

    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    void Remove(const AudioSource* source) {
        std::erase_if(entries_, [source](const Entry& entry) { return entry.source == source; });
    }
    const std::vector<Entry>& Entries() const { return entries_; }

    // Sources fading in are left alone by the volume adaptation until their fade ends.
    void Exempt(const std::string& name) { exempt_.push_back(name); }
    void EndExemption(const std::string& name) { std::erase(exempt_, name); }
    bool IsExempt(const std::string& name) const {
        for (const auto& entry : exempt_) {
            if (entry == name) return true;
        }
        return false;
    }

private:
    std::vector<Entry> entries_;
    std::vector<std::string> exempt_;
};

}  // namespace bm
