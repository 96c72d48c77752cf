#pragma once
// TSectionLines: the content lines of one INI section. A section loaded from a file reads its
// lines from the shared TIniText until its first change; only then does it get a list of its
// own, in which unchanged lines still point into the text and changed ones own their bytes.
#include "IniText.h"
#include "NameIndex.h"
#include "StringList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class TSectionLines : public TObject {
public:
    // An empty section.
    TSectionLines() = default;
    // The lines of Section, which lies in Text.
    TSectionLines(std::shared_ptr<const TIniText> Text, const TLoadedSection& Section);
    TSectionLines(const TSectionLines&) = delete;
    TSectionLines& operator=(const TSectionLines&) = delete;
    ~TSectionLines() override;

    // The largest line a section holds, in bytes; longer lines throw std::length_error.
    static constexpr size_t MaxLineSize = 0x7FFFFFFF;

    int32_t Count() const { return static_cast<int32_t>(FLoaded ? FLoadedCount : FLines.size()); }
    // The line at Index (0 <= Index < Count()); valid until that line is replaced or deleted.
    std::string_view operator[](int32_t Index) const;

    // The section's bytes as the file holds them, when they are exactly what writing it
    // produces and it has not changed since; nothing otherwise.
    std::optional<std::string_view> Verbatim() const;
    // The text the section's lines come from (nullptr for none), to tell apart the Verbatim
    // bytes of different files.
    const TIniText* Source() const { return FText.get(); }

    // Appends a copy of Line.
    void Add(std::string_view Line);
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
    // 16 bytes a line in a changed section.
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
    // Before the first change: the loaded lines become a list of the section's own.
    void OwnLines();
    uint32_t NameHash(size_t Index) const;
    bool NameAt(size_t Index, std::string_view Name) const;
    // The text before a line's first "=" (the whole line when it has none).
    static std::string_view NameOf(std::string_view Line);
    // Adds the line at Index to the index unless an earlier line has its name.
    void IndexLine(size_t Index);
    void Reindex();
    void Unindex();

    std::shared_ptr<const TIniText> FText;
    // Until the first change: the loaded lines, at offsets from Start.
    const char* FStart = nullptr;
    const TLoadedLine* FLoaded = nullptr;
    size_t FLoadedCount = 0;
    std::string_view FVerbatim;
    // After it: the section's own list.
    std::vector<TLine> FLines;
    // The first position of each name, kept only for long sections (short ones are scanned).
    TNameIndex FIndex;
    bool FIndexed = false;
};

// The number a line's name spells as a numbered-list key ("1", "2", ... in decimal without
// leading zeros, at most ten digits), or 0 when the name is no such number or there is no "=".
uint64_t NumberedKeyOf(std::string_view Line);
