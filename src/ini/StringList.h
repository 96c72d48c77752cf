#pragma once
// TStringList: an ordered list of 8-bit strings, each entry optionally owning an attached object.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Base of the objects a string list entry can own; they are destroyed with their entry.
class TObject {
public:
    virtual ~TObject() = default;
};

// Positions count from 0; every access by position requires 0 <= Index < Count() and throws
// std::out_of_range otherwise. Lists own their objects, so they move but do not copy.
class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> strings);
    explicit TStringList(std::vector<std::string> strings);
    TStringList(TStringList&&) noexcept = default;
    TStringList& operator=(TStringList&&) noexcept = default;
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;
    virtual ~TStringList() = default;

    int32_t Count() const { return static_cast<int32_t>(FStrings.size()); }
    const std::string& Strings(int32_t Index) const;
    const std::string& operator[](int32_t Index) const { return Strings(Index); }
    void Put(int32_t Index, std::string S);
    // The object owned by the entry, or nullptr.
    TObject* Objects(int32_t Index) const;

    // Appends and returns the new entry's position.
    int32_t Add(std::string S);
    int32_t AddObject(std::string S, std::unique_ptr<TObject> Object);
    void Delete(int32_t Index);
    // Deletes, in one pass, every entry whose flag in Marked (one per entry) is set.
    void DeleteMarked(const std::vector<bool>& Marked);
    void Clear();
    // Stable sort by the case-insensitive name comparison; objects move with their strings.
    void Sort();

    // Position of the first entry equal to S under the case-insensitive comparison, or -1.
    virtual int32_t IndexOf(std::string_view S);
    // Position of the first entry whose name (text before its first "=") equals Name under the
    // case-insensitive comparison, or -1; entries without "=" have no name and never match.
    int32_t IndexOfName(std::string_view Name) const;

    std::vector<std::string>::const_iterator begin() const { return FStrings.begin(); }
    std::vector<std::string>::const_iterator end() const { return FStrings.end(); }
    const std::vector<std::string>& ToVector() const { return FStrings; }

protected:
    // Told after an entry was appended at Index; every other change of entries or order
    // calls EntriesChanged. Derived lists keep their indexes up to date through these.
    virtual void EntryAdded(int32_t Index) { (void)Index; }
    virtual void EntriesChanged() {}

private:
    void CheckIndex(int32_t Index) const;

    std::vector<std::string> FStrings;
    std::vector<std::unique_ptr<TObject>> FObjects;
};

bool operator==(const TStringList& a, const TStringList& b);
