#include "SectionLines.h"

#include "TextCompare.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace {

// Sections up to this many lines are searched by a scan of their name hashes.
constexpr size_t IndexThreshold = 128;

// The number a line's name spells as a numbered-list key ("1", "2", ... without leading zeros),
// or 0 when the name is not such a number.
uint64_t NumberedKeyOf(std::string_view line) {
    const size_t equals = line.find('=');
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

} // namespace

TSectionLines::TSectionLines(std::shared_ptr<const char[]> Source) : FSource(std::move(Source)) {}

TSectionLines::~TSectionLines() { Clear(); }

uint32_t TSectionLines::NameHashOf(std::string_view Line) {
    // One pass over the name: HashText of the text before the first "=", 0 without one.
    uint32_t hash = 2166136261u;
    for (const char c : Line) {
        if (c == '=')
            return hash == 0 ? 1 : hash;
        hash ^= static_cast<unsigned char>(FoldAscii(c));
        hash *= 16777619u;
    }
    return 0;
}

void TSectionLines::Reserve(size_t Count) { FLines.reserve(Count); }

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

void TSectionLines::Add(std::string_view Line) {
    FLines.push_back(MakeOwned(Line));
    if (FIndexed && FLines.back().NameHash != 0)
        FIndex.try_emplace(FLines.back().NameHash, Count() - 1);
}

void TSectionLines::AddBorrowed(const char* Data, size_t Size) {
    if (Size > MaxLineSize)
        throw std::length_error("INI line longer than 2 GiB");
    const TLine line{Data, static_cast<uint32_t>(Size), NameHashOf({Data, Size})};
    FLines.push_back(line);
    if (FIndexed && line.NameHash != 0)
        FIndex.try_emplace(line.NameHash, Count() - 1);
}

void TSectionLines::Put(int32_t Index, std::string_view Line) {
    TLine replacement = MakeOwned(Line);
    if (replacement.NameHash != FLines[Index].NameHash) {
        FIndexed = false;
        FIndex.clear();
    }
    Release(FLines[Index]);
    FLines[Index] = replacement;
}

void TSectionLines::Delete(int32_t Index) {
    Release(FLines[Index]);
    FLines.erase(FLines.begin() + Index);
    FIndexed = false;
    FIndex.clear();
}

void TSectionLines::Clear() {
    for (TLine& line : FLines)
        Release(line);
    FLines.clear();
    FIndexed = false;
    FIndex.clear();
}

void TSectionLines::Reindex() {
    FIndex.clear();
    FIndex.reserve(FLines.size());
    for (size_t i = 0; i < FLines.size(); ++i)
        if (FLines[i].NameHash != 0)
            FIndex.try_emplace(FLines[i].NameHash, static_cast<int32_t>(i));
    FIndexed = true;
}

int32_t TSectionLines::IndexOfName(std::string_view Name) {
    if (Name.find('=') != std::string_view::npos)
        return -1;
    const uint32_t hash = HashText(Name);
    size_t start = 0;
    if (FLines.size() > IndexThreshold) {
        if (!FIndexed)
            Reindex();
        const auto found = FIndex.find(hash);
        if (found == FIndex.end())
            return -1;
        start = static_cast<size_t>(found->second);
    }
    for (size_t i = start; i < FLines.size(); ++i) {
        const TLine& line = FLines[i];
        if (line.NameHash == hash && line.Size() > Name.size() && line.Data[Name.size()] == '=' &&
            SameText(std::string_view(line.Data, Name.size()), Name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool TSectionLines::RewriteNumberedList(int64_t OldCount, const std::vector<std::string>& Entries) {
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
        if (key == 0 || key > newCount || written[key]) {
            result.push_back(FLines[i]);
            carried[i] = true;
            continue;
        }
        written[key] = true;
        const std::string line = std::to_string(key) + "=" + Entries[key - 1];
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

    for (size_t i = 0; i < count; ++i)
        if (!carried[i])
            Release(FLines[i]);
    FLines = std::move(result);
    FIndexed = false;
    FIndex.clear();
    return differs;
}
