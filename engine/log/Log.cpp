#include "engine/log/Log.h"

#include <cstdio>
#include <map>

namespace eng::log {
namespace {

struct State {
    Level min = Level::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::map<int, Sink> sinks;
    int nextId = 1;
};

State& S() {
    static State s;
    return s;
}

const char* Name(Level l) {
    switch (l) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

}  // namespace

void Write(Level level, std::string_view message) {
    State& s = S();
    if (level < s.min) return;
    if (s.toStderr) std::fprintf(stderr, "velkaro %s: %.*s\n", Name(level), int(message.size()), message.data());
    if (s.file) {
        std::fprintf(s.file, "%s: %.*s\n", Name(level), int(message.size()), message.data());
        std::fflush(s.file);
    }
    // Copy so a sink may remove itself while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, message);
}

void SetMinLevel(Level level) { S().min = level; }
void SetStderr(bool enabled) { S().toStderr = enabled; }

bool OpenFile(const std::string& path) {
    State& s = S();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

int AddSink(Sink sink) {
    State& s = S();
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void RemoveSink(int id) { S().sinks.erase(id); }

Capture::Capture() {
    id_ = AddSink([this](Level l, std::string_view m) { lines_.emplace_back(l, std::string(m)); });
}
Capture::~Capture() { RemoveSink(id_); }

bool Capture::Contains(std::string_view text) const {
    for (auto& [l, m] : lines_)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace eng::log
