#pragma once
#include <mutex>
#include <string>

namespace eng {

/// A system library opened when it is first needed rather than with the program, for the libraries a
/// headless run never calls: each one the program links is loaded, with everything it links in turn, and
/// its symbols bound before main, at every start. Its functions are looked up by name into a table of
/// function pointers (LATE_FUNCTION). Libraries stay open for the process. In a web page, one program
/// with everything linked in, the table takes the functions themselves.
class LateLibrary {
public:
    /// Opens the library `file` (a soname); false with the reason in `error`.
    bool Open(const char* file, std::string* error);
    /// The function `name` of the library, nullptr (remembered for Missing) when it has none.
    void* Find(const char* name);
    /// The first function asked for that the library lacks, empty when there was none.
    const std::string& Missing() const { return missing_; }

    /// The table `T` filled once, on the first call from any thread, by `fill(library, table)` from the
    /// library `file`; nullptr with the reason in `error` (on every call) when the library or one of its
    /// functions cannot be found.
    template <class T, class Fill>
    static const T* Load(const char* file, Fill fill, std::string* error) {
        static T table{};
        static const T* loaded = nullptr;
        static std::string why;
        static std::once_flag once;
        std::call_once(once, [&] {
            LateLibrary library;
            if (!library.Open(file, &why)) return;
            fill(library, table);
            if (!library.Missing().empty())
                why = std::string(file) + " has no " + library.Missing();
            else
                loaded = &table;
        });
        if (!loaded && error) *error = why;
        return loaded;
    }

private:
    void* handle_ = nullptr;
    std::string missing_;
};

}  // namespace eng

/// Fills the table's `field` with the library's function `name` (inside a LateLibrary::Load fill, whose
/// parameters are `library` and `table`).
#ifdef __EMSCRIPTEN__
#define LATE_FUNCTION(field, name) (void)library, table.field = &name
#else
#define LATE_FUNCTION(field, name) \
    table.field = reinterpret_cast<decltype(table.field)>(library.Find(#name))  // NOLINT(bugprone-macro-parentheses)
#endif
