// The headless test fixture of the engine layer: a fresh director on the
// virtual clock with the null renderer, a running empty scene, a temporary
// writable folder of the test's own (under a folder of the process, so two
// runs at once never share one), and search paths on res/ and the test
// fixtures. What the test writes to stderr (expected errors among it) is held
// back and printed only when the test fails.
//
// The fixtures of the layers above derive from it and drop their own
// process-wide services in resetLayerServices().
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "tests/support/engine/StderrCapture.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Drops the process-wide services of the layers above the engine; runs before the
    /// director is made and after the scene is dropped, before the director goes.
    virtual void resetLayerServices() {}

    /// Advances the clock by exactly `seconds`, in frames of at most `frameSec`.
    void advance(float seconds, float frameSec = 1.f / 60.f);
    /// One frame of exactly `dt` seconds.
    void step(float dt) { director->step(dt); }
    /// Steps zero-length frames until `done` holds, for work on another thread (decoders,
    /// HTTP, unzip) to post its reply; gives up after about ten seconds of real time.
    /// The virtual clock does not move.
    bool pumpUntil(const std::function<bool()>& done);
    /// A node found by a path of names from the running scene ("panel/ok").
    [[nodiscard]] engine::Node::Ptr find(const std::string& path) const;
    /// The text of the label at that path; nothing when there is no label there.
    [[nodiscard]] std::optional<std::string> labelText(const std::string& path) const;
    /// The folder of this test process, under the system's temporary folder (with a trailing '/').
    [[nodiscard]] static std::string processTempDir();
    /// A file name inside the test's writable folder.
    [[nodiscard]] std::string writable(const std::string& name) const { return writableDir + name; }

    engine::Director* director = nullptr;
    std::shared_ptr<engine::Scene> scene;
    std::string writableDir;  // with a trailing '/'

private:
    std::unique_ptr<StderrCapture> m_stderr;
    std::string m_stderrFile;
};

}  // namespace testing_support
