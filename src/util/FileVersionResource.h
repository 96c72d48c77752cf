#pragma once
// The version resource (VS_VERSIONINFO) an executable carries: the RT_VERSION resource of a
// Windows PE file, or the ".zentrel_version" section of an ELF file holding the same bytes.
// Three calls in the manner of the Windows version-information functions.
#include <cstdint>
#include <string>

// The ELF section that carries our own executable's version resource.
inline constexpr const char* VersionSectionName = ".zentrel_version";

// The size in bytes of the buffer ReadVersionResource needs for the file's version resource;
// 0 when the file cannot be read or carries no well-formed version resource.
uint32_t VersionResourceSize(const std::string& fileName);

// Fills buffer (size bytes, as VersionResourceSize answered) with the file's version resource
// and the UTF-8 forms of its texts; false when the file changed or cannot be read, or the size
// does not fit.
bool ReadVersionResource(const std::string& fileName, uint32_t size, void* buffer);

// Looks up a value in a buffer that ReadVersionResource filled. path names nodes from the root,
// each after a "\": "\" is the fixed part (VS_FIXEDFILEINFO), "\VarFileInfo\Translation" the
// translation table, "\StringFileInfo\<key>\<name>" a string. Node names compare without regard
// to ASCII case. On success value points into the buffer and length is the value's size in
// bytes; a text is UTF-8 and NUL-terminated, its length counting the NUL. False when the path
// is absent or its node holds no value.
bool QueryVersionValue(const void* buffer, const std::string& path, const void*& value,
                       uint32_t& length);
