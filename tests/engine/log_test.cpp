// The log's file: lines of a bounded length, and never one of the standard descriptors.
#include "engine/log/Log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "velkaro-log-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        eng::log::SetStderr(false);
    }
    void TearDown() override {
        eng::log::OpenFile("");
        eng::log::SetStderr(true);
        fs::remove_all(dir_);
    }
    std::string Contents() const {
        std::ifstream in(dir_ / "velkaro.log", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
};

// One script line of 60 MB once made a 63 MB log: a long message is cut at a character's start,
// marked with its full length, and a sink still sees it whole.
TEST_F(LogFileTest, ALongMessageIsCutWithAMark) {
    ASSERT_TRUE(eng::log::OpenFile((dir_ / "velkaro.log").string()));
    std::string message = "xy";
    for (int i = 0; i < 5000; ++i) message += "王";  // three bytes each, from byte 2: byte 4096 is inside one
    eng::log::Capture capture;
    eng::log::Error(message);
    eng::log::Info("short");
    const std::string text = Contents();
    const std::string mark = "… [cut: " + std::to_string(message.size()) + " bytes]\n";
    const size_t end = text.find(mark);
    ASSERT_NE(end, std::string::npos) << text.substr(0, 100);
    EXPECT_EQ(text.substr(0, end), "error: " + message.substr(0, 4094));
    EXPECT_EQ(text.substr(end + mark.size()), "info: short\n");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].second, message);
}

// A game started with its standard output closed must not log into what scripts read as its output.
TEST_F(LogFileTest, TheFileNeverTakesAStandardDescriptor) {
    std::fflush(stdout);
    const int saved = ::dup(1);
    ASSERT_GE(saved, 0);
    ::close(1);
    const bool opened = eng::log::OpenFile((dir_ / "velkaro.log").string());
    const bool stdoutFree = ::fcntl(1, F_GETFD) < 0;
    ::dup2(saved, 1);
    ::close(saved);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(stdoutFree) << "the log took descriptor 1";
    eng::log::Info("still logged");
    EXPECT_EQ(Contents(), "info: still logged\n");
}

}  // namespace
