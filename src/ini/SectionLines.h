#pragma once
// TSectionLines: the content lines of one INI section, stored compactly. Lines loaded from a
// file point into the file's buffer (shared by the section); lines written later own their bytes.
#include "StringList.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class TSectionLines : public TObject {
public:
    // Lines added with AddBorrowed point into Source, which the section keeps alive.
    explicit TSectionLines(std::shared_ptr<const char[]> Source = nullptr);
    TSectionLines(const TSectionLines&) = delete;
    TSectionLines& operator=(const TSectionLines&) = delete;
    ~TSectionLines() override;

    // The largest line a section holds, in bytes; longer lines throw std::length_error.
    static constexpr size_t MaxLineSize = 0x7FFFFFFF;

    int32_t Count() const { return static_cast<int32_t>(FLines.size()); }
    // The line at Index (0 <= Index < Count()); valid until that line is replaced or deleted.
    std::string_view operator[](int32_t Index) const { return FLines[Index].Text(); }

    // Appends a copy of Line.
    void Add(std::string_view Line);
    // Appends a line that lies inside the section's Source buffer without copying it.
    void AddBorrowed(const char* Data, size_t Size);
    // Makes room for Count lines in all, so a loaded section is allocated once.
    void Reserve(size_t Count);
    // Replaces the line at Index with a copy of Line.
    void Put(int32_t Index, std::string_view Line);
    void Delete(int32_t Index);
    void Clear();

    // Position of the first line whose name (text before its first "=") equals Name under the
    // case-insensitive comparison, or -1. Lines without "=" have no name.
    int32_t IndexOfName(std::string_view Name);

    // Rewrites the numbered list in one pass, with exactly the result of deleting the first
    // line named i for every i from 1 to OldCount, then writing entry j as the line j "=" entry
    // (in place of the first line named j when there is one, else appended) for j from 1 on.
    // Returns whether the lines now differ from the lines before the call.
    bool RewriteNumberedList(int64_t OldCount, const std::vector<std::string>& Entries);

private:
    // 16 bytes a line: a loaded file costs little more than its own size in memory.
    struct TLine {
        const char* Data;
        uint32_t SizeAndOwned; // bytes of the line; the top bit is set when Data is ours
        uint32_t NameHash;     // HashText of the name, 0 when the line has no "="
        size_t Size() const { return SizeAndOwned & MaxLineSize; }
        bool Owned() const { return (SizeAndOwned & ~MaxLineSize) != 0; }
        std::string_view Text() const { return {Data, Size()}; }
    };
    static TLine MakeOwned(std::string_view Line);
    static uint32_t NameHashOf(std::string_view Line);
    static void Release(TLine& Line);
    void Reindex();

    std::shared_ptr<const char[]> FSource;
    std::vector<TLine> FLines;
    // First line position per name hash, kept only for long sections (short ones are scanned).
    std::unordered_map<uint32_t, int32_t> FIndex;
    bool FIndexed = false;
};
