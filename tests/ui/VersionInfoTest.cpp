#include "VersionInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string Executable = ZENTREL_BIN_DIR "/zentrel";

TEST(VersionInfoTest, OwnExecutableCarriesItsVersionResource) {
    const TVersionInfo info(Executable);
    EXPECT_EQ(info.GetFixedFileVersion(), 0x0002000000000012u);
    EXPECT_EQ(info.GetFileVersion(), "2.0.0.18");
    const std::optional<TTranslation> first = info.GetTranslation(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Language, 0x0409);
    EXPECT_EQ(first->CodePage, 1252);
    EXPECT_FALSE(info.GetTranslation(1));
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"FileVersion", "2.0.0.18"},
        {"ProductVersion", "v1.0.0.0"},
        {"FileDescription", "Zentrel Word Finding Game"},
        {"Comments", "Zentrel V2.0"},
        {"InternalName", "ZentrelV2.exe"},
        {"OriginalFilename", "ZentrelV2.exe"},
        {"ProductName", "Norvane Games"},
        {"CompanyName", "Norvane Design"},
        {"LegalCopyright", "Copyright (C) 2026 Norvane Design"},
        {"LegalTrademarks", ""},
        {"PrivateBuild", ""},
    };
    for (const auto& [name, value] : strings) {
        EXPECT_EQ(info.GetValue(name), value) << name;
        EXPECT_EQ(info.GetValue(name, "040904E4"), value) << name;
    }
}

TEST(VersionInfoTest, FilesWithoutResourceAnswerEmpty) {
    for (const std::string& file :
         {std::string(ZENTREL_TEST_DATA "/version/missing.dll"), std::string(ZENTREL_TEST_DATA),
          std::string(""), std::string(ZENTREL_TEST_DATA "/version/v.rc")}) {
        const TVersionInfo info(file);
        EXPECT_EQ(info.GetFileVersion(), "0.0.0.0") << file;
        EXPECT_EQ(info.GetValue("ProductVersion"), "") << file;
        EXPECT_FALSE(info.GetTranslation(0)) << file;
    }
}

} // namespace
