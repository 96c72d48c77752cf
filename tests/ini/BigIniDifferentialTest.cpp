// The indexed lookups and the one-pass numbered-list rewrite against the plain algorithms:
// linear section and key scans with the rotating start positions, and the numbered-list rewrite
// as delete-every-key-then-write-every-key, on random files and random operation sequences;
// also on files crowded with equal section and key names.
#include "IniTestFolder.h"
#include "uBigIni.h"

#include <optional>
#include <random>

namespace {

// Compares names ignoring ASCII case, character by character after tolower on unsigned char;
// "Game" equals "GAME" but "Sec " does not equal "Sec".
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns the text before the first '='. For example, the line "x=y=v" is named "x", so a key that
// contains '=' never matches its own line.
std::optional<std::string> NameOf(const std::string& line) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    return line.substr(0, equals);
}

// The straightforward model: vectors scanned from the remembered positions.
struct PlainIni {
    // A section holds its name without brackets and its non-empty lines in file order, comments
    // included.
    struct Section {
        std::string Name;
        std::vector<std::string> Lines;
    };
    std::vector<Section> Sections;
    // The start of FindKey's circular search, compared after every operation with the indexed
    // file's value.
    int32_t SectionPos = 0;
    // The start of IndexOf's two-part search; EraseSection resets it to 0.
    int32_t LastIndex = 0;
    // Set by any real edit, and cleared by the write call with empty section, key and value.
    bool HasChanged = false;

    // Cuts the text at the first Ctrl-Z and splits lines at CR, LF or CRLF. It skips empty lines
    // and drops lines before the first header. It keeps only the first section of each name,
    // ignoring case, so a later duplicate's lines are discarded.
    void Load(const std::string& text) {
        std::string data = text.substr(0, text.find('\x1A'));
        Section* current = nullptr;
        size_t start = 0;
        while (start < data.size()) {
            size_t stop = data.find_first_of("\r\n", start);
            if (stop == std::string::npos)
                stop = data.size();
            const std::string line = data.substr(start, stop - start);
            // CRLF counts as one line end. With "\r\r\n", the first CR ends the line because the
            // next character is not LF, and the CRLF then ends an empty line.
            if (stop < data.size() && data[stop] == '\r' && stop + 1 < data.size() &&
                data[stop + 1] == '\n')
                ++stop;
            start = stop + 1;
            if (line.empty())
                continue;
            if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
                Sections.push_back({line.substr(1, line.size() - 2), {}});
                current = &Sections.back();
            } else if (current != nullptr) {
                current->Lines.push_back(line);
            }
        }
        // Checking against every kept section keeps only the first section of a name; for example
        // "[Game]" then "[GAME]" leaves only Game and its lines.
        std::vector<Section> kept;
        for (Section& section : Sections) {
            bool seen = false;
            for (const Section& earlier : kept)
                seen = seen || SameName(earlier.Name, section.Name);
            if (!seen)
                kept.push_back(std::move(section));
        }
        Sections = std::move(kept);
    }

    // Searches from LastIndex to the end, then from 0 up to LastIndex, and remembers the hit. For
    // example, with 3 sections and LastIndex 2, a name at index 0 is found in the second pass and
    // LastIndex becomes 0. A miss returns -1 and leaves LastIndex unchanged.
    int32_t IndexOf(const std::string& name) {
        const auto n = static_cast<int32_t>(Sections.size());
        for (int32_t i = LastIndex; i < n; ++i)
            if (SameName(Sections[i].Name, name))
                return LastIndex = i;
        for (int32_t i = 0; i < LastIndex && i < n; ++i)
            if (SameName(Sections[i].Name, name))
                return LastIndex = i;
        return -1;
    }

    // Visits all n sections circularly from SectionPos. The position does not advance after the
    // last step, so a miss leaves SectionPos at the last one checked: with n = 4 and SectionPos =
    // 2 it visits 2, 3, 0, 1 and stops at 1. On a miss with create, it appends the section and
    // sets SectionPos to its index n. It returns the key's line index or -1; *lines is null only
    // for a missing section that is not created.
    int32_t FindKey(const std::string& section, const std::string& key, bool create,
                    std::vector<std::string>** lines) {
        const auto n = static_cast<int32_t>(Sections.size());
        int32_t found = -1;
        // With no sections, SectionPos is left as it was.
        if (n > 0) {
            int32_t pos = SectionPos;
            for (int32_t step = 0; step < n; ++step) {
                if (SameName(Sections[pos].Name, section)) {
                    found = pos;
                    break;
                }
                if (step < n - 1)
                    pos = (pos + 1) % n;
            }
            SectionPos = pos;
        }
        *lines = nullptr;
        if (found < 0) {
            if (create) {
                Sections.push_back({section, {}});
                SectionPos = n;
                *lines = &Sections.back().Lines;
            }
            return -1;
        }
        *lines = &Sections[found].Lines;
        for (size_t i = 0; i < (*lines)->size(); ++i) {
            const auto name = NameOf((**lines)[i]);
            if (name && SameName(*name, key))
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) {
        std::vector<std::string>* lines;
        const int32_t pos = FindKey(section, key, false, &lines);
        // The value is everything after the first '=', so "k=a=b" reads as "a=b".
        return pos < 0 ? fallback : (*lines)[pos].substr((*lines)[pos].find('=') + 1);
    }

    // A missing key and a value that ParseInteger rejects both give the fallback.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) {
        return ParseInteger(ReadString(section, key, "")).value_or(fallback);
    }

    // Finds the section with IndexOf, not FindKey, so SectionPos does not move during the search.
    // After removal, LastIndex goes back to 0, and SectionPos goes to 0 only if it now points past
    // the end.
    void EraseSection(const std::string& section) {
        const int32_t index = IndexOf(section);
        if (index < 0)
            return;
        Sections.erase(Sections.begin() + index);
        LastIndex = 0;
        HasChanged = true;
        if (SectionPos >= static_cast<int32_t>(Sections.size()))
            SectionPos = 0;
    }

    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) {
        // An empty key never adds a line. With an empty section name but a non-empty value, it
        // erases the section named "".
        if (key.empty()) {
            if (section.empty() && value.empty())
                HasChanged = false; // the file is written
            else
                EraseSection(section);
            return;
        }
        const std::string line = key + "=" + value;
        std::vector<std::string>* lines;
        const int32_t pos = FindKey(section, key, true, &lines);
        // A missing key is appended at the end of the section, which is created if needed. An
        // identical existing line leaves HasChanged as it was.
        if (pos < 0) {
            lines->push_back(line);
            HasChanged = true;
        } else if ((*lines)[pos] != line) {
            (*lines)[pos] = line;
            HasChanged = true;
        }
    }

    // Searches with create set, so deleting from a missing section appends an empty one and moves
    // SectionPos to it without setting HasChanged. AllLines later omits such an empty section.
    void DeleteKey(const std::string& section, const std::string& key) {
        std::vector<std::string>* lines;
        const int32_t pos = FindKey(section, key, true, &lines);
        if (pos >= 0) {
            lines->erase(lines->begin() + pos);
            HasChanged = true;
        }
    }

    // Returns a copy of the raw lines, comments included, or an empty list for a missing section.
    std::vector<std::string> SectionValues(const std::string& section) {
        const int32_t index = IndexOf(section);
        return index < 0 ? std::vector<std::string>{} : Sections[index].Lines;
    }

    // The reference rewrite: write Count, delete keys 1..old Count, then write 1..size. If nothing
    // was pending after the Count write, change is judged by comparing the section with its lines
    // from before. For example, "2=b", "1=a", "Count=2" rewritten as {a, b} becomes "Count=2",
    // "1=a", "2=b", which differs, so HasChanged is set. The same lines already in order leave it
    // clear.
    void WriteNumberedList(const std::string& section, const std::vector<std::string>& list) {
        const std::vector<std::string> before = SectionValues(section);
        const int32_t old = ReadInteger(section, "Count", 0);
        WriteString(section, "Count", std::to_string(list.size()));
        const bool changed = HasChanged;
        for (int32_t i = 1; i <= old; ++i)
            DeleteKey(section, std::to_string(i));
        for (size_t j = 1; j <= list.size(); ++j)
            WriteString(section, std::to_string(j), list[j - 1]);
        if (!changed)
            HasChanged = SectionValues(section) != before;
    }

    // Sections without lines are left out, and each printed section ends with an empty line; this
    // is the shape ReadAllLines is compared with.
    std::vector<std::string> AllLines() const {
        std::vector<std::string> lines;
        for (const Section& section : Sections) {
            if (section.Lines.empty())
                continue;
            lines.push_back("[" + section.Name + "]");
            lines.insert(lines.end(), section.Lines.begin(), section.Lines.end());
            lines.push_back("");
        }
        return lines;
    }
};

class Differential : public IniTestFolder {};

// Names that differ only in case, an empty name and one with a trailing space exercise SameName
// and both scans. "a=b" puts an extra '=' into values.
const std::vector<std::string> SectionNames{"A", "a", "B", "Game", "GAME", "x y", "", "Sec "};
const std::vector<std::string> Values{"", "v", "V", "1", "2", "a=b", " 3", "0x2"};

// Numbers 0 to 6 pick a named key and 7 to 59 give "0" to "52". Numbered-list keys are therefore
// common, and "01" never matches "1".
std::string KeyFor(std::mt19937& random) {
    static const std::vector<std::string> named{"k", "K", "Count", "count", "01", "x=y", ""};
    std::uniform_int_distribution<int> pick(0, 59);
    const int n = pick(random);
    return n < static_cast<int>(named.size()) ? named[n] : std::to_string(n - 7);
}

// How a generated file is made: how many lines, how often a line is a header, and the keys of
// its content lines.
struct FileShape {
    const char* Name;
    // The number of seeds run for this shape, each giving one file and one sequence of operations.
    unsigned Seeds;
    int MaxLines;
    // The percentage chance that a generated line is a section header.
    int HeaderPercent;
    std::vector<std::string> Keys; // empty: any key KeyFor picks
};

// The random shape mixes comments, Count lines and any keys. The two crowded shapes have fixed
// keys, which RandomFile checks before the comment branch, so their files hold only headers and
// key lines.
const std::vector<FileShape> Shapes{
    {"random", 150, 200, 10, {}},
    // Sections long enough to be indexed, each holding a few names many times over.
    {"one key repeated", 40, 2000, 1, {"k", "K", "1", "Count"}},
    {"repeated section headers", 40, 2000, 60, {"k", "2"}},
};

std::string RandomFile(std::mt19937& random, const FileShape& shape) {
    std::string text;
    // CR CR LF: a line end, then an empty line.
    const std::vector<std::string> ends{"\r\n", "\n", "\r", "\r\r\n"};
    // A file may have zero lines, so empty files are tested too.
    const int lines = std::uniform_int_distribution<int>(0, shape.MaxLines)(random);
    for (int i = 0; i < lines; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 99)(random);
        // A draw below HeaderPercent gives a header. Otherwise fixed keys win; with no fixed keys
        // the next 10 give a comment, the next 10 a Count line from 0 to 44, and the rest a KeyFor
        // line.
        if (kind < shape.HeaderPercent)
            text += "[" + SectionNames[random() % SectionNames.size()] + "]";
        else if (!shape.Keys.empty())
            text += shape.Keys[random() % shape.Keys.size()] + "=" + Values[random() % Values.size()];
        else if (kind < shape.HeaderPercent + 10)
            text += ";comment";
        else if (kind < shape.HeaderPercent + 20)
            text += "Count=" + std::to_string(random() % 45);
        else
            text += KeyFor(random) + "=" + Values[random() % Values.size()];
        text += ends[random() % ends.size()];
    }
    return text;
}

// Both implementations load the same file and then run 300 random operations. Fixed seeds make any
// failure reproducible from the trace, and the full contents are compared at the end.
TEST_F(Differential, IndexedOperationsMatchThePlainAlgorithms) {
    for (const FileShape& shape : Shapes) {
        for (unsigned seed = 1; seed <= shape.Seeds; ++seed) {
            std::mt19937 random(seed);
            const std::string path = Put("diff.ini", RandomFile(random, shape));
            TBigIniFile fast(path);
            PlainIni plain;
            plain.Load(Bytes(path));

            for (int op = 0; op < 300; ++op) {
                const std::string section = SectionNames[random() % SectionNames.size()];
                // For the crowded shapes, half the keys come from the shape's own list so lookups
                // hit the repeated names.
                const std::string key = shape.Keys.empty() || random() % 2 == 0
                                            ? KeyFor(random)
                                            : shape.Keys[random() % shape.Keys.size()];
                const std::string value = Values[random() % Values.size()];
                const int kind = std::uniform_int_distribution<int>(0, 9)(random);
                SCOPED_TRACE(std::string(shape.Name) + " seed " + std::to_string(seed) + " op " +
                             std::to_string(op) + " kind " + std::to_string(kind) + " [" +
                             section + "] " + key + "=" + value);
                switch (kind) {
                case 0:
                case 1:
                    ASSERT_EQ(fast.ReadString(section, key, "?"),
                              plain.ReadString(section, key, "?"));
                    break;
                case 2:
                case 3:
                    fast.WriteString(section, key, value);
                    plain.WriteString(section, key, value);
                    break;
                case 4:
                    fast.DeleteKey(section, key);
                    plain.DeleteKey(section, key);
                    break;
                case 5:
                    // Only one draw in four erases, so sections mostly survive long enough to be
                    // edited.
                    if (random() % 4 == 0) {
                        fast.EraseSection(section);
                        plain.EraseSection(section);
                    }
                    break;
                case 6: {
                    TStringList values;
                    fast.ReadSectionValues(section, values);
                    ASSERT_EQ(values.ToVector(), plain.SectionValues(section));
                    break;
                }
                case 7:
                case 8: {
                    // Lists of 0 to 44 entries drawn from "", "v" and "V" make rewrites often
                    // repeat the stored entries, which tests the no-change result.
                    std::vector<std::string> list(random() % 45);
                    for (std::string& entry : list)
                        entry = Values[random() % 3];
                    fast.WriteNumberedList(section, TStringList(list));
                    plain.WriteNumberedList(section, list);
                    break;
                }
                // Draw 9 reads the numbered list. The expected list is Count entries read one by
                // one, with "?" for any missing number.
                default: {
                    TStringList list;
                    fast.ReadNumberedList(section, list, "?");
                    std::vector<std::string> expected;
                    const int32_t count = plain.ReadInteger(section, "Count", 0);
                    for (int32_t i = 1; i <= count; ++i)
                        expected.push_back(plain.ReadString(section, std::to_string(i), "?"));
                    ASSERT_EQ(list.ToVector(), expected);
                }
                }
                // The state is compared after every operation, reads included, because reads also
                // move SectionPos and LastIndex.
                ASSERT_EQ(fast.HasChanged(), plain.HasChanged);
                ASSERT_EQ(fast.SectionPos(), plain.SectionPos);
                ASSERT_EQ(fast.Sections().LastIndex, plain.LastIndex);
            }
            TStringList lines;
            fast.ReadAllLines(lines);
            ASSERT_EQ(lines.ToVector(), plain.AllLines()) << shape.Name << " seed " << seed;
        }
    }
}

} // namespace
