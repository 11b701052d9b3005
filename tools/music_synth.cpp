// Writes the game's three short music pieces as Ogg Vorbis: tools/music_synth OUTPUT_FOLDER
//   g++ -std=c++20 -O2 tools/music_synth.cpp -lvorbisenc -lvorbis -logg -o /tmp/music_synth
// Each piece is a cheerful loop: a pentatonic melody on a soft square lead, a plucked bass,
// chords on a sine pad and a light hi-hat, all from a fixed seed.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Composes three short pieces in memory and encodes them as mono Ogg Vorbis. Compose walks through
// a piece bar by bar and has AddNote mix pad, bass, hi-hat and melody notes into one float buffer,
// then scales that buffer to a fixed peak; WriteOgg feeds it to libvorbis in chunks and writes the
// resulting pages. The melody draws on Next and the hi-hat on std::rand, both seeded from the
// piece, so the order of the calls is part of the tune.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

struct Piece {
    // Also the name of the output file, without its extension.
    const char* name;
    double bpm;
    int rootMidi;
    int bars;
    unsigned seed;
    // Indexes the major scale from 0, so 0 is the root chord and 4 the chord on the fifth note.
    // The four entries repeat for as many bars as the piece has.
    int progression[4];  // scale degrees of the chords, one per bar
};

// MIDI note 69 is 440 Hz and 12 steps double the frequency, so 60 gives about 261.6 Hz.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Changes state in place and returns bits 16 to 30, a value from 0 to 32767. The low bits are left
// out because they repeat quickly in this kind of generator.
unsigned Next(unsigned& state) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
}

// Adds one note to what is already in the buffer, so notes may overlap freely. start and length
// are in seconds, and start must not be negative because it is turned into an unsigned index.
void AddNote(std::vector<float>& out, double start, double length, double hz, double volume, int voice) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    // A note that runs past the end of the buffer is cut off there.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double phase = std::fmod(t * hz, 1.0);
        double sample = 0.0;
        double envelope = 1.0;
        switch (voice) {
            case 0:  // lead: soft square with a quick decay
                sample = (phase < 0.5 ? 1.0 : -1.0) * 0.5 + std::sin(2 * kPi * phase) * 0.5;
                // The min term rises from 0 to 1 within 1 / 200 s, so the note starts without a
                // click; the exponential then lets it fade. The bass does the same within 1 / 300
                // s.
                envelope = std::exp(-t * 4.0) * std::min(1.0, t * 200.0);
                break;
            case 1:  // bass: plucked triangle
                // A triangle wave between -1 and 1: phase 0 gives 1, phase 0.5 gives -1.
                sample = 4.0 * std::abs(phase - 0.5) - 1.0;
                envelope = std::exp(-t * 3.0) * std::min(1.0, t * 300.0);
                break;
            case 2:  // pad: sine with slow attack
                sample = std::sin(2 * kPi * phase);
                // Fades in over a sixth of a second and out over the last sixth, so the pads of
                // neighbouring bars join softly.
                envelope = std::min(1.0, t * 6.0) * std::min(1.0, (length - t) * 6.0);
                break;
            default:  // hi-hat: noise burst
                // Ignores hz. The remainder from 0 to 2000 is mapped to -1 to 1.
                sample = (static_cast<double>(std::rand() % 2001) / 1000.0 - 1.0);
                envelope = std::exp(-t * 60.0);
                break;
        }
        out[first + i] += static_cast<float>(sample * envelope * volume);
    }
}

std::vector<float> Compose(const Piece& piece) {
    // Semitones above the root: five notes of the octave, then the first three again an octave
    // higher.
    const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    const int major[] = {0, 2, 4, 5, 7, 9, 11};
    const double beat = 60.0 / piece.bpm;
    const double seconds = piece.bars * 4 * beat;
    // The extra half second holds notes that outlast the final bar. The latest starts half a beat
    // before the end and may last a whole beat, which overruns by about 0.31 s at 96 bpm.
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate) + kRate / 2, 0.0f);
    unsigned state = piece.seed;
    std::srand(piece.seed);
    int melodyIndex = 3;
    for (int bar = 0; bar < piece.bars; ++bar) {
        const int degree = piece.progression[bar % 4];
        const int chordRoot = piece.rootMidi + major[degree % 7];
        const double barStart = bar * 4 * beat;
        // Note 7 is placed an octave below the other two to keep the chord close together: on root
        // 60 the pad plays 72, 76 and 67.
        for (int note : {0, 4, 7}) AddNote(out, barStart, 4 * beat, MidiToHz(chordRoot + note + 12 - (note == 7 ? 12 : 0)), 0.07, 2);
        for (int b = 0; b < 4; ++b) {
            // Alternates between the chord's root an octave down and the fifth above that, 48 and
            // 55 for root 60.
            AddNote(out, barStart + b * beat, beat * 0.9, MidiToHz(chordRoot - 12 + (b % 2 == 1 ? 7 : 0)), 0.22, 1);
            // Half a beat after the bass note, which gives the off-beat.
            AddNote(out, barStart + b * beat + beat * 0.5, 0.08, 0, 0.05, 3);
        }
        // Eighth-note melody walking the pentatonic scale; the last bar comes home to the root.
        for (int e = 0; e < 8; ++e) {
            // Rests fall on off-beats alone, yet the random number is drawn on all eight steps.
            if (Next(state) % 5 == 0 && e % 2 == 1) continue;
            const int step = static_cast<int>(Next(state) % 3) - 1;
            // Moves by at most one scale note and stays within the table's 8 entries. The position
            // carries over from bar to bar, so the tune does not jump at a bar line.
            melodyIndex = std::clamp(melodyIndex + step, 0, 7);
            // Index 5 is 12 semitones, the root an octave up. Step 6 is even and so cannot be a
            // rest, which means the closing note does sound.
            if (bar == piece.bars - 1 && e >= 6) melodyIndex = 5;
            const double length = (Next(state) % 3 == 0) ? beat : beat * 0.5;
            AddNote(out, barStart + e * beat * 0.5, length, MidiToHz(piece.rootMidi + 12 + scale[melodyIndex]), 0.16, 0);
        }
    }
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // Brings the loudest sample to 0.7, which leaves headroom for the encoder's small deviations.
    // A silent buffer is left alone, as it would divide by zero.
    if (peak > 0.0f) for (float& s : out) s = s / peak * 0.7f;
    return out;
}

bool WriteOgg(const std::string& path, const std::vector<float>& samples) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel at quality 0.0, with a bit rate that follows the content. This setup must
    // precede the analysis calls, which read info.
    if (vorbis_encode_init_vbr(&info, 1, kRate, 0.0f) != 0) return false;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Brightmill");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 20240101);
    ogg_packet header, headerComment, headerCode;
    // Vorbis requires these three header packets first and in this order, since a decoder cannot
    // read the audio without them.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out even if a page is not full, so that the audio starts on a
    // fresh page as the format demands.
    while (ogg_stream_flush(&stream, &page) != 0) {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
    }
    std::size_t position = 0;
    bool done = false;
    while (!done) {
        // position does not pass the size, so the subtraction cannot wrap. 10000 samples go in as
        // 4096, 4096 and 1808, and the next round gets 0.
        const std::size_t chunk = std::min<std::size_t>(4096, samples.size() - position);
        if (chunk == 0) {
            // Zero samples tell the encoder that the input has ended; it then hands out its
            // remaining blocks and marks the last packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(position), chunk, buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            position += chunk;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            // Packets come from the bitrate stage because vorbis_analysis was given no packet to
            // fill.
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    // A page points into the stream's own memory, so it is written before the next
                    // page is requested.
                    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
                    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
                    if (ogg_page_eos(&page) != 0) done = true;
                }
            }
        }
        // Ends the loop after the final round, once the inner loops have drained the encoder.
        if (chunk == 0) done = true;
    }
    // Cleared in reverse order of setup, with info last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::fclose(file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: music_synth OUTPUT_FOLDER\n");
        return 2;
    }
    const Piece pieces[] = {
        {"MorningStreets", 112.0, 60, 12, 7, {0, 5, 3, 4}},
        {"BusyMarket", 128.0, 62, 14, 19, {0, 3, 4, 0}},
        {"GoldenHour", 96.0, 57, 10, 31, {0, 4, 5, 3}},
    };
    for (const auto& piece : pieces) {
        const std::string path = std::string(argv[1]) + "/" + piece.name + ".ogg";
        // The first piece that cannot be written ends the run with 1, and later ones are not
        // composed.
        if (!WriteOgg(path, Compose(piece))) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
