#include "presentation/sound/Tunes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace mightmaze::sound {

using SynthClip = engine::SoundArt;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

enum class Voice { Sine, Bell, Square, Triangle, Pluck };

float NoteHz(float semitonesFromA4) {
    return 440.0f * std::exp2(semitonesFromA4 / 12.0f);
}

// MIDI-style note numbers read best in the tunes below (60 = middle C).
float Midi(int note) {
    return NoteHz(static_cast<float>(note - 69));
}

// The headroom of a mix: notes may sum to 4 times full scale before it is brought to its level.
constexpr float kUnitScale = 32767.0f / 4.0f;

// One note or burst of noise of a track, as it was asked for; its samples are made from it.
struct Event {
    bool noise = false;
    Voice voice = Voice::Sine;
    size_t first = 0;
    size_t count = 0;
    // A tail past the track's end sounds at its beginning.
    bool wrap = false;
    // A note.
    double length = 0.0;
    float hz = 0.0f;
    float slideTo = 0.0f;
    float leftGain = 0.0f;
    float rightGain = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
    // Noise.
    float gain = 0.0f;
    float tone = 0.0f;
    float decay = 0.0f;
    // The noise source's state at the event's first sample.
    uint32_t seed = 0;
};

// How far an event's samples are made: the next one, the note's phase, the noise's filter and
// source.
struct Cursor {
    size_t i = 0;
    float phase = 0.0f;
    float low = 0.0f;
    uint32_t seed = 0;
};

// Mixes a sample into a 16-bit mix kept in headroom units.
void Mix(int16_t& sample, float value) {
    const long sum = sample + std::lround(value * kUnitScale);
    sample = static_cast<int16_t>(std::clamp(sum, -32767L, 32767L));
}

// Makes the event's samples from the cursor's up to (not including) `end` and mixes each whose
// frame (`first + i`, wrapped when the event wraps) lies in [from, from + frames of `mix`) into
// `mix` (interleaved, its first frame `from`); the others are only stepped over.
void AddSamples(const Event& e, Cursor& c, size_t end, int rate, size_t trackFrames, size_t from,
                std::vector<int16_t>& mix) {
    const size_t mixFrames = mix.size() / 2;
    for (; c.i < end; ++c.i) {
        size_t at = e.first + c.i;
        if (at >= trackFrames) {
            if (!e.wrap) {
                c.i = end;
                break;
            }
            at %= trackFrames;
        }
        const float t = static_cast<float>(c.i) / static_cast<float>(rate);
        float left = 0.0f;
        float right = 0.0f;
        if (e.noise) {
            c.seed = c.seed * 1664525u + 1013904223u;
            const float white = static_cast<float>(c.seed >> 9) / 4194304.0f - 1.0f;
            c.low += (white - c.low) * e.tone;
            const float env = std::exp(-t * e.decay) * std::min(t / 0.002f, 1.0f);
            left = right = (e.tone > 0.5f ? white - c.low : c.low) * env * e.gain;
        } else {
            const float progress = std::min(t / static_cast<float>(e.length + e.release), 1.0f);
            const float f = e.slideTo > 0.0f ? e.hz + (e.slideTo - e.hz) * progress : e.hz;
            c.phase += kTwoPi * f / static_cast<float>(rate);
            if (c.phase > kTwoPi) {
                c.phase -= kTwoPi;
            }
            float env = std::min(t / e.attack, 1.0f);
            if (t > e.length) {
                env *= std::max(0.0f, 1.0f - (t - static_cast<float>(e.length)) / e.release);
            }
            const float phase = c.phase;
            float value = 0.0f;
            switch (e.voice) {
                case Voice::Sine:
                    value = std::sin(phase);
                    break;
                case Voice::Bell:
                    env *= std::exp(-t * 5.0f);
                    value = std::sin(phase) + 0.35f * std::sin(phase * 2.76f) +
                            0.15f * std::sin(phase * 5.4f);
                    break;
                case Voice::Square:
                    value = std::sin(phase) + std::sin(phase * 3.0f) / 3.0f +
                            std::sin(phase * 5.0f) / 5.0f;
                    value *= 0.8f;
                    break;
                case Voice::Triangle:
                    value = 2.0f / std::numbers::pi_v<float> * std::asin(std::sin(phase));
                    break;
                case Voice::Pluck:
                    env *= std::exp(-t * 9.0f);
                    value = std::sin(phase) + 0.5f * std::sin(phase * 2.0f);
                    break;
            }
            left = value * env * e.leftGain;
            right = value * env * e.rightGain;
        }
        if (at >= from && at - from < mixFrames) {
            Mix(mix[(at - from) * 2], left);
            Mix(mix[(at - from) * 2 + 1], right);
        }
    }
}

// A music loop made as it plays. Its first frames, where the tails of the notes at its end
// sound again, are made once, with every event's state where that part ends; the rest is made
// from the events a block at a time, each event going on from where it was.
struct StreamedScore {
    int rate = 44100;
    size_t frames = 0;
    std::vector<Event> events;
    // Frames [0, headFrames) in headroom units, and each event's cursor at headFrames.
    size_t headFrames = 0;
    std::vector<int16_t> head;
    std::vector<Cursor> cursorsAtHead;
    // From headroom units to the clip's level.
    float scale = 0.0f;
};

class ScoreReader final : public engine::SampleReader {
public:
    // Made on the game's thread with all the room it needs: reading allocates nothing.
    explicit ScoreReader(std::shared_ptr<const StreamedScore> score)
        : m_Score(std::move(score)), m_Cursors(m_Score->cursorsAtHead) {
        m_Block.reserve(kBlockFrames * 2);
    }

    void Read(size_t from, size_t count, int16_t* out) override {
        if (from != m_Next) {
            Restart();
            Skip(from);
        }
        const StreamedScore& score = *m_Score;
        while (count > 0) {
            const size_t frames = ReadUnscaled(from, count);
            // As Finish brings a loop to its level (a loop has no fade at its ends).
            for (size_t k = 0; k < frames * 2; ++k) {
                out[k] = static_cast<int16_t>(std::lround(m_Block[k] * score.scale));
            }
            out += frames * 2;
            from += frames;
            count -= frames;
        }
        m_Next = from;
    }

    // Frames from `from` in headroom units into the block (as many as fit, up to `count`), and
    // how many.
    size_t ReadUnscaled(size_t from, size_t count) {
        const StreamedScore& score = *m_Score;
        if (from < score.headFrames) {
            const size_t frames = std::min({count, score.headFrames - from, kBlockFrames});
            m_Block.assign(score.head.begin() + static_cast<std::ptrdiff_t>(from * 2),
                           score.head.begin() + static_cast<std::ptrdiff_t>((from + frames) * 2));
            return frames;
        }
        const size_t frames = std::min(count, kBlockFrames);
        m_Block.assign(frames * 2, 0);
        for (size_t e = 0; e < score.events.size(); ++e) {
            const Event& event = score.events[e];
            const size_t reach = std::min(event.first + event.count, score.frames);
            if (event.first >= from + frames || reach <= from) {
                continue;
            }
            AddSamples(event, m_Cursors[e], std::min(reach, from + frames) - event.first,
                       score.rate, score.frames, from, m_Block);
        }
        return frames;
    }

    const std::vector<int16_t>& block() const { return m_Block; }

private:
    static constexpr size_t kBlockFrames = 1024;

    void Restart() {
        m_Cursors = m_Score->cursorsAtHead;
        m_Next = 0;
    }
    void Skip(size_t to) {
        while (m_Next < to) {
            m_Next += ReadUnscaled(m_Next, to - m_Next);
        }
    }

    std::shared_ptr<const StreamedScore> m_Score;
    std::vector<Cursor> m_Cursors;
    std::vector<int16_t> m_Block;
    size_t m_Next = 0;
};

// The notes and noise of a clip, as asked for; made whole (Finish) or, for a music loop, as it
// plays (Stream).
class Track {
public:
    Track(double seconds, int rate) : m_Rate(rate), m_Frames(static_cast<size_t>(seconds * rate)) {}

    int rate() const { return m_Rate; }
    size_t frames() const { return m_Frames; }

    // A note from `start` lasting `length` seconds; with `wrap` a tail past the end sounds at the
    // beginning, so that a loop joins without a gap.
    void Note(Voice voice, double start, double length, float hz, float gain, float pan = 0.0f,
              float slideTo = 0.0f, bool wrap = false) {
        Event e;
        e.voice = voice;
        e.attack = voice == Voice::Pluck || voice == Voice::Bell ? 0.004f : 0.012f;
        e.release = voice == Voice::Bell ? 0.35f : 0.08f;
        e.first = static_cast<size_t>(start * m_Rate);
        e.count = static_cast<size_t>((length + e.release) * m_Rate);
        e.leftGain = gain * std::min(1.0f, 1.0f - pan);
        e.rightGain = gain * std::min(1.0f, 1.0f + pan);
        e.length = length;
        e.hz = hz;
        e.slideTo = slideTo;
        e.wrap = wrap;
        m_Events.push_back(e);
    }

    // Noise through a one-pole filter: low `tone` is a thud, high a hiss.
    void Noise(double start, double length, float gain, float tone, float decay,
               bool wrap = false) {
        Event e;
        e.noise = true;
        e.first = static_cast<size_t>(start * m_Rate);
        e.count = static_cast<size_t>(length * m_Rate);
        e.gain = gain;
        e.tone = tone;
        e.decay = decay;
        e.wrap = wrap;
        // The noise source runs on through the events, one step a sample made.
        e.seed = m_Seed;
        const size_t made =
            wrap ? e.count : std::min(e.count, m_Frames - std::min(e.first, m_Frames));
        for (size_t i = 0; i < made; ++i) {
            m_Seed = m_Seed * 1664525u + 1013904223u;
        }
        m_Events.push_back(e);
    }

    void Kick(double start, float gain, bool wrap = true) {
        Note(Voice::Sine, start, 0.12, 130.0f, gain, 0.0f, 45.0f, wrap);
    }

    // The mix brought to 80% of full scale (never louder than it was made), as the clip.
    SynthClip Finish(bool loop) const {
        std::vector<int16_t> samples(m_Frames * 2, 0);
        for (const Event& e : m_Events) {
            Cursor cursor;
            cursor.seed = e.seed;
            AddSamples(e, cursor, e.count, m_Rate, m_Frames, 0, samples);
        }
        int peak = 0;
        for (const int16_t sample : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        const float scale = Scale(peak);
        for (size_t i = 0; i < frames(); ++i) {
            // A short fade at both ends of a one-shot, so it never clicks.
            float edge = 1.0f;
            if (!loop) {
                const float fromEnd = static_cast<float>(frames() - i) / static_cast<float>(m_Rate);
                edge = std::min(1.0f, fromEnd / 0.01f);
            }
            for (size_t c = i * 2; c < i * 2 + 2; ++c) {
                samples[c] = static_cast<int16_t>(std::lround(samples[c] * scale * edge));
            }
        }
        SynthClip clip;
        clip.sampleRate = m_Rate;
        clip.loop = loop;
        clip.samples = std::move(samples);
        return clip;
    }

    // The music loop made as it plays, the same samples as Finish(true) makes whole.
    SynthClip Stream() const {
        auto score = std::make_shared<StreamedScore>();
        score->rate = m_Rate;
        score->frames = m_Frames;
        score->events = m_Events;
        // The head reaches as far as the furthest tail that comes round to the beginning.
        for (const Event& e : m_Events) {
            if (e.wrap && e.first + e.count > m_Frames) {
                score->headFrames =
                    std::max(score->headFrames, std::min(e.first + e.count - m_Frames, m_Frames));
            }
        }
        const size_t headFrames = score->headFrames;
        score->head.assign(headFrames * 2, 0);
        for (const Event& e : m_Events) {
            Cursor cursor;
            cursor.seed = e.seed;
            // Up to the head's end the event is made into the head; its state there is where
            // the rest goes on from. A tail that comes round is made through to its end.
            const size_t toHead = e.first < headFrames ? headFrames - e.first : 0;
            AddSamples(e, cursor, std::min(toHead, e.count), m_Rate, m_Frames, 0, score->head);
            score->cursorsAtHead.push_back(cursor);
            if (e.wrap && e.first + e.count > m_Frames) {
                AddSamples(e, cursor, e.count, m_Rate, m_Frames, 0, score->head);
            }
        }
        // The level comes from the loudest sample of the whole loop: it is made once to find it.
        int peak = 0;
        for (const int16_t sample : score->head) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        {
            ScoreReader reader(score);
            for (size_t at = headFrames; at < m_Frames;) {
                const size_t made = reader.ReadUnscaled(at, m_Frames - at);
                for (const int16_t sample : reader.block()) {
                    peak = std::max(peak, std::abs(static_cast<int>(sample)));
                }
                at += made;
            }
        }
        score->scale = Scale(peak);
        SynthClip clip;
        clip.sampleRate = m_Rate;
        clip.loop = true;
        clip.streamedFrames = m_Frames;
        std::shared_ptr<const StreamedScore> shared = std::move(score);
        clip.openReader = [shared] { return std::make_unique<ScoreReader>(shared); };
        return clip;
    }

private:
    static float Scale(int peak) {
        const float peakAmplitude = static_cast<float>(peak) / kUnitScale;
        return peak > 0 ? std::min(0.8f / peakAmplitude, 1.0f) * 32767.0f / kUnitScale : 0.0f;
    }

    int m_Rate;
    size_t m_Frames;
    std::vector<Event> m_Events;
    uint32_t m_Seed = 22222u;
};

struct Tune {
    float bpm;
    // One chord root per bar, as MIDI notes, and whether each chord is minor.
    std::vector<int> roots;
    std::vector<bool> minor;
    // Melody: (eighth-note step, MIDI note, eighths held); note 0 is a rest.
    std::vector<std::array<int, 3>> melody;
    bool heavyDrums;
};

Track Music(const Tune& tune, int rate) {
    const double beat = 60.0 / tune.bpm;
    const double eighth = beat / 2.0;
    const double bar = beat * 4.0;
    const double seconds = bar * static_cast<double>(tune.roots.size());
    Track track(seconds, rate);
    for (size_t b = 0; b < tune.roots.size(); ++b) {
        const double at = bar * static_cast<double>(b);
        const int root = tune.roots[b];
        const int third = root + (tune.minor[b] ? 3 : 4);
        const int fifth = root + 7;
        // Bass on the beats, an arpeggio on the eighths, drums on top.
        for (int i = 0; i < 4; ++i) {
            const int note = i % 2 == 0 ? root - 24 : fifth - 24;
            track.Note(Voice::Triangle, at + beat * i, beat * 0.7, Midi(note), 0.5f, 0.0f, 0.0f,
                       true);
        }
        const int arpeggio[] = {root, third, fifth, third + 12, fifth, third, root + 12, fifth};
        for (int i = 0; i < 8; ++i) {
            track.Note(Voice::Pluck, at + eighth * i, eighth * 0.9, Midi(arpeggio[i]), 0.16f,
                       i % 2 == 0 ? -0.4f : 0.4f, 0.0f, true);
        }
        for (int i = 0; i < 4; ++i) {
            if (i % 2 == 0 || tune.heavyDrums) {
                track.Kick(at + beat * i, tune.heavyDrums ? 0.8f : 0.6f);
            }
            if (i % 2 == 1) {
                track.Noise(at + beat * i, 0.18, 0.25f, 0.35f, 18.0f, true);
            }
            track.Noise(at + beat * i + eighth, 0.05, 0.12f, 0.9f, 60.0f, true);
        }
    }
    for (const auto& [step, note, held] : tune.melody) {
        if (note == 0) {
            continue;
        }
        track.Note(Voice::Square, eighth * step, eighth * held * 0.92, Midi(note), 0.22f, 0.1f,
                   0.0f, true);
        track.Note(Voice::Bell, eighth * step, eighth * held * 0.5, Midi(note + 12), 0.06f, -0.2f,
                   0.0f, true);
    }
    return track;
}

const Tune& LobbyTune() {
    // C - Am - F - G, a bouncy pentatonic line.
    static const Tune tune{108.0f,
                           {60, 57, 53, 55},
                           {false, true, false, false},
                           {{0, 76, 2},
                            {2, 79, 1},
                            {3, 81, 1},
                            {4, 79, 2},
                            {6, 76, 2},
                            {8, 72, 2},
                            {10, 74, 1},
                            {11, 76, 1},
                            {12, 74, 4},
                            {16, 72, 2},
                            {18, 74, 1},
                            {19, 76, 1},
                            {20, 79, 2},
                            {22, 81, 2},
                            {24, 79, 2},
                            {26, 76, 2},
                            {28, 74, 3},
                            {31, 72, 1}},
                           false};
    return tune;
}

const Tune& InGameTune() {
    // F - G - Em - Am, quicker and busier.
    static const Tune tune{
        126.0f,
        {53, 55, 52, 57},
        {false, false, true, true},
        {{0, 77, 1},  {1, 79, 1},  {2, 81, 2},  {4, 84, 1},  {5, 81, 1},  {6, 79, 2},  {8, 79, 1},
         {9, 81, 1},  {10, 83, 2}, {12, 86, 2}, {14, 83, 2}, {16, 79, 1}, {17, 76, 1}, {18, 79, 2},
         {20, 83, 2}, {22, 79, 2}, {24, 81, 2}, {26, 84, 1}, {27, 81, 1}, {28, 76, 4}},
        false};
    return tune;
}

const Tune& BossTune() {
    // Am - F - G - E, driving drums.
    static const Tune tune{
        144.0f,
        {57, 53, 55, 52},
        {true, false, false, false},
        {{0, 69, 1},  {1, 72, 1},  {2, 76, 1},  {3, 75, 1},  {4, 76, 2},  {6, 72, 2},  {8, 69, 1},
         {9, 72, 1},  {10, 77, 2}, {12, 76, 1}, {13, 74, 1}, {14, 72, 2}, {16, 71, 1}, {17, 74, 1},
         {18, 79, 2}, {20, 77, 1}, {21, 76, 1}, {22, 74, 2}, {24, 76, 2}, {26, 80, 2}, {28, 83, 4}},
        true};
    return tune;
}

Track Arpeggio(const std::vector<int>& notes, double step, Voice voice, float gain, double hold,
               int rate) {
    Track track(step * static_cast<double>(notes.size()) + hold + 0.4, rate);
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        track.Note(voice, step * static_cast<double>(i), last ? hold : step, Midi(notes[i]), gain,
                   i % 2 == 0 ? -0.2f : 0.2f);
    }
    return track;
}

using Recipe = Track (*)(std::string_view name, int rate);

struct NamedRecipe {
    std::string_view name;
    Recipe make;
    // A music loop, made as it plays.
    bool loop = false;
};

// Every clip of the game by name. A new sound is an entry here.
constexpr NamedRecipe kRecipes[] = {
    {"bgm_lobby", [](auto, int rate) { return Music(LobbyTune(), rate); }, true},
    {"bgm_ingame", [](auto, int rate) { return Music(InGameTune(), rate); }, true},
    {"bgm_ingame_boss", [](auto, int rate) { return Music(BossTune(), rate); }, true},
    {"sfx_button_click",
     [](auto, int rate) {
         Track track(0.09, rate);
         track.Note(Voice::Sine, 0.0, 0.03, 1400.0f, 0.8f, 0.0f, 900.0f);
         track.Noise(0.0, 0.02, 0.2f, 0.9f, 200.0f);
         return track;
     }},
    {"sfx_claim_item",
     [](auto, int rate) {
         return Arpeggio({72, 76, 79, 84}, 0.06, Voice::Bell, 0.6f, 0.25, rate);
     }},
    {"sfx_collect_coin",
     [](auto, int rate) {
         Track track(0.45, rate);
         track.Note(Voice::Square, 0.0, 0.06, Midi(83), 0.35f);
         track.Note(Voice::Square, 0.07, 0.2, Midi(88), 0.35f);
         track.Note(Voice::Bell, 0.07, 0.2, Midi(100), 0.15f);
         return track;
     }},
    {"sfx_get_key",
     [](auto, int rate) {
         return Arpeggio({84, 88, 91, 96, 91, 96}, 0.05, Voice::Bell, 0.5f, 0.3, rate);
     }},
    {"sfx_ingame_lose",
     [](auto, int rate) {
         return Arpeggio({67, 66, 65, 64}, 0.24, Voice::Square, 0.4f, 0.5, rate);
     }},
    {"sfx_ingame_win",
     [](auto, int rate) {
         Track track(1.6, rate);
         const int notes[] = {72, 76, 79, 84};
         for (int i = 0; i < 4; ++i) {
             track.Note(Voice::Square, 0.12 * i, 0.1, Midi(notes[i]), 0.3f);
         }
         for (const int note : {72, 76, 79, 84}) {
             track.Note(Voice::Square, 0.5, 0.7, Midi(note), 0.18f);
             track.Note(Voice::Bell, 0.5, 0.7, Midi(note + 12), 0.08f);
         }
         track.Kick(0.5, 0.5f, false);
         return track;
     }},
    {"sfx_skin_buy_item",
     [](auto, int rate) {
         Track track(0.9, rate);
         for (const int note : {76, 80, 83, 88}) {
             track.Note(Voice::Bell, 0.0, 0.5, Midi(note), 0.3f);
         }
         track.Note(Voice::Bell, 0.15, 0.4, Midi(95), 0.2f);
         return track;
     }},
    {"sfx_unlock_new_chess",
     [](auto, int rate) {
         Track track(1.1, rate);
         track.Note(Voice::Sine, 0.0, 0.6, Midi(60), 0.4f, 0.0f, Midi(84));
         for (int i = 0; i < 6; ++i) {
             track.Note(Voice::Bell, 0.1 * i + 0.1, 0.2, Midi(84 + 2 * i), 0.2f,
                        i % 2 == 0 ? -0.5f : 0.5f);
         }
         return track;
     }},
    {"sfx_attack",
     [](auto, int rate) {
         Track track(0.25, rate);
         track.Noise(0.0, 0.22, 0.6f, 0.25f, 14.0f);
         track.Note(Voice::Sine, 0.0, 0.12, 600.0f, 0.25f, 0.0f, 200.0f);
         return track;
     }},
    {"sfx_hurt",
     [](auto, int rate) {
         Track track(0.3, rate);
         track.Note(Voice::Square, 0.0, 0.15, 320.0f, 0.4f, 0.0f, 110.0f);
         track.Noise(0.0, 0.12, 0.4f, 0.15f, 25.0f);
         return track;
     }},
    {"sfx_die",
     [](auto, int rate) {
         Track track(0.8, rate);
         track.Note(Voice::Triangle, 0.0, 0.55, 420.0f, 0.6f, 0.0f, 70.0f);
         track.Noise(0.05, 0.5, 0.25f, 0.08f, 6.0f);
         return track;
     }},
    {"sfx_victory",
     [](auto, int rate) {
         return Arpeggio({79, 84, 88}, 0.1, Voice::Pluck, 0.6f, 0.35, rate);
     }},
    {"sfx_step_1",
     [](auto name, int rate) {
         Track track(0.08, rate);
         track.Noise(0.0, 0.06, 0.5f, name == "sfx_step_1" ? 0.12f : 0.18f, 60.0f);
         track.Note(Voice::Sine, 0.0, 0.03, name == "sfx_step_1" ? 150.0f : 180.0f, 0.3f);
         return track;
     }},
    {"sfx_step_2",
     [](auto name, int rate) {
         Track track(0.08, rate);
         track.Noise(0.0, 0.06, 0.5f, name == "sfx_step_1" ? 0.12f : 0.18f, 60.0f);
         track.Note(Voice::Sine, 0.0, 0.03, name == "sfx_step_1" ? 150.0f : 180.0f, 0.3f);
         return track;
     }},
};

}  // namespace

namespace {

// The clip's samples, whole, or a music loop as it plays when `streamLoops` is set.
SynthClip Make(std::string_view name, int rate, bool streamLoops) {
    for (const NamedRecipe& recipe : kRecipes) {
        if (recipe.name == name) {
            const Track track = recipe.make(name, rate);
            return recipe.loop && streamLoops ? track.Stream() : track.Finish(recipe.loop);
        }
    }
    // Any other name still sounds, as a soft blip whose pitch is stable for the name.
    uint32_t hash = 2166136261u;
    for (const char ch : name) {
        hash = (hash ^ static_cast<uint8_t>(ch)) * 16777619u;
    }
    Track track(0.2, rate);
    track.Note(Voice::Sine, 0.0, 0.08, Midi(72 + static_cast<int>(hash % 12u)), 0.4f);
    SynthClip clip = track.Finish(false);
    clip.generic = true;
    return clip;
}

}  // namespace

SynthClip Synthesize(std::string_view name, int rate) {
    return Make(name, rate, false);
}

engine::SoundArtSource TuneSource() {
    return [](std::string_view name, int rate) { return Make(name, rate, true); };
}

}  // namespace mightmaze::sound
