// Writes a version resource (the VS_VERSIONINFO structure of Windows executables) from a short
// command line, so the build can carry one declaration of the values instead of a byte array.
//
//   make_version_resource OUTPUT [--file-version A.B.C.D [--product-version A.B.C.D]]
//       [--translation LANGUAGE CODEPAGE]... [--table KEY [--string NAME=VALUE]...]...
//
// Without --file-version the resource has no fixed part; without --translation it has no
// VarFileInfo. Numbers may be decimal or 0x-prefixed hexadecimal. Values are UTF-8.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One block of the resource: a 6-byte header, the UTF-16 key, then the value and the children,
// each started on a 4-byte boundary.
struct TNode {
    std::string Key;
    // Written as the header's type word: 1 for text, 0 for binary.
    bool Text = false;
    std::vector<uint8_t> Value;
    uint16_t ValueLength = 0; // bytes for binary values, UTF-16 units for texts
    std::vector<TNode> Children;
};

// Little-endian, low byte first; bits above 16 are dropped, so the caller must keep value at most
// 0xFFFF.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Aligns relative to the start of the buffer, which is the node's own start; nodes stay aligned in
// the file because each child is placed after padding and the root starts at 0.
void Pad4(std::vector<uint8_t>& out) {
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// UTF-8 to UTF-16LE units, with a terminating NUL.
std::vector<uint8_t> Utf16(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        // The lead byte gives the count of continuation bytes, e.g. 0xC3 gives 1; a stray
        // continuation byte (0x80 to 0xBF) gives -1.
        const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        if (extra < 0)
            throw std::runtime_error("not UTF-8: " + text);
        // Keeps the payload bits of the lead byte: mask 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
        // bytes. For "é" (C3 A9): 0xC3 & 0x1F = 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            // Checks the bounds first, so a sequence cut off at the end of the text throws instead
            // of reading past it.
            if (i + static_cast<size_t>(k) >= text.size() ||
                (static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80)
                throw std::runtime_error("not UTF-8: " + text);
            c = c << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
        }
        i += 1 + extra;
        // Splits into a surrogate pair, e.g. U+1F600: 0xF600 gives 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            PutU16(out, 0xD800 + (c >> 10));
            PutU16(out, 0xDC00 + (c & 0x3FF));
        } else {
            PutU16(out, c);
        }
    }
    PutU16(out, 0);
    return out;
}

// A node, its length covering its children but no padding after the last one.
std::vector<uint8_t> Write(const TNode& node) {
    // The header's six bytes are left zero until the length is known; byte 5 stays 0, the high
    // byte of the type.
    std::vector<uint8_t> out(6);
    const std::vector<uint8_t> key = Utf16(node.Key);
    out.insert(out.end(), key.begin(), key.end());
    Pad4(out);
    out.insert(out.end(), node.Value.begin(), node.Value.end());
    for (const TNode& child : node.Children) {
        // Padding comes before each child, never after the last one, so the length counts only
        // real content.
        Pad4(out);
        const std::vector<uint8_t> bytes = Write(child);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    if (out.size() > 0xFFFF)
        throw std::runtime_error("the resource is longer than 65535 bytes");
    // Example: text key "A" with value "B" takes 6 + 4, padded to 12, plus 4 bytes, so the length
    // is 16 and ValueLength is 2.
    out[0] = static_cast<uint8_t>(out.size());
    out[1] = static_cast<uint8_t>(out.size() >> 8);
    out[2] = static_cast<uint8_t>(node.ValueLength);
    out[3] = static_cast<uint8_t>(node.ValueLength >> 8);
    out[4] = node.Text ? 1 : 0;
    return out;
}

uint32_t Number(const std::string& text, uint32_t max) {
    size_t used = 0;
    unsigned long value = 0;
    try {
        // Base 0 reads 0x as hex and a leading 0 as octal, so "010" is 8.
        value = std::stoul(text, &used, 0);
    } catch (const std::exception&) {
        used = 0;
    }
    // Rejects text with no digits, trailing characters such as "5x", and values over max; a
    // failing stoul sets used to 0.
    if (used == 0 || used != text.size() || value > max)
        throw std::runtime_error("not a number up to " + std::to_string(max) + ": " + text);
    return static_cast<uint32_t>(value);
}

// "A.B.C.D" as the two 32-bit words of the fixed part, most significant first.
std::pair<uint32_t, uint32_t> Version(const std::string& text) {
    uint32_t parts[4];
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        // The last part runs to the end, so "1.2.3.4.5" fails on "4.5" and "1.2.3" fails at the
        // missing third dot.
        const size_t dot = i < 3 ? text.find('.', at) : text.size();
        if (dot == std::string::npos)
            throw std::runtime_error("not a version A.B.C.D: " + text);
        parts[i] = Number(text.substr(at, dot - at), 0xFFFF);
        at = dot + 1;
    }
    return {parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]};
}

TNode FixedPart(const std::string& fileVersion, const std::string& productVersion) {
    const auto [fileMs, fileLs] = Version(fileVersion);
    const auto [productMs, productLs] = Version(productVersion);
    // 52 bytes is the 13 words below times 4; they start with the fixed part's signature and
    // structure version 1.0.
    TNode root{"VS_VERSION_INFO", false, {}, 52, {}};
    for (const uint32_t word :
         {0xFEEF04BDu, 0x00010000u, fileMs, fileLs, productMs, productLs, 0x3Fu /* flags mask */,
          0u /* flags */, 0x00040004u /* Windows NT, 32-bit */, 1u /* application */,
          0u /* subtype */, 0u, 0u /* date */})
        PutU32(root.Value, word);
    return root;
}

// Advances i past the value, so the caller's loop does not read it again as an option.
std::string Need(int argc, char** argv, int& i) {
    if (i + 1 >= argc)
        throw std::runtime_error(std::string(argv[i]) + " needs a value");
    return argv[++i];
}

void WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Writes beside the output and renames it, so a failed write leaves no partial file at path.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing before the check makes errors while flushing count as well.
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The reason is read before remove, which could change errno.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot rename " + temporary + " to " + path + ": " + reason);
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2)
            throw std::runtime_error("usage: make_version_resource OUTPUT [options]");
        std::string fileVersion;
        // Used only together with --file-version.
        std::string productVersion = "0.0.0.0";
        TNode translations{"Translation", false, {}, 0, {}};
        TNode strings{"StringFileInfo", true, {}, 0, {}};
        // Starts at 2 because argv[1] is the output path.
        for (int i = 2; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--file-version") {
                fileVersion = Need(argc, argv, i);
            } else if (option == "--product-version") {
                productVersion = Need(argc, argv, i);
            } else if (option == "--translation") {
                // Each --translation takes two values, language then code page; ValueLength counts
                // bytes, 4 per pair.
                PutU16(translations.Value, Number(Need(argc, argv, i), 0xFFFF));
                PutU16(translations.Value, Number(Need(argc, argv, i), 0xFFFF));
                translations.ValueLength = static_cast<uint16_t>(translations.Value.size());
            } else if (option == "--table") {
                // Every --string goes into the table added by the most recent --table.
                strings.Children.push_back({Need(argc, argv, i), true, {}, 0, {}});
            } else if (option == "--string") {
                const std::string pair = Need(argc, argv, i);
                const size_t equals = pair.find('=');
                if (equals == std::string::npos || strings.Children.empty())
                    throw std::runtime_error("--string NAME=VALUE must follow --table: " + pair);
                // Splits at the first '=', so the value may contain '='.
                TNode value{pair.substr(0, equals), true, Utf16(pair.substr(equals + 1)), 0, {}};
                // Counts UTF-16 units including the NUL, e.g. "1.0" gives 8 bytes, so 4.
                value.ValueLength = static_cast<uint16_t>(value.Value.size() / 2);
                strings.Children.back().Children.push_back(value);
            } else {
                throw std::runtime_error("unknown option " + option);
            }
        }
        // Without a file version the root has no value and a ValueLength of 0.
        TNode root = fileVersion.empty() ? TNode{"VS_VERSION_INFO", false, {}, 0, {}}
                                         : FixedPart(fileVersion, productVersion);
        // StringFileInfo is added before VarFileInfo; a block with no entries is left out.
        if (!strings.Children.empty())
            root.Children.push_back(strings);
        if (!translations.Value.empty())
            root.Children.push_back({"VarFileInfo", true, {}, 0, {translations}});
        WriteWhole(argv[1], Write(root));
        return 0;
    } catch (const std::exception& e) {
        // Any failure, from parsing to the rename, ends here with exit status 1.
        std::fprintf(stderr, "make_version_resource: %s\n", e.what());
        return 1;
    }
}
