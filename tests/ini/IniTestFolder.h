/*
 * Each test gets its own folder, made under the system temp directory and removed with everything
 * in it by TearDown. Put, Bytes and FolderEntries write, read and list whole files there as raw
 * bytes, all through PathOf. Joined is a free helper that turns any list of lines into one string.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards, with whole-file helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class IniTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string; on
        // success it holds the new folder's name.
        std::string pattern = (std::filesystem::temp_directory_path() / "zentrel-ini-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

    std::string Put(const std::string& name, const std::string& bytes) const {
        const std::string path = PathOf(name);
        // Binary mode keeps "\r\n" and every other byte exactly as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        // Names come in the order the directory yields them, not sorted.
        for (const auto& entry : std::filesystem::directory_iterator(Folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path Folder;
};

// The lines of a list joined with "|", so a whole file's model reads as one string.
template <typename List> std::string Joined(const List& lines) {
    // {"a", "b"} gives "a|b"; an empty list gives "".
    std::string text;
    bool first = true;
    for (const auto& line : lines) {
        if (!first)
            text += '|';
        first = false;
        text += line;
    }
    return text;
}
