// A system library loaded at run time by its soname instead of at the program's
// start, for libraries that pull in many others and that nothing needs before the
// first frame (the HTTP client, the sound mixer). Loaded once, never unloaded: its
// threads and exit handlers may outlive any owner.
#pragma once

#include <string>

namespace engine {

class SharedLibrary {
public:
    /// Loads `soname` with its symbols bound at once and kept to itself.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// False when the library or one of the symbols asked for was missing; error() says which.
    [[nodiscard]] bool isComplete() const { return m_handle && m_error.empty(); }
    [[nodiscard]] const std::string& error() const { return m_error; }

    /// Sets `slot` to the function `name` of the library (nullptr, recorded in error(), when absent).
    template <typename F>
    void bind(F*& slot, const char* name) {
        slot = reinterpret_cast<F*>(find(name));
    }

private:
    void* find(const char* name);

    void* m_handle = nullptr;  // from dlopen; never closed
    std::string m_error;       // the first failure; empty while all is found
};

}  // namespace engine
