/*
 * Holds one section's lines in two forms: until the first change they are read from loaded records
 * (an offset and a name hash each) in the shared text, and then OwnLines turns them into a TLine
 * list. In that list, unchanged entries still point into the text and new or changed ones own a
 * copy. Long sections are searched through a TNameIndex built on the first lookup. Add extends
 * that index, and changes that move positions or alter which line is first for a name drop it.
 */
#include "SectionLines.h"

#include "TextCompare.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace {

// Sections up to this many lines are searched by a scan of their name hashes.
constexpr size_t IndexThreshold = 128;

} // namespace

uint64_t NumberedKeyOf(std::string_view line) {
    const size_t equals = line.find('=');
    // Ten digits at most keep the value below 10^10, and a leading '0' rules out "0" (0 means no
    // key) and padded forms. "12=a" gives 1*10+2 = 12, while "012=a", "=a" and "1a=a" give 0.
    if (equals == std::string_view::npos || equals == 0 || equals > 10 || line[0] == '0')
        return 0;
    uint64_t value = 0;
    for (size_t i = 0; i < equals; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return 0;
        value = value * 10 + static_cast<uint64_t>(line[i] - '0');
    }
    return value;
}

TSectionLines::TSectionLines(std::shared_ptr<const TIniText> Text, const TLoadedSection& Section)
    : FText(std::move(Text)), FStart(Section.Start), FLoaded(Section.Lines),
      FLoadedCount(Section.Count), FVerbatim(Section.Verbatim) {}

TSectionLines::~TSectionLines() { Clear(); }

// A loaded record keeps no length, so TIniText::LineLength measures it from the text; an owned
// list stores each size.
std::string_view TSectionLines::operator[](int32_t Index) const {
    if (FLoaded) {
        const char* line = FStart + FLoaded[Index].Offset;
        return {line, TIniText::LineLength(line)};
    }
    return FLines[Index].Text();
}

std::optional<std::string_view> TSectionLines::Verbatim() const {
    if (FLoaded && !FVerbatim.empty())
        return FVerbatim;
    return std::nullopt;
}

// Takes the same steps as HashText over the text before the first "=", so "Key=v" hashes like
// HashText("Key"); a line without "=" gets 0, which HashEnd never returns.
uint32_t TSectionLines::NameHashOf(std::string_view Line) {
    uint32_t hash = HashStart;
    for (const char c : Line) {
        if (c == '=')
            return HashEnd(hash);
        hash = HashStep(hash, c);
    }
    return 0;
}

uint32_t TSectionLines::NameHash(size_t Index) const {
    return FLoaded ? FLoaded[Index].NameHash : FLines[Index].NameHash;
}

bool TSectionLines::NameAt(size_t Index, std::string_view Name) const {
    if (FLoaded) {
        // A loaded line ends at its CR or LF, which no name here (free of "=", CR and LF, as
        // IndexOfName makes sure) matches, so the comparison stops inside the line.
        const char* line = FStart + FLoaded[Index].Offset;
        for (size_t i = 0; i < Name.size(); ++i)
            if (FoldAscii(line[i]) != FoldAscii(Name[i]))
                return false;
        return line[Name.size()] == '=';
    }
    // An owned line's byte at Name.size() is read only when it exists; with Name free of "=", an
    // "=" there means the line's name has Name's length.
    const TLine& line = FLines[Index];
    return line.Size() > Name.size() && line.Data[Name.size()] == '=' &&
           SameText(std::string_view(line.Data, Name.size()), Name);
}

// The top bit of SizeAndOwned marks the copy as owned: a 5-byte line gets 0x80000005.
TSectionLines::TLine TSectionLines::MakeOwned(std::string_view Line) {
    if (Line.size() > MaxLineSize)
        throw std::length_error("INI line longer than 2 GiB");
    char* data = new char[Line.size() ? Line.size() : 1];
    std::memcpy(data, Line.data(), Line.size());
    return {data, static_cast<uint32_t>(Line.size()) | ~static_cast<uint32_t>(MaxLineSize),
            NameHashOf(Line)};
}

void TSectionLines::Release(TLine& Line) {
    if (Line.Owned())
        delete[] Line.Data;
    Line.Data = nullptr;
}

// The new list points into the same text, which FText keeps holding, and keeps the order, so index
// positions stay valid. A line over MaxLineSize throws before anything changes.
void TSectionLines::OwnLines() {
    if (!FLoaded)
        return;
    std::vector<TLine> lines;
    lines.reserve(FLoadedCount + 1);
    for (size_t i = 0; i < FLoadedCount; ++i) {
        const char* line = FStart + FLoaded[i].Offset;
        const size_t size = TIniText::LineLength(line);
        if (size > MaxLineSize)
            throw std::length_error("INI line longer than 2 GiB");
        lines.push_back({line, static_cast<uint32_t>(size), FLoaded[i].NameHash});
    }
    FLines = std::move(lines);
    FLoaded = nullptr;
    FLoadedCount = 0;
}

// An appended line comes after every other, so it can only be the first of a name no earlier line
// has, which IndexLine checks.
void TSectionLines::Add(std::string_view Line) {
    OwnLines();
    FLines.push_back(MakeOwned(Line));
    if (FIndexed)
        IndexLine(FLines.size() - 1);
}

void TSectionLines::Put(int32_t Index, std::string_view Line) {
    OwnLines();
    // The copy is made before the old line is released, so Line may point into that line's own
    // bytes. Two lines without "=" both hash 0 and keep the index.
    TLine replacement = MakeOwned(Line);
    // The index holds the first line of each name only: a line that changes its name may
    // become or stop being the first of one.
    if (replacement.NameHash != FLines[Index].NameHash ||
        (replacement.NameHash != 0 &&
         !SameText(NameOf(replacement.Text()), NameOf(FLines[Index].Text()))))
        Unindex();
    Release(FLines[Index]);
    FLines[Index] = replacement;
}

void TSectionLines::Delete(int32_t Index) {
    // Every later line moves up one position, so the index is dropped rather than patched.
    OwnLines();
    Release(FLines[Index]);
    FLines.erase(FLines.begin() + Index);
    Unindex();
}

void TSectionLines::Clear() {
    FLoaded = nullptr;
    FLoadedCount = 0;
    for (TLine& line : FLines)
        Release(line);
    FLines.clear();
    Unindex();
}

void TSectionLines::Unindex() {
    if (FIndexed) {
        FIndexed = false;
        FIndex.Clear();
    }
}

std::string_view TSectionLines::NameOf(std::string_view Line) {
    return Line.substr(0, Line.find('='));
}

void TSectionLines::IndexLine(size_t Index) {
    const uint32_t hash = NameHash(Index);
    if (hash != 0)
        FIndex.FindOrAdd(hash, static_cast<int32_t>(Index), [&](int32_t i) {
            return NameAt(static_cast<size_t>(i), NameOf((*this)[static_cast<int32_t>(Index)]));
        });
}

void TSectionLines::Reindex() {
    const auto count = static_cast<size_t>(Count());
    FIndex.Reset(count);
    for (size_t i = 0; i < count; ++i)
        IndexLine(i);
    FIndexed = true;
}

int32_t TSectionLines::IndexOfName(std::string_view Name) {
    // One pass for the hash and for the characters no name of a line here can hold: "=" in
    // none, CR and LF in no loaded line (which NameAt relies on).
    uint32_t hash = HashStart;
    for (const char c : Name) {
        if (c == '=' || (FLoaded && (c == '\r' || c == '\n')))
            return -1;
        hash = HashStep(hash, c);
    }
    hash = HashEnd(hash);
    const auto count = static_cast<size_t>(Count());
    // Over 128 lines the index is built on the first lookup and kept until a change drops it;
    // shorter sections compare text only on a hash match.
    if (count > IndexThreshold) {
        if (!FIndexed)
            Reindex();
        const int32_t* found =
            FIndex.Find(hash, [&](int32_t i) { return NameAt(static_cast<size_t>(i), Name); });
        return found ? *found : -1;
    }
    if (FLoaded) {
        for (size_t i = 0; i < count; ++i)
            if (FLoaded[i].NameHash == hash && NameAt(i, Name))
                return static_cast<int32_t>(i);
        return -1;
    }
    for (size_t i = 0; i < count; ++i)
        if (FLines[i].NameHash == hash && NameAt(i, Name))
            return static_cast<int32_t>(i);
    return -1;
}

// With lines "1=a", "x=y", "2=b", "1=c", OldCount 2 and entries a, z, w, the lines "1=a" and "2=b"
// go. "x=y" is carried, "1=c" becomes "1=a", and "2=z" and "3=w" are appended, giving four lines
// that differ from the old ones.
bool TSectionLines::RewriteNumberedList(int64_t OldCount, const std::vector<std::string>& Entries) {
    OwnLines();
    const size_t count = FLines.size();
    const uint64_t newCount = Entries.size();

    // The first line of each number up to OldCount goes.
    std::vector<bool> deleted(count, false);
    if (OldCount > 0) {
        std::unordered_set<uint64_t> seen;
        for (size_t i = 0; i < count; ++i) {
            const uint64_t key = NumberedKeyOf(FLines[i].Text());
            if (key != 0 && key <= static_cast<uint64_t>(OldCount) && seen.insert(key).second)
                deleted[i] = true;
        }
    }

    // Of the lines left, the first of each number up to the new count takes its entry.
    std::vector<bool> written(newCount + 1, false);
    std::vector<TLine> result;
    result.reserve(count + newCount);
    std::vector<bool> carried(count, false);
    for (size_t i = 0; i < count; ++i) {
        if (deleted[i])
            continue;
        const uint64_t key = NumberedKeyOf(FLines[i].Text());
        // key > newCount is tested before written[key] is read, so a ten-digit key never indexes
        // past the vector.
        if (key == 0 || key > newCount || written[key]) {
            result.push_back(FLines[i]);
            carried[i] = true;
            continue;
        }
        written[key] = true;
        const std::string line = std::to_string(key) + "=" + Entries[key - 1];
        // An unchanged line keeps its old record, which may still point into the loaded text.
        if (FLines[i].Text() == line) {
            result.push_back(FLines[i]);
            carried[i] = true;
        } else {
            result.push_back(MakeOwned(line));
        }
    }
    for (uint64_t key = 1; key <= newCount; ++key)
        if (!written[key])
            result.push_back(MakeOwned(std::to_string(key) + "=" + Entries[key - 1]));

    bool differs = result.size() != count;
    for (size_t i = 0; !differs && i < count; ++i)
        differs = result[i].Text() != FLines[i].Text();

    // Carried records share their Data with result, so only deleted and replaced lines are
    // released.
    for (size_t i = 0; i < count; ++i)
        if (!carried[i])
            Release(FLines[i]);
    FLines = std::move(result);
    Unindex();
    return differs;
}
