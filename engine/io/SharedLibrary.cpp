/*
 * Opens a library by soname and looks up its functions, keeping the text of the first failure for
 * error().
 */
#include "engine/io/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname) {
    m_handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = std::string("cannot load ") + soname + (why ? std::string(": ") + why : std::string());
    }
}

void* SharedLibrary::find(const char* name) {
    if (!m_handle) return nullptr;
    void* symbol = dlsym(m_handle, name);
    // A later missing name leaves the earlier message in place.
    if (!symbol && m_error.empty()) m_error = std::string("no function ") + name;
    return symbol;
}

}  // namespace engine
