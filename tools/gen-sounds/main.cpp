// gen-sounds: synthesizes every sound the game plays, deterministically, into OUT_DIR/<name>.ogg or
// OUT_DIR/<name>.wav: Ogg Vorbis (libvorbis) where that is the smaller file, the music and every longer
// sound, 16-bit PCM otherwise (a short click is smaller than Vorbis's own headers). Mono at 22050 Hz.
// Plain C++: oscillators, envelopes, filters, a small reverb. The same binary always writes the same
// bytes (own random source, fixed seeds, a fixed Ogg stream serial).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDt = 1.0 / kRate;

using Buffer = std::vector<float>;

size_t Samples(double seconds) { return size_t(std::lround(seconds * kRate)); }
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
double Cents(double c) { return std::pow(2.0, c / 1200.0); }
double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
double SmoothStep(double a, double b, double x) {
    const double t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// xorshift64*: the same numbers on every platform, unlike the standard distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return double((s_ * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
    }
    double Bipolar() { return Next() * 2 - 1; }

private:
    uint64_t s_;
};

// ---------------------------------------------------------------------------------------------------------
// Oscillators. A phase runs 0..1; the polyBLEP correction takes the aliasing edge off saws and pulses,
// which matters at this low sample rate.

struct Phase {
    double p = 0;
    double Tick(double hz) {
        const double now = p;
        p += hz * kDt;
        p -= std::floor(p);
        return now;
    }
};

double Sine(double p) { return std::sin(2 * kPi * p); }

double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double Saw(double p, double hz) {
    const double dt = std::min(hz * kDt, 0.5);
    return 2 * p - 1 - PolyBlep(p, dt);
}

double Pulse(double p, double hz, double width) {
    const double dt = std::min(hz * kDt, 0.5);
    double q = p + (1 - width);
    q -= std::floor(q);
    return (p < width ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(q, dt);
}

// ---------------------------------------------------------------------------------------------------------
// Filters

// Zero-delay-feedback state-variable filter: stable under fast cutoff sweeps, which most effects here do.
class Svf {
public:
    struct Out {
        double lp, bp, hp;
    };
    Out Run(double x, double hz, double q) {
        hz = std::clamp(hz, 10.0, kRate * 0.45);
        const double g = std::tan(kPi * hz / kRate);
        const double k = 1.0 / std::max(q, 0.05);
        const double a1 = 1 / (1 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return {v2, v1, x - k * v1 - v2};
    }
    double Lp(double x, double hz, double q = 0.707) { return Run(x, hz, q).lp; }
    double Bp(double x, double hz, double q) { return Run(x, hz, q).bp; }
    double Hp(double x, double hz, double q = 0.707) { return Run(x, hz, q).hp; }

private:
    double ic1_ = 0, ic2_ = 0;
};

class OnePole {
public:
    double Lp(double x, double hz) {
        const double a = 1 - std::exp(-2 * kPi * hz * kDt);
        z_ += a * (x - z_);
        return z_;
    }
    double Hp(double x, double hz) { return x - Lp(x, hz); }

private:
    double z_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Envelopes

double Decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
double Attack(double t, double a) { return a <= 0 ? 1 : Clamp01(t / a); }

// Attack, decay to sustain, hold while the gate is open, then release from wherever the level was.
double Adsr(double t, double a, double d, double s, double r, double gate) {
    auto level = [&](double u) {
        if (u < a) return u / a;
        return s + (1 - s) * std::exp(-(u - a) / std::max(d, 1e-4));
    };
    if (t < 0) return 0;
    if (t < gate) return level(t);
    const double after = t - gate;
    return level(gate) * std::exp(-after / std::max(r, 1e-4)) * (after < r * 8 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------------------
// Buffer tools

void AddAt(Buffer& out, double startSec, const Buffer& in, double gain) {
    const size_t at = Samples(startSec);
    if (out.size() < at + in.size()) out.resize(at + in.size(), 0);
    for (size_t i = 0; i < in.size(); ++i) out[at + i] += float(in[i] * gain);
}

// Raised-cosine fades so no file starts or stops on a click.
void Fade(Buffer& b, double inSec, double outSec) {
    const size_t in = std::min(b.size(), Samples(inSec));
    const size_t out = std::min(b.size(), Samples(outSec));
    for (size_t i = 0; i < in; ++i) b[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(in)));
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(out)));
}

// Calls f(t) for every sample of a fresh buffer `seconds` long. The last few milliseconds fade out, so a note
// cut off while still ringing ends without a click.
Buffer Render(double seconds, const std::function<double(double)>& f) {
    Buffer b(Samples(seconds));
    for (size_t i = 0; i < b.size(); ++i) b[i] = float(f(double(i) * kDt));
    Fade(b, 0, 0.004);
    return b;
}

float Peak(const Buffer& b) {
    float p = 0;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

double Rms(const Buffer& b) {
    double s = 0;
    for (float x : b) s += double(x) * x;
    return b.empty() ? 0 : std::sqrt(s / double(b.size()));
}

void Normalize(Buffer& b, double peakDb) {
    const float p = Peak(b);
    if (p <= 0) return;
    const double g = std::pow(10.0, peakDb / 20) / p;
    for (float& x : b) x = float(x * g);
}

void FitLength(Buffer& b, double seconds) { b.resize(Samples(seconds), 0); }

// A music loop's notes ring on past its end; adding that overhang to the start makes the loop's join
// sound exactly like the music continuing.
void FoldTail(Buffer& b, size_t loopLength) {
    for (size_t i = loopLength; i < b.size(); ++i) b[i % loopLength] += b[i];
    b.resize(loopLength);
}

// Runs a stateful per-sample process over a loop as if it had been playing for one pass already, so its
// echoes and reverb tail at the start are those of the loop's own end.
void ProcessLoop(Buffer& b, const std::function<double(double)>& process) {
    for (float x : b) process(x);
    for (float& x : b) x = float(process(x));
}

// Runs a process over a one-shot, leaving `tailSec` of extra room for what rings on.
void ProcessOnce(Buffer& b, double tailSec, const std::function<double(double)>& process) {
    b.resize(b.size() + Samples(tailSec), 0);
    for (float& x : b) x = float(process(x));
}

// Feedback delay with a darkening loop, for echoes.
class Echo {
public:
    Echo(double delaySec, double feedback, double mix, double toneHz = 3500)
        : line_(std::max<size_t>(1, Samples(delaySec)), 0), fb_(feedback), mix_(mix), tone_(toneHz) {}
    double operator()(double x) {
        const double d = line_[pos_];
        line_[pos_] = float(x + lp_.Lp(d, tone_) * fb_);
        pos_ = (pos_ + 1) % line_.size();
        return x + d * mix_;
    }

private:
    std::vector<float> line_;
    size_t pos_ = 0;
    double fb_, mix_, tone_;
    OnePole lp_;
};

// A small Schroeder/Freeverb-style room: damped parallel combs into series allpasses.
class Reverb {
public:
    Reverb(double room, double damp, double wet, double dry = 1.0) : room_(room), damp_(damp), wet_(wet), dry_(dry) {
        for (int n : {558, 594, 638, 678, 711, 745}) combs_.push_back({Buffer(size_t(n), 0), 0, 0});
        for (int n : {278, 220, 170}) allpasses_.push_back({Buffer(size_t(n), 0), 0});
    }
    double operator()(double x) {
        double sum = 0;
        const double in = x * 0.35;
        for (Comb& c : combs_) {
            const double y = c.line[c.pos];
            c.store = y * (1 - damp_) + c.store * damp_;
            c.line[c.pos] = float(in + c.store * room_);
            c.pos = (c.pos + 1) % c.line.size();
            sum += y;
        }
        double y = sum / double(combs_.size());
        for (Allpass& a : allpasses_) {
            const double b = a.line[a.pos];
            a.line[a.pos] = float(y + b * 0.5);
            a.pos = (a.pos + 1) % a.line.size();
            y = b - y;
        }
        return x * dry_ + y * wet_;
    }

private:
    struct Comb {
        Buffer line;
        size_t pos;
        double store;
    };
    struct Allpass {
        Buffer line;
        size_t pos;
    };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    double room_, damp_, wet_, dry_;
};

// ---------------------------------------------------------------------------------------------------------
// Effects

// A move: a soft wooden tick, like a bead on an abacus.
Buffer MakeMark() {
    Rng rng(2);
    Svf click;
    Phase a, b, c;
    Buffer out = Render(0.065, [&](double t) {
        const double bend = 1 - 0.06 * t / 0.065;
        const double body = Sine(a.Tick(1250 * bend)) * Decay(t, 0.012);
        const double mode2 = Sine(b.Tick(2930 * bend)) * Decay(t, 0.006) * 0.4;
        const double hollow = Sine(c.Tick(640)) * Decay(t, 0.02) * 0.3;
        const double knock = click.Bp(rng.Bipolar(), 3600, 1.2) * Decay(t, 0.0015) * 0.7;
        return (body + mode2 + hollow + knock) * Attack(t, 0.0006);
    });
    Fade(out, 0, 0.006);
    Normalize(out, -4);
    return out;
}

// A bell-like FM note: two operators, the modulator's depth fading quickly so the strike is bright.
Buffer Chime(double hz, double seconds, double tau) {
    Phase car, mod, shimmer, octave;
    return Render(seconds, [&](double t) {
        const double index = 1.3 * Decay(t, 0.07) + 0.25;
        const double m = Sine(mod.Tick(hz * 2)) * index;
        const double v = std::sin(2 * kPi * car.Tick(hz) + m) + 0.35 * Sine(shimmer.Tick(hz * Cents(6))) +
                         0.18 * Sine(octave.Tick(hz * 2.0)) * Decay(t, 0.05);
        return v * Attack(t, 0.002) * Decay(t, tau);
    });
}

// Rows cleared: a bright rising arpeggio with a little sparkle and room.
Buffer MakeMatch() {
    Buffer out(Samples(0.6), 0);
    const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) AddAt(out, i * 0.062, Chime(MidiHz(notes[i]), 0.5, 0.22 - i * 0.02), 1.0 - i * 0.08);
    Rng rng(7);
    for (int i = 0; i < 5; ++i) {  // sparkles above the last note
        const double start = 0.2 + 0.05 * i + 0.02 * rng.Next();
        const double hz = MidiHz(100 + int(rng.Next() * 5) * 2);
        Phase p;
        AddAt(out, start, Render(0.09, [&](double t) { return Sine(p.Tick(hz)) * Attack(t, 0.002) * Decay(t, 0.025); }),
              0.18);
    }
    Echo echo(0.09, 0.3, 0.22);
    Reverb room(0.7, 0.3, 0.25);
    ProcessOnce(out, 0.0, [&](double x) { return room(echo(x)); });
    FitLength(out, 0.62);
    Fade(out, 0, 0.08);
    Normalize(out, -1);
    return out;
}

// A piece lands without clearing: a soft thud with a breath of air.
Buffer MakeLand() {
    Rng rng(3);
    Svf air, contact;
    Phase thump;
    Buffer out = Render(0.2, [&](double t) {
        const double low = Sine(thump.Tick(55 + 95 * Decay(t, 0.03))) * Decay(t, 0.05);
        const double whoosh =
            air.Lp(rng.Bipolar(), 300 + 2200 * Decay(t, 0.05)) * SmoothStep(0, 0.008, t) * Decay(t, 0.045) * 0.6;
        const double knock = contact.Bp(rng.Bipolar(), 900, 2) * Decay(t, 0.01) * 0.35;
        return (low + whoosh + knock) * Attack(t, 0.0015);
    });
    Fade(out, 0, 0.03);
    Normalize(out, -2);
    return out;
}

// A boss strike: a big sword swoosh, a resonant noise band sweeping up and back down, a faint ring of steel.
Buffer MakeSwoosh() {
    Rng rng(4);
    Svf band, band2, low;
    Phase r1, r2, r3;
    const double peak = 0.19;
    Buffer out = Render(0.5, [&](double t) {
        const double rise = SmoothStep(0, peak, t);
        const double env = t < peak ? rise * rise : std::exp(-(t - peak) / 0.09);
        const double sweep = t < peak ? 350 + 2500 * rise : 900 + 1950 * std::exp(-(t - peak) / 0.08);
        const double n = rng.Bipolar();
        const double air = band.Bp(n, sweep, 2.4) + 0.4 * band2.Bp(n, sweep * 1.9, 4) + 0.5 * low.Lp(n, 420);
        const double ts = t - 0.16;
        const double ring = ts < 0 ? 0
                                   : (Sine(r1.Tick(3150)) + 0.7 * Sine(r2.Tick(4420)) + 0.4 * Sine(r3.Tick(5870))) *
                                         Attack(ts, 0.01) * Decay(ts, 0.11) * 0.05;
        return air * env + ring;
    });
    Reverb room(0.6, 0.4, 0.15);
    ProcessOnce(out, 0, [&](double x) { return room(x); });
    Fade(out, 0.002, 0.05);
    Normalize(out, -1);
    return out;
}

// Falling rock and stone: a small explosion, a noise burst that darkens, a low thump and some crackle.
Buffer MakeExplosion() {
    Rng rng(5);
    Svf body, rumble, crackleBand;
    Phase thump;
    double crackle = 0;
    Buffer out = Render(0.6, [&](double t) {
        const double n = rng.Bipolar();
        const double burst = body.Lp(n, 200 + 5000 * Decay(t, 0.05), 0.8) * Attack(t, 0.002) * Decay(t, 0.16);
        const double low = Sine(thump.Tick(40 + 110 * Decay(t, 0.04))) * Decay(t, 0.12) * 0.9;
        const double rum = rumble.Lp(rng.Bipolar(), 150) * Decay(t, 0.3) * 1.6;
        if (rng.Next() < 0.004 * Decay(t, 0.25)) crackle = 1;  // sparse pops of debris
        crackle *= 0.93;
        const double crack = crackleBand.Bp(crackle * rng.Bipolar(), 2800, 1.5) * 0.8;
        return std::tanh(1.6 * (burst + low + rum + crack));
    });
    Reverb room(0.65, 0.35, 0.15);
    ProcessOnce(out, 0, [&](double x) { return room(x); });
    FitLength(out, 0.62);
    Fade(out, 0.001, 0.1);
    Normalize(out, -1);
    return out;
}

// The fire bullet: a roaring whoosh; band-passed noise that swells, flickers like a flame and dies away.
Buffer MakeFire() {
    Rng rng(6);
    Svf roar, rumble, hiss, flickerLp, dark;
    double crackle = 0;
    Svf crackleBand;
    Buffer out = Render(0.7, [&](double t) {
        const double env = SmoothStep(0, 0.12, t) * std::exp(-std::max(0.0, t - 0.25) / 0.16);
        const double centre = 300 + 650 * std::sin(kPi * Clamp01(t / 0.55));
        const double flicker = 0.65 + 0.35 * std::tanh(6 * flickerLp.Lp(rng.Bipolar(), 25));
        const double n = rng.Bipolar();
        // A flame roars low: the band is kept under a darkening low-pass so it does not turn into hiss.
        const double flame = dark.Lp(roar.Bp(n, centre, 0.7) * 1.4 + rumble.Lp(rng.Bipolar(), 200) * 1.4, 2200);
        const double ignite = hiss.Hp(n, 2500) * Decay(t, 0.05) * SmoothStep(0, 0.015, t) * 0.3;
        if (rng.Next() < 0.003) crackle = 1;
        crackle *= 0.9;
        const double crack = crackleBand.Bp(crackle * rng.Bipolar(), 2200, 1.2) * 0.6;
        return std::tanh(1.4 * (flame * flicker * env + ignite + crack * env));
    });
    Reverb room(0.55, 0.4, 0.12);
    ProcessOnce(out, 0, [&](double x) { return room(x); });
    FitLength(out, 0.72);
    Fade(out, 0.002, 0.08);
    Normalize(out, -1);
    return out;
}

// The boss's throw: a quick rising whoosh ending in a chop.
Buffer MakeChop() {
    Rng rng(8);
    Svf air, crack;
    Phase thunk;
    const double hit = 0.1;
    Buffer out = Render(0.25, [&](double t) {
        const double n = rng.Bipolar();
        const double w = std::sin(kPi * Clamp01(t / 0.115));
        const double whoosh = air.Bp(n, 700 * std::pow(3200.0 / 700, Clamp01(t / 0.11)), 1.8) * w * w * 0.9;
        const double th = t - hit;
        const double body = th < 0 ? 0 : Sine(thunk.Tick(95 + 115 * Decay(th, 0.02))) * Decay(th, 0.035);
        const double snap = th < 0 ? 0 : crack.Bp(n, 1800, 1.5) * Decay(th, 0.006) * 1.6;
        return whoosh + (body + snap) * Attack(th, 0.001);
    });
    Fade(out, 0.002, 0.03);
    Normalize(out, -1);
    return out;
}

// The control swap: a magical warble, two FM voices a fifth apart gliding upward with a widening vibrato.
Buffer MakeDodge() {
    Phase c1, m1, c2, m2, lfo, trem;
    Buffer out = Render(0.42, [&](double t) {
        const double glide = SmoothStep(0, 0.35, t);
        const double vib = Sine(lfo.Tick(11)) * (0.01 + 0.035 * glide);
        const double hz = 520 * std::pow(2.0, 1.4 * glide + vib);
        const double index = 0.9 - 0.5 * glide;
        const double v1 = std::sin(2 * kPi * c1.Tick(hz) + index * Sine(m1.Tick(hz * 2)));
        const double hz2 = hz * 1.5 * Cents(8);
        const double v2 = std::sin(2 * kPi * c2.Tick(hz2) + 0.5 * index * Sine(m2.Tick(hz2 * 2)));
        const double shimmer = 1 - 0.2 * (0.5 + 0.5 * Sine(trem.Tick(22)));
        return (v1 + 0.5 * v2) * shimmer * Adsr(t, 0.02, 0.1, 0.6, 0.03, 0.32);
    });
    Echo echo(0.08, 0.35, 0.35);
    Reverb room(0.7, 0.3, 0.2);
    ProcessOnce(out, 0.1, [&](double x) { return room(echo(x)); });
    Fade(out, 0, 0.06);
    Normalize(out, -1);
    return out;
}

// One strike of a small coin: inharmonic partials of a metal disc, the high ones dying first.
Buffer CoinStrike(double hz, double gain, Rng& rng) {
    Phase p[3];
    const double ratio[] = {1.0, 2.76, 5.40};
    const double amp[] = {1.0, 0.5, 0.22};
    const double tau[] = {0.22, 0.1, 0.05};
    OnePole hp;
    return Render(0.7, [&](double t) {
        double v = 0;
        for (int k = 0; k < 3; ++k)
            if (hz * ratio[k] < kRate * 0.45) v += Sine(p[k].Tick(hz * ratio[k])) * amp[k] * Decay(t, tau[k]);
        const double tick = hp.Hp(rng.Bipolar(), 4000) * Decay(t, 0.002) * 0.5;
        return (v * Attack(t, 0.001) + tick) * gain;
    });
}

// A purchase: two coins chiming into each other, then a little rattle.
Buffer MakeCoins() {
    Rng rng(9);
    Buffer out(Samples(0.5), 0);
    AddAt(out, 0.0, CoinStrike(MidiHz(95), 1.0, rng), 1.0);     // B6
    AddAt(out, 0.075, CoinStrike(MidiHz(100), 1.0, rng), 0.9);  // E7
    for (int i = 0; i < 3; ++i)
        AddAt(out, 0.17 + 0.045 * i + 0.01 * rng.Next(), CoinStrike(MidiHz(103 - i), 0.2, rng), 1.0);
    Echo echo(0.07, 0.25, 0.2);
    Reverb room(0.6, 0.3, 0.18);
    ProcessOnce(out, 0, [&](double x) { return room(echo(x)); });
    FitLength(out, 0.5);
    Fade(out, 0.001, 0.08);
    Normalize(out, -1);
    return out;
}

// A UI button: a soft pop, a quick downward blip with a tiny click on top.
Buffer MakeButton() {
    Rng rng(10);
    Phase p;
    Svf click;
    Buffer out = Render(0.08, [&](double t) {
        const double hz = 420 + 1000 * Decay(t, 0.012);
        const double ph = p.Tick(hz);
        const double tone = (Sine(ph) + 0.15 * Sine(2 * ph)) * Decay(t, 0.018);
        const double tick = click.Bp(rng.Bipolar(), 4000, 1.5) * Decay(t, 0.001) * 0.4;
        return (tone + tick) * Attack(t, 0.001);
    });
    Fade(out, 0, 0.01);
    Normalize(out, -4);
    return out;
}

// A soldier's hit: a light pop, a falling body tone behind a short bright transient.
Buffer MakePop() {
    Rng rng(11);
    Phase p;
    Svf transient, snap;
    Buffer out = Render(0.15, [&](double t) {
        const double body = Sine(p.Tick(180 + 520 * Decay(t, 0.015))) * Decay(t, 0.045);
        const double n = rng.Bipolar();
        const double hit = transient.Bp(n, 2500, 1) * Decay(t, 0.004) * 1.2 + snap.Hp(n, 5000) * Decay(t, 0.01) * 0.2;
        return (body + hit) * Attack(t, 0.0008);
    });
    Fade(out, 0, 0.02);
    Normalize(out, -2);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Music instruments. Each renders one note from its start; the score adds them into stems.

Buffer Kick() {
    Rng rng(20);
    Phase p;
    return Render(0.4, [&](double t) {
        const double body = Sine(p.Tick(48 + 115 * Decay(t, 0.035))) * Decay(t, 0.2);
        return body * Attack(t, 0.001) + rng.Bipolar() * Decay(t, 0.002) * 0.25;
    });
}

Buffer Snare(double gain, uint64_t seed) {
    Rng rng(seed);
    Phase a, b;
    Svf band, hp;
    return Render(0.3, [&](double t) {
        const double tone = Sine(a.Tick(185)) * Decay(t, 0.045) * 0.5 + Sine(b.Tick(330)) * Decay(t, 0.03) * 0.25;
        const double n = rng.Bipolar();
        const double noise = (band.Bp(n, 2000, 0.6) * 0.8 + hp.Hp(n, 4500) * 0.35) * Decay(t, 0.085);
        return (tone + noise) * Attack(t, 0.001) * gain;
    });
}

Buffer Hat(double tau, double gain, uint64_t seed) {
    Rng rng(seed);
    Svf hp, band;
    return Render(tau * 6, [&](double t) {
        const double n = rng.Bipolar();
        return (hp.Hp(n, 6500) * 0.6 + band.Bp(n, 8500, 1.2)) * Decay(t, tau) * Attack(t, 0.0005) * gain;
    });
}

Buffer Shaker(double gain, uint64_t seed) {
    Rng rng(seed);
    Svf band;
    return Render(0.15, [&](double t) {
        return band.Bp(rng.Bipolar(), 6000, 0.8) * SmoothStep(0, 0.012, t) * Decay(t - 0.012, 0.03) * gain;
    });
}

// Driving bass: saw plus a sine an octave down, through a low-pass that snaps shut after each attack.
Buffer Bass(double hz, double gate) {
    Phase saw, sub;
    Svf lp;
    return Render(gate + 0.15, [&](double t) {
        const double v = Saw(saw.Tick(hz), hz) * 0.7 + Sine(sub.Tick(hz * 0.5)) * 0.6;
        const double cut = 220 + 1400 * Decay(t, 0.07);
        return lp.Lp(v, cut, 1.2) * Adsr(t, 0.003, 0.1, 0.7, 0.03, gate);
    });
}

// Soft round bass for the title: sine with a little second harmonic so small speakers still show it.
Buffer SoftBass(double hz, double gate) {
    Phase p;
    return Render(gate + 0.6, [&](double t) {
        const double ph = p.Tick(hz);
        return (Sine(ph) + 0.3 * Sine(2 * ph) + 0.08 * Sine(3 * ph)) * Adsr(t, 0.02, 0.4, 0.75, 0.15, gate);
    });
}

// Arpeggio pluck: detuned saw and narrow pulse, the filter closing fast.
Buffer Pluck(double hz) {
    Phase a, b;
    Svf lp;
    return Render(0.32, [&](double t) {
        const double hz2 = hz * Cents(7);
        const double v = Saw(a.Tick(hz), hz) * 0.6 + Pulse(b.Tick(hz2), hz2, 0.3) * 0.4;
        return lp.Lp(v, 800 + 4200 * Decay(t, 0.05), 1.5) * Attack(t, 0.002) * Decay(t, 0.11);
    });
}

// Battle lead: two detuned saws and a square, vibrato easing in on held notes.
Buffer Lead(double hz, double gate) {
    Phase a, b, c, lfo;
    Svf lp;
    return Render(gate + 0.4, [&](double t) {
        const double vib = std::pow(2.0, Sine(lfo.Tick(5.5)) * 0.2 / 12 * SmoothStep(0.12, 0.35, t));
        const double f = hz * vib;
        const double v = Saw(a.Tick(f * Cents(-6)), f) * 0.4 + Saw(b.Tick(f * Cents(6)), f) * 0.4 +
                         Pulse(c.Tick(f * 0.5), f * 0.5, 0.5) * 0.25;
        return lp.Lp(v, 2200 + 1500 * Decay(t, 0.1), 0.9) * Adsr(t, 0.01, 0.15, 0.75, 0.08, gate);
    });
}

// Pad: three detuned saws per note, slow to swell and slow to fade; the detuning gives the chorus.
Buffer Pad(const std::vector<double>& notes, double gate, double cutoff, double attack, double release, uint64_t seed) {
    Rng rng(seed);
    std::vector<Phase> phases(notes.size() * 3);
    for (Phase& p : phases) p.p = rng.Next();
    Svf lp;
    return Render(gate + release * 5, [&](double t) {
        double v = 0;
        for (size_t i = 0; i < notes.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                const double f = MidiHz(notes[i]) * Cents((k - 1) * 9.0);
                v += Saw(phases[i * 3 + size_t(k)].Tick(f), f);
            }
        return lp.Lp(v / double(notes.size() * 3), cutoff, 0.7) * Adsr(t, attack, 1.0, 1.0, release, gate);
    });
}

// Electric piano: FM with the modulator at the carrier's pitch, its depth fading, plus a faint tine.
Buffer ElectricPiano(double hz, double gate) {
    Phase car, mod, tine, tineMod;
    return Render(gate + 1.2, [&](double t) {
        const double index = 1.6 * Decay(t, 0.25) + 0.15;
        const double body = std::sin(2 * kPi * car.Tick(hz) + index * Sine(mod.Tick(hz)));
        const double bell =
            std::sin(2 * kPi * tine.Tick(hz * 3) + 0.4 * Sine(tineMod.Tick(hz * 3))) * 0.15 * Decay(t, 0.12);
        return (body + bell) * Attack(t, 0.003) * Decay(t, 0.9) * Adsr(t, 0.001, 1, 1, 0.25, gate);
    });
}

// Title melody: a breathy flute, sine with a few harmonics, a band of breath noise and gentle vibrato.
Buffer Flute(double hz, double gate, uint64_t seed) {
    Rng rng(seed);
    Phase p, lfo;
    Svf breath;
    return Render(gate + 1.0, [&](double t) {
        const double vib = std::pow(2.0, Sine(lfo.Tick(5)) * 0.15 / 12 * SmoothStep(0.15, 0.45, t));
        const double ph = p.Tick(hz * vib);
        const double tone = Sine(ph) + 0.22 * Sine(2 * ph) + 0.07 * Sine(3 * ph);
        const double air = breath.Bp(rng.Bipolar(), hz * 2, 4) * 0.35;
        return (tone + air) * Adsr(t, 0.07, 0.25, 0.8, 0.22, gate);
    });
}

struct Note {
    double beat;    // start, in beats from the loop's start
    double length;  // in beats
    double midi;
};

// A loop under construction: stems with room for notes that ring past the end, folded back at the end.
struct Loop {
    double bpm;
    int beats;
    size_t length() const { return Samples(beats * 60.0 / bpm); }
    double Sec(double beat) const { return beat * 60.0 / bpm; }
    Buffer Stem() const { return Buffer(length() + Samples(5.0), 0); }
};

// Shared mastering for both loops: optional gentle saturation (`drive` 0 leaves the dynamics alone), a start
// on a rising zero crossing (the loop stays the same, only turned by a few samples) and the peak at -1 dBFS.
void MasterLoop(Buffer& mix, double drive) {
    Normalize(mix, 0);
    if (drive > 0)
        for (float& x : mix) x = float(std::tanh(drive * x) / std::tanh(drive));
    size_t best = 0;
    for (size_t i = 1; i < 64 && i < mix.size(); ++i)
        if (mix[i - 1] <= 0 && mix[i] > 0 && std::fabs(mix[i]) < std::fabs(mix[best])) best = i;
    std::rotate(mix.begin(), mix.begin() + std::ptrdiff_t(best), mix.end());
    Normalize(mix, -1);
}

// Battle: 120 bpm in A minor, eight bars. Driving bass, a sixteenth-note arpeggio with a dotted echo,
// a lead hook, pads under it and a kick that makes the rest breathe.
Buffer MakeBattleMusic() {
    const Loop loop{120, 32};
    struct Chord {
        double bass;
        std::vector<double> tones;  // arpeggio and pad notes
    };
    const std::vector<Chord> bars = {
        {45, {57, 60, 64, 69}},  // Am
        {41, {57, 60, 65, 69}},  // F
        {48, {55, 60, 64, 67}},  // C
        {43, {55, 59, 62, 67}},  // G
        {45, {57, 60, 64, 69}},  // Am
        {41, {57, 60, 65, 69}},  // F
        {50, {57, 62, 65, 69}},  // Dm
        {40, {56, 59, 64, 68}},  // E (the raised seventh pulls back to A)
    };
    const std::vector<Note> melody = {
        {0, 1.5, 76},  {1.5, 0.5, 74},  {2, 1, 72},  {3, 0.5, 71},  {3.5, 0.5, 72},   //
        {4, 1.5, 69},  {5.5, 0.5, 72},  {6, 1, 77},  {7, 1, 76},                      //
        {8, 1.5, 76},  {9.5, 0.5, 79},  {10, 1, 76}, {11, 1, 72},                     //
        {12, 1.5, 74}, {13.5, 0.5, 71}, {14, 1, 67}, {15, 1, 71},                     //
        {16, 1.5, 81}, {17.5, 0.5, 79}, {18, 1, 76}, {19, 0.5, 72}, {19.5, 0.5, 76},  //
        {20, 1.5, 77}, {21.5, 0.5, 76}, {22, 1, 72}, {23, 1, 69},                     //
        {24, 1, 74},   {25, 1, 77},     {26, 1, 81}, {27, 0.5, 79}, {27.5, 0.5, 77},  //
        {28, 1, 76},   {29, 1, 71},     {30, 1, 68}, {31, 1, 71},
    };

    Buffer drums = loop.Stem(), duck = loop.Stem(), bass = loop.Stem(), arp = loop.Stem(), pad = loop.Stem(),
           lead = loop.Stem();
    const Buffer kick = Kick();
    const Buffer pump = Render(0.5, [](double t) { return Decay(t, 0.12) * Attack(t, 0.005); });
    uint64_t seed = 100;
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4;
        const Chord& ch = bars[size_t(bar)];
        for (int step = 0; step < 16; ++step) {
            const double at = loop.Sec(b0 + step * 0.25);
            if (step == 0 || step == 6 || step == 8 || step == 11) {
                AddAt(drums, at, kick, 1.0);
                AddAt(duck, at, pump, 1.0);
            }
            const bool fill = bar == 7 && step >= 12;  // a snare run into the loop's start
            if (step == 4 || step == 12 || fill)
                AddAt(drums, at, Snare(fill ? 0.35 + 0.1 * (step - 12) : 0.6, seed++), 1.0);
            if (step % 2 == 0)
                AddAt(drums, at, Hat(step % 4 == 2 ? 0.05 : 0.025, step % 4 == 2 ? 0.22 : 0.16, seed++), 1.0);
            else
                AddAt(drums, at, Hat(0.018, 0.08, seed++), 1.0);

            static const int pattern[16] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 2, 1, 3, 2, 3, 1, 2};
            const double note = ch.tones[size_t(pattern[step])] + (step >= 8 && pattern[step] == 3 ? 12 : 0);
            AddAt(arp, at, Pluck(MidiHz(note)), step % 4 == 0 ? 1.0 : 0.75);
        }
        static const int octave[8] = {0, 0, 12, 0, 0, 12, 0, 12};
        for (int e = 0; e < 8; ++e)
            AddAt(bass, loop.Sec(b0 + e * 0.5), Bass(MidiHz(ch.bass + octave[e]), loop.Sec(0.4)), 1.0);
        AddAt(pad, loop.Sec(b0), Pad(ch.tones, loop.Sec(3.8), 1500, 0.15, 0.25, seed++), 1.0);
    }
    for (const Note& n : melody) AddAt(lead, loop.Sec(n.beat), Lead(MidiHz(n.midi), loop.Sec(n.length) * 0.9), 1.0);

    const size_t length = loop.length();
    for (Buffer* stem : {&drums, &duck, &bass, &arp, &pad, &lead}) FoldTail(*stem, length);

    Echo arpEcho(loop.Sec(0.75), 0.35, 0.4, 2500);
    ProcessLoop(arp, [&](double x) { return arpEcho(x); });
    Echo leadEcho(loop.Sec(0.75), 0.2, 0.18, 3000);
    ProcessLoop(lead, [&](double x) { return leadEcho(x); });

    Buffer send(length), mix(length);
    for (size_t i = 0; i < length; ++i) {
        const double pumped = 1 - 0.4 * std::min(1.0, double(duck[i]));
        const double music = bass[i] * 0.42 * pumped + arp[i] * 0.2 * pumped + pad[i] * 0.22 * pumped + lead[i] * 0.3;
        mix[i] = float(drums[i] * 0.75 + music);
        send[i] = float(arp[i] * 0.2 + pad[i] * 0.2 + lead[i] * 0.3 + drums[i] * 0.08);
    }
    Reverb room(0.78, 0.35, 1.0, 0.0);
    ProcessLoop(send, [&](double x) { return room(x); });
    for (size_t i = 0; i < length; ++i) mix[i] += send[i] * 0.35f;
    MasterLoop(mix, 1.0);
    return mix;
}

// Title: 100 bpm in F major, eight bars, unhurried. Warm pad, electric piano broken chords,
// round bass, a breathy flute melody and a whisper of shaker.
Buffer MakeTitleMusic() {
    const Loop loop{100, 32};
    struct Chord {
        double bass;
        std::vector<double> voicing;
    };
    const std::vector<Chord> bars = {
        {41, {53, 57, 60, 64}},  // Fmaj7
        {38, {53, 57, 60, 62}},  // Dm7
        {46, {53, 57, 58, 62}},  // Bbmaj7
        {48, {52, 55, 57, 60}},  // C6
        {41, {53, 57, 60, 64}},  // Fmaj7
        {45, {52, 55, 57, 60}},  // Am7
        {46, {53, 57, 58, 62}},  // Bbmaj7
        {48, {53, 55, 60, 64}},  // Csus4 (add 3rd on top): leans back home
    };
    const std::vector<Note> melody = {
        {0, 1.5, 69},  {1.5, 0.5, 72},  {2, 2, 76},                    //
        {4, 1, 74},    {5, 1, 72},      {6, 2, 69},                    //
        {8, 1, 65},    {9, 0.5, 67},    {9.5, 0.5, 69},  {10, 2, 74},  //
        {12, 1.5, 72}, {13.5, 0.5, 70}, {14, 2, 67},                   //
        {16, 1.5, 69}, {17.5, 0.5, 72}, {18, 2, 77},                   //
        {20, 1, 76},   {21, 1, 74},     {22, 2, 72},                   //
        {24, 1, 74},   {25, 0.5, 72},   {25.5, 0.5, 70}, {26, 2, 69},  //
        {28, 3, 67},
    };
    Buffer pad = loop.Stem(), keys = loop.Stem(), bass = loop.Stem(), flute = loop.Stem(), shaker = loop.Stem();
    uint64_t seed = 300;
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4;
        const Chord& ch = bars[size_t(bar)];
        std::vector<double> padNotes = ch.voicing;
        padNotes.push_back(ch.bass + 12);
        AddAt(pad, loop.Sec(b0), Pad(padNotes, loop.Sec(3.9), 900, 0.8, 0.9, seed++), 1.0);
        static const int pattern[8] = {0, 2, 1, 3, 0, 2, 1, 3};
        for (int e = 0; e < 8; ++e) {
            const double note = ch.voicing[size_t(pattern[e])] + (e == 3 || e == 7 ? 12 : 0);
            AddAt(keys, loop.Sec(b0 + e * 0.5), ElectricPiano(MidiHz(note), loop.Sec(0.45)), e % 4 == 0 ? 1.0 : 0.7);
            AddAt(shaker, loop.Sec(b0 + e * 0.5), Shaker(e % 2 ? 0.5 : 1.0, seed++), 1.0);
        }
        AddAt(bass, loop.Sec(b0), SoftBass(MidiHz(ch.bass), loop.Sec(2.4)), 1.0);
        AddAt(bass, loop.Sec(b0 + 2.5), SoftBass(MidiHz(ch.bass + (bar % 2 ? 7 : 12)), loop.Sec(1.3)), 0.7);
    }
    for (const Note& n : melody)
        AddAt(flute, loop.Sec(n.beat), Flute(MidiHz(n.midi), loop.Sec(n.length) * 0.95, seed++), 1.0);

    const size_t length = loop.length();
    for (Buffer* stem : {&pad, &keys, &bass, &flute, &shaker}) FoldTail(*stem, length);
    Echo keyEcho(loop.Sec(0.75), 0.3, 0.3, 2200);
    ProcessLoop(keys, [&](double x) { return keyEcho(x); });

    Buffer send(length), mix(length);
    for (size_t i = 0; i < length; ++i) {
        mix[i] = float(pad[i] * 0.3 + keys[i] * 0.22 + bass[i] * 0.28 + flute[i] * 0.26 + shaker[i] * 0.06);
        send[i] = float(pad[i] * 0.3 + keys[i] * 0.3 + flute[i] * 0.35 + shaker[i] * 0.1);
    }
    Reverb room(0.84, 0.45, 1.0, 0.0);
    ProcessLoop(send, [&](double x) { return room(x); });
    for (size_t i = 0; i < length; ++i) mix[i] += send[i] * 0.5f;
    MasterLoop(mix, 0);
    return mix;
}

// ---------------------------------------------------------------------------------------------------------
// Effects of the game's own feedback: warnings, impacts and rewards beyond the named sounds.

// Two, three or four rows at once: a fast climbing run of chimes into a bright held chord.
Buffer MakeLines() {
    Buffer out(Samples(0.75), 0);
    const double run[] = {79, 84, 88, 91, 96};  // G5 C6 E6 G6 C7
    for (int i = 0; i < 5; ++i) AddAt(out, i * 0.035, Chime(MidiHz(run[i]), 0.3, 0.08), 0.55);
    for (double n : {84.0, 88.0, 91.0, 96.0}) AddAt(out, 0.2, Chime(MidiHz(n), 0.55, 0.28), 0.5);
    Rng rng(31);
    Svf air;
    AddAt(out, 0.0,
          Render(0.22,
                 [&](double t) {
                     return air.Bp(rng.Bipolar(), 1500 + 5000 * Clamp01(t / 0.2), 2) * SmoothStep(0, 0.2, t) * 0.5;
                 }),
          1.0);
    Reverb room(0.72, 0.3, 0.28);
    ProcessOnce(out, 0.0, [&](double x) { return room(x); });
    FitLength(out, 0.75);
    Fade(out, 0, 0.12);
    Normalize(out, -1.5);
    return out;
}

// The boss's power nears full: a low hum winding up, throbbing faster as it rises.
Buffer MakeCharge() {
    Phase saw, sub, lfo;
    Svf tone;
    Buffer out = Render(0.8, [&](double t) {
        const double u = Clamp01(t / 0.8);
        const double hz = 110 * std::pow(2.0, 1.6 * u);
        const double throb = 0.55 + 0.45 * Sine(lfo.Tick(6 + 18 * u));
        const double v = tone.Lp(Saw(saw.Tick(hz), hz), 400 + 2600 * u, 2.5) + 0.5 * Sine(sub.Tick(hz / 2));
        return v * throb * SmoothStep(0, 0.1, t) * (1 - SmoothStep(0.7, 0.8, t));
    });
    Normalize(out, -5);
    return out;
}

// A falling stone settles on the stack: a dull knock of stone on stone with a spray of grit.
Buffer MakeStoneLand() {
    Rng rng(32);
    Phase thump;
    Svf grit, knock;
    Buffer out = Render(0.3, [&](double t) {
        const double low = Sine(thump.Tick(70 + 90 * Decay(t, 0.02))) * Decay(t, 0.06);
        const double n = rng.Bipolar();
        const double k = knock.Bp(n, 1100, 3) * Decay(t, 0.012) * 0.9;
        const double g = grit.Hp(n, 3000) * Decay(t, 0.05) * (rng.Next() < 0.3 ? 1 : 0.2) * 0.35;
        return (low + k + g) * Attack(t, 0.001);
    });
    Fade(out, 0, 0.05);
    Normalize(out, -2);
    return out;
}

// The stack heaves up a row: a deep rumble of the ground, swelling and shaking.
Buffer MakeRumble() {
    Rng rng(33);
    Svf ground, body;
    Phase deep, wob;
    Buffer out = Render(0.6, [&](double t) {
        const double env = SmoothStep(0, 0.06, t) * std::exp(-std::max(0.0, t - 0.18) / 0.16);
        const double shake = 0.6 + 0.4 * Sine(wob.Tick(13));
        const double n = rng.Bipolar();
        const double v = ground.Lp(n, 140, 1.2) * 2.6 + body.Bp(n, 420, 1.5) * 0.5 + Sine(deep.Tick(42)) * 0.6;
        return std::tanh(1.5 * v * env * shake);
    });
    Fade(out, 0.002, 0.08);
    Normalize(out, -1.5);
    return out;
}

// A brass-like note: a saw through a low-pass that opens with the attack, a touch of vibrato.
Buffer Horn(double hz, double gate, double cutoff) {
    Phase a, b, vib;
    Svf f;
    return Render(gate + 0.35, [&](double t) {
        const double v = 1 + 0.004 * Sine(vib.Tick(5.5)) * SmoothStep(0.1, 0.3, t);
        const double env = Adsr(t, 0.02, 0.15, 0.7, 0.12, gate);
        const double x = Saw(a.Tick(hz * v), hz) + 0.6 * Saw(b.Tick(hz * v * Cents(7)), hz);
        return f.Lp(x, 300 + cutoff * (0.3 + 0.7 * env), 0.9) * env;
    });
}

// The killing blow: a heavy impact and a short rising horn call.
Buffer MakeBossDown() {
    Rng rng(34);
    Buffer out(Samples(1.1), 0);
    Phase boom;
    Svf burst;
    AddAt(out, 0,
          Render(0.6,
                 [&](double t) {
                     const double low = Sine(boom.Tick(38 + 120 * Decay(t, 0.05))) * Decay(t, 0.22);
                     const double n = burst.Lp(rng.Bipolar(), 200 + 6000 * Decay(t, 0.04)) * Decay(t, 0.12) * 0.9;
                     return std::tanh(1.8 * (low + n));
                 }),
          1.0);
    const double notes[] = {67, 72, 76};  // G4 C5 E5, then the C major chord
    for (int i = 0; i < 3; ++i) AddAt(out, 0.1 + 0.09 * i, Horn(MidiHz(notes[i]), 0.08, 2500), 0.3);
    for (double n : {60.0, 64.0, 67.0, 72.0}) AddAt(out, 0.38, Horn(MidiHz(n), 0.4, 2200), 0.22);
    Reverb room(0.75, 0.35, 0.25);
    ProcessOnce(out, 0, [&](double x) { return room(x); });
    FitLength(out, 1.1);
    Fade(out, 0.001, 0.2);
    Normalize(out, -1);
    return out;
}

// The bomb: a big blast, a deep drop of the ground and debris raining after.
Buffer MakeBomb() {
    Rng rng(35);
    Svf body, rumble, crackleBand;
    Phase thump;
    double crackle = 0;
    Buffer out = Render(0.9, [&](double t) {
        const double n = rng.Bipolar();
        const double burst = body.Lp(n, 150 + 7000 * Decay(t, 0.06), 0.8) * Attack(t, 0.002) * Decay(t, 0.22);
        const double low = Sine(thump.Tick(32 + 120 * Decay(t, 0.05))) * Decay(t, 0.2) * 1.2;
        const double rum = rumble.Lp(rng.Bipolar(), 110) * Decay(t, 0.4) * 2.2;
        if (rng.Next() < 0.006 * Decay(t - 0.1, 0.3)) crackle = 1;
        crackle *= 0.92;
        const double crack = crackleBand.Bp(crackle * rng.Bipolar(), 2400, 1.4) * 0.9;
        return std::tanh(1.8 * (burst + low + rum + crack));
    });
    Reverb room(0.7, 0.35, 0.18);
    ProcessOnce(out, 0, [&](double x) { return room(x); });
    FitLength(out, 0.9);
    Fade(out, 0.001, 0.15);
    Normalize(out, -1);
    return out;
}

// Ice stops a blow and breaks: a crack and a spill of bright glassy pings.
Buffer MakeShatter() {
    Rng rng(36);
    Buffer out(Samples(0.55), 0);
    Svf crack;
    AddAt(out, 0, Render(0.12, [&](double t) { return crack.Hp(rng.Bipolar(), 2500) * Decay(t, 0.025); }), 0.8);
    for (int i = 0; i < 14; ++i) {
        const double start = 0.01 + 0.3 * std::pow(rng.Next(), 1.6);
        const double hz = 2600 + 4200 * rng.Next();
        Phase p, q;
        AddAt(out, start,
              Render(0.12,
                     [&](double t) {
                         return (Sine(p.Tick(hz)) + 0.4 * Sine(q.Tick(hz * 2.31))) * Attack(t, 0.001) * Decay(t, 0.03);
                     }),
              0.22 * (1 - 0.5 * rng.Next()));
    }
    Reverb room(0.7, 0.2, 0.25);
    ProcessOnce(out, 0, [&](double x) { return room(x); });
    FitLength(out, 0.55);
    Fade(out, 0.001, 0.1);
    Normalize(out, -2);
    return out;
}

// The hammer knocks a rock out: a hard wooden-metal tock and the crunch of stone.
Buffer MakeHammer() {
    Rng rng(37);
    Phase tock, ring;
    Svf crunch;
    Buffer out = Render(0.25, [&](double t) {
        const double hit =
            Sine(tock.Tick(520 + 300 * Decay(t, 0.01))) * Decay(t, 0.03) + 0.3 * Sine(ring.Tick(2300)) * Decay(t, 0.05);
        const double c = crunch.Bp(rng.Bipolar(), 1500, 1.2) * Decay(t - 0.01, 0.05) * (t > 0.01 ? 1 : 0);
        return (hit + c) * Attack(t, 0.0008);
    });
    Fade(out, 0, 0.04);
    Normalize(out, -2);
    return out;
}

// Victory: a short fanfare on horns over a drum roll, ending on a held major chord.
Buffer MakeVictory() {
    Buffer out(Samples(2.6), 0);
    const struct {
        double at, note, len;
    } call[] = {{0.0, 67, 0.12}, {0.15, 67, 0.12}, {0.3, 67, 0.12}, {0.45, 72, 0.45},
                {0.95, 70, 0.2}, {1.18, 74, 0.2},  {1.4, 72, 0.9}};
    for (const auto& c : call) AddAt(out, c.at, Horn(MidiHz(c.note), c.len, 2800), 0.35);
    for (double n : {60.0, 64.0, 67.0}) AddAt(out, 1.4, Horn(MidiHz(n), 0.9, 1800), 0.2);
    for (int i = 0; i < 10; ++i) AddAt(out, 0.9 + 0.05 * i, Snare(0.15 + 0.03 * i, 40 + uint64_t(i)), 1.0);
    AddAt(out, 1.4, Kick(), 0.8);
    AddAt(out, 1.4, Snare(0.7, 60), 1.0);
    Reverb room(0.78, 0.35, 0.28);
    ProcessOnce(out, 0, [&](double x) { return room(x); });
    FitLength(out, 2.6);
    Fade(out, 0.001, 0.4);
    Normalize(out, -1);
    return out;
}

// Defeat: a falling horn line over a low drone that fades with the board.
Buffer MakeDefeat() {
    Buffer out(Samples(1.8), 0);
    const double line[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) AddAt(out, 0.28 * i, Horn(MidiHz(line[i]), 0.2, 1400), 0.3);
    AddAt(out, 0.84, Horn(MidiHz(64), 0.6, 1100), 0.32);
    Phase drone, drone2;
    AddAt(out, 0,
          Render(1.8,
                 [&](double t) {
                     return (Sine(drone.Tick(MidiHz(40))) + 0.5 * Sine(drone2.Tick(MidiHz(47)))) *
                            SmoothStep(0, 0.3, t) * (1 - SmoothStep(1.2, 1.8, t)) * 0.25;
                 }),
          1.0);
    Reverb room(0.78, 0.4, 0.25);
    ProcessOnce(out, 0, [&](double x) { return room(x); });
    FitLength(out, 1.8);
    Fade(out, 0.001, 0.3);
    Normalize(out, -2);
    return out;
}

// A hard drop lands: a short, heavy thud with a quick whoosh into it, heard in the step of the key.
Buffer MakeThud() {
    Rng rng(41);
    Svf air, body;
    Phase thump;
    Buffer out = Render(0.22, [&](double t) {
        const double low = Sine(thump.Tick(48 + 140 * Decay(t, 0.02))) * Decay(t, 0.07) * 1.3;
        const double hit = body.Lp(rng.Bipolar(), 220 + 1800 * Decay(t, 0.015), 1.1) * Decay(t, 0.03) * 0.8;
        const double whoosh = air.Bp(rng.Bipolar(), 1800, 1.2) * Decay(t, 0.012) * 0.3;
        return std::tanh(1.6 * (low + hit + whoosh)) * Attack(t, 0.001);
    });
    Fade(out, 0, 0.04);
    Normalize(out, -2);
    return out;
}

// The slow begins: a tape winding down, its pitch and its ticking sinking together.
Buffer MakeSlow() {
    Phase tone, sub, tick;
    Svf soft;
    Buffer out = Render(0.9, [&](double t) {
        const double u = Clamp01(t / 0.9);
        const double hz = 660 * std::pow(2.0, -2.2 * u);
        const double ticks = 0.6 + 0.4 * Sine(tick.Tick(14 - 11 * u));
        const double v =
            soft.Lp(Saw(tone.Tick(hz), hz), 500 + 2500 * (1 - u), 1.2) * 0.7 + 0.5 * Sine(sub.Tick(hz / 2));
        return v * ticks * SmoothStep(0, 0.03, t) * (1 - SmoothStep(0.75, 0.9, t));
    });
    Normalize(out, -4);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Output

void PutU16(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 2; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
// Byte by byte: inserting a braced list here trips a false GCC 12 stringop-overflow error at -O2.
void PutTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(tag[i]));
}

// 16-bit PCM with triangular dither, so quiet reverb tails fade into noise rather than into steps.
std::vector<uint8_t> EncodeWav(const Buffer& samples, uint64_t seed) {
    Rng rng(seed);
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kRate);
    PutU32(out, kRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float x : samples) {
        const double dither = (rng.Next() - rng.Next());
        const long v = std::clamp(std::lround(double(x) * 32767.0 + dither), -32768l, 32767l);
        PutU16(out, uint32_t(uint16_t(int16_t(v))));
    }
    return out;
}

// Variable bit rate at this quality (-0.1..1): 0.4 keeps the music and the effects as they sound in PCM
// at this rate, at about a seventh of the bytes.
constexpr float kVorbisQuality = 0.4f;

// Ogg Vorbis of the float samples themselves (no dither: the codec's own noise is far above it). The
// last page's granule position is the exact number of samples, so a loop stays its length.
std::vector<uint8_t> EncodeOgg(const Buffer& samples, int serial) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, kVorbisQuality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet id, comments, books;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &books);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &books);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) append(page);  // the headers on pages of their own
    constexpr size_t kChunk = 1024;
    for (size_t at = 0;;) {
        const size_t n = std::min(kChunk, samples.size() - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            std::copy_n(samples.begin() + std::ptrdiff_t(at), n, buffer[0]);
        }
        vorbis_analysis_wrote(&dsp, int(n));  // 0: the end of the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) append(page);
            }
        }
        if (n == 0) break;
        at += n;
    }
    while (ogg_stream_flush(&stream, &page)) append(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

struct Sound {
    const char* name;
    Buffer (*make)();
    bool loop;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen-sounds OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen-sounds: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    const Sound sounds[] = {
        {"mark_02", MakeMark, false},
        {"puzzle_token_match_1", MakeMatch, false},
        {"swish_4", MakeLand, false},
        {"qubodup-megaswosh2", MakeSwoosh, false},
        {"explodemini", MakeExplosion, false},
        {"fireball", MakeFire, false},
        {"fast_simple_chop", MakeChop, false},
        {"dodge", MakeDodge, false},
        {"purchase_item", MakeCoins, false},
        {"btn", MakeButton, false},
        {"pop", MakePop, false},
        {"bgm2", MakeBattleMusic, true},
        {"login", MakeTitleMusic, true},
        // Our own, after the named ones (each file's dither seed follows its place in this list).
        {"lines", MakeLines, false},
        {"charge", MakeCharge, false},
        {"stone_land", MakeStoneLand, false},
        {"rumble", MakeRumble, false},
        {"boss_down", MakeBossDown, false},
        {"bomb", MakeBomb, false},
        {"ice_shatter", MakeShatter, false},
        {"hammer", MakeHammer, false},
        {"victory", MakeVictory, false},
        {"defeat", MakeDefeat, false},
        {"thud", MakeThud, false},
        {"slow", MakeSlow, false},
    };
    uint64_t seed = 1;
    for (const Sound& s : sounds) {
        const Buffer b = s.make();
        const std::vector<uint8_t> wav = EncodeWav(b, seed);
        const std::vector<uint8_t> ogg = EncodeOgg(b, int(seed));
        ++seed;
        const bool vorbis = !ogg.empty() && ogg.size() < wav.size();
        const std::filesystem::path path = dir / (std::string(s.name) + (vorbis ? ".ogg" : ".wav"));
        const std::filesystem::path other = dir / (std::string(s.name) + (vorbis ? ".wav" : ".ogg"));
        std::filesystem::remove(other, ec);  // one file per sound: the game would find the other first
        if (!WriteFile(path, vorbis ? ogg : wav)) {
            std::fprintf(stderr, "gen-sounds: cannot write %s\n", path.string().c_str());
            return 1;
        }
        const double seamJump = b.empty() ? 0 : std::fabs(double(b.front()) - b.back());
        std::printf("%-22s %s %7zu bytes %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS%s\n", s.name, vorbis ? "ogg" : "wav",
                    vorbis ? ogg.size() : wav.size(), double(b.size()) / kRate,
                    20 * std::log10(std::max(1e-9f, Peak(b))), 20 * std::log10(std::max(1e-9, Rms(b))),
                    s.loop ? ("  loop join step " + std::to_string(seamJump)).c_str() : "");
    }
    return 0;
}
