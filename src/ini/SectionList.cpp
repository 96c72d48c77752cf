#include "SectionList.h"

TSectionLines& TSectionList::Lines(int32_t Index) const {
    return static_cast<TSectionLines&>(*Objects(Index));
}

void TSectionList::EntryAdded(int32_t Index) {
    if (!FIndexed)
        return;
    const auto [entry, added] = FIndex.try_emplace(Strings(Index), TNameEntry{Index, 1});
    if (!added)
        ++entry->second.Count;
}

void TSectionList::EntriesChanged() {
    FIndexed = false;
    FIndex.clear();
}

void TSectionList::Reindex() {
    FIndex.clear();
    FIndex.reserve(static_cast<size_t>(Count()));
    FIndexed = true;
    for (int32_t i = 0; i < Count(); ++i)
        EntryAdded(i);
}

int32_t TSectionList::Find(std::string_view Name, int32_t Start) {
    const int32_t count = Count();
    if (count == 0)
        return -1;
    if (Start < 0 || Start >= count)
        Start = 0;
    if (SameText(Strings(Start), Name))
        return Start;
    if (!FIndexed)
        Reindex();
    const auto found = FIndex.find(Name);
    if (found == FIndex.end())
        return -1;
    if (found->second.Count == 1)
        return found->second.First;
    // Several sections share the name: the first one met from Start on wins.
    for (int32_t step = 0; step < count; ++step) {
        const int32_t i = (Start + step) % count;
        if (SameText(Strings(i), Name))
            return i;
    }
    return -1;
}

int32_t TSectionList::IndexOf(std::string_view S) {
    const int32_t found = Find(S, LastIndex);
    if (found >= 0)
        LastIndex = found;
    return found;
}
