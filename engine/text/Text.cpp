#include "engine/text/Text.h"

namespace eng::text {

std::string Tr(std::string_view source) { return std::string(source); }

std::string Trf(std::string_view source, std::initializer_list<std::string_view> args) {
    return Fill(Tr(source), args);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                bool digits = true;
                for (size_t j = i + 1; j < close; ++j) {
                    if (pattern[j] < '0' || pattern[j] > '9')
                        digits = false;
                    else
                        index = index * 10 + size_t(pattern[j] - '0');
                }
                if (digits && index < args.size()) {
                    out += *(args.begin() + index);
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace eng::text
