#pragma once
// What every harness here shares: the libFuzzer entry point, and a check that stops the run with a
// message, so a broken property is a finding like a crash is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#define FUZZ_CHECK(cond)                                                                     \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)

/// The game's log stays quiet while fuzzing: its lines would only slow the runs down.
inline const bool kFuzzLogQuiet = (eng::log::SetStderr(false), true);

/// The input as text.
inline std::string_view AsText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
