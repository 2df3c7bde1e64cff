// The game's files on disk: outside data is read only from a regular file and with a bound, the
// files the game writes are opened without ever blocking, and outside text reaches the log
// escaped.
#include "engine/Log.h"
#include "engine/TextFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory under the system's temporary one, named from the process id and the
// test's name, so two test programs running at the same time do not meet in one directory. It is
// emptied before the test and removed after it.
class FileTest : public ::testing::Test {
protected:
    FileTest() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The name of a parameterised test contains '/', which would split the directory name into
        // nested ones; with '_' it stays one path component.
        std::replace(name.begin(), name.end(), '/', '_');
        m_Dir = fs::temp_directory_path() / ("mm-files-" + std::to_string(::getpid()) + "-" + name);
        // Process ids are reused, so an earlier run may have left this very directory behind. A
        // leftover pipe would make mkfifo fail, and a leftover log file would change the expected
        // contents.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    ~FileTest() override {
        // The overload with an error code reports a file system error through it instead of
        // throwing. An exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(m_Dir, ignored);
    }

    // Reads in binary so that the bytes are compared unchanged. A file that cannot be opened gives
    // an empty string, so a comparison with non-empty text also fails for a missing file.
    std::string Contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path m_Dir;
};

TEST_F(FileTest, OnlyARegularFileIsReadAndAReadErrorIsAnErrorValue) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(m_Dir / "good.txt") << "hello";
    EXPECT_EQ(ReadRegularFile(m_Dir / "good.txt", 100).value(), "hello");

    ASSERT_EQ(mkfifo((m_Dir / "pipe").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        const char* error;
    };
    for (const Case& c :
         {Case{m_Dir / "missing", "not found"}, Case{m_Dir / "pipe", "is not a regular file"},
          Case{m_Dir, "is not a regular file"}, Case{"/dev/zero", "is not a regular file"},
          // Reports itself as a regular file of no size; reading it fails.
          Case{"/proc/self/mem", "cannot be read"},
          Case{m_Dir / "good.txt", "is larger than 4 bytes"}}) {
        // The bound of 4 matters to the last case: good.txt holds 5 bytes, which passed above with
        // a bound of 100. The message is compared whole and carries no path, hence the path in the
        // failure output.
        const auto read = ReadRegularFile(c.file, 4);
        ASSERT_FALSE(read) << c.file;
        EXPECT_EQ(read.error(), c.error) << c.file;
    }
}

TEST_F(FileTest, AFileTheGameWritesIsARegularFileOrNone) {
    const fs::path fifo = m_Dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO that someone reads would take the writes (and block once full): refused as well.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Three modes with three paths make nine refusals. The mode must not matter: Replace may not
    // clear the way by removing the pipe, and Append may not write to the device.
    for (const WriteMode mode : {WriteMode::Append, WriteMode::Replace, WriteMode::Keep}) {
        for (const fs::path& file : {fifo, m_Dir, fs::path("/dev/null")}) {
            const auto opened = OpenForWriting(file, mode);
            ASSERT_FALSE(opened) << file;
            EXPECT_EQ(opened.error(), "is not a regular file") << file;
        }
    }
    ::close(reader);
    // With the reader closed, POSIX makes a non-blocking open for writing fail by itself, where a
    // blocking one would wait for a reader. The caller must still get the same message as above.
    const auto noReader = OpenFileForWriting(fifo, WriteMode::Append);
    ASSERT_FALSE(noReader);
    EXPECT_EQ(noReader.error(), "is not a regular file");
    EXPECT_TRUE(fs::is_fifo(fifo));

    const fs::path file = m_Dir / "log.txt";
    {
        // The handle lives until the end of the block, and the buffered text has to reach the file
        // there. The next open and the contents check both rely on that.
        auto created = OpenFileForWriting(file, WriteMode::Append);
        ASSERT_TRUE(created) << created.error();
        std::fputs("one\n", created->get());
    }
    {
        auto appended = OpenFileForWriting(file, WriteMode::Append);
        ASSERT_TRUE(appended);
        std::fputs("two\n", appended->get());
    }
    EXPECT_EQ(Contents(file), "one\ntwo\n");
    // Keep opens the existing file without emptying it; the handle is dropped unused, so the text
    // must be the same as before.
    ASSERT_TRUE(OpenForWriting(file, WriteMode::Keep));
    EXPECT_EQ(Contents(file), "one\ntwo\n");
    {
        // The new text has 6 bytes and the old one 8. Without truncation the file would read
        // "three\n" followed by the old "o\n".
        auto replaced = OpenFileForWriting(file, WriteMode::Replace);
        ASSERT_TRUE(replaced);
        std::fputs("three\n", replaced->get());
    }
    EXPECT_EQ(Contents(file), "three\n");
}

// A replacement is prepared under the target's name with ".tmp" added, and that name must be gone
// after a success. When it fails, the target keeps its former text.
TEST_F(FileTest, AReplacedFileIsWholeAndASpecialFileInTheWayIsLeftAlone) {
    const fs::path file = m_Dir / "schedule.json";
    ASSERT_TRUE(ReplaceFile(file, "first"));
    ASSERT_TRUE(ReplaceFile(file, "second"));
    EXPECT_EQ(Contents(file), "second");
    EXPECT_FALSE(fs::exists(m_Dir / "schedule.json.tmp"));

    // A pipe at the temporary name stops the third replacement before the target is touched, so
    // "second" stays and the pipe is not removed.
    ASSERT_EQ(mkfifo((m_Dir / "schedule.json.tmp").c_str(), 0600), 0);
    const auto blocked = ReplaceFile(file, "third");
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().find("is not a regular file"), std::string::npos) << blocked.error();
    EXPECT_EQ(Contents(file), "second");
    EXPECT_TRUE(fs::is_fifo(m_Dir / "schedule.json.tmp"));

    const fs::path special = m_Dir / "special.json";
    ASSERT_EQ(mkfifo(special.c_str(), 0600), 0);
    // A rename replaces a pipe without complaint, so the type of the target itself has to be
    // checked and not just that of the temporary file.
    EXPECT_FALSE(ReplaceFile(special, "text"));
    EXPECT_TRUE(fs::is_fifo(special)) << "not renamed over";
}

TEST_F(FileTest, ALogFileThatIsAFifoIsRefusedWithAWarning) {
    const fs::path fifo = m_Dir / "mightmaze.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The capture has to exist before the call, since the warning is logged during it.
    LogCapture log;
    EXPECT_FALSE(LogToFile(fifo));
    EXPECT_TRUE(log.HasFragment(spdlog::level::warn, "is not a regular file"));
}

TEST(EscapeForLog, NoOutsideTextForgesALineOrPutsBrokenTextInTheLog) {
    struct Case {
        // A std::string, because one case holds a zero byte in the middle: its length of 8 is
        // given explicitly, where a plain C string would end after "nul".
        std::string text;
        std::string logged;
    };
    for (const Case& c : {
             Case{"ca-app-pub-1234", "ca-app-pub-1234"},
             Case{"x\n[error] forged", "x\\n[error] forged"},
             Case{"a\rb\tc", "a\\rb\\tc"},
             Case{std::string("nul\0here", 8), "nul\\u0000here"},
             Case{"\x1b[31mred", "\\u001b[31mred"},
             Case{"bad \xff\xfe end", "bad \\xff\\xfe end"},
             Case{"cut \xc3", "cut \\xc3"},
             Case{"\xc2\x85next line", "\\u0085next line"},
             Case{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae",
                  "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"},
             // Overlong and surrogate forms are no UTF-8.
             Case{"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},
         }) {
        EXPECT_EQ(EscapeForLog(c.text), c.logged) << c.text;
    }
    // The limit counts the text kept and not the dots: 100 letters with a limit of 10 give 10
    // letters and "...", 13 characters in all.
    EXPECT_EQ(EscapeForLog(std::string(100, 'a'), 10), std::string(10, 'a') + "...");
}

}  // namespace
}  // namespace engine
