/*
 * Splits an INI file's bytes into sections in one scan, recording for each content line only its
 * offset from the section's header and the hash of its name. The text ends at the first Ctrl-Z,
 * and a line end written after it stops every scan. A section whose bytes match the written form
 * also gets them as Verbatim.
 */
#include "IniText.h"

#include "LineEnd.h"
#include "TextCompare.h"

#include <cstring>
#include <stdexcept>

TIniText::TIniText(TFileContent Content) : FContent(std::move(Content)) {}

// Stops only at CR or LF, so it relies on the line end Split writes after the text.
size_t TIniText::LineLength(const char* Line) {
    const char* end = Line;
    while (!IsLineEnd(*end))
        ++end;
    return static_cast<size_t>(end - Line);
}

void TIniText::Split(const std::function<void(const TLoadedSection&)>& Found) {
    char* const data = FContent.Data.get();
    // Bytes from the first Ctrl-Z on are ignored; the line end overwrites the Ctrl-Z, or else goes
    // into the spare byte after the content.
    char* const ctrlZ = static_cast<char*>(std::memchr(data, 26, FContent.Size));
    char* const end = ctrlZ != nullptr ? ctrlZ : data + FContent.Size;
    // The data ends with a line end of its own, so no scan has to watch for the end.
    *end = '\n';

    const size_t bound = LineBound(data, end);
    // Allocated once and never grown, so the Lines pointers handed to Found stay valid.
    FLines = AllocateLarge(bound * sizeof(TLoadedLine));
    auto* const lines = reinterpret_cast<TLoadedLine*>(FLines.get());
    size_t used = 0;

    TLoadedSection section{};
    bool inSection = false;
    bool verbatim = false;  // the section's bytes so far are as written
    bool emptyLine = false; // the one empty line that ends a written section was met
    // Example: "[a]\r\nx=1\r\n\r\n" keeps verbatim through the header, the line and the one empty
    // line, so its Verbatim is all 12 bytes; a second empty line, or a line after the empty one,
    // clears it.
    auto finish = [&](const char* next) {
        if (!inSection)
            return;
        section.Count = static_cast<size_t>(lines + used - section.Lines);
        const auto size = static_cast<size_t>(next - section.Start);
        if (verbatim && emptyLine && section.Count > 0)
            section.Verbatim = std::string_view(section.Start, size);
        Found(section);
    };

    for (const char* line = data; line < end;) {
        // The name is hashed on the way to the line end, as HashText does.
        const char* stop = line;
        uint32_t nameHash = 0;
        uint32_t hash = HashStart;
        for (; !IsLineEnd(*stop); ++stop) {
            if (*stop == '=') {
                nameHash = HashEnd(hash);
                break;
            }
            hash = HashStep(hash, *stop);
        }
        if (!IsLineEnd(*stop))
            stop = FindLineEnd(stop, end);
        // A CR LF needs both bytes before the sentinel, so a file ending in a lone CR is never
        // verbatim.
        const bool crLf = stop < end && stop[0] == '\r' && stop + 1 < end && stop[1] == '\n';
        const char* const next = stop < end ? stop + (crLf ? 2 : 1) : end;
        const auto length = static_cast<size_t>(stop - line);

        if (length >= 2 && line[0] == '[' && stop[-1] == ']') {
            finish(line);
            section = TLoadedSection{std::string_view(line + 1, length - 2), line, lines + used, 0, {}};
            inSection = true;
            verbatim = crLf;
            emptyLine = false;
        } else if (length == 0) {
            if (inSection) {
                verbatim = verbatim && crLf && !emptyLine;
                emptyLine = true;
            }
        } else if (inSection) {
            // Lines before the first header are not recorded. Offsets are stored in 32 bits, so a
            // line starting farther from its header throws instead of wrapping.
            if (static_cast<size_t>(line - section.Start) > MaxSectionSize)
                throw std::length_error("INI section larger than 4 GiB");
            lines[used++] = {static_cast<uint32_t>(line - section.Start), nameHash};
            verbatim = verbatim && crLf && !emptyLine;
        }
        line = next;
    }
    finish(end);
}
