// What a save may replace: only regular files the user may write, reached through their
// symbolic links, with their owner and mode, under any legal name, cleaning up after killed
// saves.
#include "IniTestFolder.h"
#include "OrdinaryUser.h"
#include "uBigIni.h"

#include <cerrno>
#include <climits>
#include <functional>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The two texts differ only in the score, which is all that SaveThrough changes.
const std::string Original = "[Game]\r\nScore=5\r\n\r\n";
const std::string Saved = "[Game]\r\nScore=6\r\n\r\n";

// Changes the score in the file and writes it back; the error's message, or "" when it worked.
std::string SaveThrough(const std::string& path) {
    TBigIniFile ini(path);
    ini.WriteString("Game", "Score", "6");
    try {
        ini.UpdateFile();
    } catch (const EIniIOError& error) {
        // A failed save must leave the change pending, so a later UpdateFile can retry it.
        EXPECT_TRUE(ini.HasChanged());
        return error.what();
    }
    return "";
}

// lstat reports a link's own type and mode rather than its target's.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

class BigIniTarget : public IniTestFolder {};

TEST_F(BigIniTarget, ProtectedTargetsFailWithTheSystemsReasonAndStayAsTheyWere) {
    // Run as an ordinary user, because root would pass the permission checks each row relies on.
    RunAsOrdinaryUser(Folder, [this] {
        const struct {
            const char* Name;
            mode_t FileMode;
            mode_t FolderMode;
            bool ThroughLink;
        } table[] = {
            {"read-only file", 0444, 0755, false},
            {"read-only file behind a link", 0444, 0755, true},
            {"file of a read-only folder", 0644, 0555, false},
        };
        for (const auto& row : table) {
            const fs::path sub = Folder / row.Name;
            fs::create_directory(sub);
            const std::string path = (sub / "game.ztsf").string();
            std::ofstream(path, std::ios::binary) << Original;
            std::string named = path;
            if (row.ThroughLink) {
                named = (sub / "link.ztsf").string();
                fs::create_symlink("game.ztsf", named);
            }
            ASSERT_EQ(chmod(path.c_str(), row.FileMode), 0);
            ASSERT_EQ(chmod(sub.c_str(), row.FolderMode), 0);

            // When the target is reached through a link, the error must still name the real file
            // path.
            const std::string error = SaveThrough(named);
            EXPECT_NE(error.find("Permission denied"), std::string::npos) << row.Name << ": " << error;
            EXPECT_NE(error.find(path), std::string::npos) << row.Name << ": " << error;
            EXPECT_EQ(Bytes(path), Original) << row.Name;
            EXPECT_EQ(ModeOf(path) & 07777, row.FileMode) << row.Name;
            // Only the file and, for the link row, the link may remain; any further entry is a
            // temporary file left behind.
            EXPECT_EQ(std::distance(fs::directory_iterator(sub), fs::directory_iterator()),
                      row.ThroughLink ? 2 : 1)
                << row.Name << ": a temporary file was left";
            // Restores write access so the next row and the folder cleanup can proceed.
            ASSERT_EQ(chmod(sub.c_str(), 0755), 0);
        }
        // A new file in a folder the user may not write is refused the same way.
        const fs::path locked = Folder / "locked";
        fs::create_directory(locked);
        ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
        EXPECT_NE(SaveThrough((locked / "new.ztsf").string()).find("Permission denied"),
                  std::string::npos);
        EXPECT_FALSE(fs::exists(locked / "new.ztsf"));
    });
}

// A socket file in the folder, as a program listening on it would leave.
void MakeSocket(const std::string& path) {
    // The address is zeroed first, so a path shorter than sun_path stays zero-terminated after the
    // copy.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Binding creates the socket file, and closing the descriptor leaves that file in place.
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

TEST_F(BigIniTarget, TargetsThatAreNoRegularFilesAreRefusedAndNeverReplaced) {
    // As an ordinary user, so that a fault could never replace the system's /dev/null.
    RunAsOrdinaryUser(Folder, [this] {
        const std::string pipe = PathOf("pipe");
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        const struct {
            const char* Name;
            std::function<void(const std::string&)> Make;
            const char* Reason;
        } table[] = {
            {"named pipe", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
             "Is a named pipe, not a regular file"},
            {"socket", MakeSocket, "Is a socket, not a regular file"},
            {"folder", [](const std::string& at) { fs::create_directory(at); }, "Is a directory"},
            {"link to a named pipe", [&](const std::string& at) { fs::create_symlink(pipe, at); },
             "Is a named pipe, not a regular file"},
            {"link to a device", [](const std::string& at) { fs::create_symlink("/dev/null", at); },
             "Is a device, not a regular file"},
        };
        for (const auto& row : table) {
            // It appears after the file was loaded (missing), before the write.
            const std::string path = PathOf(row.Name);
            // The path is still missing here, so loading succeeds and only the later UpdateFile
            // meets the odd target.
            TBigIniFile ini(path);
            ini.WriteString("Game", "Score", "6");
            row.Make(path);
            const mode_t made = ModeOf(path);
            try {
                ini.UpdateFile();
                ADD_FAILURE() << row.Name << " was replaced";
            } catch (const EIniIOError& error) {
                EXPECT_NE(std::string(error.what()).find(row.Reason), std::string::npos)
                    << row.Name << ": " << error.what();
            }
            // The whole mode, type bits included, must be unchanged: the object was neither
            // replaced nor altered.
            EXPECT_EQ(ModeOf(path), made) << row.Name;
        }
        // The shared pipe and /dev/null, reached only through links, must keep their types.
        EXPECT_EQ(ModeOf(pipe) & S_IFMT, static_cast<mode_t>(S_IFIFO));
        EXPECT_EQ(ModeOf("/dev/null") & S_IFMT, static_cast<mode_t>(S_IFCHR));
    });
}

TEST_F(BigIniTarget, LoadingRefusesWhatIsNoRegularFileWithoutWaiting) {
    const std::string pipe = PathOf("pipe"), zeros = PathOf("zeros");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0); // no writer: opening it to read would wait
    fs::create_symlink("/dev/zero", zeros);   // reading it would never end
    // Both must be refused from their file type alone, before any read could block or run forever.
    for (const auto& [path, reason] : {std::pair{pipe, "Is a named pipe, not a regular file"},
                                       std::pair{zeros, "Is a device, not a regular file"}}) {
        try {
            TBigIniFile ini(path);
            ADD_FAILURE() << path << " was loaded";
        } catch (const EIniIOError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

TEST_F(BigIniTarget, LinksAreFollowedToTheirFinalTargetWhichMayNotExistYet) {
    fs::create_directory(Folder / "real");
    fs::create_directory(Folder / "links");
    Put("real/chained.ini", Original);
    // first leads to second, which leads to real/chained.ini. dangling leads to a file that does
    // not exist yet, which the save then creates.
    fs::create_symlink("../real/chained.ini", Folder / "links/second");
    fs::create_symlink("second", Folder / "links/first");
    fs::create_symlink("../real/new.ini", Folder / "links/dangling");

    EXPECT_EQ(SaveThrough(PathOf("links/first")), "");
    EXPECT_EQ(Bytes(PathOf("real/chained.ini")), Saved);
    EXPECT_EQ(SaveThrough(PathOf("links/dangling")), "");
    EXPECT_EQ(Bytes(PathOf("real/new.ini")), "[Game]\r\nScore=6\r\n\r\n");
    for (const char* link : {"links/first", "links/second", "links/dangling"})
        EXPECT_TRUE(fs::is_symlink(Folder / link)) << link;
    // The links folder holds only the three links, so no temporary file was made beside the links.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder / "links"), fs::directory_iterator()), 3)
        << "the temporary files belong beside the targets";

    // Links that lead round in a circle, made after loading, are refused when writing.
    TBigIniFile looped(PathOf("links/loop-a"));
    looped.WriteString("Game", "Score", "6");
    fs::create_symlink("loop-b", Folder / "links/loop-a");
    fs::create_symlink("loop-a", Folder / "links/loop-b");
    try {
        looped.UpdateFile();
        ADD_FAILURE() << "no error";
    } catch (const EIniIOError& error) {
        EXPECT_NE(std::string(error.what()).find("Too many levels of symbolic links"),
                  std::string::npos);
    }
    EXPECT_TRUE(fs::is_symlink(Folder / "links/loop-a"));
}

TEST_F(BigIniTarget, OwnerGroupAndPermissionBitsStaySetIdBitsGo) {
    const std::string path = Put("game.ztsf", Original);
    // Root saving another user's file leaves it theirs.
    if (const passwd* nobody = getpwnam("nobody"); geteuid() == 0 && nobody != nullptr) {
        ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), 06754), 0); // after chown, which clears the set-ID bits
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    EXPECT_EQ(SaveThrough(path), "");
    EXPECT_EQ(Bytes(path), Saved);
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // 06754 becomes 0754: the set-user-ID and set-group-ID bits go, while the permission bits,
    // owner and group stay.
    EXPECT_EQ(after.st_mode & 07777, 0754u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(BigIniTarget, EveryLegalNameCanBeSaved) {
    // Names up to the limit, also cut inside a character and sharing all but their ends.
    const std::string twoByte = "\xC3\xA9"; // é
    // Names run from 248 to NAME_MAX bytes. A temporary name formed as in KilledSaves, with a dot,
    // the name and a suffix, would be longer than NAME_MAX for all of them.
    std::vector<std::string> names;
    for (size_t length = 248; length <= NAME_MAX; ++length)
        names.push_back(std::string(length - 5, 'n') + ".ztsf");
    std::string accented;
    // Fills up to NAME_MAX in whole two-byte characters.
    while (accented.size() + twoByte.size() <= NAME_MAX)
        accented += twoByte;
    names.push_back(accented);
    names.push_back(std::string(NAME_MAX - 1, 'n') + "x");
    for (const std::string& name : names) {
        EXPECT_EQ(SaveThrough(PathOf(name)), "") << name.size() << " bytes";
        EXPECT_EQ(Bytes(PathOf(name)), Saved) << name.size() << " bytes";
    }
    // One entry per saved name, so no temporary file remains.
    EXPECT_EQ(FolderEntries().size(), names.size()) << "a temporary file was left";
}

// A process number that no longer runs: that of a child that has ended.
pid_t EndedProcess() {
    // The child exits at once and waitpid reaps it, so its number belongs to no running process.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(BigIniTarget, KilledSavesOfTheSameTargetAreCleanedUpOnly) {
    const std::string path = Put("game.ztsf", Original);
    const std::string dead = std::to_string(EndedProcess());
    const std::string running = std::to_string(getpid());
    // Only names of the exact form ".game.ztsf.<ended process>-<number>.tmp" are removed. Every
    // near miss in kept must survive byte for byte.
    const std::vector<std::string> removed = {".game.ztsf." + dead + "-0.tmp",
                                              ".game.ztsf." + dead + "-12.tmp"};
    const std::vector<std::string> kept = {
        ".game.ztsf." + running + "-0.tmp", // a save in progress
        ".game.ztsf.1-0.tmp",               // another user's, or a running one
        ".other.ztsf." + dead + "-0.tmp",   // another target's
        ".game.ztsf.0" + dead + "-0.tmp",   // no name of ours
        ".game.ztsf." + dead + "-0.tmp.bak",
        ".game.ztsf." + dead + ".tmp",
        "game.ztsf." + dead + "-0.tmp",
    };
    for (const auto& name : removed)
        Put(name, "left over");
    for (const auto& name : kept)
        Put(name, "someone's");

    EXPECT_EQ(SaveThrough(path), "");
    EXPECT_EQ(Bytes(path), Saved);
    for (const auto& name : removed)
        EXPECT_FALSE(fs::exists(PathOf(name))) << name;
    for (const auto& name : kept)
        EXPECT_EQ(Bytes(PathOf(name)), "someone's") << name;
}

} // namespace
