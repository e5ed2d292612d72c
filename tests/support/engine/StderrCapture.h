// Holds what the process writes to stderr (log lines, library warnings) in a
// file while it lives, so that a passing test prints nothing; the fixture hands
// the text back to the real stderr when the test failed.
#pragma once

#include <string>

namespace testing_support {

class StderrCapture {
public:
    /// Starts capturing into `file` (created or emptied).
    explicit StderrCapture(const std::string& file);
    /// Stops, if not done yet.
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    /// Puts stderr back and returns what was written meanwhile.
    std::string stop();

private:
    std::string m_file;
    int m_savedFd = -1;  // the real stderr while capturing; -1 when not capturing
};

}  // namespace testing_support
