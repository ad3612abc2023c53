#pragma once
#include <cstdint>
#include <random>

namespace eng {

/// The world's one seeded random source: one seed and one input script make one game.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    /// A uniformly drawn integer in [lo, hi], both ends included.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        // Our own mapping so the same seed gives the same numbers with every standard library.
        uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
        uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        uint64_t v;
        do v = engine_();
        while (v >= limit);
        return int(int64_t(lo) + int64_t(v % span));
    }
    /// A uniformly drawn float in [0, 1).
    float Value() { return float(engine_() >> 40) / float(1ull << 24); }

private:
    std::mt19937_64 engine_;
};

}  // namespace eng
