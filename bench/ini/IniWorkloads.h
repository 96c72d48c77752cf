#pragma once
// The benchmark's one job, done by each INI implementation: load the file, read every key once,
// change one value and write the file back. Files hold Sections sections named "Section<n>"
// (n from 1, five digits) of Keys keys named "Key<k>" (k from 1, two digits).
#include <string>

struct TIniShape {
    int Sections;
    int Keys;
};

std::string SectionName(int section);
std::string KeyName(int key);

// Each returns the total length of the values read, so no read can be optimised away.
size_t RunZentrel(const std::string& path, TIniShape shape);
size_t RunSimpleIni(const std::string& path, TIniShape shape);
size_t RunInihWithMap(const std::string& path, TIniShape shape);
