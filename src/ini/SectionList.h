#pragma once
// TSectionList: the sections of an INI file in file order; each entry is a section name that
// owns its TSectionLines. Name searches rotate from LastIndex and use a hash index, so they cost
// the same on a file of tens of thousands of sections as on one of ten.
#include "NameIndex.h"
#include "SectionLines.h"
#include "StringList.h"

#include <string>

class TSectionList : public TStringList {
public:
    // Where the last successful IndexOf ended; the next search starts there.
    int32_t LastIndex = 0;

    // Position of the section named S (case-insensitive), or -1. Searches from LastIndex to the
    // end, then from the start to LastIndex - 1, and sets LastIndex on a match.
    int32_t IndexOf(std::string_view S) override;

    // The same search from Start without touching LastIndex; on no match returns -1.
    int32_t Find(std::string_view Name, int32_t Start);

    // True when two sections share a name (case-insensitive).
    bool HasDuplicates();

    // The line list owned by the section at Index.
    TSectionLines& Lines(int32_t Index) const;

protected:
    void EntryAdded(int32_t Index) override;
    void EntriesChanged() override;

private:
    void Reindex();

    TNameIndex FIndex;
    bool FIndexed = true;
    bool FDuplicates = false;
};
