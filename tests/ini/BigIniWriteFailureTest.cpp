// A write that fails leaves the old file byte for byte, no temporary file, and HasChanged set.
#include "IniTestFolder.h"
#include "uBigIni.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// Replaces the writer's system calls for one test.
class FailingCalls {
public:
    // Saves the current calls and installs the given ones; the destructor puts the saved ones
    // back, so they are restored even when FAIL() returns from the test early.
    explicit FailingCalls(TWriterCalls calls) : FSaved(WriterCalls()) { WriterCalls() = calls; }
    ~FailingCalls() { WriterCalls() = FSaved; }

private:
    TWriterCalls FSaved;
};

// A write that stores nothing and reports a full disk.
ssize_t FullDisk(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// Writes half of the first request, then the disk is full.
ssize_t FullAfterSomeBytes(int fd, const void* buffer, size_t count) {
    // Kept across calls: the first call really writes count / 2 + 1 bytes (513 of a 1024-byte
    // request, and at least one byte for any request). The next call fails and resets the flag, so
    // a later use starts over.
    static bool wrote = false;
    if (!wrote) {
        wrote = true;
        return ::write(fd, buffer, count / 2 + 1);
    }
    wrote = false;
    errno = ENOSPC;
    return -1;
}

int RenameRefused(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

int SyncFails(int) {
    errno = EIO;
    return -1;
}

// Lets the recording calls tell the folder's descriptor from the file's.
bool IsFolder(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

// Calls is given in the order write, rename, sync; Reason is text the error message must contain,
// the system's description of the errno the failing call sets.
struct FailureCase {
    const char* Name;
    TWriterCalls Calls;
    const char* Reason;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Name; }

class WriteFailure : public IniTestFolder, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WriteFailure, KeepsTheOldFileAndRetriesLater) {
    // 8 + 9 + 3000 + 2 = 3019 bytes, more than the 1024 set as TextBufferSize below.
    const std::string original = "[Game]\r\nScore=5\r\n" + std::string(3000, ';') + "\r\n";
    const std::string path = Put("game.ztsf", original);
    TBigIniFile ini(path);
    ini.TextBufferSize = 1024;
    ini.WriteString("Game", "Score", "6");
    {
        // The failing calls are active only in this block, so the UpdateFile after it runs with
        // the restored calls and must succeed.
        FailingCalls failing(GetParam().Calls);
        try {
            ini.UpdateFile();
            FAIL() << "no error";
        } catch (const EIniIOError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(GetParam().Reason), std::string::npos)
                << error.what();
        }
        // The failed write must leave the change pending, so the later UpdateFile still writes it.
        EXPECT_TRUE(ini.HasChanged());
        EXPECT_EQ(Bytes(path), original);
        // Only the original file remains: the failed attempt left no temporary file behind.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"game.ztsf"});
    }
    ini.UpdateFile();
    EXPECT_FALSE(ini.HasChanged());
    EXPECT_EQ(ini.ReadString("Game", "Score", ""), "6");
    // A fresh object reads the file from disk, so this checks what was written, not the model in
    // memory.
    EXPECT_EQ(TBigIniFile(path).ReadString("Game", "Score", ""), "6");
}

INSTANTIATE_TEST_SUITE_P(
    Seams, WriteFailure,
    ::testing::Values(FailureCase{"WriteFails", {FullDisk, ::rename, ::fsync}, "No space left on device"},
                      FailureCase{"WriteFailsMidway", {FullAfterSomeBytes, ::rename, ::fsync},
                                  "No space left on device"},
                      FailureCase{"SyncFails", {::write, ::rename, SyncFails}, "Input/output error"},
                      FailureCase{"RenameFails", {::write, RenameRefused, ::fsync},
                                  "Invalid cross-device link"}),
    [](const auto& info) { return std::string(info.param.Name); });

class WriteFailureOnce : public IniTestFolder {};

// Filled by the recording calls and cleared just before the recorded UpdateFile.
std::vector<std::string> Steps;
int RecordSync(int fd) {
    Steps.push_back(IsFolder(fd) ? "sync folder" : "sync file");
    return ::fsync(fd);
}
int RecordRename(const char* from, const char* to) {
    Steps.push_back("rename");
    return ::rename(from, to);
}
int FolderSyncFails(int fd) {
    if (IsFolder(fd)) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

// The folder sync must come after the rename, and a failing folder sync must be reported even
// though the file has already been replaced.
TEST_F(WriteFailureOnce, FolderIsSyncedAfterTheRenameAndItsFailureReported) {
    const std::string path = Put("game.ztsf", "[Game]\r\nScore=5\r\n");
    TBigIniFile ini(path);
    ini.WriteString("Game", "Score", "6");
    {
        FailingCalls recording({::write, RecordRename, RecordSync});
        Steps.clear();
        ini.UpdateFile();
        EXPECT_EQ(Steps, (std::vector<std::string>{"sync file", "rename", "sync folder"}));
    }
    // The new content is in place, but whether it lasts is not known: tried again later.
    ini.WriteString("Game", "Score", "7");
    // Declared after ini, so it is destroyed first and ini's own destruction runs with the real
    // calls.
    FailingCalls failing({::write, ::rename, FolderSyncFails});
    try {
        ini.UpdateFile();
        FAIL() << "no error";
    } catch (const EIniIOError& error) {
        EXPECT_NE(std::string(error.what()).find("Input/output error"), std::string::npos);
    }
    EXPECT_TRUE(ini.HasChanged());
    // The rename had already happened when the folder sync failed, so the file holds the new
    // value, written with its closing empty line.
    EXPECT_EQ(Bytes(path), "[Game]\r\nScore=7\r\n\r\n");
}

// The calls fail for the whole test, including the object's destruction at the end of the block,
// which must not let the error escape.
TEST_F(WriteFailureOnce, DestructionSwallowsTheFailure) {
    const std::string path = Put("cfg.ini", "[Options]\r\nName=Ann\r\n");
    FailingCalls failing({FullDisk, ::rename, ::fsync});
    EXPECT_NO_THROW({
        TBigIniFile ini(path);
        ini.WriteString("Options", "Name", "Bob");
    });
    // The failed write during destruction leaves the old file unchanged.
    EXPECT_EQ(Bytes(path), "[Options]\r\nName=Ann\r\n");
}

TEST_F(WriteFailureOnce, MissingFolderIsReportedWithItsReason) {
    // The folder does not exist, so nothing can be written there.
    TBigIniFile ini(PathOf("no-such-folder/x.ini"));
    ini.WriteString("S", "k", "v");
    EXPECT_THROW(
        {
            try {
                ini.UpdateFile();
            } catch (const EIniIOError& error) {
                EXPECT_NE(std::string(error.what()).find("No such file or directory"),
                          std::string::npos);
                // Rethrown so that EXPECT_THROW still sees the exception after its message was
                // checked.
                throw;
            }
        },
        EIniIOError);
    EXPECT_TRUE(ini.HasChanged());
}

} // namespace
