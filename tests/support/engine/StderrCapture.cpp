#include "tests/support/engine/StderrCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

// What a crash handler needs, kept where a signal handler may read it.
int g_realStderr = -1;
char g_capturedFile[4096];

// A test that crashes would take its held-back output with it: hand it to the real stderr first.
void onCrash(int signal) {
    if (g_realStderr >= 0) {
        const int in = ::open(g_capturedFile, O_RDONLY);
        char buffer[4096];
        ssize_t n = 0;
        while (in >= 0 && (n = ::read(in, buffer, sizeof buffer)) > 0) {
            if (::write(g_realStderr, buffer, static_cast<size_t>(n)) < 0) break;
        }
        ::dup2(g_realStderr, STDERR_FILENO);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

StderrCapture::StderrCapture(const std::string& file) : m_file(file) {
    std::fflush(stderr);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;  // then nothing is captured and stderr stays as it is
    m_savedFd = ::dup(STDERR_FILENO);
    if (m_savedFd < 0 || ::dup2(fd, STDERR_FILENO) < 0) {
        if (m_savedFd >= 0) ::close(m_savedFd);
        m_savedFd = -1;
    }
    ::close(fd);
    if (m_savedFd < 0 || file.size() >= sizeof g_capturedFile) return;
    std::memcpy(g_capturedFile, file.c_str(), file.size() + 1);
    g_realStderr = m_savedFd;
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, onCrash);
}

StderrCapture::~StderrCapture() { stop(); }

std::string StderrCapture::stop() {
    if (m_savedFd < 0) return {};
    std::fflush(stderr);
    g_realStderr = -1;
    ::dup2(m_savedFd, STDERR_FILENO);
    ::close(m_savedFd);
    m_savedFd = -1;
    std::ifstream in(m_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
