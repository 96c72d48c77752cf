/*
 * Keeps a TNameIndex of each section name's first position in step with the base list. EntryAdded
 * extends it and flags a repeated name, EntriesChanged drops it, and the next search rebuilds it.
 * When names repeat, Find scans from Start, because the index answers only a name's first
 * position.
 */
#include "SectionList.h"

#include "TextCompare.h"

// Every entry must own a TSectionLines; Objects checks the index.
TSectionLines& TSectionList::Lines(int32_t Index) const {
    return static_cast<TSectionLines&>(*Objects(Index));
}

void TSectionList::EntryAdded(int32_t Index) {
    if (!FIndexed)
        return;
    const std::string& name = Strings(Index);
    if (FIndex.FindOrAdd(HashText(name), Index,
                         [&](int32_t i) { return SameText(Strings(i), name); }) != nullptr)
        FDuplicates = true;
}

void TSectionList::EntriesChanged() {
    FIndexed = false;
    FIndex.Clear();
}

void TSectionList::Reindex() {
    FIndex.Reset(static_cast<size_t>(Count()));
    FIndexed = true;
    FDuplicates = false;
    for (int32_t i = 0; i < Count(); ++i)
        EntryAdded(i);
}

bool TSectionList::HasDuplicates() {
    if (!FIndexed)
        Reindex();
    return FDuplicates;
}

int32_t TSectionList::Find(std::string_view Name, int32_t Start) {
    const int32_t count = Count();
    if (count == 0)
        return -1;
    if (Start < 0 || Start >= count)
        Start = 0;
    // The section searched last and the one after it are the usual answers.
    if (SameText(Strings(Start), Name))
        return Start;
    // With 3 sections and Start 2, next wraps to 0.
    const int32_t next = Start + 1 < count ? Start + 1 : 0;
    if (SameText(Strings(next), Name))
        return next;
    if (!FIndexed)
        Reindex();
    if (!FDuplicates) {
        const int32_t* found =
            FIndex.Find(HashText(Name), [&](int32_t i) { return SameText(Strings(i), Name); });
        return found ? *found : -1;
    }
    // Several sections share a name: the first one met from Start on wins.
    for (int32_t step = 0; step < count; ++step) {
        // With 3 sections and Start 2, the scan visits 2, 0, then 1.
        const int32_t i = (Start + step) % count;
        if (SameText(Strings(i), Name))
            return i;
    }
    return -1;
}

int32_t TSectionList::IndexOf(std::string_view S) {
    // A miss leaves LastIndex where it was.
    const int32_t found = Find(S, LastIndex);
    if (found >= 0)
        LastIndex = found;
    return found;
}
