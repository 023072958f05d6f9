// Synthesised sound effects, animal voices, praise jingles and music, encoded to MP3 by lame.
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "app/animals.h"
#include "paint.h"

namespace gen {

namespace {

// Samples per second; the -s 22.05 given to lame in encode must match, or pitch and speed would
// change.
constexpr int kRate = 22050;
using Wave = std::vector<double>;

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and -12 gives 220.
double hz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// An all-zero buffer that the generators below add into; it fixes the clip's length, as they never
// extend it.
Wave silence(double seconds) { return Wave(static_cast<size_t>(seconds * kRate), 0.0); }

// Adds a tone with a quick attack and exponential decay, ending at zero.
void note(Wave& w, double start, double length, double freq, double gain, double bright = 0.3) {
    const auto s0 = static_cast<size_t>(start * kRate);
    const auto n = static_cast<size_t>(length * kRate);
    // Whatever would run past the end of the buffer is cut off. Samples are added, not replaced,
    // so notes may overlap.
    for (size_t i = 0; i < n && s0 + i < w.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A 6 ms ramp avoids a click at the start. The exponential alone would still be at e^-5,
        // about 0.7%, at the end, so the last factor pulls it down to zero.
        const double env = std::min(1.0, t / 0.006) * std::exp(-t * 5.0 / length) * (1.0 - static_cast<double>(i) / n);
        const double ph = 2 * M_PI * freq * t;
        w[s0 + i] += gain * env * (std::sin(ph) + bright * std::sin(2 * ph) + bright * 0.5 * std::sin(3 * ph));
    }
}

// Adds a voiced sound with a pitch contour, vibrato, formant-like brightness and breath.
struct Voice {
    double f0, f1, f2;  // pitch at start, middle and end
    double length;
    double vibratoRate, vibratoDepth;  // Hz, fraction of pitch
    double tremolo;  // depth of a fast loudness wobble (bleats)
    double harmonics;  // 0 soft … 1 buzzy
    double breath;  // noise mix
};

void voice(Wave& w, double start, const Voice& v, std::uint32_t seed) {
    Rng rng(seed);
    const auto s0 = static_cast<size_t>(start * kRate);
    const auto n = static_cast<size_t>(v.length * kRate);
    double ph = 0, lp = 0;
    for (size_t i = 0; i < n && s0 + i < w.size(); ++i) {
        const double u = static_cast<double>(i) / n;
        const double t = static_cast<double>(i) / kRate;
        // Two straight legs meeting at the middle: pitches 110, 150, 90 give 130 Hz a quarter of
        // the way in and 120 Hz at three quarters.
        const double base = u < 0.5 ? v.f0 + (v.f1 - v.f0) * u * 2 : v.f1 + (v.f2 - v.f1) * (u - 0.5) * 2;
        const double f = base * (1 + v.vibratoDepth * std::sin(2 * M_PI * v.vibratoRate * t));
        // The phase is summed sample by sample because the pitch keeps changing; computing it as f
        // * t would make it jump.
        ph += 2 * M_PI * f / kRate;
        double s = 0;
        // Six partials, each weaker than the last. harmonics = 0 leaves a pure sine, as pow(0, 0)
        // is 1; at 0.9 the second partial has weight 0.45.
        for (int h = 1; h <= 6; ++h) s += std::sin(h * ph) * std::pow(v.harmonics, h - 1) / h;
        // Smooths the white noise into a duller breath; the factor 3 in the mix makes up for some
        // of the level this costs.
        lp += 0.2 * (rng.range(-1, 1) - lp);
        // A half sine, silent at both ends, times an 11 Hz wobble that swings between 1 and 1 -
        // tremolo: a depth of 0.9 dips to a tenth.
        const double env = std::sin(M_PI * u) * (1 - v.tremolo * 0.5 * (1 + std::sin(2 * M_PI * 11 * t)));
        w[s0 + i] += 0.5 * env * ((1 - v.breath) * s + v.breath * lp * 3);
    }
}

// Filtered noise with an envelope; `colour` 0 dull … 1 hissy.
void noise(Wave& w, double start, double length, double gain, double colour, std::uint32_t seed, bool swell) {
    Rng rng(seed);
    const auto s0 = static_cast<size_t>(start * kRate);
    const auto n = static_cast<size_t>(length * kRate);
    double lp = 0, prev = 0;
    for (size_t i = 0; i < n && s0 + i < w.size(); ++i) {
        const double u = static_cast<double>(i) / n;
        const double raw = rng.range(-1, 1);
        // The smoothing step runs from 0.05 for dull to 0.65 for hissy; a larger step follows the
        // raw noise more closely and keeps more treble.
        lp += (0.05 + 0.6 * colour) * (raw - lp);
        // Subtracting part of the previous value thins out the low end, more so as colour rises.
        const double hp = lp - prev * colour * 0.8;
        prev = lp;
        // A swell rises and falls as a half sine. Otherwise the noise reaches its peak after a
        // fortieth of its length and fades in a straight line.
        const double env = swell ? std::sin(M_PI * u) : std::min(1.0, u * 40) * (1 - u);
        w[s0 + i] += gain * env * hp;
    }
}

// Makes a loop seamless: the tail is faded into the head.
Wave loopable(Wave w, double fadeSeconds) {
    // The result is shorter by the fade: 1.6 s with a 0.3 s fade gives 1.3 s. The wave must be at
    // least twice as long as the fade, or the loop below would write past the end of out.
    const auto f = static_cast<size_t>(fadeSeconds * kRate);
    Wave out(w.begin(), w.end() - static_cast<std::ptrdiff_t>(f));
    for (size_t i = 0; i < f; ++i) {
        const double k = static_cast<double>(i) / f;
        // The first sample becomes the one that followed out's last sample in w, so playback
        // carries on across the join, then blends back into the original head.
        out[i] = out[i] * k + w[w.size() - f + i] * (1 - k);
    }
    return out;
}

void encode(const std::string& path, const Wave& w, int kbps) {
    // The tiny floor keeps a silent wave from dividing by zero.
    double peak = 1e-9;
    for (const double s : w) peak = std::max(peak, std::abs(s));
    // Scales the loudest sample to 85% of full range, about 27852 of 32767. Gains within a clip
    // therefore set only the balance between its parts, not its final loudness.
    const double k = 0.85 / peak;
    std::vector<std::int16_t> pcm(w.size());
    for (size_t i = 0; i < w.size(); ++i) pcm[i] = static_cast<std::int16_t>(std::lround(w[i] * k * 32767));
    // Raw samples carry no header, so rate, width, sign, byte order and mono are all spelled out
    // and must match the pcm buffer.
    const std::string cmd = "lame --quiet -r -s 22.05 --bitwidth 16 --signed --little-endian -m m -b " +
                            std::to_string(kbps) + " - '" + path + "' 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "w");
    if (pipe == nullptr) throw std::runtime_error("cannot run lame");
    const size_t written = std::fwrite(pcm.data(), sizeof(std::int16_t), pcm.size(), pipe);
    // pclose comes first in the test so that the pipe is closed even after a short write; it also
    // waits for lame and returns its exit status.
    if (pclose(pipe) != 0 || written != pcm.size()) throw std::runtime_error("lame failed on " + path);
}

// --- effects ------------------------------------------------------------------------------
void effects(const std::string& dir) {
    auto out = [&](const std::string& name, const Wave& w) { encode(dir + "/" + name, w, 32); };
    {
        Wave w = silence(0.12);
        // A 10 ms tick of noise gives the 1800 Hz tone its hard edge.
        noise(w, 0, 0.01, 0.5, 1.0, 1, false);
        note(w, 0, 0.08, 1800, 0.6, 0.1);
        out("click.mp3", w);
        out("m_click.mp3", w);
    }
    {
        Wave w = silence(0.2);
        // Two notes rising by seven semitones, the second starting just before the first has
        // ended.
        note(w, 0, 0.08, hz(3), 0.5);
        note(w, 0.07, 0.12, hz(10), 0.5);
        out("m_menuClick.mp3", w);
    }
    {
        Wave w = silence(0.3);
        for (int i = 0; i < 4; ++i) note(w, i * 0.05, 0.12, hz(7 + i * 4), 0.4);
        out("m_select.mp3", w);
    }
    {
        Wave w = silence(0.5);
        note(w, 0, 0.1, hz(14), 0.5, 0.6);
        note(w, 0.08, 0.4, hz(19), 0.5, 0.6);
        out("m_coin.mp3", w);
    }
    {
        Wave w = silence(0.45);
        // Low, bright and falling by three semitones, unlike the rising figures of the other
        // interface sounds above.
        note(w, 0, 0.2, hz(-14), 0.5, 0.9);
        note(w, 0.2, 0.25, hz(-17), 0.5, 0.9);
        out("m_error.mp3", w);
    }
    {
        Wave w = silence(0.9);
        // A fixed seed gives the same run of notes each time. The last starts at 0.605 s and ends
        // at 0.855, inside the buffer.
        Rng rng(7);
        for (int i = 0; i < 12; ++i) note(w, i * 0.055, 0.25, hz(24 + rng.range(0, 12)), 0.25, 0.05);
        out("m_sparking.mp3", w);
    }
    {
        Wave w = silence(0.5);
        Rng rng(9);
        for (int i = 0; i < 8; ++i) {
            const double t = rng.range(0, 0.4);
            // Braces evaluate their items left to right, so the random draws keep a fixed order.
            // Breath is 0, which means the seed passed to voice has no effect on the sound.
            Voice pop{rng.range(300, 500), rng.range(600, 900), rng.range(900, 1300), 0.05, 0, 0, 0, 0.1, 0};
            voice(w, t, pop, 20 + i);
        }
        out("m_soap.mp3", w);
    }
    {
        Wave w = silence(0.6);
        noise(w, 0, 0.6, 0.8, 1.0, 3, false);
        out("m_spray.mp3", w);
    }
    {  // shaver: a buzz of whole cycles, so the loop meets itself
        Wave w = silence(1.0);
        for (size_t i = 0; i < w.size(); ++i) {
            // 120 cycles fit the one-second clip, and so do the partials at 2 and 5 times that, so
            // loopable is not needed.
            const double ph = 2 * M_PI * 120.0 * static_cast<double>(i) / kRate;
            w[i] = 0.5 * (std::sin(ph) > 0 ? 1 : -1) * 0.4 + 0.3 * std::sin(2 * ph) + 0.15 * std::sin(5 * ph);
        }
        out("m_shaver.mp3", w);
    }
    {
        Wave steady(static_cast<size_t>(1.6 * kRate), 0.0);
        Rng rng(6);
        double lp = 0;
        for (size_t i = 0; i < steady.size(); ++i) {
            lp += 0.25 * (rng.range(-1, 1) - lp);
            // The 200 Hz hum makes 260 whole cycles in the 1.3 s that remain after looping, so
            // head and tail hum in step while they are blended.
            steady[i] = lp + 0.2 * std::sin(2 * M_PI * 200.0 * static_cast<double>(i) / kRate);
        }
        out("m_dryer.mp3", loopable(steady, 0.3));
    }
    {
        Wave w(static_cast<size_t>(1.6 * kRate), 0.0);
        Rng rng(8);
        double lp = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            // A much larger step than the dryer's 0.25 lets more treble through, giving a brighter
            // hiss.
            lp += 0.7 * (rng.range(-1, 1) - lp);
            // A wobble of roughly 10 Hz moves the loudness between 0.6 and 1.
            w[i] = lp * (0.8 + 0.2 * std::sin(static_cast<double>(i) * 0.003));
        }
        out("m_shower.mp3", loopable(w, 0.3));
    }
}

// --- animals ------------------------------------------------------------------------------
struct AnimalVoice {
    // The three clips made per animal: call goes to the plain file name, first and second to the
    // _1 and _2 names.
    Voice call, first, second;
};

// Each animal has its own pitch and shape: a grumble, a meow, a bleat, a neigh, a roar, a baa.
constexpr AnimalVoice kVoices[] = {
    {{110, 150, 90, 1.1, 5, 0.04, 0.2, 0.9, 0.15}, {120, 160, 100, 0.7, 5, 0.04, 0.1, 0.9, 0.1},
     {140, 110, 90, 0.8, 4, 0.05, 0.3, 0.85, 0.15}},
    {{520, 820, 480, 0.9, 6, 0.02, 0, 0.55, 0.03}, {600, 900, 600, 0.5, 6, 0.02, 0, 0.5, 0.02},
     {700, 620, 500, 0.6, 6, 0.03, 0, 0.6, 0.03}},
    {{380, 400, 350, 1.0, 8, 0.06, 0.9, 0.7, 0.1}, {420, 440, 400, 0.6, 9, 0.06, 0.9, 0.7, 0.1},
     {360, 380, 330, 0.7, 8, 0.07, 0.8, 0.75, 0.1}},
    {{900, 1100, 500, 1.2, 13, 0.08, 0.3, 0.6, 0.1}, {800, 950, 550, 0.7, 12, 0.07, 0.2, 0.6, 0.1},
     {1000, 800, 450, 0.8, 14, 0.09, 0.3, 0.6, 0.15}},
    {{90, 120, 70, 1.3, 3, 0.05, 0.1, 0.95, 0.5}, {100, 130, 80, 0.8, 3, 0.05, 0.1, 0.95, 0.45},
     {80, 110, 70, 0.9, 3, 0.06, 0.2, 0.95, 0.55}},
    {{300, 320, 280, 1.0, 6, 0.05, 0.5, 0.65, 0.05}, {330, 350, 300, 0.6, 6, 0.05, 0.5, 0.6, 0.05},
     {280, 300, 260, 0.7, 5, 0.06, 0.6, 0.7, 0.05}},
};

// One voice per animal of the game's table, in its order.
static_assert(std::size(kVoices) == animals::kCount);

// The function shares its name with the namespace; animals:: still finds the namespace, because
// lookup before :: ignores functions.
void animals(const std::string& dir) {
    for (int index = 1; index <= animals::kCount; ++index) {
        // Animal numbers start at 1, the table at 0.
        const AnimalVoice& a = kVoices[index - 1];
        const std::string w = animals::nameWord(index);
        // Seeding from the name keeps an animal's breath noise the same from run to run, even if
        // the table is reordered.
        const std::uint32_t seed = hashName(w);
        auto make = [&](const std::string& name, const Voice& v) {
            Wave wave = silence(v.length + 0.05);
            voice(wave, 0, v, seed);
            encode(dir + "/" + name, wave, 32);
        };
        make("m_" + w + ".mp3", a.call);
        make("m_" + w + "_1.mp3", a.first);
        make("m_" + w + "_2.mp3", a.second);
    }
}

// --- praise jingles -----------------------------------------------------------------------
struct Jingle {
    const char* name;
    // A jingle of six notes has no room for the 99, so the count in jingles also stops at six.
    int notes[6];  // semitones from A4; 99 ends
};

constexpr Jingle kJingles[15] = {
    {"m_rand_amazing.mp3", {3, 7, 10, 15, 99}},      {"m_rand_good.mp3", {7, 12, 99}},
    {"m_rand_great.mp3", {3, 10, 15, 99}},           {"m_rand_great_job.mp3", {3, 7, 10, 7, 15, 99}},
    {"m_rand_i_am_looking_so_prety.mp3", {10, 8, 7, 8, 10, 15}},
    {"m_rand_lets_shower_me.mp3", {15, 12, 10, 12, 99}},
    {"m_rand_love_it.mp3", {8, 12, 15, 20, 99}},     {"m_rand_nice.mp3", {5, 10, 99}},
    {"m_rand_nice_bag.mp3", {5, 10, 14, 99}},        {"m_rand_nice_dressing.mp3", {5, 9, 12, 17, 99}},
    {"m_rand_nice_hat.mp3", {12, 5, 10, 99}},        {"m_rand_nicely_done.mp3", {0, 4, 7, 12, 16, 99}},
    {"m_rand_so_good.mp3", {7, 7, 14, 99}},          {"m_rand_thanku.mp3", {12, 7, 99}},
    {"m_rand_wow.mp3", {0, 12, 24, 99}},
};

void jingles(const std::string& dir) {
    for (const Jingle& j : kJingles) {
        int count = 0;
        while (count < 6 && j.notes[count] != 99) ++count;
        // The last note starts 0.14 s before 0.14 * count and rings for 0.5 s, which leaves 0.14 s
        // of silence. Two notes give a 0.78 s clip.
        Wave w = silence(0.14 * count + 0.5);
        for (int i = 0; i < count; ++i) {
            const bool last = i == count - 1;
            note(w, i * 0.14, last ? 0.5 : 0.22, hz(j.notes[i]), 0.5, 0.2);
            // Doubles the tune an octave lower, more quietly, for body.
            note(w, i * 0.14, last ? 0.5 : 0.22, hz(j.notes[i] - 12), 0.2, 0.1);
        }
        encode(dir + "/" + j.name, w, 32);
    }
}

// --- music --------------------------------------------------------------------------------
// Twelve bars of 4/4; every note dies away before the end, so the loop joins in silence.
void music(const std::string& path, double bpm, int key, const int (&melody)[16], bool swing) {
    // At 120 bpm a beat is 0.5 s, so the 48 beats last 24 s.
    const double beat = 60.0 / bpm;
    const int bars = 12;
    Wave w = silence(bars * 4 * beat);
    constexpr int kChords[4] = {0, 7, 9, 5};  // I V vi IV
    for (int bar = 0; bar < bars; ++bar) {
        const int root = key + kChords[bar % 4];
        // The chord on 9 is the minor one, so its third is 3 semitones above the root instead of
        // 4.
        const int third = (bar % 4 == 2) ? 3 : 4;
        for (int b = 0; b < 4; ++b) {
            const double t = (bar * 4 + b) * beat;
            note(w, t, beat * 0.9, hz(root - 24), 0.35, 0.2);  // bass
            // The chord sounds half a beat after the bass, an octave above it.
            for (const int iv : {0, third, 7}) note(w, t + beat * 0.5, beat * 0.45, hz(root - 12 + iv), 0.08, 0.1);
        }
        for (int s = 0; s < 8; ++s) {  // melody in eighths, a four-bar phrase
            // Even bars play entries 0 to 7 and odd bars 8 to 15, so the tune comes round every
            // two bars over chords that repeat every four.
            const int m = melody[((bar % 2) * 8 + s) % 16];
            if (m == 99) continue;
            // Swing delays the off-beat eighths by a tenth of a beat, about 54 ms at 112 bpm.
            const double off = swing && s % 2 == 1 ? beat * 0.1 : 0;
            note(w, (bar * 4 + s * 0.5) * beat + off, beat * 0.6, hz(key + m), 0.25, 0.35);
        }
    }
    // An eighth note lasts 0.6 beat but starts half a beat before the next, so one in the final
    // slot is cut off by the end of the buffer. This 50 ms fade brings the last sample to exactly
    // zero.
    const auto tail = static_cast<size_t>(0.05 * kRate);
    for (size_t i = 0; i < tail; ++i) w[w.size() - 1 - i] *= static_cast<double>(i) / tail;
    encode(path, w, 40);
}

// The window's camera shutter for the photo of the finished look: two soft clicks, the
// curtain opening and closing, with a short whirr between.
void shutter(const std::string& dir) {
    Wave w = silence(0.22);
    // The clicks start at 0 and 0.1 s with the whirr from 0.03 to 0.09 between them; the clip is
    // silent after 0.135 s.
    noise(w, 0.0, 0.03, 1.0, 0.9, 9101, false);
    noise(w, 0.03, 0.06, 0.25, 0.4, 9102, true);
    noise(w, 0.1, 0.035, 0.8, 0.8, 9103, false);
    encode(dir + "/m_camera_shutter.mp3", w, 32);
}

}  // namespace

// The groups write separate files and share no state, so their order does not matter. A failure in
// encode throws out of here and leaves the remaining files unwritten.
void writeSounds(const std::string& dir) {
    effects(dir);
    shutter(dir);
    animals(dir);
    jingles(dir);
    // The key is in semitones from A4 and melody entries are semitones above it, with 99 as a
    // rest: key 3 puts the tune on C5, key -4 on F4.
    music(dir + "/m_bg.mp3", 120, 3, {0, 4, 7, 4, 9, 7, 4, 99, 2, 5, 9, 5, 7, 99, 4, 2}, false);
    music(dir + "/m_bg1.mp3", 112, -4, {7, 99, 9, 7, 4, 99, 2, 4, 7, 9, 12, 9, 7, 4, 2, 99}, true);
}

}  // namespace gen
