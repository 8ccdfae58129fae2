// The logger starts when AWBLL is loaded, so every case runs SuperLogChild in a prepared
// program folder and then reads the bytes it left behind.

#include "CString.h"
#include "Profile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

// Checks the logger's line format, buffering, choice of file, settings and sharing between
// processes. A test first prepares files in m_home, because the child's logger reads them as it
// loads, then Start spawns the child with a list of commands and Wait collects its exit code and
// printed results; Run joins the two for tests that need one child at a time. The log is then
// decoded by ParseLines and reduced by Bodies, or compared as raw bytes where earlier content must
// survive. m_home lasts for a whole test, so loops over cases remove or rewrite the log between
// runs.
extern char** environ;

namespace {

const std::string kBom = "\xFF\xFE";
// The length limit the logger uses when SuperLog.ini gives none, 5 x 1024 x 1024 bytes. The cases
// that choose a file build their logs around it.
constexpr std::size_t kBound = 5242880;

struct LogLine {
    std::string time;
    std::string body; // everything after the time: "Error! " and the text
};

// "YYYY-MM-DD HH:MM:SS " at the start of the line.
bool StartsWithTimeText(const std::string& line) {
    // The trailing blank belongs to the shape, which makes it 20 characters. Only digits and
    // separators are compared, not ranges, so month 99 would pass.
    const std::string shape = "dddd-dd-dd dd:dd:dd ";
    if (line.size() < shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (shape[i] == 'd' ? !digit : line[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

// A line the child's "repeat" wrote: [Error! ]PREFIX-NNNNNN-abc...z.
struct Numbered {
    bool error = false;
    std::string prefix;
    int index = -1;
};

// Takes the line apart from its end, since the prefix has no fixed length and may hold dashes
// itself. "P1-000007-abc...z" loses its tail of 27 characters, then "000007" is cut off as index
// 7, the dash before it is checked, and "P1" remains.
bool ParseNumbered(const std::string& body, Numbered& out) {
    const std::string error = "Error! ";
    const std::string tail = "-abcdefghijklmnopqrstuvwxyz";
    out.error = body.compare(0, error.size(), error) == 0;
    const std::string rest = out.error ? body.substr(error.size()) : body;
    // The 8 stands for the shortest head: one character of prefix, a dash and six digits. This
    // test has to come first, because the unsigned subtractions below would wrap around on a
    // shorter text.
    if (rest.size() < tail.size() + 8 ||
        rest.compare(rest.size() - tail.size(), tail.size(), tail) != 0) {
        return false;
    }
    const std::string head = rest.substr(0, rest.size() - tail.size());
    const std::string digits = head.substr(head.size() - 6);
    // Checking for digits before std::stoi keeps a damaged line from throwing; it is reported as a
    // mismatch instead.
    if (head[head.size() - 7] != '-' ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out.prefix = head.substr(0, head.size() - 7);
    out.index = std::stoi(digits);
    return !out.prefix.empty();
}

// The lines of UTF-16LE log text after its byte-order mark; a malformed line fails.
std::vector<LogLine> ParseLines(const std::string& bytes) {
    std::vector<LogLine> lines;
    if (bytes.size() % 2 != 0) {
        ADD_FAILURE() << "odd number of bytes: " << bytes.size();
        return lines;
    }
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // Low byte first. The casts to unsigned char keep a byte of 0x80 or more from being
        // sign-extended and overwriting the other half of the unit.
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(u"\r\n", start);
        if (end == std::u16string::npos) {
            ADD_FAILURE() << "unterminated line: " << Utf16ToUtf8(text.substr(start));
            break;
        }
        const std::string line = Utf16ToUtf8(text.substr(start, end - start));
        start = end + 2;
        if (!StartsWithTimeText(line)) {
            ADD_FAILURE() << "malformed line: " << line;
            continue;
        }
        // Characters 0 to 18 are the time and character 19 is the blank, so the body begins at 20.
        lines.push_back({line.substr(0, 19), line.substr(20)});
    }
    return lines;
}

std::vector<std::string> Bodies(const std::vector<LogLine>& lines) {
    std::vector<std::string> bodies;
    for (const LogLine& line : lines) {
        bodies.push_back(line.body);
    }
    return bodies;
}

// Bytes of a file of the given length: a byte-order mark and filler.
std::string FullLog(std::size_t length, char filler) {
    std::string bytes = kBom;
    // The length includes the mark: 100 gives 2 bytes of mark and 98 of filler. The filler is no
    // valid log line, so callers compare it as bytes and parse only what follows it.
    bytes.resize(length, filler);
    return bytes;
}

// Adds no byte-order mark, so that callers can place kBom themselves.
std::string Utf16Le(const std::string& utf8) {
    std::string bytes;
    for (const char16_t ch : Utf8ToUtf16(utf8)) {
        bytes.push_back(static_cast<char>(ch & 0xFF));
        bytes.push_back(static_cast<char>(ch >> 8));
    }
    return bytes;
}

// Takes a string rather than a char because the repeated Chinese character is several bytes long
// in UTF-8.
std::string Repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) {
        result += text;
    }
    return result;
}

class SuperLogTest : public ::testing::Test {
protected:
    struct Result {
        // Remains -1 when the child could not be started or waited for, or was ended by a signal.
        // The child itself returns 2 for a command it could not carry out and 3 when its output
        // failed.
        int exitCode = -1;
        std::string out;
    };

    // Starts the child on the commands; its standard output goes to a file of its own.
    pid_t Start(const std::vector<std::string>& commands) {
        // A number per start keeps children that run at the same time from writing into one file.
        // With a file instead of a pipe, a child never blocks because nobody is reading its output
        // yet.
        const std::string outPath = m_scratch.file("out" + std::to_string(m_started++));
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text(*entry);
            // Inherited values are left out before the test's own are added; otherwise the child
            // would get two entries of the same name and could pick the wrong one.
            if (text.rfind("LUMARO_HOME=", 0) != 0 && text.rfind("TZ=", 0) != 0) {
                env.push_back(text);
            }
        }
        env.push_back("LUMARO_HOME=" + m_home.path().string());
        // Eight hours east of UTC, so that a time text in UTC shows.
        env.push_back("TZ=CST-8");

        std::vector<std::string> args{SUPERLOG_CHILD_PATH};
        args.insert(args.end(), commands.begin(), commands.end());
        std::vector<char*> argv;
        // Pointers are taken only once args is complete. Adding a string later could reallocate
        // the vector and leave argv pointing at freed memory; the same holds for env and envp
        // below.
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : env) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int error =
            posix_spawn(&pid, SUPERLOG_CHILD_PATH, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // An EXPECT and not an ASSERT, because ASSERT returns from the function without a value
        // and this one has to return a pid. The error number comes from the result of posix_spawn,
        // not from errno.
        EXPECT_EQ(error, 0) << "cannot start " << SUPERLOG_CHILD_PATH;
        m_outputs[pid] = outPath;
        return error == 0 ? pid : -1;
    }

    Result Wait(pid_t pid) {
        Result result;
        int status = 0;
        // The test for a positive pid matters: waitpid with -1 would wait for whichever child ends
        // first and take its status. The output is read only after the wait, when the child has
        // written all of it.
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        }
        result.out = ReadFile(m_outputs[pid]);
        return result;
    }

    Result Run(const std::vector<std::string>& commands) {
        const Result result = Wait(Start(commands));
        EXPECT_EQ(result.exitCode, 0) << result.out;
        return result;
    }

    // Waits until the child creates the file; fails when the child ends first.
    bool WaitForFile(const std::string& name, pid_t pid) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!std::filesystem::exists(m_home.file(name))) {
            int status = 0;
            // WNOHANG makes this a look and not a wait. If the child has ended, the call also uses
            // up its exit status, so a later Wait on the same pid would report -1.
            if (waitpid(pid, &status, WNOHANG) == pid ||
                std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    static std::string ReadFile(const std::string& path) {
        // Binary mode keeps the bytes as written. A file that cannot be opened yields an empty
        // string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::string& name) const {
        return std::filesystem::exists(m_home.file(name));
    }

    // The lines of a log file that starts with its byte-order mark.
    std::vector<LogLine> Lines(const std::string& name) const {
        const std::string bytes = m_home.read(name);
        EXPECT_EQ(bytes.substr(0, 2), kBom) << name << " has no byte-order mark";
        // The guard is needed because substr(2) throws on fewer than two bytes, which would hide
        // the clearer message about the missing mark. Since the mark is checked here, tests that
        // expect no lines still require the file to begin with it.
        return ParseLines(bytes.size() >= 2 ? bytes.substr(2) : std::string());
    }

    std::vector<std::string> Log1() const { return Bodies(Lines("log1.txt")); }

    int IniInt(const std::string& file, const char16_t* section, const char16_t* key) const {
        const CString path = CString::FromUtf8(m_home.file(file));
        // The fallback of -100 is a value no case expects, so a missing file or key shows up as a
        // mismatch.
        return static_cast<int>(GetPrivateProfileInt(section, key, -100, path));
    }

    TempFolder m_home;    // the children's program folder
    TempFolder m_scratch; // their standard output
    // Filled by Start and read by Wait, which knows a child only by its pid.
    std::map<pid_t, std::string> m_outputs;
    int m_started = 0;
};

TEST_F(SuperLogTest, LineHoldsLocalTimeLevelPrefixAndText) {
    // The clock is read on both sides of the run, so the times in the log must lie between the
    // two.
    const std::time_t before = std::time(nullptr);
    const Result result = Run({"write:0:1:plain text", "wide:1:1:信息 1: with colon",
                               "write:2:1:失败了", "wide:2:1:wide error"});
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(result.out, "write 0\nwide 0\nwrite 0\nwide 0\n");

    const std::vector<LogLine> lines = Lines("log1.txt");
    const std::vector<std::string> expected{"plain text", "信息 1: with colon", "Error! 失败了",
                                            "Error! wide error"};
    EXPECT_EQ(Bodies(lines), expected);

    // Local time of the child (UTC+8), whole seconds, within the run.
    auto format = [](std::time_t time) {
        // Shifting by 8 x 3600 seconds and formatting as UTC gives the child's local time whatever
        // zone the test itself runs in.
        time += 8 * 3600;
        std::tm utc{};
        gmtime_r(&time, &utc);
        char text[32];
        std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &utc);
        return std::string(text);
    };
    for (const LogLine& line : lines) {
        // Comparing as text is enough: the fields have a fixed width and run from year to second,
        // so alphabetical order is order in time.
        EXPECT_GE(line.time, format(before)) << line.body;
        EXPECT_LE(line.time, format(after)) << line.body;
    }
}

TEST_F(SuperLogTest, ByteOrderMarkOnlyOnEmptyFile) {
    struct Case {
        const char* name;
        bool exists;
        std::string before;
    };
    const std::vector<Case> cases{
        {"missing file", false, ""},
        {"empty file", true, ""},
        {"file with a line", true, kBom + Utf16Le("2024-01-01 00:00:00 old\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_home.file("log1.txt"));
        if (c.exists) {
            m_home.write("log1.txt", c.before);
        }
        Run({"write:1:1:new line"});
        const std::string bytes = m_home.read("log1.txt");
        // A missing or empty file must gain exactly one mark; a file with content must keep its
        // bytes and gain none.
        const std::string expectedStart = c.before.empty() ? kBom : c.before;
        // Has to be an ASSERT: if the file were shorter than the expected start, the substr below
        // would throw.
        ASSERT_EQ(bytes.substr(0, expectedStart.size()), expectedStart);
        const std::vector<LogLine> added = ParseLines(bytes.substr(expectedStart.size()));
        EXPECT_EQ(Bodies(added), std::vector<std::string>{"new line"});
    }
}

TEST_F(SuperLogTest, EmptyTextAddsNoLineButFlushWritesPending) {
    struct Case {
        const char* name;
        std::vector<std::string> commands;
        std::vector<std::string> lines;
    };
    // An empty text with flush acts as a pure flush, and without flush it does nothing, so in the
    // third case "first" is still pending when the process ends and is lost. Either way the call
    // must report 0 and not -1.
    const std::vector<Case> cases{
        {"pending line, empty flush", {"write:1:0:first", "write:1:1:"}, {"first"}},
        {"pending line, empty wide flush", {"write:2:0:first", "wide:2:1:"}, {"Error! first"}},
        {"pending line, empty without flush", {"write:1:0:first", "write:1:0:"}, {}},
        {"nothing pending, empty flush", {"write:1:1:", "wide:0:1:"}, {}},
        {"empty between lines", {"write:1:1:a", "write:2:1:", "write:1:1:b"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_home.file("log1.txt"));
        const Result result = Run(c.commands);
        EXPECT_EQ(result.out.find("-1"), std::string::npos) << result.out;
        EXPECT_EQ(Log1(), c.lines);
    }
}

TEST_F(SuperLogTest, SwitchInMainIniTurnsLoggingOff) {
    const std::string existing = FullLog(100, 'x');
    struct Case {
        const char* name;
        const char* mainIni; // nullptr: no AWMain.ini
        bool on;
    };
    // Logging is on for 1 and when the key or the file is missing; both 0 and 2 turn it off. The
    // fourth case puts WriteLog=0 into another section, where it must have no effect.
    const std::vector<Case> cases{
        {"WriteLog=0", "[USERDATA]\nWriteLog=0\n", false},
        {"WriteLog=2", "[USERDATA]\r\nWriteLog=2\r\n", false},
        {"WriteLog=1", "[USERDATA]\nWriteLog=1\n", true},
        {"key missing", "[USERDATA]\nOther=0\n[Other]\nWriteLog=0\n", true},
        {"file missing", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_home.file("AWMain.ini"));
        if (c.mainIni != nullptr) {
            m_home.write("AWMain.ini", c.mainIni);
        }
        // Its complaint at load goes through the switch as well.
        m_home.write("SuperLog.ini", "[SuperLog]\nLogLevel=3\n");
        m_home.write("log1.txt", existing);

        const Result result = Run({"write:1:1:narrow", "wide:2:1:wide", "null"});
        // A null pointer gives -1 whether logging is on or off, while the two real texts give 0 or
        // -1 according to the switch.
        EXPECT_EQ(result.out, c.on ? "write 0\nwide 0\nnull -1\n" : "write -1\nwide -1\nnull -1\n");

        const std::string bytes = m_home.read("log1.txt");
        ASSERT_EQ(bytes.substr(0, existing.size()), existing);
        const std::vector<std::string> expected =
            c.on ? std::vector<std::string>{"Error! 日志级别配置非法。", "narrow", "Error! wide"}
                 : std::vector<std::string>{};
        EXPECT_EQ(Bodies(ParseLines(bytes.substr(existing.size()))), expected);
        EXPECT_FALSE(Exists("log2.txt"));
        EXPECT_FALSE(Exists("log3.txt"));
    }
}

TEST_F(SuperLogTest, SwitchIsReadAtEveryCall) {
    const Result result =
        Run({"write:1:1:one", "write:1:0:pending", "file:AWMain.ini:[USERDATA]\nWriteLog=0\n",
             "write:1:1:two", "wide:1:1:two wide", "file:AWMain.ini:[USERDATA]\nWriteLog=1\n",
             "write:1:1:three"});
    EXPECT_EQ(result.out, "write 0\nwrite 0\nwrite -1\nwide -1\nwrite 0\n");
    // "pending" was accepted while logging was on, so it must still appear, once and in its place,
    // although the switch was off in between. Both texts sent during that time are refused even
    // with flush.
    EXPECT_EQ(Log1(), (std::vector<std::string>{"one", "pending", "three"}));
}

TEST_F(SuperLogTest, PendingTextIsWrittenPastThreshold) {
    // A line is 20 characters of time, 7 more at level 2, the text and CR LF. The text
    // is Chinese, so characters and not bytes are counted.
    struct Text {
        int level;
        int length;
    };
    struct Case {
        const char* name;
        std::vector<Text> texts; // written without flush
        bool written;
    };
    // The limit lies between 3073 characters, which stay pending, and 3074, which are written.
    // 3051 of text + 20 of time + 2 of line end is 3073; with the error prefix 3044 + 27 + 2 is
    // the same. In the pairs the lines add up, 1022 + 2051 = 3073, and crossing the limit writes
    // both of them.
    const std::vector<Case> cases{
        {"3073 characters", {{1, 3051}}, false},
        {"3074 characters", {{1, 3052}}, true},
        {"3073 with error prefix", {{2, 3044}}, false},
        {"3074 with error prefix", {{2, 3045}}, true},
        {"two lines, 3073", {{1, 1000}, {0, 2029}}, false},
        {"two lines, 3074", {{1, 1000}, {0, 2030}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_home.file("log1.txt"));
        std::vector<std::string> commands;
        std::vector<std::string> expected;
        for (const Text& text : c.texts) {
            commands.push_back("sized:" + std::to_string(text.length) + ":" +
                               std::to_string(text.level) + ":0");
            expected.push_back((text.level == 2 ? "Error! " : "") + Repeat("字", text.length));
        }
        Run(commands);
        // Lines still pending at the end of the process are not written.
        EXPECT_EQ(Log1(), c.written ? expected : std::vector<std::string>{});
    }
}

TEST_F(SuperLogTest, FileIsChosenAtLoadByLength) {
    struct Case {
        const char* name;
        std::vector<long> lengths; // of log1..log3 before the run, -1: missing
        int used;                  // 0-based index of the file that takes the line
        bool emptied;              // used file starts anew (new or emptied)
    };
    // The logger takes the first file that is missing or not longer than the bound, and a length
    // equal to the bound still counts as fitting, even though the new line then carries it past.
    // When all three are over, log1 is emptied and used again.
    const std::vector<Case> cases{
        {"log1 at the bound", {long(kBound), -1, -1}, 0, false},
        {"log1 one byte over", {long(kBound) + 1, -1, -1}, 1, true},
        {"log2 at the bound", {long(kBound) + 1, long(kBound), -1}, 1, false},
        {"log1 and log2 over", {long(kBound) + 1, long(kBound) + 1, -1}, 2, true},
        {"log3 at the bound", {long(kBound) + 1, long(kBound) + 1, long(kBound)}, 2, false},
        {"all three over", {long(kBound) + 1, long(kBound) + 1, long(kBound) + 1}, 0, true},
    };
    const char* names[] = {"log1.txt", "log2.txt", "log3.txt"};
    // A different filler per file makes content that ended up in the wrong file visible.
    const char fillers[] = {'a', 'b', 'c'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> before(3);
        for (int i = 0; i < 3; ++i) {
            std::filesystem::remove(m_home.file(names[i]));
            if (c.lengths[i] >= 0) {
                before[i] = FullLog(static_cast<std::size_t>(c.lengths[i]), fillers[i]);
                m_home.write(names[i], before[i]);
            }
        }
        Run({"write:1:1:rotated"});
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[i]);
            const std::string after = m_home.read(names[i]);
            if (i != c.used) {
                EXPECT_EQ(Exists(names[i]), c.lengths[i] >= 0);
                // EXPECT_TRUE on the comparison, since EXPECT_EQ would print both strings on
                // failure and these can be 5 MB long.
                EXPECT_TRUE(after == before[i]) << "content changed";
                continue;
            }
            const std::string kept = c.emptied ? kBom : before[i];
            ASSERT_GE(after.size(), kept.size());
            EXPECT_TRUE(after.compare(0, kept.size(), kept) == 0);
            EXPECT_EQ(Bodies(ParseLines(after.substr(kept.size()))),
                      std::vector<std::string>{"rotated"});
        }
    }
}

TEST_F(SuperLogTest, SettingsAreCheckedAndWrittenBack) {
    const std::string level = "Error! 日志级别配置非法。";
    const std::string length = "Error! 最大文件长度配置非法。";
    struct Case {
        const char* ini;
        std::vector<std::string> lines; // written at load
        int level;                      // in use after load
        int maxLength;                  // in use after load
    };
    // Accepted are levels 0 to 2 and lengths from 30721 to 1073741824, both ends included. A value
    // outside is reported in the log and replaced by its default, 1 or 5242880, independently of
    // the other setting.
    const std::vector<Case> cases{
        {"", {}, 1, 5242880},
        {"LogLevel=0\n", {}, 0, 5242880},
        {"LogLevel=2\n", {}, 2, 5242880},
        {"LogLevel=3\n", {level}, 1, 5242880},
        {"LogLevel=-1\n", {level}, 1, 5242880},
        {"MaxLogFileLen=30720\n", {length}, 1, 5242880},
        {"MaxLogFileLen=30721\n", {}, 1, 30721},
        {"MaxLogFileLen=1073741824\n", {}, 1, 1073741824},
        {"MaxLogFileLen=1073741825\n", {length}, 1, 5242880},
        {"LogLevel=7\nMaxLogFileLen=5\n", {level, length}, 1, 5242880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        std::filesystem::remove(m_home.file("log1.txt"));
        m_home.write("SuperLog.ini", std::string("[SuperLog]\n") + c.ini);
        // Another level in the shared section makes the check take it over and store the
        // settings in use.
        const int next = (c.level + 1) % 3;
        const Result result =
            Run({"shared", "setshared:" + std::to_string(next), "check", "shared"});
        EXPECT_EQ(result.out, "shared " + std::to_string(c.level) + "\nsetshared 0\ncheck 0\n" +
                                  "shared " + std::to_string(next) + "\n");
        EXPECT_EQ(Log1(), c.lines);
        EXPECT_EQ(IniInt("SuperLog.ini", u"SuperLog", u"LogLevel"), next);
        // The length stored is the one in use, so a rejected value is corrected in the file too:
        // MaxLogFileLen=5 becomes 5242880.
        EXPECT_EQ(IniInt("SuperLog.ini", u"SuperLog", u"MaxLogFileLen"), c.maxLength);
    }
}

TEST_F(SuperLogTest, LaterProcessLogsTheSharedLevelItFinds) {
    m_home.write("SuperLog.ini", "[SuperLog]\nLogLevel=0\n");
    const pid_t first =
        Start({"signal:first-ready", "wait:first-go", "shared", "write:1:1:first done"});
    // The child's logger has started before its first command runs, so once this file exists the
    // first process has already read level 0 and SuperLog.ini may be changed.
    ASSERT_TRUE(WaitForFile("first-ready", first));

    // The second process finds the first one's level, then publishes its own.
    m_home.write("SuperLog.ini", "[SuperLog]\nLogLevel=2\n");
    const Result second = Run({"shared", "write:1:1:second done"});
    EXPECT_EQ(second.out, "shared 2\nwrite 0\n");

    m_home.write("first-go", "");
    const Result firstResult = Wait(first);
    EXPECT_EQ(firstResult.exitCode, 0);
    // The first process now sees 2, the level the second one published, although it started with 0
    // itself.
    EXPECT_EQ(firstResult.out, "shared 2\nwrite 0\n");

    const std::vector<LogLine> lines = Lines("log1.txt");
    // The line "0" comes from the second process and names the level it found. "second done" has
    // level 1 and is written even though LogLevel is 2.
    EXPECT_EQ(Bodies(lines), (std::vector<std::string>{"0", "second done", "first done"}));

    // With no process left holding it, the section is gone: the next process creates it
    // and writes no level line.
    Run({"write:1:1:alone"});
    EXPECT_EQ(Log1(), (std::vector<std::string>{"0", "second done", "first done", "alone"}));
}

TEST_F(SuperLogTest, ProcessesWritingAtOnceLeaveWholeLines) {
    struct Writer {
        std::string prefix;
        int count;
        const char* level;
        const char* flush;
    };
    // Line by line, in blocks of the threshold, and with the error prefix.
    const std::vector<Writer> writers{
        {"P1", 3000, "1", "1"}, {"P2", 3000, "1", "0"}, {"P3中文", 3000, "2", "1"}};
    // Each process holds the section before any starts writing: one that started late
    // would otherwise find it gone with the processes already done, and make it anew.
    std::vector<pid_t> pids;
    for (size_t i = 0; i < writers.size(); ++i) {
        const Writer& w = writers[i];
        pids.push_back(Start(
            {"shared", "signal:ready" + std::to_string(i), "wait:go",
             "repeat:" + std::to_string(w.count) + ":" + w.level + ":" + w.flush + ":" + w.prefix,
             "write:1:1:"}));
    }
    // Running out of time does not fail here; the writers are released anyway and the checks on
    // their output and on the log decide.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (size_t i = 0; i < writers.size(); ++i) {
        while (!Exists("ready" + std::to_string(i)) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    m_home.write("go", "");
    for (const pid_t pid : pids) {
        const Result result = Wait(pid);
        // Waiting for the children one after another does not hold any of them up, as they no
        // longer depend on the test once "go" exists.
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "shared 1\nrepeat 0\nwrite 0\n");
    }

    const std::string bytes = m_home.read("log1.txt");
    ASSERT_EQ(bytes.substr(0, 2), kBom);
    // Several processes may find the file empty at the same moment, yet only one of them may write
    // the mark.
    EXPECT_NE(bytes.substr(2, 2), kBom) << "second byte-order mark";
    const std::vector<LogLine> lines = ParseLines(bytes.substr(2));

    std::map<std::string, int> next;
    int levelLines = 0;
    for (const LogLine& line : lines) {
        // Processes that found the section already made leave its level.
        if (line.body == "1") {
            ++levelLines;
            continue;
        }
        Numbered numbered;
        ASSERT_TRUE(ParseNumbered(line.body, numbered)) << line.body;
        EXPECT_EQ(numbered.error, numbered.prefix == "P3中文") << line.body;
        // Lines of different writers may mix, but each writer's own must count up from 0 without
        // gap or repeat; next starts at 0 for a prefix not seen before. Going on from the index
        // found keeps one lost line from failing all the lines after it.
        EXPECT_EQ(numbered.index, next[numbered.prefix]) << "out of order: " << line.body;
        next[numbered.prefix] = numbered.index + 1;
    }
    // Of the three processes one creates the section and the other two find it, each leaving one
    // line with level 1. With 3 x 3000 numbered lines that makes 9002.
    EXPECT_EQ(levelLines, 2);
    for (const Writer& w : writers) {
        EXPECT_EQ(next[w.prefix], w.count) << w.prefix;
    }
    EXPECT_EQ(lines.size(), 9002u);
}

TEST_F(SuperLogTest, FileThatCannotBeOpenedKeepsNewestLinesInMemory) {
    // A folder in place of log1.txt: the open at load fails and nothing reaches a file.
    std::filesystem::create_directory(m_home.file("log1.txt"));
    const int count = 20000;
    const Result result = Run({"repeat:" + std::to_string(count) + ":1:1:L", "write:1:1:kept",
                               "remove:log1.txt", "open", "write:1:1:last"});
    // Writing reports 0 even while no file is open, since the text is kept in memory. The result 1
    // of "open" comes after the folder is gone, and the next flush then writes everything kept.
    EXPECT_EQ(result.out, "repeat 0\nwrite 0\nopen 1\nwrite 0\n");
    // A failed open must not make the logger move on to the next file.
    EXPECT_FALSE(Exists("log2.txt"));
    EXPECT_FALSE(Exists("log3.txt"));

    // 20,000 lines of 57 characters are far more than the 1 MB the buffer keeps: only
    // whole lines at its end remain, in order, up to the last one.
    const std::string bytes = m_home.read("log1.txt");
    // The mark, 1 MB of kept text and 1024 bytes to spare for lines added at the end. At 2 bytes a
    // character the numbered lines alone come to 20,000 x 114 = 2,280,000 bytes.
    EXPECT_LE(bytes.size(), 2u + 1024u * 1024u + 1024u);
    const std::vector<std::string> bodies = Bodies(ParseLines(bytes.substr(2)));
    ASSERT_GE(bodies.size(), 3u);
    EXPECT_EQ(bodies[bodies.size() - 2], "kept");
    EXPECT_EQ(bodies.back(), "last");
    Numbered numbered;
    // The first line left must be a whole one, so the cut at the front of the buffer has to fall
    // between two lines.
    ASSERT_TRUE(ParseNumbered(bodies.front(), numbered)) << bodies.front();
    const int first = numbered.index;
    EXPECT_GT(first, 0);
    // The 2 are "kept" and "last". If the first index left were 11000, there would have to be 9000
    // numbered lines, 11000 to 19999.
    EXPECT_EQ(static_cast<int>(bodies.size()) - 2, count - first);
    for (std::size_t i = 0; i + 2 < bodies.size(); ++i) {
        ASSERT_TRUE(ParseNumbered(bodies[i], numbered)) << bodies[i];
        ASSERT_EQ(numbered.prefix, "L");
        ASSERT_EQ(numbered.index, first + static_cast<int>(i));
    }
}

TEST_F(SuperLogTest, FailedWriteDropsPendingLinesAndStopsWriting) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    // Every write to /dev/full fails: the first flush marks the file failed.
    std::filesystem::create_symlink("/dev/full", m_home.file("log1.txt"));
    const Result result = Run({"write:1:0:dropped", "write:1:1:lost", "write:1:1:later",
                               "remove:log1.txt", "open", "write:1:1:after"});
    // The calls return 0 although the write failed. Removing log1.txt deletes only the link and
    // not the device, so "open" can then create an ordinary file.
    EXPECT_EQ(result.out, "write 0\nwrite 0\nwrite 0\nopen 1\nwrite 0\n");
    // "dropped" and "lost" were in the buffer when the write failed and are gone. "later" came
    // after the failure, so it was only kept in memory and reaches the new file together with
    // "after".
    EXPECT_EQ(Log1(), (std::vector<std::string>{"later", "after"}));
}

} // namespace
