/*
 * Exercises CNamedSharedMemory within one process and across forked children: opening by name,
 * sharing text, and the section's end once its last holder is gone. The fixture counts matching
 * entries in /dev/shm before and after a test, so a leftover fails the test that caused it. Text
 * and Put move NUL-terminated UTF-16 through the mapping. Spawn and Wait turn a child's outcome
 * into an exit code for the parent to assert, and a forked child inherits the same section name.
 */
#include "SharedMemory.h"

#include "ProgramFolderFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// One name per test run, chosen before any fork, so that parallel runs stay apart.
const CString kName = CString("TestShareMem") + CString(std::to_string(getpid()));
constexpr std::size_t kSize = 1024;

// Reads up to the first NUL, so the mapping must hold one; a zero-filled section reads as the
// empty string.
std::u16string Text(const CNamedSharedMemory& memory) {
    return std::u16string(static_cast<const char16_t*>(memory.Data()));
}

// Copies the terminator too, so a shorter text fully replaces a longer one. The text must fit the
// section: 1024 bytes hold 511 code units and the terminator.
void Put(CNamedSharedMemory& memory, const std::u16string& text) {
    std::memcpy(memory.Data(), text.c_str(), (text.size() + 1) * sizeof(char16_t));
    memory.Flush();
}

// Entries of the name left in the shared-memory folder (sections and lock files).
int Leftovers() {
    int count = 0;
    std::error_code error;
    // With the error_code overload a folder that cannot be opened gives an empty range instead of
    // an exception, and the count stays 0.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
        const std::string name = entry.path().filename().string();
        // The dashes on both sides keep process 123 from counting the entries of process 1234.
        count += name.find("-" + kName.ToUtf8() + "-") != std::string::npos;
    }
    return count;
}

// Runs body in a child process; its result is the exit code (0 is success). The
// child ends with _exit so that it never runs the parent's destructors.
pid_t Spawn(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(body());
    }
    return pid;
}

// Returns the exit code, or -1 when the child was ended by a signal; exit codes are 0 to 255, so
// the two cannot be confused.
int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class SharedMemoryTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_EQ(Leftovers(), 0) << "another run left sections behind";
    }
    // The test body's local objects are destroyed before this runs, so a test may end with
    // sections open and rely on their destructors.
    void TearDown() override { EXPECT_EQ(Leftovers(), 0); }
};

TEST_F(SharedMemoryTest, CreateOpenAndClose) {
    CNamedSharedMemory none;
    EXPECT_FALSE(none.Open(kName));
    EXPECT_FALSE(none.IsOpen());

    CNamedSharedMemory first;
    ASSERT_TRUE(first.Create(kName, kSize));
    EXPECT_EQ(first.Size(), kSize);
    EXPECT_EQ(Text(first), u""); // zero-filled
    Put(first, u"2");

    CNamedSharedMemory again;
    // Create never joins an existing section: the name is taken even for the process that made it.
    EXPECT_FALSE(again.Create(kName, kSize));
    CNamedSharedMemory second;
    ASSERT_TRUE(second.Open(kName));
    EXPECT_EQ(second.Size(), kSize);
    EXPECT_EQ(Text(second), u"2");
    Put(second, u"1");
    EXPECT_EQ(Text(first), u"1");

    // The section lives while any holder keeps it, the creator included or not.
    first.Close();
    CNamedSharedMemory third;
    ASSERT_TRUE(third.Open(kName));
    EXPECT_EQ(Text(third), u"1");
    second.Close();
    third.Close();
    EXPECT_FALSE(none.Open(kName));
    EXPECT_FALSE(none.Create(kName, 0));
}

TEST_F(SharedMemoryTest, SecondProcessOpensWhatTheFirstHolds) {
    CNamedSharedMemory parent;
    ASSERT_TRUE(parent.Create(kName, kSize));
    Put(parent, u"2");
    // Exit code 1 means the child could not open the section, 2 that it saw the wrong size or
    // text.
    const pid_t child = Spawn([] {
        CNamedSharedMemory memory;
        if (!memory.Open(kName)) {
            return 1;
        }
        if (memory.Size() != kSize || Text(memory) != u"2") {
            return 2;
        }
        Put(memory, u"0");
        memory.Close();
        return 0;
    });
    ASSERT_EQ(Wait(child), 0);
    EXPECT_EQ(Text(parent), u"0");
    parent.Close();
    CNamedSharedMemory later;
    EXPECT_FALSE(later.Open(kName));
}

TEST_F(SharedMemoryTest, LastHolderMayBeAnotherProcess) {
    // Two pipes fix the order of events: the child reports on ready that it tried to open the
    // section, then keeps it until a byte arrives on go.
    int ready[2];
    int go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    CNamedSharedMemory parent;
    ASSERT_TRUE(parent.Create(kName, kSize));
    const pid_t child = Spawn([&] {
        CNamedSharedMemory memory;
        const char state = memory.Open(kName) ? 'y' : 'n';
        if (write(ready[1], &state, 1) != 1) {
            return 1;
        }
        char ignored = 0;
        if (read(go[0], &ignored, 1) != 1) {
            return 2;
        }
        memory.Close();
        return state == 'y' ? 0 : 3;
    });
    char state = 0;
    // Blocks until the child has reported, so the parent's Close below cannot come before the
    // child's Open.
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');
    parent.Close();

    CNamedSharedMemory meanwhile;
    EXPECT_TRUE(meanwhile.Open(kName)) << "the child still holds the section";
    meanwhile.Close();

    ASSERT_EQ(write(go[1], "x", 1), 1);
    ASSERT_EQ(Wait(child), 0);
    CNamedSharedMemory after;
    EXPECT_FALSE(after.Open(kName));
    for (const int fd : {ready[0], ready[1], go[0], go[1]}) {
        close(fd);
    }
}

TEST_F(SharedMemoryTest, CrashedHolderLeavesNoSection) {
    // The child creates the section and dies without closing it.
    const pid_t child = Spawn([] {
        // Allocated and never deleted, so no destructor closes the section when the lambda
        // returns; a local object would make this an orderly close.
        auto* memory = new CNamedSharedMemory;
        return memory->Create(kName, kSize) ? 0 : 1;
    });
    ASSERT_EQ(Wait(child), 0);
    CNamedSharedMemory memory;
    EXPECT_FALSE(memory.Open(kName));
    // The same name must be usable again, and the new section must start zeroed instead of showing
    // the dead child's memory.
    ASSERT_TRUE(memory.Create(kName, kSize));
    EXPECT_EQ(Text(memory), u"");
}

TEST_F(SharedMemoryTest, ProgramFoldersDoNotShare) {
    CNamedSharedMemory here;
    ASSERT_TRUE(here.Create(kName, kSize));
    Put(here, u"2");

    TempFolder other;
    // The name stays the same and the first section stays open, so only the program folder can
    // tell the two sections apart.
    SetProgramFolder(CString(other.str()));
    CNamedSharedMemory there;
    EXPECT_FALSE(there.Open(kName));
    ASSERT_TRUE(there.Create(kName, kSize));
    EXPECT_EQ(Text(there), u"");
    there.Close();

    // Back in the fixture's folder the name leads to the first section again, untouched by the
    // other one's creation and closing.
    SetProgramFolder(CString(m_folder.str()));
    CNamedSharedMemory back;
    ASSERT_TRUE(back.Open(kName));
    EXPECT_EQ(Text(back), u"2");
}

} // namespace
